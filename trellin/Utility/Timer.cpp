/*
 * One subscription to the frame clock adds the delta time to a shared state and publishes the sum,
 * and the derived streams are computed from that tick. Start and Restart also emit onInitialize,
 * the signal on which milestones begin to watch the ticks. A milestone subscriber therefore has to
 * be in place before Start or Restart; one that joins later waits for the next arming.
 */
#include "trellin/Utility/Timer.hpp"

#include "engine/core/Time.hpp"
#include "engine/rx/FrameStreams.hpp"

namespace Quibblo::Trellin {

Timer::Timer(float timerSeconds) : TimerSeconds(timerSeconds), state_(std::make_shared<State>()) {
  // Connected at once, so the timer runs whether or not anybody watches.
  auto state = state_;
  // The handler reads TimerSeconds through this, so the subscription must end before the timer
  // does; the destructor calls Dispose for that.
  compositeDisposable_.Add(puddle::Observables::EveryUpdate().Subscribe([this, state](const long long&) {
    if (!state->running) return;
    state->elapsed += puddle::Time::DeltaTime();
    float tick = state->elapsed;
    // The sum is not clamped, and running changes before the tick goes out: with a length of 1,
    // going from 0.9 by 0.2 publishes 1.1 with running already false. A sum of exactly 1 keeps it
    // running for another tick.
    state->running = tick <= TimerSeconds;
    state->tick.OnNext(tick);
  }));
}

Timer::~Timer() { Dispose(); }

void Timer::Dispose() { compositeDisposable_.Dispose(); }

float Timer::ElapsedFraction(float elapsed) const {
  if (TimerSeconds <= 0) return 1.0f;
  return elapsed / TimerSeconds;
}

void Timer::Start() {
  if (state_->running) return;
  state_->running = true;
  state_->onStart.OnNext({});
  // Elapsed time is kept, so a milestone at 2 seconds fires again on the next tick when resuming
  // from 3.
  state_->onInitialize.OnNext({});
}

void Timer::Stop() {
  if (!state_->running) return;
  state_->running = false;
  state_->onStop.OnNext({});
}

void Timer::Reset() {
  state_->elapsed = 0;
  // No onStop is sent here, and milestones are not armed again until Start or Restart.
  state_->running = false;
  state_->onReset.OnNext({});
}

void Timer::Restart() {
  state_->elapsed = 0;
  state_->running = true;
  state_->onRestart.OnNext({});
  state_->onInitialize.OnNext({});
}

puddle::Observable<float> Timer::GetElapsedPercentageAsObservable() const {
  return GetElapsedSecondsAsObservable().Select([this](const float& e) { return ElapsedFraction(e); });
}
puddle::Observable<float> Timer::GetRemainingSecondsAsObservable() const {
  return GetElapsedSecondsAsObservable().Select([this](const float& e) { return TimerSeconds - e; });
}
puddle::Observable<float> Timer::GetRemainingPercentageAsObservable() const {
  return GetElapsedSecondsAsObservable().Select([this](const float& e) { return 1.0f - ElapsedFraction(e); });
}

puddle::Observable<puddle::Unit> Timer::Milestone(std::function<bool(float)> condition) const {
  std::weak_ptr<State> weakState = state_;
  return puddle::Observable<puddle::Unit>([weakState, condition](const puddle::Observer<puddle::Unit>& down) {
    auto state = weakState.lock();
    if (!state) return puddle::Disposable{};
    // Holds at most one watch: setting a new one disposes the old, so re-arming does not leave two
    // watches that both fire.
    auto watch = std::make_shared<puddle::SerialDisposable>();
    // The state's own subjects hold this handler, so it must not hold the state.
    puddle::Disposable arming = state->onInitialize.Subscribe([weakState, condition, down, watch](const puddle::Unit&) {
      auto current = weakState.lock();
      if (!current) return;
      watch->Set(
          current->tick.AsObservable().Where(condition).First().Subscribe([down](const float&) { down.OnNext(puddle::Unit{}); }));
    });
    return puddle::Disposable::Create([arming, watch] {
      arming.Dispose();
      watch->Dispose();
    });
  });
}

puddle::Observable<puddle::Unit> Timer::OnCompletedAsObservable() const {
  return Milestone([this](float e) { return e >= TimerSeconds; });
}
puddle::Observable<puddle::Unit> Timer::OnSecondsPassedAsObservable(float seconds) const {
  return Milestone([seconds](float e) { return e >= seconds; });
}
puddle::Observable<puddle::Unit> Timer::OnPercentagePassedAsObservable(float percentage) const {
  // The percentage is a fraction: with a length of 4, a value of 0.5 is met from 2 seconds on.
  return Milestone([this, percentage](float e) { return percentage <= ElapsedFraction(e); });
}
puddle::Observable<puddle::Unit> Timer::OnSecondsLeftAsObservable(float seconds) const {
  return Milestone([this, seconds](float e) { return seconds >= TimerSeconds - e; });
}
puddle::Observable<puddle::Unit> Timer::OnPercentageLeftAsObservable(float percentage) const {
  return Milestone([this, percentage](float e) { return percentage >= 1.0f - ElapsedFraction(e); });
}

}  // namespace Quibblo::Trellin
