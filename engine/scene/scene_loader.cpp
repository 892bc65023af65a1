/*
 * Turns JSON into live objects, for scene files, templates and runtime copies alike. Text is
 * parsed under a depth limit, then a Builder creates the objects from the top down, and the work
 * its BuildContext has put off, such as references, runs once the tree exists. Failures travel as
 * LoadError to Build or BuildCopy, which end the world's build, discard the recorded roots and
 * report the message. Activation is a separate last step: LoadFileInto and BuildCopy do it, while
 * Build leaves it to its caller. Instantiate takes the same road by first writing the original out
 * as JSON.
 */
#include "engine/scene/scene_loader.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene_types.h"

namespace hw {
namespace {

// Carries a finished message with file and object in it. Build() and BuildCopy() catch this type
// alone, so a FieldError met on the way is turned into it first.
struct LoadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class BuildContext final : public LoadContext {
 public:
  // The top objects of this build: ResolvePath() searches them, and a failed build hands them to
  // DiscardBuilt().
  std::vector<GameObject*> roots;
  std::string remapFrom;        // Instantiate: paths under the original...
  GameObject* remapTo = nullptr;  // ...resolve inside the copy

  // Looks inside the copy first, then among this build's roots, then in the whole world. With
  // remapFrom "Level/Door", the path "Level/Door/Handle" looks for "Handle" under remapTo, while
  // "Level/Doorway" fails the '/' test and goes on to the roots.
  GameObject* ResolvePath(const std::string& path) override {
    if (remapTo && !remapFrom.empty()) {
      if (path == remapFrom) return remapTo;
      if (path.size() > remapFrom.size() && path.compare(0, remapFrom.size(), remapFrom) == 0 && path[remapFrom.size()] == '/') {
        Transform* t = remapTo->transform()->Find(path.substr(remapFrom.size() + 1));
        // A path under the original that the copy lacks gives null; falling through could tie the
        // copy to the original's objects.
        return t ? t->gameObject() : nullptr;
      }
    }
    size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (GameObject* r : roots) {
      if (r->name() != first) continue;
      if (slash == std::string::npos) return r;
      // Roots may share a name, so a miss under one goes on to the next.
      if (Transform* t = r->transform()->Find(path.substr(slash + 1))) return t->gameObject();
    }
    return World::Current() ? World::Current()->FindByPath(path) : nullptr;
  }
  Component* ResolveComponent(GameObject* go, const std::string& typeName) override {
    return Registry::GetComponent(go, typeName);
  }
};

// Parsed templates by file (not by name: another content folder has other
// templates under the same names), read again when the file changes.
// A template is read again when its file's time or size changed: a file system
// that keeps times to the second (the browser's) would miss a rewrite within it.
struct CachedTemplate {
  std::filesystem::file_time_type written;
  std::uintmax_t size = 0;
  Json doc;
};
std::map<std::string, CachedTemplate>& TemplateCache() {
  static std::map<std::string, CachedTemplate> cache;
  return cache;
}

// A function-local static is made on first use, so a handler can be set during start-up whatever
// the order in which globals are built.
std::function<void(const Json&, Scene*)>& SettingsHandler() {
  static std::function<void(const Json&, Scene*)> fn;
  return fn;
}

// Returns null with `error` filled on failure. The pointer leads into the cache and holds until
// that entry is erased or the cache cleared, so Object() copies the document before it builds
// anything.
const Json* LoadTemplate(const std::string& name, std::string& error) {
  if (!Paths::IsSafeRelative(name)) {
    error = "template name \"" + name + "\" must be a name under templates/ (no \"..\", no root)";
    return nullptr;
  }
  std::string path = Paths::FindContent("templates/" + name + ".json");
  if (path.empty()) {
    error = "template \"" + name + "\" not found in templates/";
    return nullptr;
  }
  std::error_code ec;
  const auto written = std::filesystem::last_write_time(path, ec);
  std::error_code sizeError;
  const std::uintmax_t size = std::filesystem::file_size(path, sizeError);
  auto& cache = TemplateCache();
  if (auto it = cache.find(path); it != cache.end()) {
    // If the time or the size could not be read, the entry counts as changed and the file is read
    // again.
    if (!ec && !sizeError && it->second.written == written && it->second.size == size) return &it->second.doc;
    // Erased before reading: emplace() below would keep an old entry under the same key, and a
    // failed read would leave the outdated one in place.
    cache.erase(it);
  }
  Json doc;
  if (!SceneLoader::ReadJsonFile(path, doc, error)) return nullptr;
  // The object may stand at the top of the file or be wrapped in an "object" key; only the inner
  // one is cached.
  if (doc.is_object() && doc.contains("object")) doc = doc["object"];
  if (!doc.is_object()) {
    error = path + ": a template holds one object";
    return nullptr;
  }
  return &cache.emplace(path, CachedTemplate{written, size, std::move(doc)}).first->second.doc;
}

// Rewrites references ({"ref": ...}) and bound-call targets that start at `from`.
void RewritePaths(Json& j, const std::string& from, const std::string& to) {
  auto fix = [&](Json& v) {
    if (!v.is_string()) return;
    std::string p = v.get<std::string>();
    if (p == from) v = to;
    else if (p.size() > from.size() && p.compare(0, from.size(), from) == 0 && p[from.size()] == '/')
      v = to + p.substr(from.size());
  };
  if (j.is_object()) {
    if (j.contains("ref")) fix(j["ref"]);
    if (j.contains("op") && j.contains("target")) fix(j["target"]);
    for (auto& [k, v] : j.items())
      if (!v.is_string()) RewritePaths(v, from, to);
  } else if (j.is_array()) {
    for (auto& v : j) RewritePaths(v, from, to);
  }
}

// Serves a single Build() or BuildCopy() run. It throws on the first problem and leaves cleaning
// up to the caller, which owns the context and its roots.
class Builder {
 public:
  Builder(const std::string& file, Scene* scene, BuildContext& ctx) : file_(file), scene_(scene), ctx_(ctx) {}

