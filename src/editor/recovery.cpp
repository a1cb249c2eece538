#include "editor/recovery.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "editor/program.h"
#include "logic/files/system_file.h"
#include "ui/screen_procs.h"

namespace corvane {

namespace {

constexpr int kRecoveryAttempts = 100;  // .sav, .sa1 .. .sa9, .s10 .. .s99
constexpr std::size_t kStemLength = 8;
constexpr std::size_t kNoticeWidth = 80;

// The part of a system name that a recovery name is built from: the last
// path component up to its first full stop, at most eight characters.
std::string RecoveryStem(std::string_view systemName) {
    const std::size_t slash = systemName.find_last_of("/\\");
    if (slash != std::string_view::npos) systemName.remove_prefix(slash + 1);
    systemName = systemName.substr(0, systemName.find('.'));
    std::string stem;
    for (const char c : systemName) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || byte == 127) continue;
        stem.push_back(c);
        if (stem.size() == kStemLength) break;
    }
    return stem.empty() ? std::string("CORVANE") : stem;
}

// Creates the file only when nothing of that name is there (a link
// included, which is never followed), readable by the user alone; 0 on
// success, else the error number.
int WriteNewFile(const std::string& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600);
    if (fd < 0) return errno;
    int failure = 0;
    // The umask may have taken away more; the user keeps reading and
    // writing it.
    if (::fchmod(fd, 0600) != 0) failure = errno;
    std::size_t done = 0;
    while (failure == 0 && done < bytes.size()) {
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
    if (failure != 0) ::unlink(path.c_str());
    return failure;
}

// The device and inode of a directory, to find one named twice.
std::pair<dev_t, ino_t> Identity(const struct stat& st) { return {st.st_dev, st.st_ino}; }

// The bytes of an open regular file of `size` bytes; false when it reads
// otherwise.
bool ReadOpenFile(int fd, off_t size, std::string& bytes) {
    bytes.resize(static_cast<std::size_t>(size) + 1);
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return got == static_cast<std::size_t>(size);
}

