#include "engine/scene/field_codec.h"

#include <cstdlib>

namespace hw {

std::string JsonTypeName(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "a list";
    case Json::value_t::object: return "an object";
    default: return j.is_number() ? "a number" : "an unknown value";
  }
}

RefSpec ParseRefSpec(const Json& j) {
  RefSpec s;
  if (j.is_string()) {
    s.path = j.get<std::string>();
  } else if (j.is_object() && j.contains("ref") && j["ref"].is_string()) {
    s.path = j["ref"].get<std::string>();
    if (j.contains("component")) {
      if (!j["component"].is_string()) throw FieldError("\"component\" of a reference must be a type name");
      s.component = j["component"].get<std::string>();
    }
  } else {
    throw FieldError("expected a reference {\"ref\": \"Object/Path\"}, got " + JsonTypeName(j));
  }
  if (s.path.empty()) throw FieldError("a reference needs an object path");
  return s;
}

void ReadFloats(const Json& j, float* out, int minCount, int maxCount, const char* what) {
  if (!j.is_array() || static_cast<int>(j.size()) < minCount || static_cast<int>(j.size()) > maxCount)
    throw FieldError(std::string("expected ") + what + ", got " + j.dump());
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) throw FieldError(std::string("expected numbers in ") + what + ", got " + j.dump());
    out[i] = static_cast<float>(j[i].get<double>());
  }
}

void FieldCodec<Color>::Read(const Json& j, Color& out, LoadContext&) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if (s.size() != 7 && s.size() != 9) throw FieldError("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + s + "\"");
    if (s[0] != '#') throw FieldError("a colour text starts with #, got \"" + s + "\"");
    for (size_t i = 1; i < s.size(); ++i)
      if (!std::isxdigit(static_cast<unsigned char>(s[i]))) throw FieldError("bad hex digit in colour \"" + s + "\"");
    auto byte = [&](size_t at) { return static_cast<float>(std::strtol(s.substr(at, 2).c_str(), nullptr, 16)) / 255.0f; };
    out = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
    return;
  }
  float v[4] = {0, 0, 0, 1};
  ReadFloats(j, v, 3, 4, "[r,g,b] or [r,g,b,a]");
  out = {v[0], v[1], v[2], v[3]};
}

namespace {
// Colour and number readers outside a scene load need a context they never use.
class NoContext final : public LoadContext {
 public:
  GameObject* ResolvePath(const std::string&) override { return nullptr; }
  Component* ResolveComponent(GameObject*, const std::string&) override { return nullptr; }
};
}  // namespace

Color ReadColorValue(const Json& j) {
  NoContext ctx;
  Color c;
  FieldCodec<Color>::Read(j, c, ctx);
  return c;
}

float ReadFloatValue(const Json& j) {
  if (!j.is_number()) throw FieldError("expected a number, got " + JsonTypeName(j));
  return j.get<float>();
}

Json WriteObjectRef(const Object* o) {
  if (!o) return nullptr;
  if (auto* g = dynamic_cast<const GameObject*>(o)) return Json{{"ref", g->Path()}};
  if (auto* c = dynamic_cast<const Component*>(o)) {
    Json j{{"ref", c->gameObject() ? c->gameObject()->Path() : std::string()}};
    if (!c->TypeName().empty()) j["component"] = c->TypeName();
    return j;
  }
  return nullptr;
}

namespace {
std::map<std::type_index, StructFields>& Structs() {
  static std::map<std::type_index, StructFields> m;
  return m;
}
}  // namespace

StructFields* StructFields::Find(std::type_index t) {
  auto it = Structs().find(t);
  return it == Structs().end() ? nullptr : &it->second;
}

StructFields& StructFields::Get(std::type_index t) { return Structs()[t]; }

void ReadStruct(std::type_index t, void* out, const Json& j, LoadContext& ctx) {
  StructFields* f = StructFields::Find(t);
  if (!f) throw FieldError(std::string("no reader for record type ") + t.name());
  if (!j.is_object()) throw FieldError("expected a record {...}, got " + JsonTypeName(j));
  for (auto it = j.begin(); it != j.end(); ++it) {
    const StructFields::Entry* e = nullptr;
    for (auto& x : f->entries)
      if (x.name == it.key()) e = &x;
    if (!e) throw FieldError("unknown record field \"" + it.key() + "\"");
    try {
      e->read(out, it.value(), ctx);
    } catch (const FieldError& err) {
      throw FieldError(it.key() + ": " + err.what());
    }
  }
}

Json WriteStruct(std::type_index t, const void* v) {
  StructFields* f = StructFields::Find(t);
  if (!f) return nullptr;
  Json j = Json::object();
  for (auto& e : f->entries) j[e.name] = e.write(v);
  return j;
}

}  // namespace hw
