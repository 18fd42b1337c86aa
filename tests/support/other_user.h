// Runs a piece of a test as an ordinary user, so that file permissions count
// as they do for everyone but root: the tests themselves run as root.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

namespace curvella::test {

inline constexpr uid_t kNobodyId = 65534;

// `body` runs in a child process under the user and group id given (when this
// process is root; otherwise under its own ordinary user). The result is what
// `body` returned, the message of what it threw, or "signal N".
std::string AsOtherUser(const std::function<std::string()>& body, uid_t uid = kNobodyId, gid_t gid = kNobodyId);

}  // namespace curvella::test
