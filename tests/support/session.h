// The whole program on a scripted console, in a fresh working directory.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "editor/program.h"
#include "support/script_console.h"

namespace corvane::test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

// The figure of the line texts that the store keeps equals a count over
// every slot; a failure of the running test when it does not.
void ExpectTextBytesKept(const ProofSystem& system);

// Session and Bench check the store's figure when the test is done with
// them, so that every test through them checks it.
struct Session {
    TempDir dir;
    ScriptConsole console;
    Program program{console};
    bool finished = false;  // the program ended through the Exit prompt

    Session() = default;
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Starts the program and runs it until the script runs dry or the
    // user leaves.
    void Start(const std::string& commandLine = "");
    // Goes on with further keys after the script ran dry in the main loop.
    void Continue();

    Screen& screen() { return console.screen(); }
    std::string Row(int row) { return RowUtf8(screen(), row); }
};

// A program that has been through start-up, for tests of single
// procedures: symbol tables and key tables filled, main frame drawn,
// empty system.
struct Bench {
    ScriptConsole console;
    Program program{console};
    Bench();
    ~Bench();
    Bench(const Bench&) = delete;
    Bench& operator=(const Bench&) = delete;
    Screen& screen() { return console.screen(); }
    std::string Row(int row) { return RowUtf8(screen(), row); }
};

// A file's bytes, and a file written with exactly these bytes.
std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& bytes);

// Lines 1 .. lineCount of a system.
std::vector<ProofLine> LinesOf(const ProofSystem& system);

// Appends a line, as a loaded system would hold it.
void AddLine(Program& p, const std::string& formula, const std::string& justification, int ref1, int ref2,
             int scope);

}  // namespace corvane::test
