/*
 * Resolves a clip name or path to a shared decoded clip, using tables that live as long as the
 * process. Load refreshes the manifest, maps the name to a file, checks and resolves that path,
 * and decodes only when the full path is not cached yet. It then records the request under the
 * clip's id, which is what NameOf looks up.
 */
#include "engine/audio_components/clip_library.h"

#include <filesystem>
#include <fstream>
#include <cstdint>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/audio/clip_loader.h"
#include "engine/core/file_read.h"
#include "engine/core/paths.h"

namespace hw {
namespace {

struct LibraryState {
  bool manifestRead = false;
  std::string manifestPath;
  std::map<std::string, std::string, std::less<>> files;  // clip name -> file under audio/
  std::map<std::string, AudioClipPtr, std::less<>> clips;  // full path -> clip
  std::map<std::uint64_t, std::string> requests;           // clip id -> what Load was first given
};

LibraryState& State() {
  static LibraryState s;
  return s;
}

void ReadManifest(LibraryState& s) {
  std::string path = Paths::FindContent("audio/manifest.json");
  // A manifest that was absent gives an empty path, so it is read once it appears; edits at an
  // unchanged path wait for Clear.
  if (s.manifestRead && path == s.manifestPath) return;
  s.manifestRead = true;
  s.manifestPath = path;
  s.files.clear();
  if (path.empty()) return;
  const FileRead file = ReadWholeFile(path);
  // With exceptions off, malformed text yields a discarded value and the name table stays empty,
  // so Load treats each request as a path.
  nlohmann::json j = nlohmann::json::parse(file.bytes, nullptr, false);
  if (j.is_discarded() || !j.is_object() || !j.contains("clips") || !j["clips"].is_array()) return;
  for (const auto& c : j["clips"]) {
    if (!c.is_object() || !c.contains("name") || !c.contains("file")) continue;
    if (!c["name"].is_string() || !c["file"].is_string()) continue;
    s.files[c["name"].get<std::string>()] = c["file"].get<std::string>();
  }
}


}  // namespace

AudioClipPtr ClipLibrary::Load(std::string_view nameOrPath, std::string* error) {
  LibraryState& s = State();
  ReadManifest(s);
  std::string rel(nameOrPath);
  if (auto it = s.files.find(nameOrPath); it != s.files.end()) rel = it->second;
  // Only plain relative paths below the audio folder: no "..", no root.
  if (!Paths::IsSafeRelative(rel)) {
    if (error) *error = "clip \"" + std::string(nameOrPath) + "\" is not a name or a path under content/audio";
    return nullptr;
  }
  std::string full = Paths::FindContent("audio/" + rel);
  if (full.empty()) {
    if (error) *error = "no clip named \"" + std::string(nameOrPath) + "\" in content/audio";
    return nullptr;
  }
  // The key is the full path, so a manifest name and the direct path to its file share one clip,
  // and NameOf keeps giving the first request.
  if (auto it = s.clips.find(full); it != s.clips.end()) return it->second;
  ClipLoadResult r = LoadClip(full);
  if (!r) {
    if (error) *error = r.error;
    return nullptr;
  }
  s.clips[full] = r.clip;
  s.requests[r.clip->Id()] = std::string(nameOrPath);
  return r.clip;
}

std::string ClipLibrary::NameOf(const AudioClip& clip) {
  const LibraryState& s = State();
  auto it = s.requests.find(clip.Id());
  return it != s.requests.end() ? it->second : clip.Name();
}

void ClipLibrary::Clear() {
  LibraryState& s = State();
  // Clips still held elsewhere survive this, but NameOf then falls back to their own names.
  s.clips.clear();
  s.requests.clear();
  s.files.clear();
  s.manifestRead = false;
  s.manifestPath.clear();
}

}  // namespace hw
