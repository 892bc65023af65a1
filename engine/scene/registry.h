#pragma once
// One description per component type: its name, how to make one, its fields and
// its operations. Scene files, button bindings, name lookups, the headless
// runner's --watch and Instantiate all go through it.
//
//   Registry::Register<PlayerController>("PlayerController")
//       .Field("moveSpeed", &PlayerController::moveSpeed)
//       .Field("DieParticle", &PlayerController::DieParticle)   // Ref<GameObject>
//       .Op("RestartGame", &PlayerController::RestartGame);
//
// Field defaults are the member initialisers of the class: a field a scene file
// leaves out keeps the value the constructor gave it.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/scene/field_codec.h"

namespace hw {

using Json = nlohmann::json;

// The optional argument of a bound operation.
using OpArg = std::variant<std::monostate, int, float, std::string, bool>;
enum class ArgKind { None, Int, Float, String, Bool };

struct FieldInfo {
  std::string name;
  // Reads a JSON value into the component; references are resolved through ctx.
  std::function<void(Component*, const Json&, LoadContext&)> read;
  // Current value as JSON (for --watch, copies and checks); null when not readable.
  std::function<Json(const Component*)> write;
  bool readOnly = false;
};

struct OpInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(Component*, const OpArg&)> call;
};

class TypeInfo {
 public:
  const std::string& name() const { return name_; }
  std::unique_ptr<Component> Create() const { return factory_(); }
  unsigned callbacks() const { return callbacks_; }
  const std::vector<FieldInfo>& fields() const { return fields_; }
  const std::vector<OpInfo>& ops() const { return ops_; }
  const FieldInfo* FindField(std::string_view n) const;
  const OpInfo* FindOp(std::string_view n) const;
  bool Is(const Component* c) const { return c && matches_(c); }

  template <typename C, typename F>
  TypeInfo& Field(std::string name, F C::*member) {
    FieldInfo f;
    f.name = std::move(name);
    f.read = [member](Component* c, const Json& j, LoadContext& ctx) {
      FieldCodec<F>::Read(j, static_cast<C*>(c)->*member, ctx);
    };
    f.write = [member](const Component* c) { return FieldCodec<F>::Write(static_cast<const C*>(c)->*member); };
    fields_.push_back(std::move(f));
    return *this;
  }
  // A value reached through accessors (pass nullptr as the setter for a read-only one).
  template <typename C, typename F>
  TypeInfo& Property(std::string name, F (C::*getter)() const, void (C::*setter)(F)) {
    FieldInfo f;
    f.name = std::move(name);
    if (setter) {
      f.read = [setter](Component* c, const Json& j, LoadContext& ctx) {
        std::decay_t<F> v{};
        FieldCodec<std::decay_t<F>>::Read(j, v, ctx);
        (static_cast<C*>(c)->*setter)(v);
      };
    } else {
      f.readOnly = true;
    }
    f.write = [getter](const Component* c) { return FieldCodec<std::decay_t<F>>::Write((static_cast<const C*>(c)->*getter)()); };
    fields_.push_back(std::move(f));
    return *this;
  }
  template <typename C, typename F>
  TypeInfo& Property(std::string name, std::function<F(const C*)> getter, std::function<void(C*, F)> setter = {}) {
    FieldInfo f;
    f.name = std::move(name);
    if (setter) {
      f.read = [setter](Component* c, const Json& j, LoadContext& ctx) {
        F v{};
        FieldCodec<F>::Read(j, v, ctx);
        setter(static_cast<C*>(c), v);
      };
    } else {
      f.readOnly = true;
    }
    f.write = [getter](const Component* c) { return FieldCodec<F>::Write(getter(static_cast<const C*>(c))); };
    fields_.push_back(std::move(f));
    return *this;
  }