  // Never returns, so the code after a failed check can rely on what was checked. An empty path
  // leaves the object part out of the message.
  [[noreturn]] void Fail(const std::string& objPath, const std::string& what) {
    std::string where = objPath.empty() ? std::string() : "object \"" + objPath + "\": ";
    throw LoadError(file_ + ": " + where + what);
  }

  // `depth` counts the objects and templates above this entry.
  GameObject* Object(const Json& j, Transform* parent, const std::string& parentPath, int depth = 0) {
    // A template costs a level just as a child does: an entry at depth 0 using template A, whose
    // root uses template B, builds B's object at depth 2.
    if (depth > SceneLoader::kMaxObjectDepth)
      Fail(parentPath, "objects and templates nest deeper than " + std::to_string(SceneLoader::kMaxObjectDepth) + " levels");
    if (!j.is_object()) Fail(parentPath, "an object entry must be {...}, got " + JsonTypeName(j));
    GameObject* go = nullptr;
    std::string path;
    // A template entry is built in two passes: the recursive call makes the template's object with
    // its children, then Apply() below puts the entry's own keys on top of it.
    if (j.contains("template")) {
      if (!j["template"].is_string()) Fail(parentPath, "\"template\" must be a template name");
      std::string tname = j["template"].get<std::string>();
      // Catches a loop by name before the depth limit would. If A uses B and B uses A, expanding_
      // holds A and B when A comes up again, and the message reads "A -> B -> A".
      for (const std::string& open : expanding_) {
        if (open != tname) continue;
        std::string chain;
        for (const std::string& t : expanding_) chain += t + " -> ";
        Fail(parentPath, "template \"" + tname + "\" contains itself (" + chain + tname + ")");
      }
      std::string err;
      const Json* t = LoadTemplate(tname, err);
      if (!t) Fail(parentPath, err);
      // A full copy, because the name and paths are rewritten for this use and the cached document
      // must stay as it was read.
      Json base = *t;
      // Paths in the template start with its own root name, or with the file's name when the root
      // has none. That old name is needed for the rewrite even when the entry gives another.
      std::string rootName = base.value("name", tname);
      std::string finalName = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : rootName;
      base["name"] = finalName;
      // Paths inside a template start at its root; point them at this copy.
      RewritePaths(base, rootName, parentPath.empty() ? finalName : parentPath + "/" + finalName);
      expanding_.push_back(tname);
      go = Object(base, parent, parentPath, depth + 1);
      expanding_.pop_back();
    } else {
      if (!j.contains("name") || !j["name"].is_string()) Fail(parentPath, "an object needs a \"name\" text");
      // Only an object without a parent is given the scene; for a child null is passed along with
      // the parent.
      go = World::Get().CreateGameObject(j["name"].get<std::string>(), parent, parent ? nullptr : scene_);
      if (!parent) ctx_.roots.push_back(go);
    }
    if (j.contains("name")) {
      if (!j["name"].is_string()) Fail(parentPath, "\"name\" must be a text");
      go->set_name(j["name"].get<std::string>());
    }
    // Taken from the object and not from the entry, since a template entry may have no "name" of
    // its own.
    path = parentPath.empty() ? go->name() : parentPath + "/" + go->name();
    Apply(j, go, path, depth);
    return go;
  }

