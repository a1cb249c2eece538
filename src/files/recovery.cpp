/*
 * Writes a system with unsaved changes to a new file. MarkSystemSaved keeps the system as file
 * text in savedImage, HasUnsavedWork formats the system again and compares, and WriteRecoveryFile
 * puts that text under the first name that is free. RecoveryReport turns the outcome into a
 * message. The comparison holds only while Load and Save call MarkSystemSaved after they have
 * succeeded.
 */
#include "files/recovery.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "app/program.h"
#include "files/system_file.h"

namespace corvane {

namespace {

// With more than 100 attempts the extension would outgrow three characters: attempt 99 gives .s99,
// attempt 100 would give .s100.
constexpr int kRecoveryAttempts = 100;  // .sav, .sa1 .. .sa9, .s10 .. .s99

// The part of a system name that a recovery name is built from: the last
// path component up to its first full stop, at most eight characters.
std::string RecoveryStem(std::string_view systemName) {
    // "dir/LOGIC.SYS" gives LOGIC; ".sys" has nothing before its full stop and ends in the fixed
    // stem below.
    const std::size_t slash = systemName.find_last_of("/\\");
    if (slash != std::string_view::npos) systemName.remove_prefix(slash + 1);
    systemName = systemName.substr(0, systemName.find('.'));
    std::string stem;
    for (const char c : systemName) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || byte == 127) continue;
        stem.push_back(c);
        if (stem.size() == 8) break;
    }
    return stem.empty() ? std::string("CORVANE") : stem;
}

// Creates the file only when no file of that name is there; 0 on success,
// else the error number.
int WriteNewFile(const std::string& path, const std::string& bytes) {
    // O_EXCL makes the test for a taken name and the creation one step, so EEXIST can tell the
    // caller to try the next name.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return errno;
    std::size_t done = 0;
    int failure = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0) {
            if (errno == EINTR) continue;
            failure = errno;
            break;
        }
        done += static_cast<std::size_t>(put);
    }
    if (failure == 0 && ::fsync(fd) != 0 && errno != EINVAL) failure = errno;
    if (::close(fd) != 0 && failure == 0) failure = errno;
    // The open above created this file, so removing a half-written one cannot hit an older file.
    if (failure != 0) ::unlink(path.c_str());
    return failure;
}

}  // namespace

void MarkSystemSaved(Program& p) { p.savedImage = FormatSystemFile(p.system); }

// A system without lines does not count as unsaved, even when the saved image held some.
bool HasUnsavedWork(const Program& p) {
    return p.system.lineCount > 0 && FormatSystemFile(p.system) != p.savedImage;
}

std::string RecoveryName(std::string_view systemName, int attempt) {
    std::string name = RecoveryStem(systemName);
    if (attempt <= 0) return name + ".sav";
    if (attempt < 10) return name + ".sa" + std::to_string(attempt);
    return name + ".s" + std::to_string(attempt);
}

RecoveryResult WriteRecoveryFile(const Program& p) {
    RecoveryResult result;
    if (!HasUnsavedWork(p)) return result;
    result.needed = true;
    const std::string bytes = FormatSystemFile(p.system);

    // For the empty first entry JoinPath returns the bare name, which is relative to the working
    // directory.
    std::string directories[2] = {std::string(), std::string()};
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') directories[1] = home;
    int lastError = 0;
    for (int d = 0; d < 2; ++d) {
        if (d == 1 && directories[1].empty()) break;
        for (int attempt = 0; attempt < kRecoveryAttempts; ++attempt) {
            const std::string path = JoinPath(directories[d], RecoveryName(p.settings.systemName, attempt));
            const int error = WriteNewFile(path, bytes);
            if (error == 0) {
                result.path = path;
                return result;
            }
            // The last error met is the one reported: once HOME has been tried, it is the error
            // from there.
            lastError = error;
            if (error != EEXIST) break;  // this directory will not take one
        }
    }
    result.error = std::strerror(lastError);
    return result;
}

std::string RecoveryReport(const RecoveryResult& result) {
    if (!result.needed) return {};
    if (!result.path.empty()) return "corvane: the unsaved system was written to " + result.path;
    return "corvane: the unsaved system could not be written: " + result.error;
}

}  // namespace corvane
