// MC_ASSERT(condition, message): a check of the program's own wiring (a component placed
// without the parent it needs, a manager missing where one must exist), not of outside data.
//
// When the condition is false, the sentence goes to the engine log as an error with the file,
// the line and the condition, and:
//   - in a debug build (no NDEBUG) or a sanitizer build (MC_SANITIZE) the process aborts, so
//     the fault shows where it is made, in tests and on a developer's machine;
//   - in a release build the sentence alone is logged, once per assertion (a fault on a
//     per-frame path would flood the log otherwise), and the program carries on.
// The condition is evaluated in every build. The macro yields it as a bool, so that the
// release build can go on safely past it:
//   if (!MC_ASSERT(Path, "PathAI Parent is Absent!"))
//       return;
#pragma once

#include <string_view>

namespace engine {

// True when a failed MC_ASSERT aborts (debug and sanitizer builds).
bool AssertsAbort();

// The failure path of MC_ASSERT: logs, then aborts or returns false (see above).
bool AssertFailed(std::string_view message, std::string_view condition, const char* file, int line);

// Forgets which assertions have already been reported (tests of the release behaviour).
void ResetAssertReports();

} // namespace engine

#define MC_ASSERT(condition, message)                                                                        \
    (static_cast<bool>(condition) ? true : ::engine::AssertFailed((message), #condition, __FILE__, __LINE__))
