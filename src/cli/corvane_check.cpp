// corvane-check [OPTION]... FILE...
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "cli/check_cli.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    int status = corvane::kCheckUnreadable;
    try {
        status = corvane::RunCheck(args, std::cout, std::cerr);
    } catch (const std::exception& e) {
        std::cout.flush();
        std::fprintf(stderr, "corvane-check: %s\n", e.what());
        return corvane::kCheckUnreadable;
    }
    // A report that did not reach its reader is no clean check.
    std::cout.flush();
    if (!std::cout) {
        std::fputs("corvane-check: the report could not be written\n", stderr);
        return corvane::kCheckUnreadable;
    }
    return status;
}
