/*
 * Converts mesh specs, materials, gradients, ranges and curves between scene JSON and engine
 * values. Readers check their input and throw FieldError on a bad value; the codecs assign the
 * target only once everything has passed, so a failed read leaves it as it was. The mesh and
 * material readers put the key in front of an inner error, so the message leads to the faulty
 * entry. Materials can also be shared: SharedMaterialFromJson() keeps a table from JSON text to
 * the live material built from it.
 */
#include "engine/scene_render/render_codecs.h"

#include <map>

#include "engine/core/paths.h"
#include "engine/render/texture.h"

namespace hw {
namespace {

Color ReadColor(const Json& j) { return ReadColorValue(j); }
float ReadFloat(const Json& j) { return ReadFloatValue(j); }

// Returns a pointer into j, so it holds only while j lives and is not changed. A key present with
// a null value still gives a non-null pointer, which is why callers check the type as well.
const Json* Member(const Json& j, const char* key) {
  auto it = j.find(key);
  return it == j.end() ? nullptr : &*it;
}

struct ShapeName {
  const char* name;
  PrimitiveType type;
};
// Serves both directions, names to types in Read and types to names in Write. A new shape needs a
// row here as well as a case in ToDesc() and in Write.
constexpr ShapeName kShapes[] = {{"box", PrimitiveType::Box},         {"sphere", PrimitiveType::Sphere},
                                 {"cylinder", PrimitiveType::Cylinder}, {"torus", PrimitiveType::Torus},
                                 {"capsule", PrimitiveType::Capsule},   {"plane", PrimitiveType::Plane},
                                 {"quad", PrimitiveType::Quad},         {"craft", PrimitiveType::Craft}};

// Weak pointers let a material die with its last user; the table alone keeps none alive.
std::map<std::string, std::weak_ptr<Material>>& SharedMaterials() {
  static std::map<std::string, std::weak_ptr<Material>> m;
  return m;
}

}  // namespace

PrimitiveDesc MeshSpec::ToDesc() const {
  // A count of 0 asks for the shape's default: a sphere with segments1 = 0 and segments2 = 32 is
  // built with 24 and 32.
  auto seg = [](int v, int fallback) { return v > 0 ? v : fallback; };
  switch (type) {
    case PrimitiveType::Box: return PrimitiveDesc::Box(size);
    case PrimitiveType::Sphere: return PrimitiveDesc::Sphere(radius, seg(segments1, 24), seg(segments2, 16));
    case PrimitiveType::Cylinder: return PrimitiveDesc::Cylinder(radius, height, seg(segments1, 24), topRadius);
    case PrimitiveType::Torus: return PrimitiveDesc::Torus(majorRadius, minorRadius, seg(segments1, 48), seg(segments2, 12));
    case PrimitiveType::Capsule: return PrimitiveDesc::Capsule(radius, height, seg(segments1, 24), seg(segments2, 8));
    case PrimitiveType::Plane: return PrimitiveDesc::Plane(width, depth, seg(segments1, 1));
    case PrimitiveType::Quad: return PrimitiveDesc::Quad(width, depth);
    case PrimitiveType::Craft: return PrimitiveDesc::Craft();
  }
  // Reached only when type holds a value outside the cases above.
  return PrimitiveDesc::Box(size);
}

void FieldCodec<MeshSpec>::Read(const Json& j, MeshSpec& out, LoadContext& ctx) {
  if (j.is_string()) {  // a bare shape name with its default parameters
    // "sphere" becomes {"primitive": "sphere"}, an object, so the call goes one level deep and no
    // further.
    Json o{{"primitive", j}};
    Read(o, out, ctx);
    return;
  }
  if (!j.is_object()) throw FieldError("expected a mesh {\"primitive\": \"box\", ...}, got " + JsonTypeName(j));
  // Starts from the defaults, so parameters not given keep them, and values left in out by an
  // earlier read do not leak in.
  MeshSpec s;
  // A mesh name wins: when both keys are there, "primitive" is not looked at, since the loop below
  // skips it too.
  if (const Json* name = Member(j, "mesh")) {
    if (!name->is_string() || name->get<std::string>().empty()) throw FieldError("\"mesh\" needs a mesh name");
    s.meshName = name->get<std::string>();
  } else {
    const Json* prim = Member(j, "primitive");
    if (!prim || !prim->is_string()) throw FieldError("a mesh needs \"primitive\" (box, sphere, cylinder, torus, capsule, plane, quad, craft) or \"mesh\"");
    std::string p = prim->get<std::string>();
    bool found = false;
    for (const ShapeName& sh : kShapes)
      if (p == sh.name) {
        s.type = sh.type;
        found = true;
      }
    if (!found) throw FieldError("unknown mesh primitive \"" + p + "\"");
  }
  // Walks the keys that are present instead of asking for known ones, so a misspelt "raduis" is an
  // error and not silently ignored. A known parameter the shape does not use, such as "radius" on
  // a box, is accepted.
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    const Json& v = it.value();
    try {
      if (k == "primitive" || k == "mesh" || k == "comment") continue;
      if (k == "size") FieldCodec<Vec3>::Read(v, s.size, ctx);
      else if (k == "radius") s.radius = ReadFloat(v);
      else if (k == "height") s.height = ReadFloat(v);
      else if (k == "topRadius") s.topRadius = ReadFloat(v);
      else if (k == "majorRadius") s.majorRadius = ReadFloat(v);
      else if (k == "minorRadius") s.minorRadius = ReadFloat(v);
      else if (k == "width") s.width = ReadFloat(v);
      else if (k == "depth") s.depth = ReadFloat(v);
      else if (k == "segments1") FieldCodec<int>::Read(v, s.segments1, ctx);
      else if (k == "segments2") FieldCodec<int>::Read(v, s.segments2, ctx);
      else throw FieldError("unknown mesh parameter");
    } catch (const FieldError& e) {
      // Adds the key to the message, giving for example: mesh "raduis": unknown mesh parameter.
      throw FieldError("mesh \"" + k + "\": " + e.what());
    }
  }
  // Checked after the loop, when the values are final whatever order the keys came in. Zero
  // passes; NaN, infinity and negative numbers do not.
  float dims[] = {s.size.x, s.size.y, s.size.z, s.radius, s.height, s.majorRadius, s.minorRadius, s.width, s.depth};
  for (float d : dims)
    if (!IsFinite(d) || d < 0.0f) throw FieldError("mesh sizes must be finite and not negative");
  // 0 is allowed because ToDesc() reads it as the default; the upper limit bounds how much
  // geometry one scene entry can ask for.
  if (s.segments1 < 0 || s.segments2 < 0 || s.segments1 > 512 || s.segments2 > 512)
    throw FieldError("mesh segment counts must be 0..512");
  out = s;
}

