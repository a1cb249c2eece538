/*
 * Turns a proof system into file text and back, and runs the Save and Load dialogs around that.
 * Save goes from FormatSystemFile to WriteWholeFile, which builds a complete new file and renames
 * it over the old one where the directory allows it. Load goes through ReadWholeFile,
 * ParseSystemFile and InstallLines into a local system, which replaces the program's system only
 * at the end. Failed system calls are thrown through Fail; faults in the content come back in a
 * SystemFileRefusal, which LoadCommand turns into an exception.
 */
#include "files/system_file.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "app/commands.h"
#include "app/program.h"
#include "files/file_error.h"
#include "files/records.h"
#include "files/parameter_file.h"
#include "files/recovery.h"
#include "ui/menus.h"
#include "ui/proof_window.h"
#include "ui/screen_procs.h"

namespace corvane {

namespace {

// Stray temporary files of an interrupted Save are removed when older than this.
constexpr std::time_t kStaleTemporarySeconds = 3600;
// Symbolic links followed before a name is given up as a loop.
constexpr int kMaxLinkDepth = 40;

std::string ForFile(std::string text) { return ReplaceChar(std::move(text), kImplies, '>'); }

// Bytes 250 and 240 are accepted on reading only; ForFile does not restore them, so a Load
// followed by a Save writes + and = in their place. The tests use a copy taken before any change,
// so no character is converted twice, and the copy is unsigned because a plain char may be
// negative and would then never equal 250.
std::string FromFile(std::string text) {
    for (char& c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '>') c = kImplies;
        if (byte == 250) c = '+';
        if (byte == 240) c = '=';
    }
    return text;
}

// Callers hand over errno at once, before another call can overwrite it. The write functions pass
// the path of the target, not that of the temporary file.
[[noreturn]] void Fail(int errorNumber, bool reading, const std::string& path) {
    throw SystemFileError(errorNumber, reading, path);
}

// Returns false so that a caller can refuse and return in one statement; a null refusal drops the
// details. Record 0 means that no single line is at fault. LoadCommand shows the reason only when
// limit is true.
bool Refuse(SystemFileRefusal* refusal, int record, std::string reason, bool limit) {
    if (refusal != nullptr) *refusal = SystemFileRefusal{record, std::move(reason), limit};
    return false;
}

std::string TooLargeReason() {
    return "The file is larger than " + std::to_string(kLargestSystemFile / (1024 * 1024)) + " MiB.";
}

// Owns one file descriptor, with -1 for none. Close resets fd, so the destructor does not close
// the same number twice. Where the result of closing matters, Close must be called by hand, since
// the destructor drops it.
struct Descriptor {
    int fd = -1;
    Descriptor() = default;
    explicit Descriptor(int d) : fd(d) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { Close(); }
    int Close() {
        if (fd < 0) return 0;
        const int rc = ::close(fd);
        fd = -1;
        return rc;
    }
};

// The file a name stands for once symbolic links are followed; a link
// that names no file yet gives the name it points to.
std::string FollowLinks(std::string path) {
    for (int depth = 0; depth < kMaxLinkDepth; ++depth) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
        // Some file systems report a size of 0 for a link, hence the 255 in that case. readlink
        // adds no terminating null, so the text is built from the count it returns.
        std::vector<char> target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 2);
        const ssize_t got = ::readlink(path.c_str(), target.data(), target.size() - 1);
        if (got <= 0) return path;
        const std::string named(target.data(), static_cast<std::size_t>(got));
        if (named.front() == '/') {
            path = named;
        } else {
            // A relative link is read from the directory that holds it: /a/b/link pointing to ../c
            // becomes /a/b/../c.
            const std::size_t slash = path.rfind('/');
            path = slash == std::string::npos ? named : path.substr(0, slash + 1) + named;
        }
    }
    return path;  // a loop: opening it reports one
}

