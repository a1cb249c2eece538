#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "logic/files/file_error.h"
#include "support/files.h"

namespace corvane::test {
namespace {

TEST(FileError, EveryCodeHasItsMessage) {
    struct Case {
        int code;
        const char* message;
    };
    const Case cases[] = {
        {53, "File not found."},
        {71, "Disk not ready."},
        {76, "Path not found."},
        {61, "Disk full."},
        {64, "Bad file name."},
        {5, "Illegal function call.  Contact Programmer and give him heck!"},
        {57, "Device I/O error.  Check Printer."},
        {24, "Device I/O error.  Check Printer."},
        {25, "Device I/O error.  Check Printer."},
        {27, "Device I/O error.  Check Printer."},
        {68, "Device I/O error.  Check Printer."},
        {62, "Bad file format."},
        {63, "Bad file format."},
        {75, "Error number 75"},
        {67, "Error number 67"},
    };
    for (const Case& c : cases) EXPECT_EQ(FileErrorMessage(c.code), c.message) << c.code;
}

// A bare "Error number" says what the system said; a message of its own
// says enough.
TEST(FileError, AnErrorNumberCarriesTheSystemsReason) {
    EXPECT_EQ(FileErrorMessage(SystemFileError(EACCES, false, "x")), "Error number 75 (Permission denied)");
    EXPECT_EQ(FileErrorMessage(SystemFileError(EEXIST, false, "x")), "Error number 75 (File exists)");
    EXPECT_EQ(FileErrorMessage(SystemFileError(EMFILE, true, "x")), "Error number 67 (Too many open files)");
    EXPECT_EQ(FileErrorMessage(SystemFileError(ENOSPC, false, "x")), "Disk full.");
    EXPECT_EQ(FileErrorMessage(FileError{kErrAccess, "Erase removes files, not directories."}), "Error number 75");
}

TEST(FileError, SystemErrorsMapOntoTheCodes) {
    TempDir dir;
    std::filesystem::create_directory("there");
    struct Case {
        int error;
        bool reading;
        const char* path;
        int code;
    };
    const Case cases[] = {
        {ENOENT, true, "there/missing", 53},
        {ENOENT, true, "missing", 53},
        {ENOENT, true, "gone/missing", 76},
        {ENOENT, false, "gone/missing", 76},
        {ENOTDIR, true, "file/x", 76},
        {ENOSPC, false, "x", 61},
        {EFBIG, false, "x", 61},
        {ENAMETOOLONG, true, "x", 64},
        {EISDIR, false, "there", 64},
        {EIO, false, "x", 57},
        {EACCES, false, "x", 75},
        {EROFS, false, "x", 75},
        {EMFILE, true, "x", 67},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileErrorCode(c.error, c.reading, c.path), c.code) << c.error << " " << c.path;
    }
}

}  // namespace
}  // namespace corvane::test