Json FieldCodec<MeshSpec>::Write(const MeshSpec& v) {
  // The name is enough: MeshRenderer::GetMesh() looks a named mesh up by name and does not use the
  // shape parameters.
  if (!v.meshName.empty()) return Json{{"mesh", v.meshName}};
  Json j;
  for (const ShapeName& sh : kShapes)
    if (sh.type == v.type) j["primitive"] = sh.name;
  switch (v.type) {
    case PrimitiveType::Box: j["size"] = FieldCodec<Vec3>::Write(v.size); break;
    case PrimitiveType::Sphere: j["radius"] = v.radius; break;
    case PrimitiveType::Cylinder: j["radius"] = v.radius; j["height"] = v.height; j["topRadius"] = v.topRadius; break;
    case PrimitiveType::Torus: j["majorRadius"] = v.majorRadius; j["minorRadius"] = v.minorRadius; break;
    case PrimitiveType::Capsule: j["radius"] = v.radius; j["height"] = v.height; break;
    case PrimitiveType::Plane:
    case PrimitiveType::Quad: j["width"] = v.width; j["depth"] = v.depth; break;
    case PrimitiveType::Craft: break;
  }
  // A count of 0 is left out, so reading the result back gives 0 again and the shape's default
  // still applies.
  if (v.segments1) j["segments1"] = v.segments1;
  if (v.segments2) j["segments2"] = v.segments2;
  return j;
}

