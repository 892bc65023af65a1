#pragma once
// How field values travel between JSON and C++: numbers, text, vectors, colours,
// enums, lists, references to objects and components, and plain data records
// registered with StructCodec.
//
// A value that does not fit throws FieldError; the scene loader adds the file,
// the object path and the field to the message and refuses the whole scene.
#include <array>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace hw {

using Json = nlohmann::json;

struct FieldError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// What a reference in a scene file points at: {"ref": "Path/To/Object"} with an
// optional "component": "TypeName".
struct RefSpec {
  std::string path;
  std::string component;
};

class LoadContext {
 public:
  virtual ~LoadContext() = default;
  // Resolves an object path (objects being built first, then the loaded scenes).
  virtual GameObject* ResolvePath(const std::string& path) = 0;
  // Finds a component of the named type on an object.
  virtual Component* ResolveComponent(GameObject* go, const std::string& typeName) = 0;
  // References are filled after every object of the file exists. Each deferred step
  // keeps the label (object path and field) that was current when it was added.
  void Defer(std::function<void()> fn) { deferred_.push_back({label_, std::move(fn)}); }
  void SetLabel(std::string label) { label_ = std::move(label); }
  const std::string& Label() const { return label_; }
  // Runs the deferred steps; a failing one throws FieldError prefixed with its label.
  void RunDeferred() {
    for (size_t i = 0; i < deferred_.size(); ++i) {
      try {
        deferred_[i].second();
      } catch (const FieldError& e) {
        std::string label = deferred_[i].first;
        deferred_.clear();
        throw FieldError(label + ": " + e.what());
      }
    }
    deferred_.clear();
  }

 private:
  std::string label_;
  std::vector<std::pair<std::string, std::function<void()>>> deferred_;
};

RefSpec ParseRefSpec(const Json& j);  // throws FieldError
// A colour or number read outside a scene load (no references involved); throw FieldError.
Color ReadColorValue(const Json& j);
float ReadFloatValue(const Json& j);
std::string JsonTypeName(const Json& j);
// A value for an error message: the JSON text, cut short after about 80 characters
// (a million-element list must not end up whole in a log line).
std::string BriefJson(const Json& j);
// The float nearest a JSON number; throws FieldError for one outside float range.
float ToFloatChecked(double d);
// Whole numbers within [lo, hi]; throws FieldError naming the range otherwise.
long long ReadWholeNumber(const Json& j, long long lo, long long hi);
unsigned long long ReadWholeUnsigned(const Json& j, unsigned long long hi);

namespace detail {
// Whether an enum value is one of the type's named enumerators, told from the way
// the compiler spells the value in a function signature ("(Type)5" when unnamed).
template <auto V>
constexpr bool IsNamedEnumerator() {
  constexpr std::string_view name = __PRETTY_FUNCTION__;
  constexpr size_t at = name.find("V = ");
  return at != std::string_view::npos && at + 4 < name.size() && name[at + 4] != '(';
}
constexpr int kEnumScanLow = -16;
constexpr int kEnumScanHigh = 256;
template <typename T, int... I>
constexpr std::array<bool, sizeof...(I)> NamedTable(std::integer_sequence<int, I...>) {
  return {IsNamedEnumerator<static_cast<T>(I + kEnumScanLow)>()...};
}
template <typename T>
inline constexpr auto kNamedValues = NamedTable<T>(std::make_integer_sequence<int, kEnumScanHigh - kEnumScanLow>{});
}  // namespace detail

// True when `v` names one of T's enumerators (those between -16 and 255).
template <typename T>
constexpr bool IsEnumValue(long long v) {
  return v >= detail::kEnumScanLow && v < detail::kEnumScanHigh && detail::kNamedValues<T>[static_cast<size_t>(v - detail::kEnumScanLow)];
}

template <typename T, typename Enable = void>
struct FieldCodec;

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
  static void Read(const Json& j, T& out, LoadContext&) {
    if (!j.is_number()) throw FieldError("expected a number, got " + JsonTypeName(j));
    if constexpr (std::is_integral_v<T> && std::is_unsigned_v<T>) {
      out = static_cast<T>(ReadWholeUnsigned(j, std::numeric_limits<T>::max()));
    } else if constexpr (std::is_integral_v<T>) {
      out = static_cast<T>(ReadWholeNumber(j, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
    } else if constexpr (std::is_same_v<T, float>) {
      out = ToFloatChecked(j.get<double>());
    } else {
      out = static_cast<T>(j.get<double>());  // JSON numbers are doubles already
    }
  }
  static Json Write(const T& v) { return v; }
};

template <>
struct FieldCodec<bool> {
  static void Read(const Json& j, bool& out, LoadContext&) {
    if (j.is_boolean()) out = j.get<bool>();
    else if (j.is_number_integer()) out = j.get<int>() != 0;
    else throw FieldError("expected true or false, got " + JsonTypeName(j));
  }
  static Json Write(const bool& v) { return v; }
};

template <>
struct FieldCodec<std::string> {
  static void Read(const Json& j, std::string& out, LoadContext&) {
    if (!j.is_string()) throw FieldError("expected a string, got " + JsonTypeName(j));
    out = j.get<std::string>();
  }
  static Json Write(const std::string& v) { return v; }
};

void ReadFloats(const Json& j, float* out, int minCount, int maxCount, const char* what);

template <>
struct FieldCodec<Vec2> {
  static void Read(const Json& j, Vec2& out, LoadContext&) { ReadFloats(j, &out.x, 2, 2, "[x,y]"); }
  static Json Write(const Vec2& v) { return Json::array({v.x, v.y}); }
};
template <>
struct FieldCodec<Vec3> {
  static void Read(const Json& j, Vec3& out, LoadContext&) {
    float v[3] = {0, 0, 0};
    ReadFloats(j, v, 2, 3, "[x,y,z]");
    out = {v[0], v[1], v[2]};
  }
  static Json Write(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
};
// Colours are [r,g,b] or [r,g,b,a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<Color> {
  static void Read(const Json& j, Color& out, LoadContext&);
  static Json Write(const Color& v) { return Json::array({v.r, v.g, v.b, v.a}); }
};
// Rotations are written as Euler angles in degrees.
template <>
struct FieldCodec<Quat> {
  static void Read(const Json& j, Quat& out, LoadContext&) {
    float v[3] = {0, 0, 0};
    ReadFloats(j, v, 3, 3, "[x,y,z] Euler angles");
    out = Quat::Euler(v[0], v[1], v[2]);
  }
  static Json Write(const Quat& q) {
    Vec3 e = q.EulerAngles();
    return Json::array({e.x, e.y, e.z});
  }
};

// Enums are written as their number.
template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
  static void Read(const Json& j, T& out, LoadContext&) {
    if (!j.is_number_integer()) throw FieldError("expected an enum number, got " + JsonTypeName(j));
    const long long v = j.is_number_unsigned() && j.get<unsigned long long>() > 1000000 ? 1000000 : j.get<long long>();
    if (!IsEnumValue<T>(v)) throw FieldError("no such value: " + BriefJson(j));
    out = static_cast<T>(v);
  }
  static Json Write(const T& v) { return static_cast<long long>(v); }
};

