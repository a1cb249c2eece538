/*
 * Exercises the rescue of unsaved work from start to end: the name chosen for the file, the test
 * for whether anything would be lost, the writing itself and the message that reports it. Each
 * test that needs a program builds a Files of its own, adds proof lines and runs the real Save and
 * Load commands on queued keys. Expected files are then compared byte by byte, or loaded back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/commands.h"
#include "files/recovery.h"
#include "files/system_file.h"
#include "support/session.h"

namespace corvane::test {
namespace {

// Members are constructed in this order and destroyed in reverse, so the directory exists before
// the program and outlasts it. The reference comes last because it binds to a member of the bench.
struct Files {
    TempDir dir;
    Bench b;
    Program& p = b.program;

    // The keys are queued first, because the command takes its answers from them while it runs.
    void Run(Command command, const std::vector<std::string>& keys) {
        for (const std::string& k : keys) b.console.Key(k);
        FileErrorTrap(p, command);
    }
};

TEST(Recovery, NamesFitTheFileNameFieldAndNeverLeaveTheDirectory) {
    struct Case {
        const char* systemName;
        int attempt;
        const char* name;
    };
    // The stem is what follows the last slash or backslash, up to the dot, cut to eight
    // characters; an empty stem becomes CORVANE. The attempt number eats into the extension from
    // the right: 0 gives sav, 1 gives sa1, 10 gives s10.
    for (const Case& c : {Case{"23-AXIOM", 0, "23-AXIOM.sav"}, Case{"23-AXIOM", 1, "23-AXIOM.sa1"},
                          Case{"23-AXIOM", 9, "23-AXIOM.sa9"}, Case{"23-AXIOM", 10, "23-AXIOM.s10"},
                          Case{"23-AXIOM", 99, "23-AXIOM.s99"}, Case{"PROOF.SYS", 0, "PROOF.sav"},
                          Case{"LONGERTHAN12", 0, "LONGERTH.sav"}, Case{"work/../X", 0, "X.sav"},
                          Case{"C:\\OLD\\Y", 0, "Y.sav"}, Case{"", 0, "CORVANE.sav"}, Case{"../", 0, "CORVANE.sav"},
                          Case{".hidden", 0, "CORVANE.sav"}}) {
        const std::string name = RecoveryName(c.systemName, c.attempt);
        EXPECT_EQ(name, c.name) << c.systemName << " " << c.attempt;
        EXPECT_LE(name.size(), 12u);
    }
}

TEST(Recovery, UnsavedWorkIsWhatDiffersFromTheFileLastLoadedOrSaved) {
    Files f;
    EXPECT_FALSE(HasUnsavedWork(f.p));  // an empty system holds nothing to lose
    AddLine(f.p, "p", " Axiom", 1, 0, kScopeAxiom);
    EXPECT_TRUE(HasUnsavedWork(f.p));
    f.Run(SaveCommand, {"SYS", kEnter});
    EXPECT_FALSE(HasUnsavedWork(f.p));
    // The edit goes straight to the system with no command run, and must still count as unsaved.
    f.p.system.SetFormula(1, "q");  // as Change all does
    EXPECT_TRUE(HasUnsavedWork(f.p));
    f.Run(LoadCommand, {"SYS", kEnter});
    EXPECT_FALSE(HasUnsavedWork(f.p));
    EXPECT_EQ(f.p.system.line(1).formula, "p");
    // A Load that fails changes nothing, the unsaved state included.
    AddLine(f.p, "q", " Axiom", 2, 0, kScopeAxiom);
    f.Run(LoadCommand, {"NOSUCH", kEnter, kEnter});
    EXPECT_TRUE(HasUnsavedWork(f.p));
}

TEST(Recovery, NothingIsWrittenWithoutUnsavedWork) {
    Files f;
    EXPECT_FALSE(WriteRecoveryFile(f.p).needed);
    AddLine(f.p, "p", " Axiom", 1, 0, kScopeAxiom);
    f.Run(SaveCommand, {"SYS", kEnter});
    const RecoveryResult result = WriteRecoveryFile(f.p);
    EXPECT_FALSE(result.needed);
    EXPECT_EQ(RecoveryReport(result), "");
    EXPECT_FALSE(std::filesystem::exists("SYS.sav"));
}

TEST(Recovery, TheSystemGoesToTheFirstFreeNameAndNothingIsOverwritten) {
    Files f;
    AddLine(f.p, "(p\x1Ap)", " Axiom", 1, 0, kScopeAxiom);
    AddLine(f.p, "q", " Axiom", 2, 0, kScopeAxiom);
    {
        // The inner block closes the stream, so the text is on disk before the recovery looks for
        // a free name.
        std::ofstream taken("23-AXIOM.sav");
        taken << "someone's file";
    }
    // A link under the next name is taken too, and never followed.
    std::filesystem::create_symlink("victim", "23-AXIOM.sa1");

    const RecoveryResult result = WriteRecoveryFile(f.p);
    EXPECT_TRUE(result.needed);
    EXPECT_EQ(result.path, "23-AXIOM.sa2");
    EXPECT_EQ(RecoveryReport(result), "corvane: the unsaved system was written to 23-AXIOM.sa2");
    // The byte 0x1A inside the formula is written as >, and loading the file must turn it back for
    // the comparison below to hold.
    EXPECT_EQ(ReadFile("23-AXIOM.sa2"), "\"(p>p)\",1,0,-1,\" Axiom\"\r\n\"q\",2,0,-1,\" Axiom\"\r\n");
    EXPECT_EQ(ReadFile("23-AXIOM.sav"), "someone's file");
    EXPECT_FALSE(std::filesystem::exists("victim"));

    // The file loads as the system it keeps.
    const ProofSystem kept = f.p.system;
    f.Run(LoadCommand, {"23-AXIOM.sa2", kEnter});
    EXPECT_EQ(f.p.system, kept);
}

TEST(Recovery, AWorkingDirectoryThatTakesNoFileSendsItHome) {
    Files f;
    AddLine(f.p, "p", " Axiom", 1, 0, kScopeAxiom);
    std::filesystem::create_directory("home");
    ASSERT_EQ(::chmod("home", 0777), 0);
    ASSERT_EQ(::chmod(".", 0555), 0);
    const std::string home = (std::filesystem::current_path() / "home").string();
    // Flushed before the fork, so that buffered output is not held by both processes.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        // Root ignores the permission bits, so the child gives it up. The group goes first, since
        // after setuid the process may no longer change it.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(90);
        ::setenv("HOME", home.c_str(), 1);
        const RecoveryResult result = WriteRecoveryFile(f.p);
        ::_exit(result.path == home + "/23-AXIOM.sav" ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ::chmod(".", 0755);
    // Status 1 means another path was chosen, 90 that the privileges could not be dropped.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(ReadFile("home/23-AXIOM.sav"), "\"p\",1,0,-1,\" Axiom\"\r\n");
}

}  // namespace
}  // namespace corvane::test
