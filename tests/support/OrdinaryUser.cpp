/*
 * Runs a test body in place when the effective user is not root, and otherwise in a forked child
 * that drops its ids and reports back only through its exit status.
 */
#include "tests/support/OrdinaryUser.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace testsupport {

bool runAsOrdinaryUser(const std::string& dir, const std::function<void()>& fn) {
    if (::geteuid() != 0) {
        fn();
        return !::testing::Test::HasFailure();
    }
    if (::chmod(dir.c_str(), 0777) != 0) return false;
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        constexpr uid_t kNobody = 65534;
        // The group is changed first, because after setuid the process no longer has the right to
        // do it.
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(3);
        fn();
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace testsupport
