#pragma once
// Builds objects from scene data. A scene file is JSON:
//
//   { "objects": [
//       { "name": "Player", "tag": "Player", "layer": "Default", "active": true,
//         "position": [0, 2, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1],
//         "components": [ { "type": "PlayerController", "enabled": true,
//                           "fields": { "moveSpeed": 5, "DieParticle": {"ref": "Player/DieFx"} } } ],
//         "children": [ ... ] },
//       { "template": "Ring", "name": "Ring3", "position": [30, 2, 0] } ],
//     "settings": { ... } }
//
// position/rotation/scale are local to the parent; rotation is Euler degrees.
// "template" builds the object from content/templates/NAME.json first, then
// applies this entry: its name, pose, flags, the fields of components of the same
// type (the first one of each type), added components and added children.
// References are object paths from a root ("Level/Rings/Ring3"), looked up among
// the objects of the same file first, then in the loaded scenes.
//
// A file with any fault is refused as a whole: nothing of it stays in the world,
// and the message names the file, the object path and the field.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/world.h"

namespace hw {

using Json = nlohmann::json;

struct BuildResult {
  bool ok = false;
  std::string error;
  std::vector<GameObject*> roots;
  Json settings;  // the file's "settings" block, if any
};

class SceneLoader {
 public:
  // Reads and parses a file; throws nothing. On failure error names the file and,
  // for bad JSON, the place. Values nested deeper than kMaxJsonDepth are refused
  // (everything that walks a document later recurses).
  static bool ReadJsonFile(const std::string& path, Json& out, std::string& error);
  static bool ParseJson(std::string_view text, const std::string& label, Json& out, std::string& error);
  static constexpr int kMaxJsonDepth = 256;
  // Objects (children and templates) nest at most this deep.
  static constexpr int kMaxObjectDepth = 64;
  // One load (a scene, or a template's copy) makes at most this many objects,
  // templates expanded: content past it is refused before it costs minutes and
  // gigabytes. The largest shipped scene makes a few thousand. Files themselves
  // are capped at kMaxReadBytes (engine/core/file_read.h).
  static constexpr int kMaxObjects = 100000;
  // Forgets parsed templates, so edited files are read again.
  static void ClearTemplateCache();

  // Builds the objects of a parsed scene document into a scene (or under a parent).
  // Lifecycle calls do not run: call World::ActivateBuilt(result.roots) when ready.
  static BuildResult Build(const Json& doc, const std::string& fileLabel, Scene* scene, Transform* parent = nullptr);

  // Reads, builds and activates a whole file into a scene.
  static BuildResult LoadFileInto(const std::string& path, Scene* scene);

  // Handler for a file's "settings" block (fog, lighting, ...), called after every
  // load; settings is null when the file has none.
  static void SetSettingsHandler(std::function<void(const Json& settings, Scene* scene)> fn);
  static void ApplySettings(const Json& settings, Scene* scene);
};

// Copies of objects. The copy is named "<name>(Clone)"; references inside the
// copied tree point at the copies. Awake and OnEnable run at once when it is active.
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(GameObject* original, Vec3 position, Quat rotation, Transform* parent = nullptr);
// A copy of a template from content/templates/NAME.json; nullptr (and a log line) on error.
GameObject* InstantiateTemplate(const std::string& templateName, Transform* parent = nullptr);
GameObject* InstantiateTemplate(const std::string& templateName, Vec3 position, Quat rotation, Transform* parent = nullptr);

// The JSON of an object tree as a scene file would hold it (registered fields only).
Json SerializeObject(const GameObject* go);

}  // namespace hw
