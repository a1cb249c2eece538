// System files: whatever a file holds, the lines read from it, written out
// again and read back, are the same lines; and the semantic check takes
// whatever lines they are.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "logic/check/semantic_check.h"
#include "logic/files/system_file.h"

using corvane::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto lines = corvane::ParseSystemFile(bytes);
    if (!lines) return 0;
    Require(lines->size() <= static_cast<std::size_t>(corvane::maxLines), "no more lines than a system holds");

    corvane::ProofSystem system;
    system.lineCount = static_cast<int>(lines->size());
    for (int i = 1; i <= system.lineCount; ++i) system.SetLine(i, (*lines)[static_cast<std::size_t>(i - 1)]);
    const std::string written = corvane::FormatSystemFile(system);
    const auto again = corvane::ParseSystemFile(written);
    Require(again.has_value(), "a written system file is read back", written);
    Require(*again == *lines, "the lines read back are the lines written", written);

    // A budget smaller than the checker's, to keep the runs quick.
    const std::vector<corvane::semantic::Finding> findings =
        corvane::semantic::CheckSystem(*lines, corvane::semantic::Budget{1L << 12, 1L << 16});
    int previous = 0;
    for (const corvane::semantic::Finding& f : findings) {
        Require(f.line > previous && f.line <= system.lineCount, "at most one finding a line, in line order", written);
        Require(!f.text.empty(), "every finding says something", written);
        previous = f.line;
    }
    return 0;
}
