#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <grp.h>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "editor/commands.h"
#include "editor/recovery.h"
#include "logic/files/system_file.h"
#include "support/session.h"
#include "ui/screen_procs.h"

namespace corvane::test {
namespace {

TEST(Recovery, NamesFitTheFileNameFieldAndNeverLeaveTheDirectory) {
    struct Case {
        const char* systemName;
        int attempt;
        const char* name;
    };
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
    FileBench f;
    EXPECT_FALSE(HasUnsavedWork(f.p));  // an empty system holds nothing to lose
    AddLine(f.p, "p", " Axiom", 1, 0, kScopeAxiom);
    EXPECT_TRUE(HasUnsavedWork(f.p));
    f.Run(SaveCommand, {"SYS", kEnter});
    EXPECT_FALSE(HasUnsavedWork(f.p));
    f.p.system.SetFormula(1, "q");  // as Change all does
    EXPECT_TRUE(HasUnsavedWork(f.p));
    f.Run(LoadCommand, {"n", "SYS", kEnter});  // the change is given up
    EXPECT_FALSE(HasUnsavedWork(f.p));
    EXPECT_EQ(f.p.system.line(1).formula, "p");
    // A Load that fails changes nothing, the unsaved state included.
    AddLine(f.p, "q", " Axiom", 2, 0, kScopeAxiom);
    f.Run(LoadCommand, {"n", "NOSUCH", kEnter, kEnter});
    EXPECT_TRUE(HasUnsavedWork(f.p));
}

TEST(Recovery, NothingIsWrittenWithoutUnsavedWork) {
    FileBench f;
    EXPECT_FALSE(WriteRecoveryFile(f.p).needed);
    AddLine(f.p, "p", " Axiom", 1, 0, kScopeAxiom);
    f.Run(SaveCommand, {"SYS", kEnter});
    const RecoveryResult result = WriteRecoveryFile(f.p);
    EXPECT_FALSE(result.needed);
    EXPECT_EQ(RecoveryReport(result), "");
    EXPECT_FALSE(std::filesystem::exists("SYS.sav"));
}

TEST(Recovery, TheSystemGoesToTheFirstFreeNameAndNothingIsOverwritten) {
    FileBench f;
    AddLine(f.p, "(p\x1Ap)", " Axiom", 1, 0, kScopeAxiom);
    AddLine(f.p, "q", " Axiom", 2, 0, kScopeAxiom);
    {
        std::ofstream taken("23-AXIOM.sav");
        taken << "someone's file";
    }
    // A link under the next name is taken too, and never followed.
    std::filesystem::create_symlink("victim", "23-AXIOM.sa1");

    const RecoveryResult result = WriteRecoveryFile(f.p);
    EXPECT_TRUE(result.needed);
    EXPECT_EQ(result.path, "23-AXIOM.sa2");
    EXPECT_EQ(RecoveryReport(result), "corvane: the unsaved system was written to 23-AXIOM.sa2");
    EXPECT_EQ(ReadFile("23-AXIOM.sa2"), "\"(p>p)\",1,0,-1,\" Axiom\"\r\n\"q\",2,0,-1,\" Axiom\"\r\n");
    EXPECT_EQ(ReadFile("23-AXIOM.sav"), "someone's file");
    EXPECT_FALSE(std::filesystem::exists("victim"));

    // The file loads as the system it keeps.
    const ProofSystem kept = f.p.system;
    f.Run(LoadCommand, {"n", "23-AXIOM.sa2", kEnter});
    EXPECT_EQ(f.p.system, kept);
}

TEST(Recovery, AWorkingDirectoryThatTakesNoFileSendsItHome) {
    FileBench f;
    AddLine(f.p, "p", " Axiom", 1, 0, kScopeAxiom);
    std::filesystem::create_directory("home");
    ASSERT_EQ(::chmod("home", 0777), 0);
    ASSERT_EQ(::chmod(".", 0555), 0);
    const std::string home = (std::filesystem::current_path() / "home").string();
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(90);
        ::setenv("HOME", home.c_str(), 1);
        const RecoveryResult result = WriteRecoveryFile(f.p);
        ::_exit(result.path == home + "/23-AXIOM.sav" ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ::chmod(".", 0755);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(ReadFile("home/23-AXIOM.sav"), "\"p\",1,0,-1,\" Axiom\"\r\n");
}

constexpr uid_t kNobody = 65534;
const std::string kOneAxiom = "\"p\",1,0,-1,\" Axiom\"\r\n";

// What a child process reported: its exit status and what it wrote.
struct ChildRun {
    int status = -1;  // 0 on success; kNoOtherUser when it could not drop root
    std::string output;
};
constexpr int kNoOtherUser = 90;

// Runs `body` in a child process as a user without the rights of root (the
// tests run as root, which writes wherever it likes), or as the user the
// tests run as when that is not root; what `body` returns comes back as
// the output.
ChildRun AsOrdinaryUser(const std::function<std::string()>& body) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return {};
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            ::_exit(kNoOtherUser);
        const std::string out = body();
        const bool written = ::write(pipeEnds[1], out.data(), out.size()) == static_cast<ssize_t>(out.size());
        ::_exit(written ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    ChildRun run;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) run.output.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
    return run;
}

// The user a file made by AsOrdinaryUser belongs to.
uid_t OrdinaryUser() { return ::geteuid() == 0 ? kNobody : ::geteuid(); }

struct FileStatus {
    bool exists = false;
    bool link = false;
    mode_t mode = 0;
    uid_t owner = 0;
};
FileStatus StatusOf(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return {};
    return {true, S_ISLNK(st.st_mode), st.st_mode & 07777, st.st_uid};
}

// A working directory and a home that take no new file, as for a user
// started in a directory of someone else's.
struct Unwritable {
    FileBench f;
    std::string home;
    std::string tmp;
    std::string locked;  // a directory no one else can write in
    Unwritable() {
        AddLine(f.p, "p", " Axiom", 1, 0, kScopeAxiom);
        const std::filesystem::path here = std::filesystem::current_path();
        home = (here / "home").string();
        tmp = (here / "tmp").string();
        locked = (here / "locked").string();
        std::filesystem::create_directory(home);
        std::filesystem::create_directory(tmp);
        std::filesystem::create_directory(locked);
        ::chmod(home.c_str(), 0555);
        ::chmod(tmp.c_str(), 01777);
        ::chmod(locked.c_str(), 0555);
        ::chmod(".", 0555);
    }
    ~Unwritable() { ::chmod(".", 0755); }
};

TEST(Recovery, NeitherTheWorkingDirectoryNorHomeTakingItTheWorkGoesToTmpdir) {
    Unwritable u;
    const ChildRun run = AsOrdinaryUser([&u]() {
        ::setenv("HOME", u.home.c_str(), 1);
        ::setenv("TMPDIR", u.tmp.c_str(), 1);
        ::umask(0);  // the file is the user's alone all the same
        const RecoveryResult result = WriteRecoveryFile(u.f.p);
        return RecoveryReport(result);
    });
    if (run.status == kNoOtherUser) GTEST_SKIP() << "the tests cannot run a process as another user here";
    ASSERT_EQ(run.status, 0);
    const std::string path = u.tmp + "/23-AXIOM.sav";
    EXPECT_EQ(run.output, "corvane: the unsaved system was written to " + path);
    const FileStatus status = StatusOf(path);
    ASSERT_TRUE(status.exists);
    EXPECT_EQ(status.mode, 0600u);
    EXPECT_EQ(status.owner, OrdinaryUser());
    EXPECT_EQ(ReadFile(path), kOneAxiom);
    EXPECT_FALSE(std::filesystem::exists("23-AXIOM.sav"));
    EXPECT_FALSE(std::filesystem::exists(u.home + "/23-AXIOM.sav"));
}

// Last comes /tmp, where anyone may have put something under the name: a
// link is never followed (nor is what it names made), the next free name is
// taken.
TEST(Recovery, LastComesTmpWhereAPlantedLinkIsNotFollowed) {
    Unwritable u;
    // A name of this test's own, so that nothing of anyone else's in /tmp is touched.
    const std::string stem = "R" + std::to_string(::getpid() % 10000000);
    u.f.p.settings.systemName = stem + ".SYS";
    const std::string here = std::filesystem::current_path().string();
    const std::string missing = here + "/made-through-a-link";
    const std::string victim = here + "/victim";
    WriteFile("victim-draft", "precious");
    ::chmod(".", 0755);
    std::filesystem::rename("victim-draft", victim);
    ::chmod(victim.c_str(), 0666);  // were the link followed, anyone could write it
    ::chmod(".", 0555);
    const std::string sav = "/tmp/" + stem + ".sav";
    const std::string sa1 = "/tmp/" + stem + ".sa1";
    const std::string sa2 = "/tmp/" + stem + ".sa2";
    for (const std::string& name : {sav, sa1, sa2}) ::unlink(name.c_str());
    ASSERT_EQ(::symlink(missing.c_str(), sav.c_str()), 0);
    ASSERT_EQ(::symlink(victim.c_str(), sa1.c_str()), 0);
    struct Cleanup {
        std::vector<std::string> names;
        ~Cleanup() {
            for (const std::string& name : names) ::unlink(name.c_str());
        }
    } cleanup{{sav, sa1, sa2}};

    for (const bool tmpdirSet : {true, false}) {
        SCOPED_TRACE(tmpdirSet ? "TMPDIR takes no file" : "no TMPDIR");
        ::unlink(sa2.c_str());
        const ChildRun run = AsOrdinaryUser([&u, tmpdirSet]() {
            ::setenv("HOME", u.home.c_str(), 1);
            if (tmpdirSet) {
                ::setenv("TMPDIR", u.locked.c_str(), 1);
            } else {
                ::unsetenv("TMPDIR");
            }
            return RecoveryReport(WriteRecoveryFile(u.f.p));
        });
        if (run.status == kNoOtherUser) GTEST_SKIP() << "the tests cannot run a process as another user here";
        ASSERT_EQ(run.status, 0);
        EXPECT_EQ(run.output, "corvane: the unsaved system was written to " + sa2);
        const FileStatus status = StatusOf(sa2);
        ASSERT_TRUE(status.exists);
        EXPECT_FALSE(status.link);
        EXPECT_EQ(status.mode, 0600u);
        EXPECT_EQ(status.owner, OrdinaryUser());
        EXPECT_EQ(ReadFile(sa2), kOneAxiom);
        EXPECT_FALSE(std::filesystem::exists(missing));
        EXPECT_EQ(ReadFile(victim), "precious");
        EXPECT_TRUE(StatusOf(sav).link);
        EXPECT_TRUE(StatusOf(sa1).link);
    }
}

// Every name taken in /tmp as well: nothing is written anywhere, and the
// report says so.
TEST(Recovery, WithEveryPlaceRefusingNothingIsWrittenAndTheReportSaysSo) {
    Unwritable u;
    const std::string stem = "Q" + std::to_string(::getpid() % 10000000);
    u.f.p.settings.systemName = stem;
    const std::string missing = std::filesystem::current_path().string() + "/made-through-a-link";
    struct Cleanup {
        std::vector<std::string> names;
        ~Cleanup() {
            for (const std::string& name : names) ::unlink(name.c_str());
        }
    } cleanup;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = "/tmp/" + RecoveryName(stem, attempt);
        ::unlink(name.c_str());
        ASSERT_EQ(::symlink(missing.c_str(), name.c_str()), 0) << name;
        cleanup.names.push_back(name);
    }
    const ChildRun run = AsOrdinaryUser([&u]() {
        ::setenv("HOME", u.home.c_str(), 1);
        ::setenv("TMPDIR", u.locked.c_str(), 1);
        const RecoveryResult result = WriteRecoveryFile(u.f.p);
        return std::string(result.needed && result.path.empty() ? "refused: " : "written: ") + RecoveryReport(result);
    });
    if (run.status == kNoOtherUser) GTEST_SKIP() << "the tests cannot run a process as another user here";
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(run.output.rfind("refused: corvane: the unsaved system could not be written: ", 0), 0u) << run.output;
    EXPECT_FALSE(std::filesystem::exists(missing));
    for (const std::string& name : cleanup.names) EXPECT_TRUE(StatusOf(name).link) << name;
    EXPECT_TRUE(std::filesystem::is_empty(u.tmp));
    EXPECT_TRUE(std::filesystem::is_empty(u.home));
}

// An environment variable set for one test and put back after it.
class EnvironmentVariable {
public:
    EnvironmentVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~EnvironmentVariable() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(Recovery, ThePlacesAreTriedInTheirOrderEachOnce) {
    TempDir dir;
    const std::string here = std::filesystem::current_path().string();
    std::filesystem::create_directories("h");
    std::filesystem::create_directories("t");
    const struct {
        const char* name;
        std::optional<std::string> home, tmpdir;
        std::vector<std::string> places;
    } cases[] = {
        {"all four", here + "/h", here + "/t", {"", here + "/h", here + "/t", "/tmp"}},
        {"TMPDIR is /tmp", here + "/h", "/tmp/", {"", here + "/h", "/tmp/"}},
        {"home is the working directory", here, here + "/t", {"", here + "/t", "/tmp"}},
        {"neither set", std::nullopt, std::nullopt, {"", "/tmp"}},
        {"both empty", "", "", {"", "/tmp"}},
        {"a home that is not there", here + "/gone", std::nullopt, {"", here + "/gone", "/tmp"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const EnvironmentVariable home("HOME", c.home ? c.home->c_str() : nullptr);
        const EnvironmentVariable tmpdir("TMPDIR", c.tmpdir ? c.tmpdir->c_str() : nullptr);
        EXPECT_EQ(RecoveryPlaces(), c.places);
    }
}

TEST(Recovery, RecoveryNamesAreKnownAgain) {
    for (const char* name : {"23-AXIOM.sav", "23-AXIOM.sa1", "23-AXIOM.s10", "23-AXIOM.s99", "X.sav", "CORVANE.sav"})
        EXPECT_TRUE(IsRecoveryName(name)) << name;
    for (const char* name : {"23-AXIOM", "23-AXIOM.SAV", "23-AXIOM.sa0", "23-AXIOM.s100", "23-AXIOM.s01",
                             "23-AXIOM.s9", "23-AXIOM.sb1", "23-AXIOM.t10", "NINECHARS.sav", ".sav", "a.b.sav",
                             "X.sav~", "X.savx", "A\\B.sav", "A\x01B.sav"})
        EXPECT_FALSE(IsRecoveryName(name)) << name;
    for (int attempt = 0; attempt < 100; ++attempt)
        EXPECT_TRUE(IsRecoveryName(RecoveryName("PROOF.SYS", attempt))) << attempt;
}

// What a search finds in a directory: only the user's own recovery files,
// newest first, each once.
TEST(Recovery, TheNextStartFindsTheUsersRecoveryFilesOnly) {
    TempDir dir;
    const std::string here = std::filesystem::current_path().string();
    std::filesystem::create_directory("other");
    auto put = [](const std::string& path, const std::string& bytes, mode_t mode, std::time_t modified) {
        WriteFile(path, bytes);
        ::chmod(path.c_str(), mode);
        const timespec times[2] = {{modified, 0}, {modified, 0}};
        ::utimensat(AT_FDCWD, path.c_str(), times, 0);
    };
    put("NEWEST.sav", kOneAxiom, 0600, 3000);
    put("other/MIDDLE.s42", kOneAxiom, 0600, 2000);
    put("OLDEST.sa1", kOneAxiom, 0400, 1000);
    put("READABLE.sav", kOneAxiom, 0644, 4000);        // others could read it: not one the program wrote
    put("NOSYSTEM.sav", "not a system\r\n", 0600, 4000);  // does not load
    put("EMPTY.sav", "", 0600, 4000);
    put("PROOF.SYS", kOneAxiom, 0600, 4000);            // not a recovery name
    std::filesystem::create_symlink("NEWEST.sav", "LINK.sav");
    std::filesystem::create_directory("DIR.sav");
    ASSERT_EQ(::mkfifo("FIFO.sav", 0600), 0);  // must not hold the search up
    if (::geteuid() == 0) {
        put("THEIRS.sav", kOneAxiom, 0600, 4000);
        ASSERT_EQ(::chown("THEIRS.sav", kNobody, kNobody), 0);
    }

    // The working directory, a directory named twice and one that is not there.
    const std::vector<WaitingRecovery> found = FindRecoveryFiles({"", here + "/other", "other/", "missing"});
    std::vector<std::string> paths;
    for (const WaitingRecovery& w : found) paths.push_back(w.path);
    EXPECT_EQ(paths, (std::vector<std::string>{"NEWEST.sav", here + "/other/MIDDLE.s42", "OLDEST.sa1"}));
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[1].directory, here + "/other");
    EXPECT_EQ(found[1].name, "MIDDLE.s42");
    EXPECT_EQ(found[0].modified, 3000);
    // Nothing was changed by looking.
    EXPECT_EQ(StatusOf("READABLE.sav").mode, 0644u);
    EXPECT_EQ(ReadFile("NEWEST.sav"), kOneAxiom);
}

TEST(Recovery, TheNoticeNamesTheNewestFileElsewhereAndWhereToLoadItFrom) {
    const std::string longDirectory = "/home/" + std::string(70, 'd') + "/work";
    const struct {
        const char* name;
        std::vector<WaitingRecovery> waiting;
        std::string first, second;
    } cases[] = {
        {"none", {}, "", ""},
        // Those are named under the first question.
        {"only the working directory", {{"", "23-AXIOM.sav", "23-AXIOM.sav", 5}}, "", ""},
        {"/tmp, with one more elsewhere and one here",
         {{"/tmp", "PROOF.sa1", "/tmp/PROOF.sa1", 9}, {"", "A.sav", "A.sav", 5}, {"/h", "B.sav", "/h/B.sav", 1}},
         "Unsaved work was kept in /tmp/PROOF.sa1 (1 more).",
         "Load it with Ctrl+R as PROOF.sa1 after ChgDir to /tmp."},
        {"a newer one here does not count",
         {{"", "A.sav", "A.sav", 9}, {"/h", "B.sav", "/h/B.sav", 1}},
         "Unsaved work was kept in /h/B.sav.",
         "Load it with Ctrl+R as B.sav after ChgDir to /h."},
        {"a directory too long for a row",
         {{longDirectory, "23-AXIOM.s12", longDirectory + "/23-AXIOM.s12", 1}},
         "Unsaved work was kept in ..." + (longDirectory + "/23-AXIOM.s12").substr(longDirectory.size() + 13 - 51) + ".",
         "Load it with Ctrl+R as 23-AXIOM.s12 after ChgDir to ..." +
             longDirectory.substr(longDirectory.size() - 24) + "."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RecoveryNoticeRows rows = RecoveryNotice(c.waiting);
        EXPECT_EQ(rows.first, c.first);
        EXPECT_EQ(rows.second, c.second);
        EXPECT_LE(rows.first.size(), 80u);
        EXPECT_LE(rows.second.size(), 80u);
    }
}

// The files of the working directory, newest first as they are found: the
// newest in the sentence, the others on a second row as far as it holds
// them.
TEST(Recovery, TheRowsUnderTheFirstQuestionNameTheFilesHere) {
    const auto here = [](std::vector<std::string> names) {
        std::vector<WaitingRecovery> waiting;
        for (const std::string& n : names) waiting.push_back({"", n, n, 0});
        return waiting;
    };
    std::vector<WaitingRecovery> withOthers = here({"PROOF.sa1", "23-AXIOM.sav"});
    withOthers.insert(withOthers.begin(), WaitingRecovery{"/tmp", "NEWER.sav", "/tmp/NEWER.sav", 0});
    std::vector<std::string> many;
    for (int i = 1; i <= 9; ++i) many.push_back("LONGNAME.sa" + std::to_string(i));
    const struct {
        const char* name;
        std::vector<WaitingRecovery> waiting;
        std::vector<std::string> rows;
    } cases[] = {
        {"none", {}, {}},
        {"only elsewhere", {{"/tmp", "A.sav", "/tmp/A.sav", 0}}, {}},
        {"one", here({"23-AXIOM.sav"}),
         {"Unsaved work of an earlier session is in 23-AXIOM.sav; load it with Ctrl+R."}},
        {"two, and one elsewhere", withOthers,
         {"Unsaved work of an earlier session is in PROOF.sa1; load it with Ctrl+R.",
          "Older recovery files here: 23-AXIOM.sav."}},
        {"three", here({"C.s10", "B.sa1", "A.sav"}),
         {"Unsaved work of an earlier session is in C.s10; load it with Ctrl+R.",
          "Older recovery files here: B.sa1, A.sav."}},
        {"more than a row holds", here(many),
         {"Unsaved work of an earlier session is in LONGNAME.sa1; load it with Ctrl+R.",
          "Older recovery files here: LONGNAME.sa2, LONGNAME.sa3, LONGNAME.sa4 and 5 more."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> rows = RecoveryRowsHere(c.waiting);
        EXPECT_EQ(rows, c.rows);
        for (const std::string& row : rows) EXPECT_LE(row.size(), 80u);
    }
}

// Recovery files of this user, owned and readable by the user alone, as the
// program writes them; `modified` in seconds since 1970.
void PutRecoveryFile(const std::string& path, std::time_t modified) {
    WriteFile(path, kOneAxiom);
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    const timespec times[2] = {{modified, 0}, {modified, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

std::string Row80(const std::string& text) { return text + std::string(80 - text.size(), ' '); }

const std::string kFirstQuestion = "Create a new system (y/n)?";

// A start where recovery files wait in the working directory names them
// under the first question, with nothing to acknowledge first; the rows
// stay while the question is asked and go with it. The files stay where
// they are.
TEST(Recovery, AtStartUpTheFilesHereAreNamedUnderTheFirstQuestion) {
    Session s;
    PutRecoveryFile("23-AXIOM.sav", 1000);
    PutRecoveryFile("23-AXIOM.sa1", 3000);
    PutRecoveryFile("PROOF.sav", 2000);
    s.console.Snap("question");
    s.console.Keys({"x", kDown});
    s.console.Snap("asked again");
    s.console.Keys({kEsc});
    s.Start();
    // The first key is read at the question itself: nothing waits before it.
    for (const char* name : {"question", "asked again"}) {
        SCOPED_TRACE(name);
        const Screen& q = s.console.snaps.at(name);
        EXPECT_EQ(q.RowText(15), Row80(kFirstQuestion));
        EXPECT_EQ(q.RowText(16), Row80("Unsaved work of an earlier session is in 23-AXIOM.sa1; load it with Ctrl+R."));
        EXPECT_EQ(q.RowText(17), Row80("Older recovery files here: PROOF.sav, 23-AXIOM.sav."));
        EXPECT_EQ(q.Row(), 15);
        EXPECT_EQ(q.Col(), static_cast<int>(kFirstQuestion.size()) + 1);
        EXPECT_TRUE(q.CursorVisible());
    }
    for (int row = 15; row <= 17; ++row) EXPECT_EQ(s.screen().RowText(row), std::string(80, ' ')) << row;
    EXPECT_EQ(s.program.system.lineCount, 0);
    EXPECT_EQ(ReadFile("23-AXIOM.sa1"), kOneAxiom);
    EXPECT_EQ(StatusOf("23-AXIOM.sa1").mode, 0600u);

    // Without one, the question stands alone.
    Session plain;
    plain.console.Snap("first");
    plain.console.Keys({kEsc});
    plain.Start();
    EXPECT_EQ(plain.console.snaps.at("first").RowText(15), Row80(kFirstQuestion));
    EXPECT_EQ(plain.console.snaps.at("first").RowText(16), std::string(80, ' '));
}

// Ctrl+R, as the row says, answers the question as n does: Load, where the
// name of the file is typed.
TEST(Recovery, CtrlRAtTheFirstQuestionLoadsTheFileNamed) {
    for (const std::string& key : {Ctrl('r'), std::string("n")}) {
        SCOPED_TRACE(key == "n" ? "n" : "Ctrl+R");
        Session s;
        PutRecoveryFile("23-AXIOM.sav", 1000);
        s.console.Key(key);
        s.console.Snap("load");
        s.console.Keys({"23-AXIOM.sav", kEnter});
        s.Start();
        EXPECT_EQ(s.console.snaps.at("load").RowText(16).substr(0, 33), "Enter filename to load: 23-AXIOM ");
        ASSERT_EQ(s.program.system.lineCount, 1);
        EXPECT_EQ(s.program.system.line(1).formula, "p");
        EXPECT_EQ(s.program.settings.systemName, "23-AXIOM.sav");
        EXPECT_FALSE(HasUnsavedWork(s.program));
    }
}

// A recovery file elsewhere (here: in the home directory) is named before
// the first question, with the directory to go to, and waits for a key;
// one here as well is named under the question after it.
TEST(Recovery, FilesElsewhereAreNamedBeforeTheFirstQuestion) {
    const char* home = std::getenv("HOME");
    ASSERT_NE(home, nullptr);
    const std::string kept = std::string(home) + "/23-AXIOM.sav";
    for (const bool alsoHere : {false, true}) {
        SCOPED_TRACE(alsoHere ? "and one here" : "elsewhere only");
        Session s;
        PutRecoveryFile(kept, 2000);
        if (alsoHere) PutRecoveryFile("PROOF.sav", 1000);
        s.console.Snap("notice");
        s.console.Keys({"x"});
        s.console.Snap("question");
        s.console.Keys({kEsc});
        s.Start();
        std::filesystem::remove(kept);
        const Screen& notice = s.console.snaps.at("notice");
        EXPECT_EQ(notice.RowText(15), Row80("Unsaved work was kept in " + kept + "."));
        // The directory as far as the row holds it (the fitting has a test of its own).
        const std::string second = notice.RowText(16);
        EXPECT_EQ(second.substr(0, 52), "Load it with Ctrl+R as 23-AXIOM.sav after ChgDir to ");
        EXPECT_NE(second.find(std::filesystem::path(home).filename().string() + "."), std::string::npos) << second;
        EXPECT_EQ(RowUtf8(notice, 24).substr(0, 26), "Press [ENTER] to continue.");
        const Screen& question = s.console.snaps.at("question");
        EXPECT_EQ(question.RowText(15), Row80(kFirstQuestion));
        EXPECT_EQ(question.RowText(16),
                  alsoHere ? Row80("Unsaved work of an earlier session is in PROOF.sav; load it with Ctrl+R.")
                           : std::string(80, ' '));
    }
}

}  // namespace
}  // namespace corvane::test
