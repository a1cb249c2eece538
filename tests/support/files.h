// Plain test fixtures: a fresh working directory, files read and written
// byte for byte, and the lines of a system.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "logic/store/proof_system.h"

namespace corvane::test {

// The checkout: README.md and examples/ are read from there.
inline const std::filesystem::path kSourceRoot =
    std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();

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

// A system file as a hand edit may leave it: references that name no line.
inline const char* const kHandEdited =
    "\"p\",1,0,-1,\" Axiom\"\r\n"
    "\"q\",999,0,0,\" R1\"\r\n"       // 2: past the end
    "\"r\",2,-5,0,\" R1\"\r\n"        // 3: negative
    "\"s\",5,0,0,\" R1\"\r\n"         // 4: a later line
    "\"t\",4,3,700,\" R1\"\r\n"       // 5: a scope past the end
    "\"u\",0,0,0,\" R1\"\r\n"         // 6: no first reference
    "\"v\",7,2000,-3,\" R1\"\r\n";    // 7: itself and far past the store

// A file's bytes, and a file written with exactly these bytes.
std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& bytes);

// Lines 1 .. lineCount of a system.
std::vector<ProofLine> LinesOf(const ProofSystem& system);

// The open-proof stack of a system, outermost first.
std::vector<int> StackOf(const ProofSystem& system);
// Saved and loaded again, the system gives back the same lines, open
// proofs, scope of the next line and axiom count (a failure of the running
// test where it does not).
void ExpectRoundTrip(const ProofSystem& system);

// The conditional proofs opened at `hypotheses` (their hypothesis lines,
// outermost first) are the open ones, the innermost the current scope.
void OpenProofs(ProofSystem& system, const std::vector<int>& hypotheses);
// A system of the lines given, their formulas written in UTF-8, with the
// proofs opened at `open` still open.
ProofSystem SystemOf(const std::vector<ProofLine>& lines, const std::vector<int>& open = {});

}  // namespace corvane::test
