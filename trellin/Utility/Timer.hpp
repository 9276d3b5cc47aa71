#pragma once
// A count-up timer of fixed length, driven by the frame clock's scaled time, with its progress and
// milestones as streams. Start / Stop pause and resume; Reset and Restart go back to 0. A milestone
// fires at most once per arming (each Start or Restart arms every milestone afresh).
//
// A timer of length 0 (or less) counts as complete from its first tick: its elapsed fraction is 1
// and its remaining fraction 0, instead of a division by zero.
#include <functional>

#include "engine/rx/Disposable.hpp"
#include "engine/rx/Subject.hpp"

namespace Quibblo::Trellin {

class Timer {
 public:
  Timer() : Timer(0.0f) {}
  explicit Timer(float timerSeconds);
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  float TimerSeconds = 0;

  float ElapsedSeconds() const { return state_->elapsed; }
  bool IsRunning() const { return state_->running; }
  bool HasCompleted() const { return TimerSeconds <= ElapsedSeconds(); }
  float ElapsedPercentage() const { return ElapsedFraction(ElapsedSeconds()); }
  float RemainingSeconds() const { return TimerSeconds - ElapsedSeconds(); }
  float RemainingPercentage() const { return 1.0f - ElapsedFraction(ElapsedSeconds()); }

  void Start();
  void Stop();
  void Reset();
  void Restart();

  // One value per frame while running: the new elapsed seconds (shared by all subscribers).
  puddle::Observable<float> GetElapsedSecondsAsObservable() const { return state_->tick.AsObservable(); }
  puddle::Observable<float> GetElapsedPercentageAsObservable() const;
  puddle::Observable<float> GetRemainingSecondsAsObservable() const;
  puddle::Observable<float> GetRemainingPercentageAsObservable() const;

  puddle::Observable<puddle::Unit> OnCompletedAsObservable() const;
  puddle::Observable<puddle::Unit> OnSecondsPassedAsObservable(float seconds) const;
  puddle::Observable<puddle::Unit> OnPercentagePassedAsObservable(float percentage) const;
  puddle::Observable<puddle::Unit> OnSecondsLeftAsObservable(float seconds) const;
  puddle::Observable<puddle::Unit> OnPercentageLeftAsObservable(float percentage) const;

  puddle::Observable<puddle::Unit> OnStartAsObservable() const { return state_->onStart.AsObservable(); }
  puddle::Observable<puddle::Unit> OnStopAsObservable() const { return state_->onStop.AsObservable(); }
  puddle::Observable<puddle::Unit> OnResetAsObservable() const { return state_->onReset.AsObservable(); }
  puddle::Observable<puddle::Unit> OnRestartAsObservable() const { return state_->onRestart.AsObservable(); }

  // Ends the ticks; the state keeps its last values.
  void Dispose();

 private:
  struct State {
    float elapsed = 0;
    bool running = false;
    puddle::Subject<float> tick;
    puddle::Subject<puddle::Unit> onStart, onStop, onReset, onRestart, onInitialize;
  };
  float ElapsedFraction(float elapsed) const;
  // The first tick meeting `condition` after each arming; a newer arming replaces the watch.
  puddle::Observable<puddle::Unit> Milestone(std::function<bool(float elapsed)> condition) const;

  std::shared_ptr<State> state_;
  puddle::CompositeDisposable compositeDisposable_;
};

}  // namespace Quibblo::Trellin
