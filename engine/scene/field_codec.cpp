/*
 * Converts between JSON and the values of scene fields: numbers, colours, object references and
 * registered record types. Readers check the input before converting it and throw FieldError with
 * a text that quotes or names what was found. Records are handled through a table keyed by C++
 * type, whose entries hold the read and write functions of each field; an error inside a record
 * gains the field's name on its way out.
 */
#include "engine/scene/field_codec.h"

#include <cmath>
#include <cstdlib>

namespace hw {

std::string JsonTypeName(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "a list";
    case Json::value_t::object: return "an object";
    // JSON numbers come as signed, unsigned or floating values, three separate type tags that
    // is_number() covers together.
    default: return j.is_number() ? "a number" : "an unknown value";
  }
}

namespace {

void BriefTo(const Json& j, std::string& out, size_t budget) {
  // The budget is tested on entry and in the loop below, so a huge list is abandoned soon after
  // the text is long enough instead of being written out whole.
  if (out.size() > budget) return;
  if (j.is_array() || j.is_object()) {
    out += j.is_array() ? '[' : '{';
    bool first = true;
    for (auto it = j.begin(); it != j.end() && out.size() <= budget; ++it) {
      if (!first) out += ',';
      first = false;
      // Wrapping the key in a Json value gives it quotes and escapes. The replace handler swaps
      // invalid UTF-8 for a substitute character, where the default would throw while an error
      // message is being built.
      if (j.is_object()) out += Json(it.key()).dump(-1, ' ', false, Json::error_handler_t::replace) + ':';
      BriefTo(it.value(), out, budget);
    }
    out += j.is_array() ? ']' : '}';
    return;
  }
  // Cuts a long string before it is escaped. The 80 characters kept gain two quotes, so the result
  // is over the budget and BriefJson still adds its dots.
  if (j.is_string() && j.get_ref<const std::string&>().size() > budget) {
    out += Json(j.get_ref<const std::string&>().substr(0, budget)).dump(-1, ' ', false, Json::error_handler_t::replace);
    return;
  }
  out += j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

std::string BriefJson(const Json& j) {
  constexpr size_t kBudget = 80;
  std::string out;
  BriefTo(j, out, kBudget);
  if (out.size() > kBudget) {
    out.resize(kBudget);
    out += "...";
  }
  return out;
}

float ToFloatChecked(double d) {
  // Converting a double beyond the float range is undefined behaviour, so the test has to come
  // before the cast.
  if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
    throw FieldError("number " + Json(d).dump() + " is out of range");
  return static_cast<float>(d);
}

namespace {
[[noreturn]] void NotWhole(const Json& j, const std::string& range) {
  throw FieldError("expected a whole number " + range + ", got " + BriefJson(j));
}
}  // namespace

long long ReadWholeNumber(const Json& j, long long lo, long long hi) {
  const std::string range = "from " + std::to_string(lo) + " to " + std::to_string(hi);
  if (!j.is_number()) NotWhole(j, range);
  // Must come before the signed test, because is_number_integer() is true for unsigned values as
  // well, and reading one above the signed maximum as long long would wrap.
  if (j.is_number_unsigned()) {
    const unsigned long long u = j.get<unsigned long long>();
    // The test for a negative limit protects the cast: -1 would turn into 18446744073709551615 and
    // let every value through.
    if (hi < 0 || u > static_cast<unsigned long long>(hi)) NotWhole(j, range);
    return static_cast<long long>(u);
  }
  if (j.is_number_integer()) {
    const long long v = j.get<long long>();
    if (v < lo || v > hi) NotWhole(j, range);
    return v;
  }
  // 2.0 is a whole number; 2.5, 1e300 and NaN are not (casting them would be undefined).
  const double d = j.get<double>();
  // As d is whole here, d >= hi + 1 means the same as d > hi. For the largest long long the sum
  // rounds to 2^63, so 2^63 itself is refused before the cast, which could not hold it.
  if (!std::isfinite(d) || d != std::floor(d) || d < static_cast<double>(lo) || d >= static_cast<double>(hi) + 1.0)
    NotWhole(j, range);
  return static_cast<long long>(d);
}

unsigned long long ReadWholeUnsigned(const Json& j, unsigned long long hi) {
  const std::string range = "from 0 to " + std::to_string(hi);
  if (!j.is_number()) NotWhole(j, range);
  if (j.is_number_unsigned()) {
    const unsigned long long u = j.get<unsigned long long>();
    if (u > hi) NotWhole(j, range);
    return u;
  }
  if (j.is_number_integer()) NotWhole(j, range);  // negative
  const double d = j.get<double>();
  // The same upper test as for signed numbers: with hi = 255, 255.0 passes and 256.0 does not.
  if (!std::isfinite(d) || d != std::floor(d) || d < 0.0 || d >= static_cast<double>(hi) + 1.0) NotWhole(j, range);
  return static_cast<unsigned long long>(d);
}

// Accepts a bare path string or an object with "ref" and an optional "component". The bare form
// leaves the component empty, and other keys in the object are ignored.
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

// The caller's array must have room for maxCount floats. Elements the list does not supply keep
// what the caller put there, which is how optional trailing values get their defaults. If a later
// element is bad, the earlier ones have already been written.
void ReadFloats(const Json& j, float* out, int minCount, int maxCount, const char* what) {
  if (!j.is_array() || static_cast<int>(j.size()) < minCount || static_cast<int>(j.size()) > maxCount)
    throw FieldError(std::string("expected ") + what + ", got " + BriefJson(j));
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) throw FieldError(std::string("expected numbers in ") + what + ", got " + BriefJson(j));
    out[i] = ToFloatChecked(j[i].get<double>());
  }
}

