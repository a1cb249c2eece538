// What a fuzz target does when a property fails: it says which, and stops
// the run, so that libFuzzer keeps the input and a replay fails.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace corvane::fuzz {

inline void Require(bool holds, const char* what, std::string_view input = {}) {
    if (holds) return;
    std::fprintf(stderr, "Property failed: %s\n", what);
    if (!input.empty()) {
        std::fprintf(stderr, "Text (bytes):");
        for (const char c : input) std::fprintf(stderr, " %u", static_cast<unsigned>(static_cast<unsigned char>(c)));
        std::fprintf(stderr, "\n");
    }
    std::abort();
}

}  // namespace corvane::fuzz
