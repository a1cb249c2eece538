#include "files/system_file.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "app/commands.h"
#include "app/program.h"
#include "files/file_error.h"
#include "files/recovery.h"
#include "ui/menus.h"
#include "ui/proof_window.h"
#include "ui/screen_procs.h"

namespace corvane {

namespace {

// Loading stops being possible when the text store would fall to this.
constexpr long kLoadReserve = 6000;
// No system file the program writes comes near this size.
constexpr std::size_t kLargestSystemFile = 8u * 1024 * 1024;

std::string ForFile(std::string text) { return ReplaceChar(std::move(text), kImplies, '>'); }

std::string FromFile(std::string text) {
    for (char& c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '>') c = kImplies;
        if (byte == 250) c = '+';
        if (byte == 240) c = '=';
    }
    return text;
}

// Reads one record; every field must be there in its form.
class RecordReader {
public:
    explicit RecordReader(std::string_view text) : text_(text) {}

    bool Text(std::string& out) {
        SkipBlanks();
        if (pos_ >= text_.size() || text_[pos_] != '"') return false;
        const std::size_t close = text_.find('"', pos_ + 1);
        if (close == std::string_view::npos) return false;
        out = std::string(text_.substr(pos_ + 1, close - pos_ - 1));
        pos_ = close + 1;
        return true;
    }

    bool Number(int& out) {
        SkipBlanks();
        std::size_t p = pos_;
        bool negative = false;
        if (p < text_.size() && (text_[p] == '-' || text_[p] == '+')) negative = text_[p++] == '-';
        long value = 0;
        const std::size_t digitsFrom = p;
        while (p < text_.size() && text_[p] >= '0' && text_[p] <= '9') {
            value = value * 10 + (text_[p] - '0');
            if (value > SHRT_MAX + 1L) return false;
            ++p;
        }
        if (p == digitsFrom) return false;
        value = negative ? -value : value;
        if (value < SHRT_MIN || value > SHRT_MAX) return false;
        out = static_cast<int>(value);
        pos_ = p;
        return true;
    }

    bool Comma() {
        SkipBlanks();
        if (pos_ >= text_.size() || text_[pos_] != ',') return false;
        ++pos_;
        return true;
    }

    bool AtEnd() {
        SkipBlanks();
        return pos_ == text_.size();
    }

private:
    void SkipBlanks() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

[[noreturn]] void Fail(int errorNumber, bool reading, const std::string& path) {
    throw FileError{FileErrorCode(errorNumber, reading, path)};
}

std::string ReadWholeFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) Fail(errno, true, path);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0) Fail(errno, true, path);
    if (S_ISDIR(info.st_mode)) throw FileError{kErrBadFileName};
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            Fail(errno, true, path);
        }
        if (got == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(got));
        if (bytes.size() > kLargestSystemFile) throw FileError{kErrPastEnd};
    }
    return bytes;
}

// A file that replaces its namesake only once it has been written whole:
// it is written beside it under a temporary name and renamed at the end.
class ReplacementFile {
public:
    explicit ReplacementFile(std::string path) : path_(std::move(path)) {
        std::filesystem::path dir = std::filesystem::path(path_).parent_path();
        std::string pattern = (dir.empty() ? std::string() : dir.string() + "/") + ".corvane-save-XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        fd_ = ::mkstemp(name.data());
        if (fd_ < 0) Fail(errno, false, path_);
        temp_ = name.data();
        struct stat existing {};
        mode_t mode = 0;
        if (::stat(path_.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) {
            mode = existing.st_mode & 07777;
        } else {
            const mode_t mask = ::umask(0);
            ::umask(mask);
            mode = 0666 & ~mask;
        }
        ::fchmod(fd_, mode);
    }

    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    ~ReplacementFile() {
        if (fd_ >= 0) ::close(fd_);
        if (!committed_) ::unlink(temp_.c_str());
    }

    void Write(std::string_view bytes) {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t put = ::write(fd_, bytes.data() + done, bytes.size() - done);
            if (put < 0) {
                if (errno == EINTR) continue;
                Fail(errno, false, path_);
            }
            done += static_cast<std::size_t>(put);
        }
    }

    void Commit() {
        if (::fsync(fd_) != 0) Fail(errno, false, path_);
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) Fail(errno, false, path_);
        if (::rename(temp_.c_str(), path_.c_str()) != 0) Fail(errno, false, path_);
        committed_ = true;
    }

private:
    std::string path_;
    std::string temp_;
    int fd_ = -1;
    bool committed_ = false;
};

}  // namespace

std::string JoinPath(std::string_view path, std::string_view name) {
    if (path.empty()) return std::string(name);
    if (path.back() == '/' || path.back() == '\\') return std::string(path) + std::string(name);
    return std::string(path) + "/" + std::string(name);
}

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

