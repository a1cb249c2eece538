// Texts of the tests: what a test writes in UTF-8, as the program stores it.
#pragma once

#include <string>

#include "logic/language/code_page.h"

namespace corvane::test {

// A CP437 text written in UTF-8.
inline std::string Cp(const std::string& utf8) { return Utf8ToCp437(utf8); }

}  // namespace corvane::test