void FieldCodec<Color>::Read(const Json& j, Color& out, LoadContext&) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    // Length and digits are checked up front because strtol reports no error here: it would
    // quietly give 0 for text that is not hex.
    if (s.size() != 7 && s.size() != 9) throw FieldError("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + s + "\"");
    if (s[0] != '#') throw FieldError("a colour text starts with #, got \"" + s + "\"");
    for (size_t i = 1; i < s.size(); ++i)
      if (!std::isxdigit(static_cast<unsigned char>(s[i]))) throw FieldError("bad hex digit in colour \"" + s + "\"");
    // Offsets count from the #, so the pairs start at 1, 3, 5 and 7. "#FF8000" gives 1, 128 / 255
    // = 0.502 and 0, with alpha 1.
    auto byte = [&](size_t at) { return static_cast<float>(std::strtol(s.substr(at, 2).c_str(), nullptr, 16)) / 255.0f; };
    out = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
    return;
  }
  // Alpha starts at 1 for a three-element list. List values are not limited to 0..1, so a
  // component brighter than 1 passes through unchanged.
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

// Goes through the same codec as scene fields, so both accept the same notations and fail with the
// same messages.
Color ReadColorValue(const Json& j) {
  NoContext ctx;
  Color c;
  FieldCodec<Color>::Read(j, c, ctx);
  return c;
}

float ReadFloatValue(const Json& j) {
  if (!j.is_number()) throw FieldError("expected a number, got " + JsonTypeName(j));
  return ToFloatChecked(j.get<double>());
}

// Produces the object form that ParseRefSpec reads. A null pointer, or an object that is neither a
// GameObject nor a Component, becomes JSON null.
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
// Being created on first use, the table is ready even for registrations that run during static
// initialisation. Map nodes do not move, so pointers and references to an entry survive later
// additions.
std::map<std::type_index, StructFields>& Structs() {
  static std::map<std::type_index, StructFields> m;
  return m;
}
}  // namespace

StructFields* StructFields::Find(std::type_index t) {
  auto it = Structs().find(t);
  return it == Structs().end() ? nullptr : &it->second;
}

// Adds an empty entry when the type is new, unlike Find, which leaves the table alone and returns
// nullptr.
StructFields& StructFields::Get(std::type_index t) { return Structs()[t]; }

// `out` must point to an object of the type t names, since the field readers receive it untyped.
// Fields absent from the JSON keep their current values. A failure part way leaves the fields
// already read in place.
void ReadStruct(std::type_index t, void* out, const Json& j, LoadContext& ctx) {
  StructFields* f = StructFields::Find(t);
  if (!f) throw FieldError(std::string("no reader for record type ") + t.name());
  if (!j.is_object()) throw FieldError("expected a record {...}, got " + JsonTypeName(j));
  for (auto it = j.begin(); it != j.end(); ++it) {
    const StructFields::Entry* e = nullptr;
    for (auto& x : f->entries)
      if (x.name == it.key()) e = &x;
    // An unknown key is an error, so a misspelt field name cannot go unnoticed.
    if (!e) throw FieldError("unknown record field \"" + it.key() + "\"");
    try {
      e->read(out, it.value(), ctx);
    } catch (const FieldError& err) {
      // Each level of nesting puts its own key in front, so a fault in a record within a record
      // reads like "outer: inner: expected a number".
      throw FieldError(it.key() + ": " + err.what());
    }
  }
}

Json WriteStruct(std::type_index t, const void* v) {
  StructFields* f = StructFields::Find(t);
  // An unregistered type is written as null, while ReadStruct throws for it.
  if (!f) return nullptr;
  Json j = Json::object();
  for (auto& e : f->entries) j[e.name] = e.write(v);
  return j;
}

}  // namespace hw
