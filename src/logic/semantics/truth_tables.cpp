#include "logic/semantics/truth_tables.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace corvane {

void TruthTables::SetDefaults() {
    valueCount = 2;
    for (auto& left : connectiveTable)
        for (auto& right : left)
            for (int& cell : right) cell = 0;
    for (int& v : negationTable) v = 0;
    for (int a = 0; a <= 1; ++a) {
        for (int b = 0; b <= 1; ++b) {
            connectiveTable[a][b][0] = (a == 0 || b == 1) ? 1 : 0;
            connectiveTable[a][b][1] = (a == 1 || b == 1) ? 1 : 0;
            connectiveTable[a][b][2] = (a == 1 && b == 1) ? 1 : 0;
            connectiveTable[a][b][3] = (a == b) ? 1 : 0;
        }
    }
    negationTable[0] = 1;
    negationTable[1] = 0;
}

std::string TruthValueText(int value) { return std::to_string(value); }

int TruthValueOf(double number) {
    if (std::isnan(number)) return 0;
    const double whole = std::floor(number);
    return static_cast<int>(std::clamp(whole, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

}  // namespace corvane