// "x" gives ".", "/x" gives "/" and "/a/x" gives "/a". The temporary file is made in this
// directory because rename works only within one file system.
std::string DirectoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Removes temporary files that an earlier Save left behind when it was
// killed between naming its file and putting it in place.
void RemoveStaleTemporaries(const std::string& directory) {
    // Errors end the clean-up without a throw, so a directory that cannot be listed does not stop
    // the Save.
    std::error_code ec;
    std::filesystem::directory_iterator it(directory, ec);
    if (ec) return;
    const std::time_t now = std::time(nullptr);
    for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (ec) return;
        const std::string name = it->path().filename().string();
        if (name.rfind(kSaveTemporaryPrefix, 0) != 0) continue;
        struct stat info {};
        if (::lstat(it->path().c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        // The age limit spares the temporary file of another Save that is still running, and files
        // of other users are left alone. lstat does not follow links, so a link with the prefix
        // was skipped above.
        if (info.st_uid != ::geteuid() || now - info.st_mtime < kStaleTemporarySeconds) continue;
        ::unlink(it->path().c_str());
    }
}

// write may take fewer bytes than asked, so the loop goes on from where it stopped; a call
// interrupted by a signal before it wrote anything is repeated.
void WriteAll(int fd, std::string_view bytes, const std::string& path) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0) {
            if (errno == EINTR) continue;
            Fail(errno, false, path);
        }
        done += static_cast<std::size_t>(put);
    }
}

// Owner and mode for the file that takes the place of `existing`.
void TakeOverOwnerAndMode(int fd, const struct stat* existing) {
    mode_t mode = 0;
    if (existing != nullptr) {
        // The owner is set before the mode because changing the owner can clear the set-user and
        // set-group bits.
        if (::fchown(fd, existing->st_uid, existing->st_gid) != 0) {
            // Giving a file to another user usually needs privileges, so the group alone is tried
            // next; a uid of -1 leaves the owner as it is. If this fails too, the Save still goes
            // on.
            [[maybe_unused]] const int ignored = ::fchown(fd, static_cast<uid_t>(-1), existing->st_gid);
        }
        mode = existing->st_mode & 07777;
    } else {
        // The mask can be read only by setting it, so it is set to 0 and put back at once. fchmod
        // ignores the mask, which is why it is applied by hand: a mask of 022 gives mode 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd, mode);
}

// The counter gives each attempt within one second a different name, and unsigned arithmetic may
// wrap without harm. A clash with an existing file is still possible; linkat then fails with
// EEXIST and NameAndReplace asks for another name.
std::string TemporaryName(const std::string& directory) {
    static unsigned counter = 0;
    const unsigned stamp = static_cast<unsigned>(::getpid()) * 2654435761u ^
                           static_cast<unsigned>(std::time(nullptr)) ^ (++counter * 40503u);
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%08x", stamp);
    return directory + "/" + std::string(kSaveTemporaryPrefix) + suffix;
}

// A file without a name in `directory`, or -1 with errno set when the
// system cannot make one there.
int OpenUnnamed(const std::string& directory, mode_t mode) {
#ifdef O_TMPFILE
    // A file without a name disappears by itself when the process ends before linkat has named it,
    // so an interrupted write leaves nothing behind.
    return ::open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
#else
    (void)directory;
    (void)mode;
    // This error counts as unsupported in UnnamedUnsupported, which sends WriteWholeFile on to
    // mkstemp.
    errno = EOPNOTSUPP;
    return -1;
#endif
}

// With these errors the system or file system lacks unnamed files, and a named temporary file is
// still worth trying. EISDIR comes from a kernel that does not know O_TMPFILE and sees a directory
// opened for writing.
bool UnnamedUnsupported(int error) {
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL || error == ENOSYS;
}

// The directory takes no new file, yet a file already in it may still be writable; WriteWholeFile
// then writes through the descriptor it opened beforehand.
bool CannotMakeFileThere(int error) { return error == EACCES || error == EPERM || error == EROFS; }

// Gives the finished unnamed file a name beside the target, then puts it
// in the target's place. False (with errno) when no name could be given.
bool NameAndReplace(int fd, const std::string& directory, const std::string& target) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < 16; ++attempt) {
        const std::string temporary = TemporaryName(directory);
        // linkat cannot replace an existing name, so the file first gets a temporary one and
        // rename does the replacing. AT_SYMLINK_FOLLOW links the open file itself, not its entry
        // under /proc.
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) != 0) {
            if (errno == EEXIST) continue;
            return false;
        }
        if (::rename(temporary.c_str(), target.c_str()) != 0) {
            // Saved first because unlink may change errno. A failed rename throws, while a return
            // of false means that the target is untouched and the caller may try another way.
            const int error = errno;
            ::unlink(temporary.c_str());
            Fail(error, false, target);
        }
        return true;
    }
    errno = EEXIST;
    return false;
}

