#pragma once
// The one-clip player: plays one clip directly on its object, without states, in scaled or
// unscaled time. The clip's curves write the object's properties and its events reach the
// object's components, as with an animator.
#include "engine/anim/AnimationAssets.hpp"
#include "engine/anim/AnimationSystem.hpp"
#include "engine/anim/ClipBinding.hpp"
#include "engine/content/Binding.hpp"

namespace puddle {

class Animation final : public Component, public AnimationEvaluated {
 public:
  static constexpr const char* kTypeName = "puddle.Animation";
  static void Bind(Binder<Animation>& b);

  Ref<AnimationClipAsset> Clip() const { return clip_; }
  // A new clip replaces the current one; the player keeps its play state and starts the clip at 0.
  void SetClip(Ref<AnimationClipAsset> clip);
  bool HasClip() const { return clipData_ != nullptr; }

  // From time 0, playing, and shows the first pose at once (this frame does not advance it).
  // Without a clip it does nothing and returns false.
  bool Play();
  // Stops playing; with `setTimeToEnd` the time becomes the clip's length. Shows that pose at once.
  void Stop(bool setTimeToEnd = false);
  void Pause() { playing_ = false; }
  void Resume() {
    if (clipData_) playing_ = true;
  }
  bool IsPlaying() const { return playing_; }
  // The player exists for the component's whole life.
  bool IsValid() const { return !IsDestroyRequested(); }

  // Playing time in seconds since the start (it keeps counting past the end of a one-shot clip).
  double Time() const { return time_; }
  void SetTime(double time);
  float Length() const { return clipData_ ? clipData_->Length() : 0.0f; }
  bool Loop() const { return clipData_ && clipData_->Loop(); }
  bool ReachedEnd() const { return clipData_ && !clipData_->Loop() && time_ >= clipData_->Length(); }

  bool UnscaledTime() const { return unscaledTime_; }
  void SetUnscaledTime(bool unscaled) { unscaledTime_ = unscaled; }
  bool playOnAwake = false;

  // Applies the pose of the current time now (no events).
  void Evaluate();
  void Rebind() { bindingResolved_ = false; }
  void EvaluateFrame() override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Advance(double deltaTime);
  void ApplyPose();

  Ref<AnimationClipAsset> clip_;
  std::shared_ptr<const AnimationClip> clipData_;
  ClipBinding binding_;
  bool bindingResolved_ = false;
  bool playing_ = false;
  bool unscaledTime_ = false;
  double time_ = 0;
  bool includeStart_ = false;
  long long playFrame_ = -1;
  std::vector<Ref<Component>> touched_;
};

}  // namespace puddle