// Builds a new material on each call; SharedMaterialFromJson() is the one that reuses. A bare
// string stands for an object with only a shader, and an object without "shader" gets the default
// one.
std::shared_ptr<Material> MaterialFromJson(const Json& j) {
  if (j.is_string()) {  // just a shader name
    Json o{{"shader", j}};
    return MaterialFromJson(o);
  }
  if (!j.is_object()) throw FieldError("expected a material {\"shader\": ..., \"color\": ...}, got " + JsonTypeName(j));
  const Shader* shader = &Shader::Default();
  // Looked up ahead of the loop because the material is constructed with its shader, wherever the
  // key stands in the object.
  if (const Json* s = Member(j, "shader")) {
    if (!s->is_string()) throw FieldError("material \"shader\" must be a shader name");
    shader = Shader::Find(s->get<std::string>());
    if (!shader) throw FieldError("unknown shader \"" + s->get<std::string>() + "\"");
  }
  auto m = std::make_shared<Material>(shader);
  // The shader's name serves until a "name" entry in the loop replaces it.
  m->name = shader->name;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    const Json& v = it.value();
    try {
      if (k == "shader" || k == "comment") continue;
      if (k == "name") {
        if (!v.is_string()) throw FieldError("expected a string");
        m->name = v.get<std::string>();
      } else if (k == "color") {
        m->SetMainColor(ReadColor(v));
      } else if (k == "emission") {
        // One entry sets both the colour and the keyword. Giving "_EmissionColor" under "colors"
        // sets the colour alone.
        m->SetColor("_EmissionColor", ReadColor(v));
        m->EnableKeyword("_EMISSION");
      } else if (k == "colors" || k == "floats" || k == "textures") {
        if (!v.is_object()) throw FieldError("expected {\"_Property\": value, ...}");
        for (auto p = v.begin(); p != v.end(); ++p) {
          // This inner try adds the property name and the outer one the section, so a missing file
          // reads: material "textures": "_MainTex": no texture ...
          try {
            if (k == "colors") {
              m->SetColor(p.key(), ReadColor(p.value()));
            } else if (k == "floats") {
              m->SetFloat(p.key(), ReadFloat(p.value()));
            } else {
              if (!p.value().is_string()) throw FieldError("expected a content path");
              std::string rel = p.value().get<std::string>();
              // Tested before the lookup, so a path that leaves the content folder is refused
              // without searching for it.
              if (!Paths::IsSafeRelative(rel))
                throw FieldError("texture \"" + rel + "\" must be a path under the content folder (no \"..\", no root)");
              std::string full = Paths::FindContent(rel);
              if (full.empty()) throw FieldError("no texture \"" + rel + "\" under the content folder");
              std::string why;
              // A file that exists but cannot be loaded is reported with the loader's own reason,
              // apart from the missing file above.
              auto tex = Texture::LoadPng(full, &why);
              if (!tex) throw FieldError(why);
              m->SetTexture(p.key(), tex);
            }
          } catch (const FieldError& e) {
            throw FieldError("\"" + p.key() + "\": " + e.what());
          }
        }
      } else if (k == "keywords") {
        if (!v.is_array()) throw FieldError("expected a list of keywords");
        std::vector<std::string> words;
        words.reserve(v.size());
        for (const Json& w : v) {
          if (!w.is_string()) throw FieldError("a keyword is a string");
          words.push_back(w.get<std::string>());
        }
        m->EnableKeywords(words);
      } else if (k == "transparent") {
        if (!v.is_boolean()) throw FieldError("expected true or false");
        m->SetTransparent(v.get<bool>());
      } else if (k == "renderQueue") {
        // Tests the JSON type, not the value: 3000 is accepted and 3000.0 is refused.
        if (!v.is_number_integer()) throw FieldError("expected a whole number");
        m->SetRenderQueue(v.get<int>());
      } else {
        throw FieldError("unknown material entry");
      }
    } catch (const FieldError& e) {
      throw FieldError("material \"" + k + "\": " + e.what());
    }
  }
  return m;
}

Json MaterialToJson(const Material& m) {
  Json j{{"shader", m.GetShader().name}, {"name", m.name}};
  Json colors = Json::object(), floats = Json::object();
  // Goes by the properties the shader declares, so a colour or float nobody has set is written
  // too, with the value the material reports for it.
  for (const ShaderProperty& p : m.GetShader().properties) {
    if (p.type == PropertyType::Color) colors[p.name] = FieldCodec<Color>::Write(m.GetColor(p.name));
    else if (p.type == PropertyType::Float) floats[p.name] = m.GetFloat(p.name);
  }
  j["colors"] = colors;
  j["floats"] = floats;
  if (!m.Keywords().empty()) j["keywords"] = m.Keywords();
  return j;
}

std::shared_ptr<Material> SharedMaterialFromJson(const Json& j) {
  // The key is the JSON text, so equal text shares one material. The string "X" and {"shader":
  // "X"} describe the same material but have different text, and give two.
  std::string key = j.dump();
  auto& table = SharedMaterials();
  auto it = table.find(key);
  if (it != table.end())
    if (auto m = it->second.lock()) return m;
  auto m = MaterialFromJson(j);
  // Stored only after a successful build, so a throwing description adds no entry. The caller's
  // pointer is what keeps the material alive.
  table[key] = m;
  return m;
}