// The old contents are gone after the first step, so this is used only when no new file can be put
// beside the target. The descriptor must still stand at offset 0, because ftruncate does not move
// it. EINVAL from fsync means that the file cannot be synchronized and is let pass.
void WriteInPlace(int fd, std::string_view bytes, const std::string& path) {
    if (::ftruncate(fd, 0) != 0) Fail(errno, false, path);
    WriteAll(fd, bytes, path);
    if (::fsync(fd) != 0 && errno != EINVAL) Fail(errno, false, path);
}

}  // namespace

std::string JoinPath(std::string_view path, std::string_view name) {
    if (path.empty()) return std::string(name);
    if (path.back() == '/' || path.back() == '\\') return std::string(path) + std::string(name);
    return std::string(path) + "/" + std::string(name);
}

// A line with formula (p>q), references 1 and 2, scope 0 and justification " RR" becomes
// "(p>q)",1,2,0," RR" and CR LF. The same text serves as the saved image, so it must depend on
// nothing but the lines.
std::string FormatSystemFile(const ProofSystem& system) {
    std::string out;
    for (int i = 1; i <= system.lineCount; ++i) {
        const ProofLine& line = system.line(i);
        out += '"';
        out += ForFile(line.formula);
        out += "\",";
        out += std::to_string(line.ref1);
        out += ',';
        out += std::to_string(line.ref2);
        out += ',';
        out += std::to_string(line.scope);
        out += ",\"";
        out += ForFile(line.justification);
        out += "\"\r\n";
    }
    return out;
}

std::optional<std::vector<ProofLine>> ParseSystemFile(std::string_view bytes, SystemFileRefusal* refusal) {
    if (bytes.size() > kLargestSystemFile) {
        Refuse(refusal, 0, TooLargeReason(), true);
        return std::nullopt;
    }
    std::vector<ProofLine> lines;
    for (const std::string_view record : SplitRecords(bytes)) {
        if (record.find_first_not_of(" \t") == std::string_view::npos) continue;

        // Blank records are skipped and not counted, so this is the number of the proof line,
        // which can be lower than the row in the file.
        const int number = static_cast<int>(lines.size()) + 1;
        if (number > maxLines) {
            Refuse(refusal, number, "The file holds more than " + std::to_string(maxLines) + " lines.", true);
            return std::nullopt;
        }
        ProofLine line;
        RecordReader reader(record);
        auto number16 = [&reader](int& out) { return reader.Number(out, SHRT_MIN, SHRT_MAX); };
        // The reader moves through the record from left to right and the first failing step ends
        // the chain, so the calls must stay in the order of the fields.
        if (!(reader.Text(line.formula) && reader.Comma() && number16(line.ref1) && reader.Comma() &&
              number16(line.ref2) && reader.Comma() && number16(line.scope) && reader.Comma() &&
              reader.Text(line.justification) && reader.AtEnd())) {
            Refuse(refusal, number,
                   "Line " + std::to_string(number) + " is not a record of a formula, three numbers and a justification.",
                   false);
            return std::nullopt;
        }
        if (line.formula.size() > static_cast<std::size_t>(kMaxFormulaLength)) {
            Refuse(refusal, number,
                   "Line " + std::to_string(number) + ": a formula has at most " + std::to_string(kMaxFormulaLength) +
                       " characters.",
                   true);
            return std::nullopt;
        }
        line.formula = FromFile(std::move(line.formula));
        line.justification = FromFile(std::move(line.justification));
        // The justification outranks the stored scope here, and InstallLines counts axioms by this
        // scope.
        if (line.justification.rfind(" A", 0) == 0) line.scope = kScopeAxiom;
        lines.push_back(std::move(line));
    }
    return lines;
}

