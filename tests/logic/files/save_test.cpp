// A system file is replaced only when the new one is whole, and the write
// does no more than a direct write to the file could do.
#include <gtest/gtest.h>

#include <csignal>
#include <dirent.h>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include "logic/files/disk_fixtures.h"
#include "logic/files/file_error.h"
#include "logic/files/system_file.h"
#include "logic/store/proof_system.h"
#include "support/child.h"
#include "support/files.h"

namespace corvane::test {
namespace {

// A system of two axioms, written as Save writes it.
struct Files {
    TempDir dir;
    ProofSystem system;

    Files() {
        system.SetLine(1, ProofLine{"(p\x1A(q\x1Ap))", " Axiom", 1, 0, kScopeAxiom});
        system.SetLine(2, ProofLine{"p", " Axiom", 2, 0, kScopeAxiom});
        system.lineCount = 2;
        system.axiomCount = 2;
    }

    // Writes the system's file under `name`; gives the message of the file
    // error that ended the write, or an empty text when it went through.
    std::string Save(const std::string& name) const {
        try {
            WriteWholeFile(name, FormatSystemFile(system));
        } catch (const FileError& e) {
            return FileErrorMessage(e.code);
        }
        return {};
    }
};

const std::string kTwoLines = "\"(p>(q>p))\",1,0,-1,\" Axiom\"\r\n\"p\",2,0,-1,\" Axiom\"\r\n";

TEST(Save, ALinkIsSavedThroughToTheFileItNames) {
    Files f;
    std::filesystem::create_directory("sub");
    WriteFile("sub/TARGET", "old");
    std::filesystem::create_symlink("sub/TARGET", "LINK");
    std::filesystem::create_symlink("NEWFILE", "DANGLING");

    EXPECT_EQ(f.Save("LINK"), "");
    EXPECT_TRUE(std::filesystem::is_symlink("LINK"));
    EXPECT_EQ(std::filesystem::read_symlink("LINK"), "sub/TARGET");
    EXPECT_EQ(ReadFile("sub/TARGET"), kTwoLines);

    // A link to a file that is not there yet makes that file.
    EXPECT_EQ(f.Save("DANGLING"), "");
    EXPECT_TRUE(std::filesystem::is_symlink("DANGLING"));
    EXPECT_EQ(ReadFile("NEWFILE"), kTwoLines);
    EXPECT_TRUE(Temporaries(".").empty());
    EXPECT_TRUE(Temporaries("sub").empty());
}

TEST(Save, TheOwnerAndModeOfTheReplacedFileAreKept) {
    Files f;
    WriteFile("OWNED", "old");
    ASSERT_EQ(::chmod("OWNED", 0640), 0);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown("OWNED", kNobody, kNobody), 0);
    }
    struct stat before {};
    ASSERT_EQ(::stat("OWNED", &before), 0);

    EXPECT_EQ(f.Save("OWNED"), "");
    struct stat after {};
    ASSERT_EQ(::stat("OWNED", &after), 0);
    EXPECT_EQ(ReadFile("OWNED"), kTwoLines);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    if (!root) {
        GTEST_SKIP() << "the owner can only be told apart when the tests run as root";
    }
}

// What the file's own protection refuses a direct write, Save refuses too.
TEST(Save, AWriteProtectedFileIsRefusedAndKeepsItsBytes) {
    Files f;
    WriteFile("GUARDED", "old bytes");
    ASSERT_EQ(::chmod("GUARDED", 0444), 0);
    // The directory lets anyone make files, so only the file's mode stands in the way.
    ASSERT_EQ(::chmod(".", 0777), 0);
    const int result = InChild([&f]() {
        const std::string shown = f.Save("GUARDED");
        if (shown != "Error number 75") return 1;
        if (!Temporaries(".").empty()) return 2;
        return 0;
    });
    EXPECT_EQ(result, 0) << "1: wrong message, 2: a temporary file was left";
    EXPECT_EQ(ReadFile("GUARDED"), "old bytes");
}

