#include "support/tables.h"

#include <algorithm>
#include <cstdlib>

namespace corvane::test {

TruthTables ThreeValued() {
    TruthTables t;
    t.valueCount = 3;
    for (int a = 0; a < 3; ++a) {
        for (int b = 0; b < 3; ++b) {
            t.connectiveTable[a][b][0] = std::min(2, 2 - a + b);
            t.connectiveTable[a][b][1] = std::max(a, b);
            t.connectiveTable[a][b][2] = std::min(a, b);
            t.connectiveTable[a][b][3] = 2 - std::abs(a - b);
        }
        t.negationTable[a] = 2 - a;
    }
    return t;
}

TruthTables Lopsided() {
    TruthTables t = ThreeValued();
    t.connectiveTable[2][0][0] = 4;
    t.connectiveTable[1][1][1] = 7;
    t.connectiveTable[0][2][3] = -1;
    t.negationTable[1] = 5;
    return t;
}

}  // namespace corvane::test
