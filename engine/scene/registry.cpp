/*
 * Keeps one description per component type in a shared table, and uses it to build components,
 * look them up and call their operations by name. Registration fills the table through Slot and
 * AddOp; after that, Of leads from a live component back to its description, and CallOp picks and
 * runs one of the operations listed there. A CallList is the data-driven user of this: reading it
 * checks the JSON at once but binds targets in deferred steps, so it can be invoked usefully only
 * after those steps have run.
 */
#include "engine/scene/registry.h"

#include <climits>

#include <map>

#include "engine/core/log.h"

namespace hw {
namespace {

// byName owns the descriptions and byType only points into it. Each description is its own heap
// object, so its address stays good as more types register.
struct RegistryData {
  std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName;
  std::map<std::type_index, TypeInfo*> byType;
};

RegistryData& Data() {
  // Built on the first call, so registrations that run during static initialisation find the table
  // ready in whatever order source files initialise.
  static RegistryData d;
  return d;
}

}  // namespace

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
  for (auto& f : fields_)
    if (f.name == n) return &f;
  return nullptr;
}

// Returns the first overload in registration order, whatever its argument kind. The pointer goes
// into ops_, so a later AddOp that grows the vector can invalidate it.
const OpInfo* TypeInfo::FindOp(std::string_view n) const {
  for (auto& o : ops_)
    if (o.name == n) return &o;
  return nullptr;
}

// Name and kind together identify an operation: repeating both replaces the callable, while a new
// kind under the same name adds an overload.
TypeInfo& TypeInfo::AddOp(std::string name, ArgKind kind, std::function<void(Component*, const OpArg&)> call) {
  for (auto& o : ops_)
    if (o.name == name && o.arg == kind) {
      o.call = std::move(call);
      return *this;
    }
  ops_.push_back({std::move(name), kind, std::move(call)});
  return *this;
}

int TypeInfo::ArgAsInt(const OpArg& a) {
  if (auto* i = std::get_if<int>(&a)) return *i;
  // The cast drops the fraction: 2.9 gives 2 and -2.9 gives -2.
  if (auto* f = std::get_if<float>(&a)) return static_cast<int>(*f);
  if (auto* b = std::get_if<bool>(&a)) return *b ? 1 : 0;
  return 0;
}
float TypeInfo::ArgAsFloat(const OpArg& a) {
  if (auto* f = std::get_if<float>(&a)) return *f;
  if (auto* i = std::get_if<int>(&a)) return static_cast<float>(*i);
  return 0.0f;
}
bool TypeInfo::ArgAsBool(const OpArg& a) {
  if (auto* b = std::get_if<bool>(&a)) return *b;
  if (auto* i = std::get_if<int>(&a)) return *i != 0;
  return false;
}
std::string TypeInfo::ArgAsString(const OpArg& a) {
  if (auto* s = std::get_if<std::string>(&a)) return *s;
  return {};
}

TypeInfo& Registry::Slot(const std::string& name, std::type_index type) {
  RegistryData& d = Data();
  auto it = d.byName.find(name);
  // A known name returns its entry without looking at the type. A new entry still has no factory,
  // which is how Register knows to fill it in.
  if (it != d.byName.end()) return *it->second;
  auto t = std::make_unique<TypeInfo>();
  t->name_ = name;
  TypeInfo* raw = t.get();
  d.byName.emplace(name, std::move(t));
  d.byType[type] = raw;
  return *raw;
}

const TypeInfo* Registry::Find(std::string_view name) {
  auto& m = Data().byName;
  auto it = m.find(name);
  return it == m.end() ? nullptr : it->second.get();
}

const TypeInfo* Registry::FindByType(std::type_index type) {
  auto& m = Data().byType;
  auto it = m.find(type);
  return it == m.end() ? nullptr : it->second;
}

const TypeInfo* Registry::Of(const Component* c) {
  if (!c) return nullptr;
  // The name given by AddComponent wins, with no fallback to the type if it is unknown. Unnamed
  // components go by their dynamic type.
  if (!c->TypeName().empty()) return Find(c->TypeName());
  return FindByType(std::type_index(typeid(*c)));
}

Component* Registry::AddComponent(GameObject* go, std::string_view typeName, bool runLifecycle) {
  const TypeInfo* t = Find(typeName);
  if (!t || !go) return nullptr;
  auto c = t->Create();
  // Set before the object takes the component, so Of can already use the name in code that runs
  // during the add.
  c->SetTypeName(t->name());
  return go->AddComponent(std::move(c), t->callbacks(), runLifecycle);
}

Component* Registry::GetComponent(const GameObject* go, std::string_view typeName) {
  if (!go) return nullptr;
  if (typeName == "Transform") return go->transform();
  const TypeInfo* t = Find(typeName);
  if (!t) return nullptr;
  // Is tests with dynamic_cast, so the first live component of the type or of a subclass is
  // returned.
  for (auto& c : go->components())
    if (!c->IsDestroyRequested() && t->Is(c.get())) return c.get();
  return nullptr;
}

