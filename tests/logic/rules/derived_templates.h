// The template theorems of the derived rules and alphabetic variants of
// them, in UTF-8, for the plain tests of the derived rules and the tests of
// their commands.
#pragma once

#include <string>

namespace corvane::test {

inline const std::string kTemplateZero = "(p→(q→(p+q)))";
inline const std::string kTemplateOne = "((p→q)→((r→p)→(r→q)))";
inline const std::string kTemplateTwo = "((p→q)→((q→r)→(p→r)))";
// Alphabetic variants of templates 1 and 2.
inline const std::string kVariantOne = "((a→b)→((c→a)→(c→b)))";
inline const std::string kOtherVariantOne = "((d→e)→((f→d)→(f→e)))";
inline const std::string kVariantTwo = "((d→e)→((e→f)→(d→f)))";

}  // namespace corvane::test
