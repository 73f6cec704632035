#pragma once
// Runs a piece of a test as an ordinary user. Root reads and writes through any permission, so
// when the suite runs as root (as CI does) a permission case is played in a child process that
// has dropped to the unprivileged "nobody"; otherwise it runs in place.
#include <functional>
#include <string>

namespace testsupport {

// Opens dir to everyone first (the child must reach the test's files). True when fn ran and
// none of its expectations failed; a child's failures are printed as usual.
bool runAsOrdinaryUser(const std::string& dir, const std::function<void()>& fn);

}  // namespace testsupport