// Materials already handed out live on with their users; the next request for the same text builds
// a separate one.
void ClearSharedMaterials() { SharedMaterials().clear(); }

void FieldCodec<Gradient>::Read(const Json& j, Gradient& out, LoadContext&) {
  if (!j.is_object()) throw FieldError("expected a gradient {\"colorKeys\": [...], \"alphaKeys\": [...]}, got " + JsonTypeName(j));
  std::vector<GradientColorKey> ck;
  std::vector<GradientAlphaKey> ak;
  // A list that is left out stays empty and goes to SetKeys() like that; it is not an error here.
  if (const Json* c = Member(j, "colorKeys")) {
    if (!c->is_array()) throw FieldError("\"colorKeys\" must be a list");
    for (const Json& k : *c) {
      if (!k.is_object() || !k.contains("color")) throw FieldError("a colour key is {\"color\": [r,g,b], \"time\": t}");
      GradientColorKey key;
      key.color = ReadColor(k["color"]);
      // A key without a time sits at 0.
      key.time = k.contains("time") ? ReadFloat(k["time"]) : 0.0f;
      ck.push_back(key);
    }
  }
  if (const Json* a = Member(j, "alphaKeys")) {
    if (!a->is_array()) throw FieldError("\"alphaKeys\" must be a list");
    for (const Json& k : *a) {
      if (!k.is_object() || !k.contains("alpha")) throw FieldError("an alpha key is {\"alpha\": a, \"time\": t}");
      GradientAlphaKey key;
      key.alpha = ReadFloat(k["alpha"]);
      key.time = k.contains("time") ? ReadFloat(k["time"]) : 0.0f;
      ak.push_back(key);
    }
  }
  Gradient g;
  if (const Json* m = Member(j, "mode")) {
    // The range is checked before the cast below, so mode can only become one of the two known
    // values.
    if (!m->is_number_integer() || m->get<int>() < 0 || m->get<int>() > 1) throw FieldError("gradient \"mode\" is 0 (blend) or 1 (fixed)");
    g.mode = static_cast<GradientMode>(m->get<int>());
  }
  g.SetKeys(std::move(ck), std::move(ak));
  out = std::move(g);
}

Json FieldCodec<Gradient>::Write(const Gradient& v) {
  Json c = Json::array(), a = Json::array();
  for (const auto& k : v.ColorKeys()) c.push_back({{"color", FieldCodec<Color>::Write(k.color)}, {"time", k.time}});
  for (const auto& k : v.AlphaKeys()) a.push_back({{"alpha", k.alpha}, {"time", k.time}});
  return Json{{"colorKeys", c}, {"alphaKeys", a}, {"mode", static_cast<int>(v.mode)}};
}

void FieldCodec<FloatRange>::Read(const Json& j, FloatRange& out, LoadContext&) {
  // A lone number makes a range from one value, the form Write gives back when both ends are
  // equal.
  if (j.is_number()) {
    out = FloatRange(j.get<float>());
    return;
  }
  if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
    out = FloatRange(j[0].get<float>(), j[1].get<float>());
    return;
  }
  throw FieldError("expected a number or [min, max], got " + BriefJson(j));
}

Json FieldCodec<FloatRange>::Write(const FloatRange& v) {
  // [2, 2] is written as 2, while [1, 3] stays a pair.
  if (v.min == v.max) return v.min;
  return Json::array({v.min, v.max});
}

void FieldCodec<LinearCurve>::Read(const Json& j, LinearCurve& out, LoadContext&) {
  if (!j.is_array()) throw FieldError("expected a curve [[time, value], ...], got " + JsonTypeName(j));
  std::vector<CurveKey> keys;
  // Keys are collected in the order given, so [[0, 1], [1, 0]] yields value 1 at time 0, then
  // value 0 at time 1. One malformed key rejects the whole curve.
  for (const Json& k : j) {
    if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !k[1].is_number())
      throw FieldError("a curve key is [time, value]");
    keys.push_back({k[0].get<float>(), k[1].get<float>()});
  }
  out = LinearCurve(std::move(keys));
}

Json FieldCodec<LinearCurve>::Write(const LinearCurve& v) {
  Json a = Json::array();
  // Writes the same [time, value] pairs that Read expects, so a curve can be read back.
  for (const auto& k : v.Keys()) a.push_back(Json::array({k.time, k.value}));
  return a;
}

}  // namespace hw
