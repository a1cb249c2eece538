#include "support/ui_bench.h"

#include "ui/bars.h"

namespace corvane::test {

unsigned char TestUi::SymbolKey(int key) const {
    if (key < 1 || key > static_cast<int>(symbols.size())) return 0;
    return static_cast<unsigned char>(symbols[static_cast<std::size_t>(key - 1)]);
}

void TestUi::RestoreBars() {
    ++barsRestored;
    DrawBarRows(*this, {}, restoredBar);
}

}  // namespace corvane::test