template <typename T>
struct FieldCodec<std::vector<T>> {
  static void Read(const Json& j, std::vector<T>& out, LoadContext& ctx) {
    if (!j.is_array()) throw FieldError("expected a list, got " + JsonTypeName(j));
    out.clear();
    out.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      try {
        FieldCodec<T>::Read(j[i], out[i], ctx);
      } catch (const FieldError& e) {
        throw FieldError("[" + std::to_string(i) + "]: " + e.what());
      }
    }
  }
  static Json Write(const std::vector<T>& v) {
    Json a = Json::array();
    for (const auto& x : v) a.push_back(FieldCodec<T>::Write(x));
    return a;
  }
};

// A reference to an object or one of its components: {"ref":"Path"} or null.
template <typename T>
struct FieldCodec<Ref<T>> {
  static void Read(const Json& j, Ref<T>& out, LoadContext& ctx) {
    out = nullptr;
    if (j.is_null()) return;
    RefSpec where = ParseRefSpec(j);
    Ref<T>* target = &out;  // the component outlives the load, so the member address is stable
    // Resolve now to report a bad path with the field it belongs to; fill later.
    ctx.Defer([target, where, &ctx]() {
      GameObject* go = ctx.ResolvePath(where.path);
      if (!go) throw FieldError("reference \"" + where.path + "\" names no object");
      if constexpr (std::is_same_v<T, GameObject>) {
        *target = go;
      } else if constexpr (std::is_same_v<T, Transform>) {
        *target = go->transform();
      } else {
        Component* c = where.component.empty() ? static_cast<Component*>(go->GetComponent<T>())
                                              : ctx.ResolveComponent(go, where.component);
        T* typed = dynamic_cast<T*>(c);
        if (!typed)
          throw FieldError("reference \"" + where.path + "\" has no component of the expected type" +
                           (where.component.empty() ? std::string() : " " + where.component));
        *target = typed;
      }
    });
  }
  static Json Write(const Ref<T>& r);
};

Json WriteObjectRef(const Object* o);

template <typename T>
Json FieldCodec<Ref<T>>::Write(const Ref<T>& r) {
  return WriteObjectRef(r.Get());
}

// Plain data records (a skin's data, a colour set, ...) read field by field.
//   StructCodec<SkinData>::Field("price", &SkinData::price);
class StructFields {
 public:
  struct Entry {
    std::string name;
    std::function<void(void*, const Json&, LoadContext&)> read;
    std::function<Json(const void*)> write;
  };
  std::vector<Entry> entries;
  static StructFields* Find(std::type_index t);
  static StructFields& Get(std::type_index t);
};

template <typename S>
struct StructCodec {
  template <typename F>
  static void Field(std::string name, F S::*member) {
    StructFields::Get(typeid(S)).entries.push_back(
        {std::move(name),
         [member](void* s, const Json& j, LoadContext& ctx) { FieldCodec<F>::Read(j, static_cast<S*>(s)->*member, ctx); },
         [member](const void* s) { return FieldCodec<F>::Write(static_cast<const S*>(s)->*member); }});
  }
};

void ReadStruct(std::type_index t, void* out, const Json& j, LoadContext& ctx);
Json WriteStruct(std::type_index t, const void* v);

// Which class types are read as plain records (everything without a codec of its own).
template <typename T>
struct IsPlainRecord : std::bool_constant<std::is_class_v<T>> {};
template <> struct IsPlainRecord<std::string> : std::false_type {};
template <> struct IsPlainRecord<Vec2> : std::false_type {};
template <> struct IsPlainRecord<Vec3> : std::false_type {};
template <> struct IsPlainRecord<Color> : std::false_type {};
template <> struct IsPlainRecord<Quat> : std::false_type {};
template <typename T> struct IsPlainRecord<std::vector<T>> : std::false_type {};
template <typename T> struct IsPlainRecord<Ref<T>> : std::false_type {};

template <typename T>
struct FieldCodec<T, std::enable_if_t<IsPlainRecord<T>::value>> {
  static void Read(const Json& j, T& out, LoadContext& ctx) { ReadStruct(typeid(T), &out, j, ctx); }
  static Json Write(const T& v) { return WriteStruct(typeid(T), &v); }
};

}  // namespace hw
