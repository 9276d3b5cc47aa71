/*
 * Each lifecycle call appends a line such as "A:Awake" to a log that several recorders can share,
 * then runs the test's hook if one is set for that call.
 */
#pragma once
// A component that writes its lifecycle calls into a shared log, for order tests.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/SceneObject.hpp"

namespace puddle::testing {

class Recorder : public Component {
 public:
  // The log is not owned and must outlive the component, as OnDestroy still writes to it. Without
  // a log nothing is written, but updates are counted and hooks run.
  explicit Recorder(std::vector<std::string>* log = nullptr, std::string tag = {}) : log_(log), tag_(std::move(tag)) {}
  std::function<void(Recorder&)> onUpdate;
  std::function<void(Recorder&)> onAwake;
  std::function<void(Recorder&)> onStart;
  int updates = 0;

 protected:
  void Awake() override {
    Note("Awake");
    if (onAwake) onAwake(*this);
  }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override {
    Note("Start");
    if (onStart) onStart(*this);
  }
  void Update() override {
    ++updates;
    Note("Update");
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* what) {
    if (log_) log_->push_back((tag_.empty() ? Owner().Name() : tag_) + ":" + what);
  }
  std::vector<std::string>* log_;
  std::string tag_;
};

}  // namespace puddle::testing