// Whether `name` in the open directory is a recovery file of `user`; `st`
// receives its status.
bool IsUsersRecoveryFile(int directory, const char* name, uid_t user, struct stat& st) {
    if (::fstatat(directory, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) return false;
    if (st.st_uid != user || (st.st_mode & 077) != 0) return false;
    if (st.st_size <= 0 || static_cast<std::size_t>(st.st_size) > kLargestSystemFile) return false;
    const int fd = ::openat(directory, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat opened {};
    std::string bytes;
    // The file opened must be the one looked at: nothing put in its place.
    const bool same = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_dev == st.st_dev &&
                      opened.st_ino == st.st_ino && ReadOpenFile(fd, opened.st_size, bytes);
    ::close(fd);
    if (!same) return false;
    const std::optional<std::vector<ProofLine>> lines = ParseSystemFile(bytes);
    return lines.has_value() && !lines->empty();
}

// prefix + middle + suffix within the width of a row; a middle that does
// not fit loses its start to "...".
std::string FitRow(const std::string& prefix, const std::string& middle, const std::string& suffix) {
    const std::size_t room = kNoticeWidth - std::min(kNoticeWidth, prefix.size() + suffix.size());
    if (middle.size() <= room) return prefix + middle + suffix;
    if (room <= 3) return (prefix + suffix).substr(0, kNoticeWidth);
    return prefix + "..." + middle.substr(middle.size() - (room - 3)) + suffix;
}

}  // namespace

void MarkSystemSaved(Program& p) { p.savedImage = FormatSystemFile(p.system); }

bool HasUnsavedWork(const Program& p) {
    return p.system.lineCount > 0 && FormatSystemFile(p.system) != p.savedImage;
}

std::string RecoveryName(std::string_view systemName, int attempt) {
    std::string name = RecoveryStem(systemName);
    if (attempt <= 0) return name + ".sav";
    if (attempt < 10) return name + ".sa" + std::to_string(attempt);
    return name + ".s" + std::to_string(attempt);
}

bool IsRecoveryName(std::string_view name) {
    const std::size_t dot = name.find('.');
    if (dot == 0 || dot == std::string_view::npos || dot > kStemLength) return false;
    const std::string_view stem = name.substr(0, dot);
    if (RecoveryStem(stem) != stem) return false;  // a character a stem never holds
    const std::string_view suffix = name.substr(dot + 1);
    const auto digit = [&suffix](std::size_t i, char lowest) { return suffix[i] >= lowest && suffix[i] <= '9'; };
    if (suffix.size() != 3) return false;
    if (suffix == "sav") return true;
    if (suffix.substr(0, 2) == "sa") return digit(2, '1');      // .sa1 .. .sa9
    return suffix[0] == 's' && digit(1, '1') && digit(2, '0');  // .s10 .. .s99
}

std::vector<std::string> RecoveryPlaces() {
    std::vector<std::string> places;
    std::vector<std::pair<dev_t, ino_t>> seen;
    auto add = [&places, &seen](std::string place) {
        if (std::find(places.begin(), places.end(), place) != places.end()) return;
        struct stat st {};
        if (::stat(place.empty() ? "." : place.c_str(), &st) == 0) {
            if (std::find(seen.begin(), seen.end(), Identity(st)) != seen.end()) return;
            seen.push_back(Identity(st));
        }
        places.push_back(std::move(place));
    };
    add("");
    for (const char* variable : {"HOME", "TMPDIR"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && value[0] != '\0') add(value);
    }
    add("/tmp");
    return places;
}

RecoveryResult WriteRecoveryFile(const Program& p) {
    RecoveryResult result;
    if (!HasUnsavedWork(p)) return result;
    result.needed = true;
    const std::string bytes = FormatSystemFile(p.system);

    int lastError = 0;
    for (const std::string& directory : RecoveryPlaces()) {
        for (int attempt = 0; attempt < kRecoveryAttempts; ++attempt) {
            const std::string path = JoinPath(directory, RecoveryName(p.settings.systemName, attempt));
            const int error = WriteNewFile(path, bytes);
            if (error == 0) {
                result.path = path;
                return result;
            }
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

std::vector<WaitingRecovery> FindRecoveryFiles(const std::vector<std::string>& places) {
    std::vector<WaitingRecovery> found;
    std::vector<std::pair<dev_t, ino_t>> seen;
    const uid_t user = ::geteuid();
    for (const std::string& place : places) {
        const int directory = ::open(place.empty() ? "." : place.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (directory < 0) continue;
        DIR* listing = ::fdopendir(directory);
        if (listing == nullptr) {
            ::close(directory);
            continue;
        }
        while (const dirent* entry = ::readdir(listing)) {
            if (!IsRecoveryName(entry->d_name)) continue;
            struct stat st {};
            if (!IsUsersRecoveryFile(directory, entry->d_name, user, st)) continue;
            if (std::find(seen.begin(), seen.end(), Identity(st)) != seen.end()) continue;
            seen.push_back(Identity(st));
            found.push_back(WaitingRecovery{place, entry->d_name, JoinPath(place, entry->d_name),
                                            static_cast<std::int64_t>(st.st_mtime)});
        }
        ::closedir(listing);  // closes `directory` too
    }
    // Newest first; of the same age, in the order of the places.
    std::stable_sort(found.begin(), found.end(), [](const WaitingRecovery& a, const WaitingRecovery& b) {
        return a.modified > b.modified;
    });
    return found;
}

std::vector<std::string> RecoveryRowsHere(const std::vector<WaitingRecovery>& waiting) {
    std::vector<std::string> names;
    for (const WaitingRecovery& w : waiting) {
        if (w.directory.empty()) names.push_back(w.name);
    }
    if (names.empty()) return {};
    std::vector<std::string> rows = {"Unsaved work of an earlier session is in " + names.front() +
                                     "; load it with Ctrl+R."};
    if (names.size() == 1) return rows;
    // As many of the others as the row holds with the count of the rest.
    const auto row = [&names](std::size_t listed) {
        std::string text = "Older recovery files here: ";
        for (std::size_t i = 1; i <= listed; ++i) text += (i > 1 ? ", " : "") + names[i];
        const std::size_t rest = names.size() - 1 - listed;
        return text + (rest == 0 ? std::string(".") : " and " + std::to_string(rest) + " more.");
    };
    std::size_t listed = 1;
    while (listed + 1 < names.size() && row(listed + 1).size() <= kNoticeWidth) ++listed;
    rows.push_back(row(listed));
    return rows;
}

RecoveryNoticeRows RecoveryNotice(const std::vector<WaitingRecovery>& waiting) {
    std::vector<const WaitingRecovery*> elsewhere;
    for (const WaitingRecovery& w : waiting) {
        if (!w.directory.empty()) elsewhere.push_back(&w);
    }
    if (elsewhere.empty()) return {};
    const WaitingRecovery& newest = *elsewhere.front();
    const std::size_t more = elsewhere.size() - 1;
    RecoveryNoticeRows rows;
    rows.first = FitRow("Unsaved work was kept in ", newest.path,
                        more == 0 ? std::string(".") : " (" + std::to_string(more) + " more).");
    rows.second = FitRow("Load it with Ctrl+R as " + newest.name + " after ChgDir to ", newest.directory, ".");
    return rows;
}

void ShowRecoveryNotice(Program& p) {
    const RecoveryNoticeRows rows = RecoveryNotice(FindRecoveryFiles(RecoveryPlaces()));
    if (rows.first.empty()) return;
    ShowMessageLines(p, rows.first, rows.second);
}

}  // namespace corvane
