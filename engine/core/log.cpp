/*
 * Sends log lines to stderr and to the attached sinks, through one state shared by the whole
 * process and built on first use. The stderr switch and level hold back only stderr; sinks get
 * lines of every level. Format asks Wants before doing any work and then hands the finished text
 * to Write. LogCapture is itself a sink, attached for as long as it lives.
 */
#include "engine/core/log.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <utility>

#include "engine/core/event.h"

namespace hw {
namespace {

// Sinks are keyed by their id.
const void* SinkKey(int id) { return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(id)); }

struct LogState {
  Event<LogLevel, std::string_view> sinks;
  int nextId = 1;
  LogLevel stderrLevel = LogLevel::Info;
  bool stderrEnabled = true;
};

LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  if (s.stderrEnabled && level >= s.stderrLevel) {
    // The length is passed along because a string_view need not end in a null character.
    std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()), text.data());
  }
  // A sink may add or remove sinks while it runs: the event walks a copy.
  s.sinks.Invoke(level, text);
}

void Log::Format(LogLevel level, const char* format, ...) {
  if (!Wants(level)) return;
  char line[512];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  if (n < 0) return;
  if (static_cast<std::size_t>(n) < sizeof line) {
    Write(level, std::string_view(line, static_cast<std::size_t>(n)));
    return;
  }
  // The count n leaves out the terminator, so 511 characters still fit the stack buffer and 512
  // come here.
  std::string whole(static_cast<std::size_t>(n), '\0');
  // The first vsnprintf used up args, so the list must be started again for the second pass.
  va_start(args, format);
  std::vsnprintf(whole.data(), whole.size() + 1, format, args);
  va_end(args);
  Write(level, whole);
}

int Log::AddSink(Sink sink) {
  LogState& s = State();
  int id = s.nextId++;
  s.sinks.Add(SinkKey(id), std::move(sink));
  return id;
}

void Log::RemoveSink(int id) { State().sinks.Remove(SinkKey(id)); }

bool Log::Wants(LogLevel level) {
  const LogState& s = State();
  // One attached sink makes every level wanted, even with stderr off.
  return !s.sinks.Empty() || (s.stderrEnabled && level >= s.stderrLevel);
}

void Log::SetStderrLevel(LogLevel level) { State().stderrLevel = level; }
void Log::SetStderrEnabled(bool enabled) { State().stderrEnabled = enabled; }

LogCapture::LogCapture() {
  // The sink holds this, so the capture must stay at one address until its destructor removes the
  // sink. The text is copied because the view may point into Format's stack buffer.
  sink_ = Log::AddSink([this](LogLevel level, std::string_view text) { lines_.push_back({level, std::string(text)}); });
}

LogCapture::~LogCapture() { Log::RemoveSink(sink_); }

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

bool LogCapture::ContainsSubstring(std::string_view text) const {
  for (const auto& l : lines_)
    if (l.text.find(text) != std::string::npos) return true;
  return false;
}

int LogCapture::Count(std::string_view text) const {
  int n = 0;
  for (const auto& l : lines_)
    if (l.text == text) ++n;
  return n;
}

}  // namespace hw
