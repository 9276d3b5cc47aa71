#include "engine/content/TypeRegistry.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "engine/content/JsonText.hpp"
#include "engine/core/SceneObject.hpp"

namespace puddle {

void ReadContext::Error(const std::string& message) { errors_.push_back(Location() + message); }

std::string ReadContext::Location() const {
  std::string where = document.empty() ? std::string("<document>") : document;
  if (!objectPath.empty()) where += ": object '" + objectPath + "'";
  if (!component.empty()) where += ", component " + component;
  if (!field.empty()) where += ", field '" + field + "'";
  return where + ": ";
}

void ReadContext::ThrowIfErrors() const {
  if (errors_.empty()) return;
  std::string message;
  for (const auto& e : errors_) message += (message.empty() ? "" : "\n") + e;
  throw ContentException(message);
}

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
  for (const auto& f : fields) {
    if (f.name == fieldName) return &f;
  }
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view methodName) const {
  for (const auto& m : methods) {
    if (m.name == methodName) return &m;
  }
  return nullptr;
}

TypeRegistry& TypeRegistry::Instance() {
  static TypeRegistry registry;
  return registry;
}

TypeInfo& TypeRegistry::Add(std::string name, std::type_index type, TypeInfo::Kind kind) {
  if (auto it = byType_.find(type); it != byType_.end()) {
    if (it->second->name != name) {
      throw InvalidOperationException("Type registered twice under different names: '" + it->second->name + "' and '" + name +
                                      "'.");
    }
    return *it->second;
  }
  if (byName_.count(name)) throw InvalidOperationException("Two types registered as '" + name + "'.");
  auto info = std::make_unique<TypeInfo>();
  info->name = std::move(name);
  info->type = type;
  info->kind = kind;
  TypeInfo* raw = info.get();
  types_.push_back(std::move(info));
  byName_[raw->name] = raw;
  byType_[type] = raw;
  return *raw;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::FindFor(const Object& object) const { return Find(std::type_index(typeid(object))); }

std::vector<const TypeInfo*> TypeRegistry::All() const {
  std::vector<const TypeInfo*> out;
  for (const auto& t : types_) out.push_back(t.get());
  return out;
}

bool TypeRegistry::Binds(const Component& target, std::string_view method) const {
  const TypeInfo* info = FindFor(target);
  if (info && info->FindMethod(method)) return true;
  auto* named = dynamic_cast<const INamedMethods*>(&target);
  return named && named->AnswersMethod(method);
}

bool TypeRegistry::InvokeMethod(Component& target, std::string_view method, const MethodArgument& argument) const {
  const TypeInfo* info = FindFor(target);
  if (const MethodInfo* m = info ? info->FindMethod(method) : nullptr) {
    m->call(info->erase(&target), argument);
    return true;
  }
  auto* named = dynamic_cast<INamedMethods*>(&target);
  if (!named || !named->AnswersMethod(method)) return false;
  named->CallNamedMethod(method, argument);
  return true;
}

std::string TypeRegistry::NameOf(const Object& object) const {
  if (const TypeInfo* info = FindFor(object)) return info->name;
  int status = 0;
  char* demangled = abi::__cxa_demangle(typeid(object).name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : typeid(object).name();
  std::free(demangled);
  return name;
}

void ReadFields(const TypeInfo& info, void* target, const Json& fields, ReadContext& ctx) {
  if (!fields.is_object()) {
    ctx.Error("expected an object of fields, found " + detail::JsonTypeName(fields));
    return;
  }
  std::string outer = ctx.field;
  for (auto it = fields.begin(); it != fields.end(); ++it) {
    ctx.field = outer.empty() ? it.key() : outer + "." + it.key();
    const FieldInfo* f = info.FindField(it.key());
    if (!f) {
      ctx.Error("no such field");
      continue;
    }
    try {
      f->read(target, it.value(), ctx);
    } catch (const std::exception& e) {
      ctx.Error(e.what());
    }
  }
  ctx.field = outer;
  if (info.afterRead) info.afterRead(target);
}

Json WriteFields(const TypeInfo& info, const void* target, WriteContext& ctx) {
  Json out = Json::object();
  for (const auto& f : info.fields) out[f.name] = f.write(target, ctx);
  return out;
}

namespace detail {

std::string JsonTypeName(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a bool";
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "a list";
    case Json::value_t::object: return "an object";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return "a number";
    default: return "a value";
  }
}

bool ParseHexColor(const std::string& text, Color& out) {
  if (text.size() != 7 && text.size() != 9) return false;
  if (text[0] != '#') return false;
  unsigned value = 0;
  for (size_t i = 1; i < text.size(); ++i) {
    char c = text[i];
    unsigned d;
    if (c >= '0' && c <= '9') d = static_cast<unsigned>(c - '0');
    else if (c >= 'a' && c <= 'f') d = static_cast<unsigned>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F') d = static_cast<unsigned>(c - 'A' + 10);
    else return false;
    value = value * 16 + d;
  }
  if (text.size() == 7) value = (value << 8) | 0xff;
  out = Color::FromRgba32(value);
  return true;
}

std::string FormatHexColor(const Color& c) {
  auto ch = [](float v) { return static_cast<unsigned>(std::lround(Mathf::Clamp01(v) * 255.0f)); };
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", ch(c.r), ch(c.g), ch(c.b), ch(c.a));
  return buf;
}

Object* ResolveReferenceFor(const Json& j, ReadContext& ctx, bool wantSceneObject, const std::function<Object*(Object*)>& pick) {
  if (!ctx.resolveReference) {
    ctx.Error("object references cannot be resolved here");
    return nullptr;
  }
  Object* found = ctx.resolveReference(j);
  if (!found) {
    ctx.Error("reference " + DescribeJson(j) + " names no object of this document");
    return nullptr;
  }
  Object* target = pick(found);
  if (!target) {
    ctx.Error(std::string("reference ") + DescribeJson(j) +
              (wantSceneObject ? " is not an object" : " names an object without a component of the expected type"));
  }
  return target;
}

}  // namespace detail
}  // namespace puddle
