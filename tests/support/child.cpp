#include "support/child.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace corvane::test {

int InChild(const std::function<int()>& body, bool unprivileged, const std::function<void()>& before) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        if (unprivileged && ::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
            ::_exit(kChildStayedRoot);
        }
        if (before) before();
        int result = kChildThrew;
        try {
            result = body();
        } catch (...) {
        }
        ::_exit(result);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

}  // namespace corvane::test