  template <typename C>
  TypeInfo& Op(std::string name, void (C::*fn)()) {
    return AddOp(std::move(name), ArgKind::None, [fn](Component* c, const OpArg&) { (static_cast<C*>(c)->*fn)(); });
  }
  template <typename C>
  TypeInfo& Op(std::string name, void (C::*fn)(int)) {
    return AddOp(std::move(name), ArgKind::Int, [fn](Component* c, const OpArg& a) { (static_cast<C*>(c)->*fn)(ArgAsInt(a)); });
  }
  template <typename C>
  TypeInfo& Op(std::string name, void (C::*fn)(float)) {
    return AddOp(std::move(name), ArgKind::Float, [fn](Component* c, const OpArg& a) { (static_cast<C*>(c)->*fn)(ArgAsFloat(a)); });
  }
  template <typename C>
  TypeInfo& Op(std::string name, void (C::*fn)(bool)) {
    return AddOp(std::move(name), ArgKind::Bool, [fn](Component* c, const OpArg& a) { (static_cast<C*>(c)->*fn)(ArgAsBool(a)); });
  }
  template <typename C>
  TypeInfo& Op(std::string name, void (C::*fn)(std::string)) {
    return AddOp(std::move(name), ArgKind::String, [fn](Component* c, const OpArg& a) { (static_cast<C*>(c)->*fn)(ArgAsString(a)); });
  }
  template <typename C>
  TypeInfo& Op(std::string name, void (C::*fn)(const std::string&)) {
    return AddOp(std::move(name), ArgKind::String, [fn](Component* c, const OpArg& a) { (static_cast<C*>(c)->*fn)(ArgAsString(a)); });
  }
  TypeInfo& AddOp(std::string name, ArgKind kind, std::function<void(Component*, const OpArg&)> call);

  static int ArgAsInt(const OpArg& a);
  static float ArgAsFloat(const OpArg& a);
  static bool ArgAsBool(const OpArg& a);
  static std::string ArgAsString(const OpArg& a);

 private:
  friend class Registry;
  std::string name_;
  std::function<std::unique_ptr<Component>()> factory_;
  std::function<bool(const Component*)> matches_;
  unsigned callbacks_ = 0;
  std::vector<FieldInfo> fields_;
  std::vector<OpInfo> ops_;
};

class Registry {
 public:
  // Registers (or returns the existing description of) component type T.
  template <typename T>
  static TypeInfo& Register(const std::string& name) {
    TypeInfo& t = Slot(name, std::type_index(typeid(T)));
    if (!t.factory_) {
      t.factory_ = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
      t.matches_ = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
      t.callbacks_ = CallbackMaskOf<T>();
    }
    return t;
  }
  static const TypeInfo* Find(std::string_view name);
  template <typename T>
  static const TypeInfo* FindFor() {
    return FindByType(std::type_index(typeid(T)));
  }
  static const TypeInfo* FindByType(std::type_index type);
  // The description of a component's exact type (or nullptr).
  static const TypeInfo* Of(const Component* c);
  // Adds a component of the named type; nullptr when the name is unknown.
  static Component* AddComponent(GameObject* go, std::string_view typeName, bool runLifecycle = true);
  // A component of the named type on the object (the exact type or a subclass).
  static Component* GetComponent(const GameObject* go, std::string_view typeName);
  // Calls an operation by name; false when the component has no such operation.
  static bool CallOp(Component* c, std::string_view op, const OpArg& arg = {});
  static std::vector<std::string> TypeNames();

 private:
  static TypeInfo& Slot(const std::string& name, std::type_index type);
};

// A button's or slider's bound calls from scene data, plus handlers added in code.
struct PersistentCall {
  Ref<Component> target;
  std::string targetPath;  // as written in the scene, for messages
  std::string op;
  OpArg arg;
};

class CallList {
 public:
  std::vector<PersistentCall> persistent;
  void AddListener(const void* key, std::function<void()> fn) { runtime_.Add(key, std::move(fn)); }
  void RemoveListener(const void* key) { runtime_.Remove(key); }
  void RemoveAllListeners() { runtime_.RemoveAll(); }
  // Persistent calls first (in order), then the code handlers.
  void Invoke() const;
  // For sliders: persistent calls bound without an argument receive the value.
  void Invoke(float value) const;
  std::size_t ListenerCount() const { return runtime_.Count(); }

 private:
  Event<> runtime_;
};

template <>
struct IsPlainRecord<CallList> : std::false_type {};
template <>
struct FieldCodec<CallList> {
  static void Read(const Json& j, CallList& out, LoadContext& ctx);
  static Json Write(const CallList& v);
};

}  // namespace hw
