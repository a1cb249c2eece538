// Running corvane-check inside a test, and where the checkout is.
#pragma once

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/check_cli.h"
#include "support/files.h"

namespace corvane::test {

struct CheckRun {
    int status = -1;
    std::string out;
    std::string err;
};

inline CheckRun Check(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    CheckRun run;
    run.status = RunCheck(args, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

// corvane-check run in the checkout, where README's and the tests' files are
// named from the top.
inline CheckRun CheckInTheCheckout(const std::vector<std::string>& args) {
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(kSourceRoot);
    CheckRun run = Check(args);
    std::filesystem::current_path(previous);
    return run;
}

}  // namespace corvane::test