// Replays the lines from the top to find the open proofs. The depth and the axiom count are added
// to, not set, so they must be 0 on entry. A refusal leaves what was installed so far in place;
// LoadCommand therefore passes a local system and drops it on failure.
bool InstallLines(ProofSystem& system, std::vector<ProofLine> lines, SystemFileRefusal* refusal) {
    const int count = static_cast<int>(lines.size());
    if (count > maxLines) {
        return Refuse(refusal, maxLines + 1, "The file holds more than " + std::to_string(maxLines) + " lines.", true);
    }
    for (int i = 1; i <= count; ++i) system.SetLine(i, std::move(lines[static_cast<std::size_t>(i - 1)]));
    system.lineCount = count;
    auto unnested = [&](int i, const char* what) {
        return Refuse(refusal, i, "Line " + std::to_string(i) + " " + what, false);
    };
    for (int i = 1; i <= count; ++i) {
        const ProofLine& line = system.line(i);
        // A hypothesis names itself as its first reference.
        if (IsHypothesisLine(line) && line.ref1 == i) {
            if (system.hypothesisDepth >= kHypothesisStackSize) {
                return Refuse(refusal, i,
                              "Line " + std::to_string(i) + " opens more than " +
                                  std::to_string(kHypothesisStackSize) + " conditional proofs.",
                              true);
            }
            ++system.hypothesisDepth;
            system.hypothesisStack[static_cast<std::size_t>(system.hypothesisDepth)] = i;
            system.currentScope = i;
        } else if (IsDischargeLine(line) && line.scope == kScopeOuterDischarge) {
            if (system.hypothesisDepth == 0) return unnested(i, "closes a conditional proof while none is open.");
            if (system.hypothesisDepth != 1) return unnested(i, "closes the outermost conditional proof while another is open.");
            system.hypothesisDepth = 0;
            system.currentScope = 0;
        } else if (IsDischargeLine(line)) {
            if (system.hypothesisDepth == 0) return unnested(i, "closes a conditional proof while none is open.");
            // The last open proof needs the outermost mark, so a nested discharge must leave at
            // least one proof open.
            if (system.hypothesisDepth < 2) return unnested(i, "closes a nested conditional proof that is not open.");
            --system.hypothesisDepth;
            system.currentScope = system.hypothesisStack[static_cast<std::size_t>(system.hypothesisDepth)];
        } else if (line.scope == kScopeAxiom) {
            ++system.axiomCount;
        }
    }
    return true;
}

long TextBytes(const std::vector<ProofLine>& lines) {
    long bytes = 0;
    for (const ProofLine& line : lines) bytes += static_cast<long>(line.formula.size() + line.justification.size());
    return bytes;
}

std::string ReadWholeFile(const std::string& path) {
    // Without blocking, so that a pipe without a writer cannot hold the open.
    Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.fd < 0) Fail(errno, true, path);
    // fstat asks about the file that is open, so the checks hold for the very file read below,
    // even if the name is given to another one meanwhile.
    struct stat info {};
    if (::fstat(file.fd, &info) != 0) Fail(errno, true, path);
    if (!S_ISREG(info.st_mode)) throw FileError{kErrBadFileName, {}};
    if (static_cast<unsigned long long>(info.st_size) > kLargestSystemFile) {
        throw FileError{kErrPastEnd, TooLargeReason()};
    }
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(file.fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            Fail(errno, true, path);
        }
        if (got == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(got));
        // Tested again after each block because the file may grow after fstat gave its size.
        if (bytes.size() > kLargestSystemFile) throw FileError{kErrPastEnd, TooLargeReason()};
    }
    return bytes;
}

