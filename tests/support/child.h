// Running part of a test in a child process, without the rights of root
// when the tests run as root, so that file modes bind.
#pragma once

#include <sys/types.h>

#include <functional>

namespace corvane::test {

// The user the tests become when they run as root.
inline constexpr uid_t kNobody = 65534;
// Exit statuses of the child besides what `body` returns.
inline constexpr int kChildStayedRoot = 90;  // the rights of root could not be given up
inline constexpr int kChildThrew = 91;       // `body` threw

// Runs `before` and then `body` in a child process, as nobody when
// `unprivileged` and the tests run as root. The child's exit status: what
// `body` returned, one of the two above, or 100 + the signal that ended it.
int InChild(const std::function<int()>& body, bool unprivileged = true, const std::function<void()>& before = {});

}  // namespace corvane::test
