#pragma once
// A test that needs what a browser page does not have skips there and says why
// (the browser build runs every other test; see tools/web).
#include <gtest/gtest.h>

#if defined(__EMSCRIPTEN__)
#define HW_SKIP_IN_BROWSER(why) GTEST_SKIP() << "not in the browser build: " << (why)
#else
#define HW_SKIP_IN_BROWSER(why) static_cast<void>(0)
#endif

namespace hw::test {
inline constexpr const char* kNoLoopback = "the browser's OpenAL has no loopback device (ALC_SOFT_loopback)";
inline constexpr const char* kNoFork = "a page cannot fork() a child process";
inline constexpr const char* kNoThreads = "the page runs without threads (the store syncs inline there)";
inline constexpr const char* kNoFilePermissions = "the page's in-memory file system ignores permissions and owners";
}  // namespace hw::test
