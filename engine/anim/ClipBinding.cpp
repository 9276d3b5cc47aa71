/*
 * Connects the curves of a clip to live objects and fields. Resolve does the name lookups once and
 * leaves a list of channels, and Apply then samples the curves at a time and writes the values
 * without searching by name again. Components whose fields were written are gathered in a list
 * that NotifyAnimatedComponents later sorts, tells once each and empties. Events take a separate
 * path, by method name to the components of one object. Objects are held through Ref and looked up
 * again before use, since they may be gone by then.
 */
#include "engine/anim/ClipBinding.hpp"

#include <algorithm>
#include <unordered_set>

#include "engine/content/TypeRegistry.hpp"
#include "engine/core/Log.hpp"

namespace puddle {

namespace {

int AnimatedChannelIndex(std::string_view suffix) {
  if (suffix == "x" || suffix == "r") return 0;
  if (suffix == "y" || suffix == "g") return 1;
  if (suffix == "z" || suffix == "b") return 2;
  if (suffix == "a" || suffix == "w") return 3;
  return -1;
}

// Splits "localScale.y" into ("localScale", 1); a name without suffix gives channel -1.
std::pair<std::string, int> SplitAnimatedProperty(const std::string& property) {
  // The last dot counts, so "a.b.y" gives ("a.b", 1).
  const size_t dot = property.rfind('.');
  if (dot == std::string::npos) return {property, -1};
  const int c = AnimatedChannelIndex(std::string_view(property).substr(dot + 1));
  // An unknown suffix is taken as part of the name, so "a.size" stays whole with channel -1.
  if (c < 0) return {property, -1};
  return {property.substr(0, dot), c};
}

}  // namespace

void WarnAnimationProblemOnce(const std::string& message) {
  // Kept for the life of the process and matched on the full text, so a problem met every frame is
  // logged once.
  static std::unordered_set<std::string> seen;
  if (seen.insert(message).second) Log::Warning(message);
}

// The exact name wins; a name without a dot is then tried with the prefix, so "Animator" finds
// "puddle.Animator".
const TypeInfo* FindAnimatableType(const std::string& name) {
  const TypeRegistry& registry = TypeRegistry::Instance();
  if (const TypeInfo* t = registry.Find(name)) return t;
  if (name.find('.') == std::string::npos) return registry.Find("puddle." + name);
  return nullptr;
}

Component* FindComponentOfType(const SceneObject& object, const TypeInfo& type) {
  for (const auto& c : object.Components()) {
    if (c->IsDestroyRequested()) continue;
    // `erase` gives null when the component is not of this type, so the first match in component
    // order is taken.
    if (type.erase && type.erase(c.get())) return c.get();
  }
  return nullptr;
}

// Each curve is resolved on its own: a failure adds a line to `problems` and drops that curve,
// while the others still get a channel. The result is therefore usable even when problems were
// found.
ClipBinding ClipBinding::Resolve(SceneObject& root, const AnimationClip& clip, const AnimationAssetLoader& loadAsset,
                                 std::vector<std::string>& problems) {
  ClipBinding binding;
  const std::string where = "clip \"" + clip.Name() + "\"";
  for (size_t i = 0; i < clip.Curves().size(); ++i) {
    const ClipCurve& curve = clip.Curves()[i];
    const CurveTarget& target = curve.target;
    SceneObject* object = target.path.empty() ? &root : root.Find(target.path);
    if (!object) {
      problems.push_back(where + ": no object at path \"" + target.path + "\" below \"" + root.Name() + "\"");
      continue;
    }
    Channel ch;
    // The curve index is stored because dropped curves shift the list: if curve 0 fails, curve 1
    // becomes the first channel and still has to read curve 1.
    ch.curve = static_cast<uint32_t>(i);
    ch.object = Ref<SceneObject>(object);
    const auto [base, channel] = SplitAnimatedProperty(target.property);
    if (target.component == "Transform") {
      if (base == "localPosition") ch.kind = Channel::Kind::Position;
      else if (base == "localEulerAngles") ch.kind = Channel::Kind::Rotation;
      else if (base == "localScale") ch.kind = Channel::Kind::Scale;
      else {
        problems.push_back(where + ": Transform has no animatable property \"" + target.property + "\"");
        continue;
      }
      // Suffixes "a" and "w" map to 3, which a three-axis vector lacks, and a missing suffix is
      // -1; both are refused.
      if (channel < 0 || channel > 2) {
        problems.push_back(where + ": \"" + target.property + "\" needs a channel .x, .y or .z");
        continue;
      }
      ch.channel = static_cast<uint8_t>(channel);
    } else if (target.component == "SceneObject") {
      if (target.property != "active") {
        problems.push_back(where + ": SceneObject has no animatable property \"" + target.property + "\"");
        continue;
      }
      ch.kind = Channel::Kind::Active;
    } else {
      const TypeInfo* type = FindAnimatableType(target.component);
      if (!type) {
        problems.push_back(where + ": unknown component type \"" + target.component + "\" (" + target.Describe() + ")");
        continue;
      }
      Component* component = FindComponentOfType(*object, *type);
      if (!component) {
        problems.push_back(where + ": object \"" + object->Name() + "\" has no " + target.component + " (" + target.Describe() +
                           ")");
        continue;
      }
      const FieldInfo* field = type->FindField(base);
      // The split may have cut a real name: for a field bound as "offset.x" the base "offset" is
      // not found, so the full name is tried.
      if (!field && channel >= 0) field = type->FindField(target.property);  // a field named with a dot
      if (!field) {
        problems.push_back(where + ": " + target.component + " binds no property \"" + base + "\"");
        continue;
      }
      ch.type = type;
      ch.field = field;
      ch.component = Ref<Component>(component);
      if (curve.isReference) {
        if (!field->isReference) {
          problems.push_back(where + ": " + target.Describe() + " takes numbers, the curve has asset addresses");
          continue;
        }
        ch.kind = Channel::Kind::Reference;
        for (const ReferenceKey& key : curve.references.Keys()) {
          Object* asset = nullptr;
          // An empty key stands for no asset and is not a problem; it sets the property to null
          // when reached.
          if (!key.value.empty()) {
            std::string why = "no such asset";
            try {
              asset = loadAsset ? loadAsset(key.value) : nullptr;
            } catch (const std::exception& e) {
              why = e.what();
            }
            if (!asset) problems.push_back(where + ": cannot load \"" + key.value + "\" for " + target.Describe() + ": " + why);
          }
          // A null reference is stored even for a failed load, so that keyAssets stays in step
          // with the keys and Apply can index it by key number.
          ch.keyAssets.push_back(asset ? Ref<Object>(asset) : Ref<Object>());
        }
      } else {
        if (field->channels == 0) {
          problems.push_back(where + ": " + target.Describe() + " is not a number, colour or vector");
          continue;
        }
        const int c = channel < 0 ? 0 : channel;
        // A field with one channel may omit the suffix and uses channel 0. With three channels, no
        // suffix is refused as ambiguous, and ".a" is refused because 3 is not below 3.
        if ((channel < 0 && field->channels > 1) || c >= field->channels) {
          problems.push_back(where + ": " + target.Describe() + " needs a channel suffix within its " +
                             std::to_string(field->channels) + " channels");
          continue;
        }
        ch.kind = Channel::Kind::Field;
        ch.channel = static_cast<uint8_t>(c);
      }
    }
    binding.channels_.push_back(std::move(ch));
  }
  return binding;
}

// `clip` should be the one the binding was resolved from, since channels refer to its curves by
// index. Transform and active changes are not added to `touched`; fields and references are.
void ClipBinding::Apply(const AnimationClip& clip, float time, std::vector<Ref<Component>>& touched) const {
  const auto& curves = clip.Curves();
  for (const Channel& ch : channels_) {
    if (ch.curve >= curves.size()) continue;
    const ClipCurve& curve = curves[ch.curve];
    switch (ch.kind) {
      case Channel::Kind::Position:
      case Channel::Kind::Rotation:
      case Channel::Kind::Scale: {
        SceneObject* o = ch.object.Get();
        if (!o) break;
        const float v = curve.floats.Evaluate(time);
        // Each curve drives one axis, so the current vector is read, one component replaced and
        // the whole written back: an x value of 5 on (1, 2, 3) gives (5, 2, 3). An equal value
        // skips the setter.
        auto set = [&](Vector3 value, auto setter) {
          float* slot = ch.channel == 0 ? &value.x : ch.channel == 1 ? &value.y : &value.z;
          if (*slot == v) return;
          *slot = v;
          (o->*setter)(value);
        };
        if (ch.kind == Channel::Kind::Position) set(o->LocalPosition(), &SceneObject::SetLocalPosition);
        else if (ch.kind == Channel::Kind::Rotation) set(o->LocalEulerAngles(), &SceneObject::SetLocalEulerAngles);
        else set(o->LocalScale(), &SceneObject::SetLocalScale);
        break;
      }
      case Channel::Kind::Active: {
        SceneObject* o = ch.object.Get();
        if (!o) break;
        // Exactly 0.5 counts as inactive. The comparison with ActiveSelf avoids calling SetActive
        // when nothing changes.
        const bool active = curve.floats.Evaluate(time) > 0.5f;
        if (o->ActiveSelf() != active) o->SetActive(active);
        break;
      }
      case Channel::Kind::Field: {
        Component* c = ch.component.Get();
        if (!c) break;
        void* p = ch.type->erase(c);
        if (!p) break;
        ch.field->setChannel(p, ch.channel, curve.floats.Evaluate(time));
        // Added for each channel, so a component with four animated colour channels appears four
        // times until NotifyAnimatedComponents removes the repeats.
        touched.push_back(ch.component);
        break;
      }
      case Channel::Kind::Reference: {
        Component* c = ch.component.Get();
        if (!c) break;
        void* p = ch.type->erase(c);
        const int key = curve.references.KeyIndexAt(time);
        // With no key for this time the property keeps its value.
        if (!p || key < 0 || static_cast<size_t>(key) >= ch.keyAssets.size()) break;
        Object* asset = ch.keyAssets[static_cast<size_t>(key)].Get();
        // An unchanged asset is neither set again nor reported as touched.
        if (ch.field->getReference && ch.field->getReference(p) == asset) break;
        ch.field->setReference(p, asset);
        touched.push_back(ch.component);
        break;
      }
    }
  }
}

// Calls the method on each live component that binds it and returns how many did. A call that
// throws is logged and still counted, so zero means that no receiver was found, not that one
// failed.
int InvokeBoundMethod(SceneObject& target, const std::string& method, const EventArgument& argument) {
  // Receivers may add components while handling; walk a snapshot of references.
  std::vector<Ref<Component>> components;
  for (const auto& c : target.Components())
    if (!c->IsDestroyRequested()) components.emplace_back(c.get());
  const TypeRegistry& registry = TypeRegistry::Instance();
  MethodArgument arg;
  if (auto* i = std::get_if<int>(&argument)) arg = *i;
  else if (auto* f = std::get_if<float>(&argument)) arg = *f;
  else if (auto* s = std::get_if<std::string>(&argument)) arg = *s;
  int called = 0;
  for (const Ref<Component>& ref : components) {
    Component* c = ref.Get();
    // An earlier receiver may have destroyed this component.
    if (!c) continue;
    if (!registry.Binds(*c, method)) continue;
    ++called;
    try {
      registry.InvokeMethod(*c, method, arg);
    } catch (const std::exception& e) {
      Log::Error("\"" + method + "\" on " + c->DebugName() + " failed: " + e.what());
    }
  }
  return called;
}

void DispatchAnimationEvents(SceneObject& target, const AnimationClip& clip, double from, double to, bool includeFrom) {
  if (clip.Events().empty()) return;
  // A handler may destroy the target, so it is looked up again for each event and the remaining
  // ones are dropped once it is gone.
  Ref<SceneObject> ref(&target);
  clip.ForEachEventBetween(from, to, includeFrom, [&](const AnimationEvent& e) {
    SceneObject* o = ref.Get();
    if (!o) return;
    if (InvokeBoundMethod(*o, e.function, e.argument) == 0)
      WarnAnimationProblemOnce("clip \"" + clip.Name() + "\": event \"" + e.function + "\" reaches no bound method on \"" +
                               o->Name() + "\"");
  });
}

void NotifyAnimatedComponents(std::vector<Ref<Component>>& touched) {
  if (touched.empty()) return;
  // std::unique removes only neighbouring repeats, so equal ids must first be brought together.
  std::sort(touched.begin(), touched.end(), [](const Ref<Component>& a, const Ref<Component>& b) {
    return a.Id().index != b.Id().index ? a.Id().index < b.Id().index : a.Id().generation < b.Id().generation;
  });
  touched.erase(std::unique(touched.begin(), touched.end(),
                            [](const Ref<Component>& a, const Ref<Component>& b) { return a.Id() == b.Id(); }),
                touched.end());
  for (const Ref<Component>& ref : touched) {
    if (Component* c = ref.Get()) {
      try {
        c->OnDidApplyAnimationProperties();
      } catch (const std::exception& e) {
        Log::Error("OnDidApplyAnimationProperties of " + c->DebugName() + " failed: " + e.what());
      }
    }
  }
  // The animator passes the same vector each frame, so leftovers would be notified again.
  touched.clear();
}

}  // namespace puddle