 private:
  template <typename T>
  void ReadPose(const Json& j, const char* key, const std::string& path, T&& apply) {
    // A missing key leaves the pose alone, so an entry that uses a template changes only the parts
    // it names.
    if (!j.contains(key)) return;
    Vec3 v;
    try {
      FieldCodec<Vec3>::Read(j[key], v, ctx_);
    } catch (const FieldError& e) {
      Fail(path, std::string("field \"") + key + "\": " + e.what());
    }
    apply(v);
  }

  // Works in a fixed order, whatever the order of keys in the file: the object's own settings,
  // then its components, then its children. Keys are checked before anything is set, so a
  // misspelled one stops the load instead of being ignored.
  void Apply(const Json& j, GameObject* go, const std::string& path, int depth) {
    static const char* known[] = {"name", "template", "tag", "layer", "active", "position", "rotation",
                                  "scale", "components", "children", "comment"};
    for (auto it = j.begin(); it != j.end(); ++it) {
      bool ok = false;
      for (const char* k : known) ok = ok || it.key() == k;
      if (!ok) Fail(path, "unknown key \"" + it.key() + "\"");
    }
    if (j.contains("tag")) {
      if (!j["tag"].is_string()) Fail(path, "field \"tag\": expected a text");
      go->set_tag(j["tag"].get<std::string>());
    }
    if (j.contains("layer")) {
      const Json& l = j["layer"];
      // Stays -1 for a value that is neither text nor a whole number, which fails below. Large
      // numbers are compared with 31 before they are narrowed: 4294967299 gives -1, where a plain
      // cast to int would wrap to 3.
      int layer = -1;
      if (l.is_string()) layer = Layers::NameToLayer(l.get<std::string>());
      else if (l.is_number_integer() && !l.is_number_unsigned()) layer = l.get<long long>() > 31 ? -1 : static_cast<int>(l.get<long long>());
      else if (l.is_number_unsigned()) layer = l.get<unsigned long long>() > 31 ? -1 : static_cast<int>(l.get<unsigned long long>());
      if (layer < 0 || layer > 31) Fail(path, "field \"layer\": unknown layer " + BriefJson(l));
      go->set_layer(layer);
    }
    if (j.contains("active")) {
      if (!j["active"].is_boolean()) Fail(path, "field \"active\": expected true or false");
      go->SetActive(j["active"].get<bool>());
    }
    Transform* t = go->transform();
    ReadPose(j, "position", path, [t](Vec3 v) { t->set_localPosition(v); });
    // Rotation is three Euler angles in the file, the form SerializeObject() writes, and not a
    // quaternion.
    ReadPose(j, "rotation", path, [t](Vec3 v) { t->set_localEulerAngles(v); });
    ReadPose(j, "scale", path, [t](Vec3 v) { t->set_localScale(v); });
    if (j.contains("components")) {
      const Json& comps = j["components"];
      if (!comps.is_array()) Fail(path, "\"components\" must be a list");
      for (const Json& c : comps) Component(c, go, path);
    }
    if (j.contains("children")) {
      const Json& ch = j["children"];
      if (!ch.is_array()) Fail(path, "\"children\" must be a list");
      for (const Json& c : ch) Object(c, t, path, depth + 1);
    }
  }

