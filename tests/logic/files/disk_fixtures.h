// Files and disks the tests of writing set up: system file texts, the
// temporary files a write leaves, a small disk that can be filled, and
// files and links of another user.
#pragma once

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/time.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "logic/files/system_file.h"
#include "support/child.h"
#include "support/files.h"

namespace corvane::test {

inline constexpr int kPage = 4096;

// A system file of `lines` records, each with a formula of `width` letters.
inline std::string SystemText(int lines, int width, char letter) {
    std::string text;
    for (int i = 1; i <= lines; ++i) {
        text += "\"" + std::string(static_cast<std::size_t>(width), letter) + "\"," + std::to_string(i) +
                ",0,-1,\" Axiom\"\r\n";
    }
    return text;
}

// The temporary files of writes in `directory`.
inline std::vector<std::string> Temporaries(const std::string& directory) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(kSaveTemporaryPrefix, 0) == 0) found.push_back(name);
    }
    return found;
}

// Dates the file `seconds` back.
inline void Age(const std::string& path, int seconds) {
    const std::time_t then = std::time(nullptr) - seconds;
    const timeval times[2] = {{then, 0}, {then, 0}};
    ASSERT_EQ(::utimes(path.c_str(), times), 0);
}

// A file system of 64 KiB of its own, mounted on a new directory under the
// test's directory, so that a disk can be filled. It needs root; `skip`
// says why there is none. The directory is unmounted however the test
// ends.
class SmallDisk {
public:
    explicit SmallDisk(std::string directory) : directory_(std::move(directory)) {
        std::filesystem::create_directory(directory_);
        if (::geteuid() != 0) {
            skip_ = "mounting a small file system needs root";
            return;
        }
        if (::mount("tmpfs", directory_.c_str(), "tmpfs", 0, "size=64k,mode=0755") != 0) {
            skip_ = std::string("the machine does not let a small file system be mounted: ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
    }
    ~SmallDisk() {
        if (mounted_ && ::umount2(directory_.c_str(), 0) != 0) ::umount2(directory_.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    const std::string& skip() const { return skip_; }
    std::string operator/(const std::string& name) const { return directory_ + "/" + name; }

    // Fills the free space with a file of root's (root makes it also where
    // the directory is closed); `leave` pages stay free.
    void Fill(int leave = 0) {
        const std::string filler = *this / ("FILL" + std::to_string(fills_++));
        const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        ASSERT_GE(fd, 0) << std::strerror(errno);
        const std::string page(kPage, 'f');
        off_t written = 0;
        while (::write(fd, page.data(), page.size()) == static_cast<ssize_t>(page.size())) written += kPage;
        ASSERT_GE(written, static_cast<off_t>(leave) * kPage);
        ASSERT_EQ(::ftruncate(fd, written - static_cast<off_t>(leave) * kPage), 0);
        ::close(fd);
        ASSERT_EQ(FreePages(), leave);
    }
    // Gives `pages` pages of the first filler back.
    void Free(int pages) {
        const std::string filler = *this / "FILL0";
        struct stat info {};
        ASSERT_EQ(::stat(filler.c_str(), &info), 0);
        ASSERT_GE(info.st_size, static_cast<off_t>(pages) * kPage);
        const int before = FreePages();
        ASSERT_EQ(::truncate(filler.c_str(), info.st_size - static_cast<off_t>(pages) * kPage), 0);
        ASSERT_EQ(FreePages(), before + pages);
    }
    int FreePages() const {
        struct statvfs space {};
        return ::statvfs(directory_.c_str(), &space) == 0 ? static_cast<int>(space.f_bavail) : -1;
    }
    // No new file can be made in it but by root.
    void Close() const { ASSERT_EQ(::chmod(directory_.c_str(), 0555), 0); }

private:
    std::string directory_;
    std::string skip_;
    bool mounted_ = false;
    int fills_ = 0;
};

// A file in `disk` with `bytes` that nobody may write.
inline void FileForNobody(const std::string& path, const std::string& bytes) {
    WriteFile(path, bytes);
    ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
}

// A symbolic link at `path` to `target`, owned by `owner`.
inline void LinkOwnedBy(const std::string& target, const std::string& path, uid_t owner) {
    std::filesystem::create_symlink(target, path);
    ASSERT_EQ(::lchown(path.c_str(), owner, owner), 0);
}

// The id of a process that has ended.
inline pid_t GonePid() {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

}  // namespace corvane::test
