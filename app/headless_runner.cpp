/*
 * Plays a scene for a set number of frames without a window and turns what happens into text.
 * RunHeadless settles the options, opens the trace, loads the input script and starts the game, in
 * that order, so a refused option or script ends the run before a scene loads. Each turn of the
 * loop then runs one frame, calls afterFrame and writes a trace line, whose watched values come
 * from ReadWatch and whose JSON comes from DumpCompact. The loop, the input hook and the log sink
 * share the variable frame.
 */
#include "app/headless_runner.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>

#include "app/replay_run.h"
#include "app/startup.h"
#include "engine/core/file_read.h"
#include "engine/core/file_write.h"
#include "engine/core/float_text.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/scripted_input.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene_manager.h"

namespace hw::app {
namespace {

// Recurses through arrays and objects. As a template it serves both JSON types, so json keeps its
// sorted keys and ordered_json its insertion order.
template <typename J>
void DumpTo(const J& j, std::string& out) {
  switch (j.type()) {
    case J::value_t::number_float: {
      double d = j.template get<double>();
      if (!std::isfinite(d)) {
        out += "null";  // JSON has no NaN or infinity
        return;
      }
      // A float put into JSON is held as a double, 0.1f as 0.10000000149011612. Narrowing it gives
      // the same float back, whose shortest text is 0.1.
      AppendShortestFloat(out, static_cast<float>(d));
      return;
    }
    case J::value_t::array: {
      out += '[';
      bool first = true;
      for (auto& e : j) {
        if (!first) out += ',';
        first = false;
        DumpTo(e, out);
      }
      out += ']';
      return;
    }
    case J::value_t::object: {
      out += '{';
      bool first = true;
      for (auto it = j.begin(); it != j.end(); ++it) {
        if (!first) out += ',';
        first = false;
        out += J(it.key()).dump();
        out += ':';
        DumpTo(it.value(), out);
      }
      out += '}';
      return;
    }
    default:
      // The default error handler throws on text that is not valid UTF-8; this one puts a
      // replacement character there, so an odd log line cannot end the run.
      out += j.dump(-1, ' ', false, J::error_handler_t::replace);
  }
}

}  // namespace

std::string DumpCompact(const nlohmann::json& j) {
  std::string s;
  DumpTo(j, s);
  return s;
}

std::string DumpCompact(const nlohmann::ordered_json& j) {
  std::string s;
  DumpTo(j, s);
  return s;
}

nlohmann::json ReadWatch(const std::string& path) {
  // "Level/Ball/Transform.position" splits at the last slash into the object "Level/Ball" and the
  // member "Transform.position", then at the first dot after that slash, so object names may hold
  // dots themselves.
  size_t slash = path.rfind('/');
  if (slash == std::string::npos || !World::Current()) return nullptr;
  std::string objectPath = path.substr(0, slash);
  std::string member = path.substr(slash + 1);
  size_t dot = member.find('.');
  if (dot == std::string::npos) return nullptr;
  std::string type = member.substr(0, dot);
  std::string field = member.substr(dot + 1);
  GameObject* go = World::Get().FindByPath(objectPath);
  if (!go) return nullptr;
  Component* c = Registry::GetComponent(go, type);
  if (!c) return nullptr;
  const TypeInfo* info = type == "Transform" ? Registry::Find("Transform") : Registry::Of(c);
  if (!info) return nullptr;
  const FieldInfo* f = info->FindField(field);
  if (!f || !f->write) return nullptr;
  return f->write(c);
}

int RunHeadless(const Options& o) { return RunHeadless(o, {}); }

int RunHeadless(const Options& given, const std::function<void(int frame)>& afterFrame, FrameLoopTime* loopTime) {
  if (loopTime) *loopTime = {};
  // --replay: the run's file decides the scene, the frames and their times.
  replay::Replay replayed;
  // A copy, because PrepareReplay overwrites the scene, frame count, size and ads.
  Options o = given;
  if (!o.replayFile.empty() && !PrepareReplay(o, replayed)) return 2;
  const bool replaying = !o.replayFile.empty();
  // Refused paths are the player's mistyped options: exit code 2, nothing touched.
  struct TraceFile {
    std::FILE* file = nullptr;
    bool failed = false;
    ~TraceFile() {
      if (file) std::fclose(file);
    }
    void Line(const std::string& text) {
      if (std::fwrite(text.data(), 1, text.size(), file) != text.size() || std::fputc('\n', file) == EOF) failed = true;
    }
  };
  std::unique_ptr<TraceFile> trace;
  if (!o.traceFile.empty()) {
    std::string why;
    trace = std::make_unique<TraceFile>();
    trace->file = OpenOutputStream(o.traceFile, &why);
    if (!trace->file) {
      std::fprintf(stderr, "hoopwing: cannot write the trace file: %s\n", why.c_str());
      return 2;
    }
  }
  int frame = 0;
  int sink = -1;
  if (trace) {
    sink = Log::AddSink([&](LogLevel level, std::string_view text) {
      nlohmann::ordered_json line{{"frame", frame}, {"level", LogLevelName(level)}, {"log", std::string(text)}};
      trace->Line(DumpCompact(line));
    });
  }
  // Declared after trace and so destroyed before it: the sink is gone by the time the file it
  // writes to closes, whichever return is taken.
  struct SinkGuard {
    int id;
    ~SinkGuard() {
      if (id >= 0) Log::RemoveSink(id);
    }
  } guard{sink};

  ScriptedInput script;
  if (!o.inputFile.empty()) {
    std::string error;
    if (!script.LoadFile(o.inputFile, error)) {
      Log::Error("Input script refused: " + error);
      return OversizeRefusals() > 0 ? 2 : 1;
    }
  }

  // Must come before startup, which hooks into the current world and is destroyed first.
  World world;
  Startup startup;
  if (replaying) startup.SetReplay(&replayed);
  if (!startup.Begin(o)) return startup.FailureCode();
  world.AddHook(FrameStage::Input, [&] { script.Apply(frame, Input::Live()); });

  int frames = o.frames;
  // With no count given, the run lasts 60 frames past the script's last one: a script ending at
  // frame 200 runs 260.
  if (frames < 0) frames = std::min(ScriptedInput::kMaxFrame, std::max(60, script.LastFrame() + 60));
  bool traceFailed = false;
  std::chrono::steady_clock::time_point loopStart;
  for (frame = 0; frame < frames && !traceFailed; ++frame) {
    // PrepareReplay set the frame count to the size of frameTimes, so the index stays in range.
    world.RunFrame(replaying ? replayed.frameTimes[static_cast<size_t>(frame)] : static_cast<float>(o.dt));
    if (loopTime && (frame == 0 || frame == frames - 1)) {
      const auto now = std::chrono::steady_clock::now();
      if (frame == 0) {
        loopStart = now;
      } else {
        // The clock started after frame 0, so a run of 100 frames reports 99. With a single frame
        // this branch is not reached and the result stays zero.
        loopTime->frames = frame;
        loopTime->seconds = std::chrono::duration<double>(now - loopStart).count();
      }
    }
    if (afterFrame) afterFrame(frame);
    if (trace) {
      Scene* s = world.ActiveScene();
      nlohmann::ordered_json line{{"frame", frame},
                                  {"time", Time::timeAsDouble()},
                                  {"unscaledTime", Time::unscaledTimeAsDouble()},
                                  {"timeScale", Time::timeScale()},
                                  {"scene", s ? s->name() : std::string()}};
      // The watched values go in as written, in the order they were asked for.
      std::string text = DumpCompact(line);
      // Reopens the finished object so that the watch object can be added as its last member; the
      // "}}" below closes both.
      text.pop_back();  // the closing brace
      text += ",\"watch\":{";
      for (size_t i = 0; i < o.watches.size(); ++i) {
        if (i) text += ',';
        text += DumpCompact(nlohmann::json(o.watches[i])) + ':' + DumpCompact(ReadWatch(o.watches[i]));
      }
      text += "}}";
      trace->Line(text);
      traceFailed = trace->failed;
    }
  }
  if (trace) {
    if (traceFailed || std::fflush(trace->file) != 0 || std::ferror(trace->file)) {
      Log::RemoveSink(guard.id);  // the trace cannot take the line about itself
      guard.id = -1;
      Log::Error("Trace file \"" + o.traceFile + "\" could not be written (disk full or a write error); run stopped");
      startup.End();
      return 1;
    }
  }
  return startup.End();
}

}  // namespace hw::app