  void Component(const Json& c, GameObject* go, const std::string& path) {
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) Fail(path, "a component entry needs a \"type\" text");
    std::string type = c["type"].get<std::string>();
    for (auto it = c.begin(); it != c.end(); ++it)
      if (it.key() != "type" && it.key() != "enabled" && it.key() != "fields" && it.key() != "comment")
        Fail(path, "component \"" + type + "\": unknown key \"" + it.key() + "\"");
    // Looked up before anything is added, so an unknown type fails with the object's path, and the
    // same TypeInfo then serves to find the fields.
    const TypeInfo* info = Registry::Find(type);
    if (!info) Fail(path, "unknown component type \"" + type + "\"");
    hw::Component* comp = nullptr;
    // An object has its Transform from the start, so an entry for it sets fields on that one and
    // adds none.
    if (type == "Transform") {
      comp = go->transform();
    } else {
      // A template's component of the same type is overridden, not duplicated.
      for (auto& existing : go->components())
        if (existing->TypeName() == type && !overridden_.count(existing.get())) {
          comp = existing.get();
          break;
        }
      if (!comp) comp = Registry::AddComponent(go, type, false);
    }
    overridden_.insert(comp);
    if (c.contains("enabled")) {
      if (!c["enabled"].is_boolean()) Fail(path, "component \"" + type + "\", field \"enabled\": expected true or false");
      comp->set_enabled(c["enabled"].get<bool>());
    }
    if (!c.contains("fields")) return;
    const Json& fields = c["fields"];
    if (!fields.is_object()) Fail(path, "component \"" + type + "\": \"fields\" must be {...}");
    for (auto it = fields.begin(); it != fields.end(); ++it) {
      const FieldInfo* f = info->FindField(it.key());
      std::string label = file_ + ": object \"" + path + "\", field \"" + type + "." + it.key() + "\"";
      if (!f) throw LoadError(label + ": no such field");
      if (f->readOnly || !f->read) throw LoadError(label + ": the field cannot be set");
      // ResolveRefs() passes messages on as they are, so the context is given the place now, while
      // object and field are known.
      ctx_.SetLabel(label);
      try {
        f->read(comp, it.value(), ctx_);
      } catch (const FieldError& e) {
        throw LoadError(label + ": " + e.what());
      }
    }
  }

  // Held by reference, so the label passed to the constructor must outlive the Builder.
  const std::string& file_;
  Scene* scene_;
  BuildContext& ctx_;
  std::set<const hw::Component*> overridden_;
  std::vector<std::string> expanding_;  // templates being built, outermost first
};

void ResolveRefs(BuildContext& ctx) {
  try {
    ctx.RunDeferred();
  } catch (const FieldError& e) {
    throw LoadError(e.what());
  }
}

}  // namespace

namespace {
// A type of its own, unrelated to the Json exceptions, so that the depth limit gets its own
// message in ParseJson().
struct TooDeep {};

// "line L" of the first place `what` quotes ('1e400'), for messages the parser
// gives without a position.
std::string PlaceOf(std::string_view text, const std::string& what) {
  const size_t open = what.find('\'');
  const size_t close = open == std::string::npos ? open : what.find('\'', open + 1);
  if (close == std::string::npos || close == open + 1) return {};
  const size_t at = text.find(what.substr(open + 1, close - open - 1));
  if (at == std::string_view::npos) return {};
  size_t line = 1;
  for (size_t i = 0; i < at; ++i) line += text[i] == '\n';
  return ", line " + std::to_string(line);
}
}  // namespace

