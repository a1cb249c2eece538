// What the benchmarks share: a temporary directory, a console that never
// waits, and systems of varied lines.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "editor/program.h"
#include "editor/proof_window.h"
#include "logic/store/proof_system.h"
#include "ui/console.h"

namespace corvane::bench {

// A directory of its own under the system's temporary directory, removed
// with everything in it at the end.
class TemporaryDirectory {
public:
    TemporaryDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "corvane-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~TemporaryDirectory() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};


class QuietConsole : public Console {
public:
    std::string PollKey() override { return "\r"; }
    std::string WaitForKey(int) override { return "\r"; }
    void Pause(int) override {}
};


// Formulas of different lengths (byte 26 is the implication sign), as a
// system built by the rules holds them.
inline const std::vector<std::string>& VariedFormulas() {
    static const std::vector<std::string> formulas = {
        "(p\x1A(q\x1Ap))",
        "((p\x1A(q\x1Ar))\x1A((p\x1Aq)\x1A(p\x1Ar)))",
        "((~p\x1A~q)\x1A(q\x1Ap))",
        "((p\x1Aq)\x1A((q\x1Ar)\x1A(p\x1Ar)))",
        "(((p\x1Aq)\x1Ap)\x1Ap)",
        "((pvq)=(~p\x1Aq))",
        "(~~p\x1Ap)",
        "(((p+q)\x1Ar)=(p\x1A(q\x1Ar)))",
    };
    return formulas;
}

// Lines 1..count of varied axioms and rule lines, written as the program
// writes them; every other slot is empty.
inline void FillVariedSystem(ProofSystem& system, int count) {
    system.ClearLines();
    const std::vector<std::string>& formulas = VariedFormulas();
    for (int i = 1; i <= count; ++i) {
        const std::string& formula = formulas[static_cast<std::size_t>(i) % formulas.size()];
        if (i <= 3) {
            system.SetLine(i, ProofLine{formula, " Axiom", i, 0, kScopeAxiom});
        } else {
            system.SetLine(i, ProofLine{formula, " R1", i - 2, i - 1, kScopeOutside});
        }
    }
    system.lineCount = count;
    system.axiomCount = count < 3 ? count : 3;
}

}  // namespace corvane::bench