bool Registry::CallOp(Component* c, std::string_view op, const OpArg& arg) {
  const TypeInfo* t = Of(c);
  if (!t) return false;
  // Prefer the overload whose argument kind matches what was given.
  ArgKind given = ArgKind::None;
  if (std::holds_alternative<int>(arg)) given = ArgKind::Int;
  else if (std::holds_alternative<float>(arg)) given = ArgKind::Float;
  else if (std::holds_alternative<std::string>(arg)) given = ArgKind::String;
  else if (std::holds_alternative<bool>(arg)) given = ArgKind::Bool;
  const OpInfo* best = nullptr;
  // The first overload of that name is the fallback, and one of the given kind replaces it. With
  // Int then Float registered, a float picks Float, while a string stays with Int and arrives as
  // 0.
  for (auto& o : t->ops())
    if (o.name == op && (!best || o.arg == given)) best = &o;
  if (!best) return false;
  best->call(c, arg);
  return true;
}

std::vector<std::string> Registry::TypeNames() {
  std::vector<std::string> v;
  for (auto& [k, _] : Data().byName) v.push_back(k);
  return v;
}

void CallList::Invoke() const {
  // Iterates over a copy because an operation may change persistent, which could invalidate the
  // loop. Such changes show at the next Invoke.
  auto calls = persistent;
  for (auto& p : calls) {
    Component* c = p.target.Get();
    if (!c) continue;  // target gone: skipped, as a missing scene reference is
    if (!Registry::CallOp(c, p.op, p.arg)) Log::Warning("No operation \"" + p.op + "\" on " + p.targetPath);
  }
  runtime_.Invoke();
}

void CallList::Invoke(float value) const {
  auto calls = persistent;
  for (auto& p : calls) {
    Component* c = p.target.Get();
    if (!c) continue;
    // A bound argument wins over the value: with 3 bound, a slider at 0.7 still passes 3.
    OpArg arg = std::holds_alternative<std::monostate>(p.arg) ? OpArg(value) : p.arg;
    if (!Registry::CallOp(c, p.op, arg)) Log::Warning("No operation \"" + p.op + "\" on " + p.targetPath);
  }
  runtime_.Invoke();
}

void FieldCodec<CallList>::Read(const Json& j, CallList& out, LoadContext& ctx) {
  if (!j.is_array()) throw FieldError("expected a list of bound calls, got " + JsonTypeName(j));
  out.persistent.clear();
  // Sized once, before the loop: the deferred steps keep pointers to these elements, so the list
  // must not be resized until they have run.
  out.persistent.resize(j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    const Json& e = j[i];
    if (!e.is_object() || !e.contains("target") || !e.contains("op") || !e["target"].is_string() || !e["op"].is_string())
      throw FieldError("[" + std::to_string(i) + "]: a bound call needs \"target\" and \"op\" texts");
    PersistentCall& pc = out.persistent[i];
    pc.targetPath = e["target"].get<std::string>();
    pc.op = e["op"].get<std::string>();
    std::string comp;
    if (e.contains("component")) {
      if (!e["component"].is_string())
        throw FieldError("[" + std::to_string(i) + "]: \"component\" must be a type name, got " +
                         JsonTypeName(e["component"]));
      comp = e["component"].get<std::string>();
    }
    if (e.contains("arg")) {
      const Json& a = e["arg"];
      // Booleans, whole numbers, other numbers and text each keep their own kind, and null counts
      // as no argument. The separate unsigned test matters because 18446744073709551615 turns into
      // -1 as a long long and would pass the signed range check.
      if (a.is_boolean()) pc.arg = a.get<bool>();
      else if (a.is_number_integer() && a.get<long long>() >= INT_MIN && a.get<long long>() <= INT_MAX &&
               !(a.is_number_unsigned() && a.get<unsigned long long>() > INT_MAX))
        pc.arg = a.get<int>();
      else if (a.is_number_integer()) throw FieldError("[" + std::to_string(i) + "]: \"arg\" is out of range");
      else if (a.is_number()) pc.arg = static_cast<float>(a.get<double>());
      else if (a.is_string()) pc.arg = a.get<std::string>();
      else if (!a.is_null()) throw FieldError("[" + std::to_string(i) + "]: \"arg\" must be a number, text or boolean");
    }
    PersistentCall* slot = &pc;
    // comp is copied because it is local to this pass of the loop; ctx is held by reference and
    // must outlive the step.
    ctx.Defer([slot, comp, &ctx]() {
      GameObject* go = ctx.ResolvePath(slot->targetPath);
      if (!go) throw FieldError("bound call target \"" + slot->targetPath + "\" names no object");
      Component* c = nullptr;
      if (!comp.empty()) {
        c = ctx.ResolveComponent(go, comp);
        if (!c) throw FieldError("bound call target \"" + slot->targetPath + "\" has no " + comp);
      } else {
        // The first component that offers the operation.
        for (auto& cc : go->components()) {
          const TypeInfo* t = Registry::Of(cc.get());
          if (t && t->FindOp(slot->op)) {
            c = cc.get();
            break;
          }
        }
        if (!c) throw FieldError("no component on \"" + slot->targetPath + "\" offers \"" + slot->op + "\"");
      }
      // Only a component named in the JSON can fail here, as the search above accepts nothing
      // without the operation. The argument's kind is not compared; CallOp settles that at call
      // time.
      const TypeInfo* t = Registry::Of(c);
      if (!t || !t->FindOp(slot->op))
        throw FieldError("\"" + comp + "\" on \"" + slot->targetPath + "\" has no operation \"" + slot->op + "\"");
      slot->target = c;
    });
  }
}

Json FieldCodec<CallList>::Write(const CallList& v) {
  Json a = Json::array();
  for (auto& p : v.persistent) a.push_back(Json{{"target", p.targetPath}, {"op", p.op}});
  return a;
}

}  // namespace hw