// A writable file in a directory where no new file can be made is written
// where it stands.
TEST(Save, AWritableFileInAClosedDirectoryIsWrittenInPlace) {
    Files f;
    std::filesystem::create_directory("closed");
    WriteFile("closed/OPEN", "old");
    ASSERT_EQ(::chmod("closed/OPEN", 0666), 0);
    ASSERT_EQ(::chmod("closed", 0555), 0);
    struct stat before {};
    ASSERT_EQ(::stat("closed/OPEN", &before), 0);
    const int result = InChild([&f]() { return f.Save("closed/OPEN").empty() ? 0 : 1; });
    // A new file cannot be made there at all.
    const int refused = InChild([&f]() { return f.Save("closed/NEW") == "Error number 75" ? 0 : 1; });
    ::chmod("closed", 0755);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadFile("closed/OPEN"), kTwoLines);
    struct stat after {};
    ASSERT_EQ(::stat("closed/OPEN", &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(refused, 0);
    EXPECT_FALSE(std::filesystem::exists("closed/NEW"));
}

TEST(Save, OnlyPlainFilesAreReplaced) {
    Files f;
    ASSERT_EQ(::mkfifo("PIPE", 0644), 0);
    EXPECT_EQ(f.Save("PIPE"), "Bad file name.");
    struct stat info {};
    ASSERT_EQ(::lstat("PIPE", &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

TEST(Save, StrayTemporaryFilesOlderThanAnHourAreRemoved) {
    Files f;
    const std::string prefix(kSaveTemporaryPrefix);
    WriteFile(prefix + "OLD123", "left by a killed save");
    WriteFile(prefix + "NEW123", "a save in progress");
    WriteFile("notours-OLD", "someone else's");
    const timeval twoHoursAgo[2] = {{std::time(nullptr) - 7200, 0}, {std::time(nullptr) - 7200, 0}};
    ASSERT_EQ(::utimes((prefix + "OLD123").c_str(), twoHoursAgo), 0);
    ASSERT_EQ(::utimes("notours-OLD", twoHoursAgo), 0);

    EXPECT_EQ(f.Save("SYS"), "");
    EXPECT_FALSE(std::filesystem::exists(prefix + "OLD123"));
    EXPECT_TRUE(std::filesystem::exists(prefix + "NEW123"));
    EXPECT_TRUE(std::filesystem::exists("notours-OLD"));
}

// The open files of a process, as the names their links give.
std::vector<std::string> OpenFiles(pid_t pid) {
    std::vector<std::string> names;
    const std::string dir = "/proc/" + std::to_string(pid) + "/fd";
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr) return names;
    while (const dirent* entry = ::readdir(d)) {
        char target[4096];
        const std::string link = dir + "/" + entry->d_name;
        const ssize_t got = ::readlink(link.c_str(), target, sizeof target - 1);
        if (got > 0) names.emplace_back(target, static_cast<std::size_t>(got));
    }
    ::closedir(d);
    return names;
}

// A Save killed while it writes leaves the old file or the new one, whole,
// and nothing beside it.
TEST(Save, KilledWhileWritingLeavesOneWholeFileAndNoStray) {
    TempDir dir;
    const std::string here = std::filesystem::current_path().string();
    const std::string first(6u << 20, 'a');
    const std::string second(6u << 20, 'b');
    WriteWholeFile("BIG", first);

    int caughtWriting = 0;
    for (int attempt = 0; attempt < 400 && caughtWriting < 3; ++attempt) {
        std::fflush(nullptr);
        const pid_t child = ::fork();
        if (child == 0) {
            try {
                for (int i = 0;; ++i) WriteWholeFile("BIG", i % 2 == 0 ? second : first);
            } catch (...) {
            }
            ::_exit(1);
        }
        ::usleep(static_cast<useconds_t>(2000 + (attempt * 7919) % 20000));
        ::kill(child, SIGSTOP);
        int status = 0;
        ::waitpid(child, &status, WUNTRACED);
        bool writing = false;
        for (const std::string& name : OpenFiles(child)) {
            // The file being written has no name in the directory yet.
            writing = writing || (name.rfind(here + "/", 0) == 0 && name.find("(deleted)") != std::string::npos);
        }
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        const std::string now = ReadFile("BIG");
        ASSERT_TRUE(now == first || now == second) << "attempt " << attempt << ": " << now.size() << " bytes";
        if (!writing) continue;
        ++caughtWriting;
        // Killed between naming its finished file and putting it in place,
        // a save leaves that file; the next write into the directory takes
        // it away, its process being gone.
        WriteWholeFile("OTHER", "x");
        EXPECT_TRUE(Temporaries(".").empty()) << "attempt " << attempt;
    }
    EXPECT_EQ(caughtWriting, 3) << "the save was never caught while it wrote";
}

}  // namespace
}  // namespace corvane::test
