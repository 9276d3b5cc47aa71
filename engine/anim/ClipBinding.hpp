#pragma once
// Connects a clip's curves to the properties of one animated object tree, once, and then writes
// sampled values through the connections each frame. Besides the fields components bind, a clip
// may name the object's own properties:
//   component "Transform":   localPosition.x|y|z, localEulerAngles.x|y|z, localScale.x|y|z
//   component "SceneObject": active
// Component type names are the registered names ("puddle.SpriteRenderer"); a name without a dot
// is also looked up with the engine's "puddle." prefix. Vector and colour fields take a channel
// suffix (.x .y .z / .r .g .b .a); reference fields (sprites) take asset addresses.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.hpp"
#include "engine/content/Binding.hpp"
#include "engine/core/SceneObject.hpp"

namespace puddle {

// Loads an asset by address for reference curves; null (or a throw) when there is none.
using AnimationAssetLoader = std::function<Object*(const std::string& address)>;

// The loader players use at run time: the content catalog's.
Object* LoadAnimationAsset(const std::string& address);

class ClipBinding {
 public:
  // Resolves every curve of `clip` below `root`. A curve that names nothing is left out and
  // described in `problems` ("clip \"X\": ...").
  static ClipBinding Resolve(SceneObject& root, const AnimationClip& clip, const AnimationAssetLoader& loadAsset,
                             std::vector<std::string>& problems);

  // Writes the clip's values at clip time `time`. Components whose bound fields were written are
  // appended to `touched` (see NotifyAnimatedComponents).
  void Apply(const AnimationClip& clip, float time, std::vector<Ref<Component>>& touched) const;
  size_t ChannelCount() const { return channels_.size(); }

 private:
  struct Channel {
    enum class Kind : uint8_t { Position, Rotation, Scale, Active, Field, Reference };
    Kind kind = Kind::Position;
    uint8_t channel = 0;
    uint32_t curve = 0;
    Ref<SceneObject> object;
    Ref<Component> component;
    const TypeInfo* type = nullptr;
    const FieldInfo* field = nullptr;
    std::vector<Ref<Object>> keyAssets;  // reference curves: the asset of each key (empty = none)
  };
  std::vector<Channel> channels_;
};

// Looks up a component type by the name a clip or timeline uses (see above).
const TypeInfo* FindAnimatableType(const std::string& name);
// The first component of `object` that is of `type` (or derives from it); null when none.
Component* FindComponentOfType(const SceneObject& object, const TypeInfo& type);

// Calls a bound method by name on every component of `target` that binds it (in component order).
// Returns how many were called. What a method throws is logged, not propagated, so one faulty
// receiver cannot stop the animation of the others.
int InvokeBoundMethod(SceneObject& target, const std::string& method, const EventArgument& argument);

// Delivers the events a clip passes to the animated object's components; an event nobody binds
// is warned about once.
void DispatchAnimationEvents(SceneObject& target, const AnimationClip& clip, double from, double to, bool includeFrom);

// Tells each distinct touched component (still alive) OnDidApplyAnimationProperties, then clears the list.
void NotifyAnimatedComponents(std::vector<Ref<Component>>& touched);

// Logs `message` as a warning the first time it is seen in this run.
void WarnAnimationProblemOnce(const std::string& message);

}  // namespace puddle
