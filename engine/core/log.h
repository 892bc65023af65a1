#pragma once
// The engine's log: three levels, written to stderr and to any attached sinks
// (the headless runner's trace, tests capturing lines).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace hw {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);  // "info", "warning", "error"

struct LogLine {
  LogLevel level = LogLevel::Info;
  std::string text;
};

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }
  static void Write(LogLevel level, std::string_view text);
  // Whether a line of this level would go anywhere (stderr or a sink): code on a
  // per-frame path asks first, so it builds no text that nobody reads.
  static bool Wants(LogLevel level);
  // A printf-style line for paths that run often (a ring, a coin): nothing is
  // formatted when no one wants the level, and a line up to 511 bytes is formatted
  // on the stack, so writing it allocates nothing (a longer one is formatted whole
  // on the heap).
  static void Format(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));

  // Sinks get every line; returns an id for RemoveSink.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
  // Lines at or above this level also go to stderr (default: Info; tests may raise it).
  static void SetStderrLevel(LogLevel level);
  static void SetStderrEnabled(bool enabled);
};

// Collects log lines while it lives; handy in tests.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& Lines() const { return lines_; }
  bool Contains(std::string_view text) const;             // some line equals text
  bool ContainsSubstring(std::string_view text) const;    // some line contains text
  int Count(std::string_view text) const;                 // lines equal to text
  void Clear() { lines_.clear(); }

 private:
  std::vector<LogLine> lines_;
  int sink_ = -1;
};

}  // namespace hw
