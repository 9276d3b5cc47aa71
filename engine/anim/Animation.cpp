/*
 * Plays one clip straight onto the component's own object. Enabling the component adds it to
 * AnimationSystem; EvaluateFrame then moves time_ on by the frame's delta, fires the events passed
 * on the way and writes the pose through the binding. The binding is resolved lazily: SetClip and
 * Rebind only mark it stale, and the next ApplyPose resolves it.
 */
#include "engine/anim/Animation.hpp"

#include <algorithm>

#include "engine/content/TypeRegistry.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"

namespace puddle {

void Animation::Bind(Binder<Animation>& b) {
  b.Property("clip", &Animation::Clip, &Animation::SetClip);
  b.Field("playOnAwake", &Animation::playOnAwake);
  b.Property("unscaledTime", &Animation::UnscaledTime, &Animation::SetUnscaledTime);
}

void Animation::Awake() {
  if (playOnAwake) Play();
}
void Animation::OnEnable() { AnimationSystem::Add(*this, AnimationOrder::ClipPlayer); }
void Animation::OnDisable() { AnimationSystem::Remove(*this); }

void Animation::SetClip(Ref<AnimationClipAsset> clip) {
  clip_ = clip;
  AnimationClipAsset* asset = clip_.Get();
  clipData_ = asset ? asset->Clip() : nullptr;
  bindingResolved_ = false;
  time_ = 0;
  includeStart_ = true;
  if (!clipData_) playing_ = false;
}

bool Animation::Play() {
  if (!clipData_) return false;
  time_ = 0;
  playing_ = true;
  // The dispatch below covers the window from 0 to 0 and so fires the events at time 0 itself;
  // with the flag still set, the next Advance would fire them again.
  includeStart_ = false;
  playFrame_ = Time::FrameCount();
  DispatchAnimationEvents(Owner(), *clipData_, 0, 0, true);
  ApplyPose();
  return true;
}

void Animation::Stop(bool setTimeToEnd) {
  playing_ = false;
  if (clipData_ && setTimeToEnd) time_ = clipData_->Length();
  ApplyPose();
}

void Animation::SetTime(double time) {
  time_ = time > 0 ? std::min(time, 1e9) : 0;  // NaN and negatives start at 0
  includeStart_ = true;
}

void Animation::Evaluate() { ApplyPose(); }

void Animation::EvaluateFrame() {
  if (!playing_ || !clipData_) return;
  if (playFrame_ == Time::FrameCount()) return;  // Play showed this frame's pose already
  Advance(unscaledTime_ ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

void Animation::Advance(double deltaTime) {
  std::shared_ptr<const AnimationClip> clip = clipData_;  // events may change the clip
  const double from = time_;
  time_ += deltaTime > 0 ? deltaTime : 0;
  const bool includeFrom = includeStart_;
  // Cleared before the dispatch, so that a SetTime or SetClip made by an event handler can set it
  // again for the next frame.
  includeStart_ = false;
  DispatchAnimationEvents(Owner(), *clip, from, time_, includeFrom);
  // When a handler swapped the clip, SetClip has already put time_ back to 0, and this call leaves
  // the new pose alone.
  if (clipData_ == clip) ApplyPose();
}

void Animation::ApplyPose() {
  if (!clipData_) return;
  if (!bindingResolved_) {
    std::vector<std::string> problems;
    binding_ = ClipBinding::Resolve(Owner(), *clipData_, LoadAnimationAsset, problems);
    for (const std::string& p : problems) WarnAnimationProblemOnce(p);
    bindingResolved_ = true;
  }
  binding_.Apply(*clipData_, clipData_->SampleTime(time_), touched_);
  NotifyAnimatedComponents(touched_);
}

}  // namespace puddle