bool SceneLoader::ReadJsonFile(const std::string& path, Json& out, std::string& error) {
  std::error_code ec;
  // On some systems a folder opens like a file and fails only when read, so it is tested first to
  // give a clear message.
  if (std::filesystem::is_directory(path, ec)) {
    error = path + ": is a folder, not a file";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be opened";
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  if (in.bad()) {
    error = path + ": cannot be read";
    return false;
  }
  return ParseJson(ss.str(), path, out, error);
}

bool SceneLoader::ParseJson(std::string_view text, const std::string& label, Json& out, std::string& error) {
  try {
    Json parsed = Json::parse(text.begin(), text.end(), [](int depth, Json::parse_event_t event, Json&) {
      // Depth starts at 0 for the outermost value, so exactly kMaxJsonDepth levels pass. With a
      // limit of 2, "[[" is accepted and a third "[" throws. Stopping during the parse keeps a
      // deeper tree from being built and later walked by recursion.
      if (depth >= kMaxJsonDepth && (event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start))
        throw TooDeep{};
      return true;
    });
    // Assigned only after the whole text has parsed, so `out` keeps its old value on failure.
    out = std::move(parsed);
  } catch (const TooDeep&) {
    error = label + ": values nest deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    return false;
  } catch (const Json::parse_error& e) {
    // Must come before the handler for Json::exception, its base class. A parse error already
    // tells its position, so PlaceOf() is used only for the others.
    error = label + ": not valid JSON (" + e.what() + ")";
    return false;
  } catch (const Json::exception& e) {  // a number outside double range, and the like
    error = label + ": not valid JSON (" + e.what() + PlaceOf(text, e.what()) + ")";
    return false;
  }
  return true;
}

void SceneLoader::ClearTemplateCache() { TemplateCache().clear(); }

// Builds every entry of "objects" under `parent`, or as roots of `scene` when there is none. The
// objects are not activated and the settings are only handed back, so the caller decides when both
// take effect.
BuildResult SceneLoader::Build(const Json& doc, const std::string& fileLabel, Scene* scene, Transform* parent) {
  RegisterSceneTypes();
  BuildResult result;
  World& world = World::Get();
  BuildContext ctx;
  // Both ways out below call EndBuild() to match this, and the failing one does so before it
  // discards the roots.
  world.BeginBuild();
  try {
    if (!doc.is_object()) throw LoadError(fileLabel + ": a scene file is {\"objects\": [...]}");
    for (auto it = doc.begin(); it != doc.end(); ++it)
      if (it.key() != "objects" && it.key() != "settings" && it.key() != "name" && it.key() != "comment")
        throw LoadError(fileLabel + ": unknown key \"" + it.key() + "\"");
    if (!doc.contains("objects") || !doc["objects"].is_array()) throw LoadError(fileLabel + ": \"objects\" must be a list");
    Builder b(fileLabel, scene, ctx);
    // The parent's full path goes in front, so messages and rewritten template references start
    // from the top of the hierarchy.
    std::string parentPath = parent ? parent->gameObject()->Path() : std::string();
    for (const Json& o : doc["objects"]) {
      GameObject* g = b.Object(o, parent, parentPath);
      // Object() records only objects without a parent, so those placed under one are added here
      // to be searched and returned.
      if (parent) ctx.roots.push_back(g);
    }
    // Waits until the last entry is built, so a reference may name an object that comes later in
    // the list.
    ResolveRefs(ctx);
  } catch (const LoadError& e) {
    world.EndBuild();
    world.DiscardBuilt(ctx.roots);
    result.error = e.what();
    return result;
  }
  world.EndBuild();
  result.ok = true;
  result.roots = ctx.roots;
  if (doc.contains("settings")) result.settings = doc["settings"];
  return result;
}

BuildResult SceneLoader::LoadFileInto(const std::string& path, Scene* scene) {
  Json doc;
  BuildResult r;
  if (!ReadJsonFile(path, doc, r.error)) return r;
  r = Build(doc, path, scene);
  if (r.ok) {
    // The objects are activated first, so the settings handler finds them in place.
    World::Get().ActivateBuilt(r.roots);
    ApplySettings(r.settings, scene);
  }
  return r;
}

void SceneLoader::SetSettingsHandler(std::function<void(const Json&, Scene*)> fn) { SettingsHandler() = std::move(fn); }

void SceneLoader::ApplySettings(const Json& settings, Scene* scene) {
  // Called for every load, with null when the file has no settings block, so a
  // handler can go back to its defaults.
  if (SettingsHandler()) SettingsHandler()(settings, scene);
}

// ---------------------------------------------------------------- copies

Json SerializeObject(const GameObject* go) {
  Json j;
  j["name"] = go->name();
  j["tag"] = go->tag();
  j["layer"] = go->layer();
  j["active"] = go->activeSelf();
  Transform* t = go->transform();
  j["position"] = FieldCodec<Vec3>::Write(t->localPosition());
  j["rotation"] = FieldCodec<Vec3>::Write(t->localEulerAngles());
  j["scale"] = FieldCodec<Vec3>::Write(t->localScale());
  Json comps = Json::array();
  for (auto& c : go->components()) {
    // The Transform is left out because its pose is already written above, and a component due for
    // destruction must not come back to life in the copy.
    if (c.get() == t || c->IsDestroyRequested()) continue;
    const TypeInfo* info = Registry::Of(c.get());
    if (!info) {
      Log::Warning("Instantiate: a component of \"" + go->Path() + "\" has no registered type and is not copied");
      continue;
    }
    Json cj{{"type", info->name()}, {"enabled", c->enabled()}};
    // Read-only fields are left out, since Component() refuses them and the whole copy would fail.
    Json fields = Json::object();
    for (auto& f : info->fields())
      if (!f.readOnly && f.write) fields[f.name] = f.write(c.get());
    cj["fields"] = fields;
    comps.push_back(cj);
  }
  j["components"] = comps;
  Json children = Json::array();
  // Children due for destruction are skipped like such components; the others are written by
  // recursion, so the result holds the whole tree.
  for (Transform* ch : t->children())
    if (!ch->gameObject()->IsDestroyRequested()) children.push_back(SerializeObject(ch->gameObject()));
  j["children"] = children;
  return j;
}

namespace {

// Returns the activated copy, or null when there is no world or the build fails; a failed build is
// logged. An empty remapFrom switches remapping off, an empty cloneName keeps the built name, and
// without `place` the pose from the JSON stays.
GameObject* BuildCopy(const Json& objectJson, const std::string& label, const std::string& remapFrom, Transform* parent,
                      const std::string& cloneName, bool place, Vec3 position, Quat rotation) {
  World* world = World::Current();
  if (!world) return nullptr;
  RegisterSceneTypes();
  BuildContext ctx;
  ctx.remapFrom = remapFrom;
  world->BeginBuild();
  GameObject* root = nullptr;
  try {
    Builder b(label, parent ? parent->gameObject()->scene() : world->ActiveScene(), ctx);
    root = b.Object(objectJson, parent, parent ? parent->gameObject()->Path() : std::string());
    if (parent) ctx.roots.push_back(root);
    // Set before the deferred references run, so those pointing into the original find their
    // counterparts in the copy, while those pointing elsewhere reach the same object as before.
    ctx.remapTo = root;
    ResolveRefs(ctx);
  } catch (const LoadError& e) {
    world->EndBuild();
    world->DiscardBuilt(ctx.roots);
    Log::Error(std::string("Instantiate failed: ") + e.what());
    return nullptr;
  }
  world->EndBuild();
  // Renamed only after the references are resolved, so the name from the JSON holds during the
  // lookups.
  if (!cloneName.empty()) root->set_name(cloneName);
  if (place) {
    // Goes through set_position() and not set_localPosition(), so the values given are a world
    // pose even when the copy has a parent.
    root->transform()->set_position(position);
    root->transform()->set_rotation(rotation);
  }
  // Comes last, so code that runs on activation sees the final name and pose.
  world->ActivateBuilt({root});
  return root;
}

}  // namespace

// The copy goes through JSON, so it holds what registered types can write; a component without a
// registered type is missing from it, with a warning.
GameObject* Instantiate(GameObject* original, Transform* parent) {
  if (!original) return nullptr;
  return BuildCopy(SerializeObject(original), "copy of " + original->Path(), original->Path(), parent,
                   original->name() + "(Clone)", false, {}, {});
}

GameObject* Instantiate(GameObject* original, Vec3 position, Quat rotation, Transform* parent) {
  if (!original) return nullptr;
  return BuildCopy(SerializeObject(original), "copy of " + original->Path(), original->Path(), parent,
                   original->name() + "(Clone)", true, position, rotation);
}

// Needs no remapping, as Object() has already pointed the template's paths at this copy. The
// object keeps the template's name, without "(Clone)".
GameObject* InstantiateTemplate(const std::string& templateName, Transform* parent) {
  Json j{{"template", templateName}};
  return BuildCopy(j, "template " + templateName, {}, parent, {}, false, {}, {});
}

GameObject* InstantiateTemplate(const std::string& templateName, Vec3 position, Quat rotation, Transform* parent) {
  Json j{{"template", templateName}};
  return BuildCopy(j, "template " + templateName, {}, parent, {}, true, position, rotation);
}

}  // namespace hw
