// The program's name and version as its title shows them, and the start of
// the names of the files it keeps in the working directory (the parameter
// file and the listing file).
#pragma once

#include <string>

namespace corvane {

inline const std::string programTitle = "Corvane 5.3";
inline const std::string parameterBase = "corv53";

}  // namespace corvane
