#include "logic/files/file_error.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace corvane {

std::string FileErrorMessage(int code) {
    switch (code) {
        case kErrFileNotFound: return "File not found.";
        case kErrDiskNotReady: return "Disk not ready.";
        case kErrPathNotFound: return "Path not found.";
        case kErrDiskFull: return "Disk full.";
        case kErrBadFileName: return "Bad file name.";
        case kErrIllegalFunction: return "Illegal function call.  Contact Programmer and give him heck!";
        case kErrDeviceIo:
        case 24:
        case 25:
        case 27:
        case 68: return "Device I/O error.  Check Printer.";
        case kErrPastEnd:
        case kErrBadRecord: return "Bad file format.";
        default: return "Error number " + std::to_string(code);
    }
}

namespace {

bool NamedMessage(int code) { return FileErrorMessage(code).rfind("Error number", 0) != 0; }

}  // namespace

std::string FileErrorMessage(const FileError& error) {
    std::string message = FileErrorMessage(error.code);
    if (!NamedMessage(error.code) && !error.reason.empty()) message += " (" + error.reason + ")";
    return message;
}

FileError SystemFileError(int errorNumber, bool reading, const std::string& path) {
    return FileError{FileErrorCode(errorNumber, reading, path), {}, std::strerror(errorNumber)};
}

int FileErrorCode(int errorNumber, bool reading, const std::string& path) {
    switch (errorNumber) {
        case ENOENT: {
            if (!reading) return kErrPathNotFound;
            // A missing file in a directory that is there, or a missing
            // directory on the way to it.
            std::error_code ec;
            const std::filesystem::path parent = std::filesystem::path(path).parent_path();
            const bool parentThere = parent.empty() || std::filesystem::is_directory(parent, ec);
            return parentThere ? kErrFileNotFound : kErrPathNotFound;
        }
        case ENOTDIR: return kErrPathNotFound;
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return kErrDiskFull;
        case ENAMETOOLONG:
        case EINVAL:
        case EILSEQ:
        case EISDIR: return kErrBadFileName;
        case EIO:
        case EPIPE: return kErrDeviceIo;
        case ENXIO:
        case ENODEV: return 68;
        case ETIMEDOUT: return 24;
        case EMFILE:
        case ENFILE: return kErrTooManyFiles;
        case EACCES:
        case EPERM:
        case EROFS:
        case EBUSY:
        case ETXTBSY:
        case EEXIST:
        case ENOTEMPTY: return kErrAccess;
        default: return kErrAccess;
    }
}

}  // namespace corvane
