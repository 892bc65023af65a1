/*
 * Loads audio mixers by name from JSON and shares one mixer per resolved path. Load vets the name,
 * resolves the path and looks in the map from Mixers; only a miss goes on to Parse. Parse builds
 * groups in file order and gives up at the first fault, so a half-built mixer never reaches the
 * map.
 */
#include "engine/audio_components/mixer_library.h"

#include <cctype>
#include <fstream>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/file_read.h"
#include "engine/core/paths.h"

namespace hw {
namespace {

// Keyed by full path rather than by name, so one name that resolves into another content folder
// gets its own entry.
std::map<std::string, AudioMixerPtr, std::less<>>& Mixers() {  // full path -> mixer
  static std::map<std::string, AudioMixerPtr, std::less<>> m;
  return m;
}

// The name is pasted into a path, so refusing dots and slashes keeps it to a file directly in the
// mixers folder: "../Main" fails at its first character. A name of 64 characters passes, 65 does
// not.
bool IsPlainName(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  // The cast matters because isalnum is undefined for negative char values.
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
  return true;
}

AudioMixerPtr Parse(const std::string& path, std::string_view name, std::string& why) {
  const FileRead file = ReadWholeFile(path);
  if (!file) {
    why = file.error;
    return nullptr;
  }
  // With exceptions turned off, malformed text comes back as a discarded value, which the next
  // test catches.
  nlohmann::json j = nlohmann::json::parse(file.bytes, nullptr, false);
  if (j.is_discarded() || !j.is_object() || !j.contains("groups") || !j["groups"].is_array() || j["groups"].empty()) {
    why = "needs a non-empty \"groups\" list";
    return nullptr;
  }
  const auto& groups = j["groups"];
  std::set<std::string> exposed;
  AudioMixerPtr mixer;
  for (size_t i = 0; i < groups.size(); ++i) {
    const auto& g = groups[i];
    const std::string at = "group " + std::to_string(i);
    // The order of these tests matters: g is const, and indexing a const object by a missing key
    // is undefined.
    if (!g.is_object() || !g.contains("name") || !g["name"].is_string() || g["name"].get<std::string>().empty()) {
      why = at + " needs a \"name\" text";
      return nullptr;
    }
    const std::string groupName = g["name"].get<std::string>();
    const bool hasParent = g.contains("parent");
    if (hasParent && !g["parent"].is_string()) {
      why = at + ": \"parent\" must be a group name";
      return nullptr;
    }
    if (i == 0) {
      if (hasParent) {
        why = "the first group is the root and has no parent";
        return nullptr;
      }
      mixer = std::make_shared<AudioMixer>(groupName);
    } else {
      const std::string parent = hasParent ? g["parent"].get<std::string>() : std::string();
      if (mixer->FindGroup(groupName)) {
        why = at + ": the name \"" + groupName + "\" is taken";
        return nullptr;
      }
      // A parent must come earlier in the list, so a group can name neither itself nor a later
      // one, and no cycle can form.
      if (!parent.empty() && !mixer->FindGroup(parent)) {
        why = at + ": no earlier group \"" + parent + "\"";
        return nullptr;
      }
      mixer->AddGroup(groupName, parent);
    }
    if (g.contains("exposed")) {
      // The insert doubles as the duplicate test: its flag is false when an earlier group already
      // took the parameter name.
      if (!g["exposed"].is_string() || g["exposed"].get<std::string>().empty() ||
          !exposed.insert(g["exposed"].get<std::string>()).second) {
        why = at + ": \"exposed\" must be a parameter name used once";
        return nullptr;
      }
      mixer->ExposeVolume(g["exposed"].get<std::string>(), groupName);
    }
  }
  mixer->SetName(std::string(name));
  return mixer;
}

}  // namespace

AudioMixerPtr MixerLibrary::Load(std::string_view name, std::string* error) {
  if (!IsPlainName(name)) {
    if (error) *error = "mixer \"" + std::string(name) + "\" is not a plain name (letters, digits, _ and -)";
    return nullptr;
  }
  const std::string relative = "audio/mixers/" + std::string(name) + ".json";
  const std::string full = Paths::FindContent(relative);
  if (full.empty()) {
    if (error) *error = "no mixer named \"" + std::string(name) + "\" (content/" + relative + ")";
    return nullptr;
  }
  auto& mixers = Mixers();
  // A hit skips the file entirely, so edits on disk go unseen until Clear.
  if (auto it = mixers.find(full); it != mixers.end()) return it->second;
  std::string why;
  AudioMixerPtr mixer = Parse(full, name, why);
  if (!mixer) {
    if (error) *error = "mixer file content/" + relative + ": " + why;
    return nullptr;
  }
  mixers[full] = mixer;
  return mixer;
}

// A later Load builds a separate mixer, which shares no groups with one still held from before.
void MixerLibrary::Clear() { Mixers().clear(); }

}  // namespace hw
