#pragma once
// Waiting on the browser in a test page (browser build only). An answer from the
// network, like any timer, reaches the page only once the code running now
// returns to the page's event loop, which a test body running inside main()
// never does. A page with such tests has its own main(): it adds tasks, and
// RunFrameTasksThenTests() steps them one after another, once per frame, each
// until it says it has finished or its time is up; then it runs the ordinary
// tests, which check what the tasks recorded, and ends the page with their exit
// code. Work that needs no waiting stays in ordinary test bodies. Include it in
// one file of a test binary only (the one with main()): it defines page functions.
//
// The runner (tools/web/run-test-page.mjs) serves the page with test routes
// under /net/ (tools/web/net-routes.mjs), and the same routes from a second
// server on another origin.
#include <emscripten.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace hw::test {

struct FrameTask {
  std::string name;
  // Called once per frame with the milliseconds since the task's first frame;
  // true when the task has finished.
  std::function<bool(double elapsedMs)> step;
  double maxMs = 10000;
  bool timedOut = false;
};

namespace frame_tasks_detail {
struct Runner {
  std::vector<FrameTask> tasks;
  std::size_t current = 0;
  double startedAt = -1;
};
inline Runner& Get() {
  static Runner runner;
  return runner;
}
inline void Frame() {
  Runner& r = Get();
  if (r.current < r.tasks.size()) {
    FrameTask& task = r.tasks[r.current];
    const double now = emscripten_get_now();
    if (r.startedAt < 0) r.startedAt = now;
    const double elapsed = now - r.startedAt;
    const bool finished = task.step(elapsed);
    if (!finished && elapsed > task.maxMs) {
      task.timedOut = true;
      std::printf("frame task \"%s\" ran out of time (%.0f ms)\n", task.name.c_str(), task.maxMs);
    }
    if (finished || task.timedOut) {
      ++r.current;
      r.startedAt = -1;
    }
    return;
  }
  emscripten_cancel_main_loop();
  emscripten_force_exit(RUN_ALL_TESTS());
}
}  // namespace frame_tasks_detail

inline void AddFrameTask(std::string name, std::function<bool(double)> step, double maxMs = 10000) {
  frame_tasks_detail::Get().tasks.push_back(FrameTask{std::move(name), std::move(step), maxMs});
}

// Whether the named task ended by running out of time (an unknown name counts so).
inline bool FrameTaskTimedOut(const std::string& name) {
  for (const FrameTask& t : frame_tasks_detail::Get().tasks)
    if (t.name == name) return t.timedOut;
  return true;
}

namespace frame_tasks_detail {
EM_JS(void, hw_test_page_origin, (char* out, int capacity), { stringToUTF8(location.origin, out, capacity); });
EM_JS(void, hw_test_other_origin, (char* out, int capacity), {
  stringToUTF8(new URLSearchParams(location.search).get("netOther") || "", out, capacity);
});
inline std::string Read(void (*read)(char*, int)) {
  char text[256];
  read(text, static_cast<int>(sizeof text));
  return text;
}
}  // namespace frame_tasks_detail

// An address on the page's own server ("/net/ok" -> "http://127.0.0.1:PORT/net/ok").
inline std::string ServerUrl(const std::string& path) {
  static const std::string origin = frame_tasks_detail::Read(frame_tasks_detail::hw_test_page_origin);
  return origin + path;
}
// The same on the second server (another origin); "" when the runner started none.
inline std::string OtherServerUrl(const std::string& path) {
  static const std::string origin = frame_tasks_detail::Read(frame_tasks_detail::hw_test_other_origin);
  return origin.empty() ? std::string() : origin + path;
}

// Never returns: the page goes on in its event loop and exits with the tests' code.
[[noreturn]] inline void RunFrameTasksThenTests(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  emscripten_set_main_loop(&frame_tasks_detail::Frame, 0, 1);
  __builtin_unreachable();
}

}  // namespace hw::test
