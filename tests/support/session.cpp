#include "support/session.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "editor/startup.h"
#include "logic/language/symbols.h"
#include "editor/proof_window.h"
#include "editor/system_edit.h"

namespace corvane::test {

namespace {

// Start-up looks for recovery files of the user in the home directory among
// other places; the tests' programs have a home of their own, so that a
// recovery file in the real one changes no test's screens.
struct OwnHome {
    OwnHome() {
        const std::filesystem::path home = std::filesystem::temp_directory_path() /
                                           ("corvane-test-home-" + std::to_string(::getpid()));
        std::error_code ec;
        std::filesystem::create_directories(home, ec);
        std::filesystem::permissions(home, std::filesystem::perms(0755), ec);
        if (!ec) {
            path = home;
            ::setenv("HOME", home.c_str(), 1);
        }
    }
    ~OwnHome() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

const OwnHome ownHome;

}  // namespace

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

Session::~Session() { ExpectTextBytesKept(program.system); }

std::vector<ProofLine> LinesOf(const ProofSystem& system) {
    std::vector<ProofLine> out;
    for (int i = 1; i <= system.lineCount; ++i) out.push_back(system.line(i));
    return out;
}

void Session::Start(const std::string& commandLine) {
    try {
        Startup(program, commandLine);
        finished = true;
    } catch (const ScriptEnded&) {
    }
}

void Session::Continue() {
    try {
        MainLoop(program);
        finished = true;
    } catch (const ScriptEnded&) {
    }
}

Bench::Bench() {
    FillSymbolTables(program.formula);
    LoadKeyTables(program);
    ResetSystem(program);
    DrawMainFrame(program);
}

Bench::~Bench() { ExpectTextBytesKept(program.system); }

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

void AddLine(Program& p, const std::string& formula, const std::string& justification, int ref1, int ref2,
             int scope) {
    ProofSystem& sys = p.system;
    ++sys.lineCount;
    sys.SetLine(sys.lineCount, ProofLine{formula, justification, ref1, ref2, scope});
    if (scope == kScopeAxiom) ++sys.axiomCount;
}

}  // namespace corvane::test
