#include "support/files.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "logic/files/system_file.h"
#include "support/text.h"

namespace corvane::test {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    previous_ = std::filesystem::current_path();
    path_ = std::filesystem::temp_directory_path() /
            ("corvane-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
    std::filesystem::current_path(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::current_path(previous_, ec);
    std::filesystem::remove_all(path_, ec);
}

void ExpectTextBytesKept(const ProofSystem& system) {
    EXPECT_EQ(system.LineTextBytes(), system.CountTextBytes())
        << "a line text was written past the store's writers";
}

std::vector<ProofLine> LinesOf(const ProofSystem& system) {
    std::vector<ProofLine> out;
    for (int i = 1; i <= system.lineCount; ++i) out.push_back(system.line(i));
    return out;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

void OpenProofs(ProofSystem& system, const std::vector<int>& hypotheses) {
    system.hypothesisDepth = static_cast<int>(hypotheses.size());
    for (std::size_t k = 0; k < hypotheses.size(); ++k) system.hypothesisStack[k + 1] = hypotheses[k];
    system.currentScope = hypotheses.empty() ? 0 : hypotheses.back();
}

ProofSystem SystemOf(const std::vector<ProofLine>& lines, const std::vector<int>& open) {
    ProofSystem system;
    for (const ProofLine& l : lines) {
        ++system.lineCount;
        system.SetLine(system.lineCount, ProofLine{Cp(l.formula), l.justification, l.ref1, l.ref2, l.scope});
    }
    OpenProofs(system, open);
    return system;
}

std::vector<int> StackOf(const ProofSystem& sys) {
    std::vector<int> out;
    for (int k = 1; k <= sys.hypothesisDepth; ++k) out.push_back(sys.hypothesisStack[static_cast<std::size_t>(k)]);
    return out;
}

void ExpectRoundTrip(const ProofSystem& sys) {
    SystemFileRefusal refusal;
    const auto lines = ParseSystemFile(FormatSystemFile(sys), &refusal);
    ASSERT_TRUE(lines.has_value()) << refusal.reason;
    ProofSystem loaded;
    ASSERT_TRUE(InstallLines(loaded, *lines, &refusal)) << refusal.reason;
    EXPECT_EQ(LinesOf(loaded), LinesOf(sys));
    EXPECT_EQ(StackOf(loaded), StackOf(sys));
    EXPECT_EQ(loaded.currentScope, sys.currentScope);
    EXPECT_EQ(loaded.axiomCount, sys.axiomCount);
}

}  // namespace corvane::test