void WriteWholeFile(const std::string& path, std::string_view bytes) {
    // Renaming over a link would replace the link itself, so the file behind it becomes the target
    // and the link stays.
    const std::string target = FollowLinks(path);
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    // Opened without O_TRUNC, so the old contents stay as they are. It shows that the file is
    // writable and is kept for WriteInPlace.
    Descriptor old;
    if (exists) {
        if (S_ISDIR(existing.st_mode)) throw FileError{kErrBadFileName, {}};
        // Only a plain file is replaced: never a device, a pipe or a socket.
        if (!S_ISREG(existing.st_mode)) throw FileError{kErrBadFileName, {}};
        // The file must take a direct write, or it is not written at all.
        old.fd = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (old.fd < 0) Fail(errno, false, target);
    }
    const std::string directory = DirectoryOf(target);
    RemoveStaleTemporaries(directory);

    const struct stat* previous = exists ? &existing : nullptr;
    Descriptor unnamed(OpenUnnamed(directory, 0600));
    int unnamedError = unnamed.fd < 0 ? errno : 0;
    if (unnamed.fd >= 0) {
        TakeOverOwnerAndMode(unnamed.fd, previous);
        WriteAll(unnamed.fd, bytes, target);
        // The bytes must reach the disk before the name does; otherwise a crash could leave the
        // target's name on an incomplete file.
        if (::fsync(unnamed.fd) != 0) Fail(errno, false, target);
        if (NameAndReplace(unnamed.fd, directory, target)) {
            if (unnamed.Close() != 0) Fail(errno, false, target);
            return;
        }
        unnamedError = errno;
        unnamed.Close();
        if (CannotMakeFileThere(unnamedError) && old.fd >= 0) {
            WriteInPlace(old.fd, bytes, target);
            if (old.Close() != 0) Fail(errno, false, target);
            return;
        }
        // No name can be given to it here (no /proc): a named file instead.
    } else if (!UnnamedUnsupported(unnamedError)) {
        if (CannotMakeFileThere(unnamedError) && old.fd >= 0) {
            WriteInPlace(old.fd, bytes, target);
            if (old.Close() != 0) Fail(errno, false, target);
            return;
        }
        Fail(unnamedError, false, target);
    }

    // A named temporary file, renamed over the target when whole.
    std::string pattern = directory + "/" + std::string(kSaveTemporaryPrefix) + "XXXXXX";
    // mkstemp writes the chosen name into its argument, so it needs a buffer of its own that ends
    // in a null.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    Descriptor named(::mkstemp(name.data()));
    if (named.fd < 0) {
        const int error = errno;
        if (CannotMakeFileThere(error) && old.fd >= 0) {
            WriteInPlace(old.fd, bytes, target);
            if (old.Close() != 0) Fail(errno, false, target);
            return;
        }
        Fail(error, false, target);
    }
    const std::string temporary = name.data();
    // Removes the temporary file when any step below throws. It is disarmed after the rename, when
    // the old name no longer belongs to this Save. It refers to temporary, which is declared
    // earlier and so outlives it.
    struct Remover {
        const std::string& name;
        bool armed = true;
        ~Remover() {
            if (armed) ::unlink(name.c_str());
        }
    } remover{temporary};
    TakeOverOwnerAndMode(named.fd, previous);
    WriteAll(named.fd, bytes, target);
    if (::fsync(named.fd) != 0) Fail(errno, false, target);
    // Closed before the rename because some file systems report a failed write only on close.
    if (named.Close() != 0) Fail(errno, false, target);
    if (::rename(temporary.c_str(), target.c_str()) != 0) Fail(errno, false, target);
    remover.armed = false;
}

