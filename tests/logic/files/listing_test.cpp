// The listing file: the plain files of a directory, and the names written
// and read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "logic/files/file_error.h"
#include "logic/files/listing.h"
#include "support/files.h"

namespace corvane::test {
namespace {

namespace fs = std::filesystem;

TEST(DiskListing, ParseListing) {
    std::string hundredAndTwenty;
    for (int i = 1; i <= 120; ++i) hundredAndTwenty += "N" + std::to_string(i) + "\r\n";
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> names;
    };
    std::vector<std::string> first99;
    for (int i = 1; i <= 99; ++i) first99.push_back("N" + std::to_string(i));
    const std::vector<Case> cases = {
        {"Empty", "", {}},
        {"CrLf", "A\r\nB\r\n", {"A", "B"}},
        {"LfAndLoneCr", "A\nB\rC", {"A", "B", "C"}},
        {"EmptyLinesHoldNoName", "\r\nA\r\n\r\n\nB\r\n", {"A", "B"}},
        {"ACommaAndBlanksStayInTheName", "my file,v2.sys\r\n lead\r\n", {"my file,v2.sys", " lead"}},
        {"AtMostNinetyNine", hundredAndTwenty, first99},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseListing(c.bytes), c.names) << c.name;
    const std::vector<std::string> names = {"a", "b c", "23-AXIOM"};
    EXPECT_EQ(FormatListing(names), "a\r\nb c\r\n23-AXIOM\r\n");
    EXPECT_EQ(ParseListing(FormatListing(names)), names);
}

TEST(DiskListing, PlainFilesOnlyInDirectoryOrder) {
    TempDir dir;
    fs::create_directory("d");
    WriteFile("d/plain", "x");
    WriteFile("d/with blank", "x");
    WriteFile("d/line\nend", "x");
    fs::create_directory("d/sub");
    fs::create_symlink("plain", "d/to-file");
    fs::create_symlink("sub", "d/to-dir");
    fs::create_symlink("missing", "d/dangling");
    const std::vector<std::string> names = PlainFileNames("d");
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()),
              (std::set<std::string>{"plain", "with blank", "to-file"}));
    std::vector<std::string> order;
    for (const auto& entry : fs::directory_iterator("d")) {
        const std::string name = entry.path().filename().string();
        if (std::find(names.begin(), names.end(), name) != names.end()) order.push_back(name);
    }
    EXPECT_EQ(names, order);

    // The empty path is the working directory.
    const std::vector<std::string> here = PlainFileNames("");
    EXPECT_TRUE(here.empty());
    WriteFile("top", "x");
    EXPECT_EQ(PlainFileNames(""), std::vector<std::string>{"top"});

    for (const char* missing : {"nowhere", "top/inside", "d/plain"}) {
        try {
            PlainFileNames(missing);
            ADD_FAILURE() << missing << " was listed";
        } catch (const FileError& e) {
            EXPECT_EQ(e.code, kErrPathNotFound) << missing;
        }
    }
}

}  // namespace
}  // namespace corvane::test