std::optional<std::vector<ProofLine>> ParseSystemFile(std::string_view bytes) {
    std::vector<ProofLine> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view record = bytes.substr(start, end - start);
        start = end + 1;
        if (!record.empty() && record.back() == '\r') record.remove_suffix(1);
        if (record.find_first_not_of(" \t\r") == std::string_view::npos) continue;

        ProofLine line;
        RecordReader reader(record);
        if (!(reader.Text(line.formula) && reader.Comma() && reader.Number(line.ref1) && reader.Comma() &&
              reader.Number(line.ref2) && reader.Comma() && reader.Number(line.scope) && reader.Comma() &&
              reader.Text(line.justification) && reader.AtEnd())) {
            return std::nullopt;
        }
        if (line.formula.size() > static_cast<std::size_t>(kMaxFormulaLength)) return std::nullopt;
        if (lines.size() >= static_cast<std::size_t>(maxLines)) return std::nullopt;
        line.formula = FromFile(std::move(line.formula));
        line.justification = FromFile(std::move(line.justification));
        if (line.justification.rfind(" A", 0) == 0) line.scope = kScopeAxiom;
        lines.push_back(std::move(line));
    }
    return lines;
}

bool InstallLines(ProofSystem& system, std::vector<ProofLine> lines) {
    const int count = static_cast<int>(lines.size());
    if (count > maxLines) return false;
    for (int i = 1; i <= count; ++i) system.line(i) = std::move(lines[static_cast<std::size_t>(i - 1)]);
    system.lineCount = count;
    for (int i = 1; i <= count; ++i) {
        const ProofLine& line = system.line(i);
        // A hypothesis names itself as its first reference.
        if (IsHypothesisLine(line) && line.ref1 == i) {
            if (system.hypothesisDepth >= kHypothesisStackSize) return false;
            ++system.hypothesisDepth;
            system.hypothesisStack[static_cast<std::size_t>(system.hypothesisDepth)] = i;
            system.currentScope = i;
        } else if (IsDischargeLine(line) && line.scope == kScopeOuterDischarge) {
            if (system.hypothesisDepth != 1) return false;
            system.hypothesisDepth = 0;
            system.currentScope = 0;
        } else if (IsDischargeLine(line)) {
            if (system.hypothesisDepth < 2) return false;
            --system.hypothesisDepth;
            system.currentScope = system.hypothesisStack[static_cast<std::size_t>(system.hypothesisDepth)];
        } else if (line.scope == kScopeAxiom) {
            ++system.axiomCount;
        }
    }
    return true;
}

std::string AskFileName(Program& p, std::string_view verb) {
    ShowPath(p, p.currentPath);
    p.screen().Locate(16, 1);
    p.screen().Print("Enter filename to " + std::string(verb));
    std::string offer = p.settings.systemName;
    LineEdit(p, 12, 0, offer);
    return p.input.editResult;
}

void SaveCommand(Program& p) {
    const std::string answer = AskFileName(p, p.savePrompt);
    if (p.input.keyCode != kKeyEsc) {
        if (!answer.empty()) p.settings.systemName = answer;
        const std::string path = JoinPath(p.currentPath, p.settings.systemName);
        ReplacementFile file(path);
        ClearRows(p, 15, 17);
        p.screen().Print("Saving " + path);
        file.Write(FormatSystemFile(p.system));
        file.Commit();
        MarkSystemSaved(p);
        FrameTitle(p, p.settings.systemName, 1, 3, 59);
    }
    DrawBars(p, p.menu.menuLevel, 0);
    RefreshWindow(p);
}

void LoadCommand(Program& p) {
    const std::string answer = AskFileName(p, p.loadPrompt);
    if (p.input.keyCode != kKeyEsc) {
        if (!answer.empty()) p.settings.systemName = answer;
        ResetSystem(p);
        const std::string path = JoinPath(p.currentPath, p.settings.systemName);
        const std::string bytes = ReadWholeFile(path);
        ClearRows(p, 15, 17);
        p.screen().Print("Loading " + path);
        std::optional<std::vector<ProofLine>> lines = ParseSystemFile(bytes);
        if (!lines) throw FileError{kErrPastEnd};
        // Every line must fit into the text store with room to spare.
        long free = FreeTextMemory(p);
        for (const ProofLine& line : *lines) {
            if (free <= kLoadReserve) throw FileError{kErrPastEnd};
            free -= static_cast<long>(line.formula.size() + line.justification.size());
        }
        if (!InstallLines(p.system, std::move(*lines))) throw FileError{kErrPastEnd};
        MarkSystemSaved(p);
        FrameTitle(p, p.settings.systemName, 1, 3, p.view.rightEdge);
    }
    DrawBars(p, p.menu.menuLevel, 0);
    RefreshWindow(p);
}

}  // namespace corvane
