// The start and the single failure handler of a program that has no screen
// of its own (rukscan, rukexport): its standard descriptors made valid and
// the locale set first, then any failure told as one line on standard error
// and the status 2.
#pragma once

#include <functional>
#include <string_view>

namespace ruk {

/// The status a tool ends with after a failure: nothing was written.
inline constexpr int kToolFailureStatus = 2;

/// Runs `body` as `program`'s main and returns its status; a Failure
/// becomes failure_line(), an allocation that failed "<program>: out of
/// memory", any other exception "<program>: internal error: <what>", each
/// followed by kToolFailureStatus.
int tool_main(std::string_view program, const std::function<int()>& body);

}  // namespace ruk