// The edit works on a copy, so the name in the settings stays until the caller accepts the answer.
// Esc is not visible in the result; callers must test keyCode.
std::string AskFileName(Program& p, std::string_view verb) {
    ShowPath(p, p.currentPath);
    p.screen().Locate(16, 1);
    p.screen().Print("Enter filename to " + std::string(verb));
    std::string offer = p.settings.systemName;
    LineEdit(p, 12, 0, offer, true);
    return p.input.editResult;
}

void SaveCommand(Program& p) {
    p.fileList.clear();
    const std::string answer = AskFileName(p, p.savePrompt);
    if (p.input.keyCode != kKeyEsc && !StorableText(answer)) {
        // The name is kept with the settings, in a quoted field.
        ShowMessage(p, kDoubleQuoteRefused);
    } else if (p.input.keyCode != kKeyEsc) {
        if (!answer.empty()) p.settings.systemName = answer;
        const std::string path = JoinPath(p.currentPath, p.settings.systemName);
        ClearRows(p, 15, 17);
        p.screen().Print("Saving " + path);
        WriteWholeFile(path, FormatSystemFile(p.system));
        // Not reached when WriteWholeFile throws, so the system then still counts as unsaved work.
        MarkSystemSaved(p);
        FrameTitle(p, p.settings.systemName, 1, 3, 59);
    }
    DrawBars(p, p.menu.menuLevel, 0);
    RefreshWindow(p);
}

void LoadCommand(Program& p) {
    const std::string answer = AskFileName(p, p.loadPrompt);
    if (p.input.keyCode != kKeyEsc && !StorableText(answer)) {
        ShowMessage(p, kDoubleQuoteRefused);
    } else if (p.input.keyCode != kKeyEsc) {
        // Nothing changes until the whole file has been read and found good:
        // a failed Load leaves the system, its name and the window as they were.
        const std::string name = answer.empty() ? p.settings.systemName : answer;
        const std::string path = JoinPath(p.currentPath, name);
        const std::string bytes = ReadWholeFile(path);
        ClearRows(p, 15, 17);
        p.screen().Print("Loading " + path);
        SystemFileRefusal refusal;
        std::optional<std::vector<ProofLine>> lines = ParseSystemFile(bytes, &refusal);
        // Only a broken limit carries its text to the user; a malformed record gives the error
        // number with an empty text.
        auto refuse = [&refusal]() { throw FileError{kErrPastEnd, refusal.limit ? refusal.reason : std::string()}; };
        if (!lines) refuse();
        // The texts must fit into the store beside the program's other texts.
        const Settings& st = p.settings;
        const long others = static_cast<long>(name.size() + st.printerSetup.size() + st.printerControl.size() +
                                              p.currentPath.size());
        // An exact fit passes: 950 bytes of line texts and 50 of others go into a capacity of
        // 1000.
        if (TextBytes(*lines) + others > static_cast<long>(p.system.textCapacity)) {
            refusal = SystemFileRefusal{0, "The texts of the file do not fit into the text store.", true};
            refuse();
        }
        ProofSystem loaded;
        // The capacity has to be carried over because this object later replaces the whole of
        // p.system.
        loaded.textCapacity = p.system.textCapacity;
        if (!InstallLines(loaded, std::move(*lines), &refusal)) refuse();

        p.settings.systemName = name;
        ResetSystem(p);
        // Taken after ResetSystem, so the loaded system carries the value that stands once the
        // reset is done.
        loaded.pendingLine = p.system.pendingLine;
        p.system = std::move(loaded);
        // The image is formatted from the converted lines, not copied from the file, so a file
        // with other spacing or bytes 250 and 240 does not count as changed right after Load.
        MarkSystemSaved(p);
        FrameTitle(p, p.settings.systemName, 1, 3, p.view.rightEdge);
    }
    DrawBars(p, p.menu.menuLevel, 0);
    RefreshWindow(p);
}

}  // namespace corvane
