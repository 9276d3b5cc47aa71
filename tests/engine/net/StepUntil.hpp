#pragma once
// Steps the engine until a task has finished (bounded, so a hang fails the test instead of the run).
#include "engine/core/Engine.hpp"
#include "engine/task/Task.hpp"

namespace puddle::testing {

template <class T>
bool StepUntilDone(Engine& engine, const Task<T>& task, int maxFrames = 600) {
  for (int i = 0; i < maxFrames && !task.IsCompleted(); ++i) engine.Step(1.0f / 60.0f);
  return task.IsCompleted();
}

}  // namespace puddle::testing
