#pragma once
// Where suspended tasks wait: polled once per frame in the engine's async phase, resumed on the main
// thread. Workers hand coroutines back through a thread-safe queue.
#include <condition_variable>
#include <coroutine>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/task/Cancellation.hpp"

namespace puddle {

class WorkerPool {
 public:
  explicit WorkerPool(int threads);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;
  void Post(std::function<void()> job);
  // Blocks until every job posted so far has finished.
  void WaitIdle();

 private:
  void Run();
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> jobs_;
  int busy_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

class FrameScheduler {
 public:
  struct WaitNode {
    std::function<bool()> ready;  // polled each async phase
    std::coroutine_handle<> handle;
    bool done = false;
    bool canceled = false;
    CancellationTokenRegistration registration;
  };

  explicit FrameScheduler(bool deterministicWorkers, int workerThreads = 2);
  ~FrameScheduler();

  static FrameScheduler& Current();
  static bool HasCurrent();

  // Suspends `handle` until `ready()` holds at an async phase or `token` is cancelled (then it resumes at
  // once with node->canceled set).
  std::shared_ptr<WaitNode> Wait(std::coroutine_handle<> handle, std::function<bool()> ready, const CancellationToken& token);

  // One pass of the async phase: resumes main-thread hand-backs and every wait whose condition holds.
  void RunAsyncPhase();

  void PostToWorker(std::function<void()> job) { workers_.Post(std::move(job)); }
  void PostToMainThread(std::coroutine_handle<> handle);
  bool IsMainThread() const { return std::this_thread::get_id() == mainThread_; }

  // Resumes every pending wait as cancelled, so that coroutine chains unwind before shutdown.
  void CancelAll();
  size_t PendingWaitCount() const;

 private:
  std::thread::id mainThread_;
  bool deterministicWorkers_;
  std::vector<std::shared_ptr<WaitNode>> waits_;
  std::mutex mainQueueMutex_;
  std::vector<std::coroutine_handle<>> mainQueue_;
  WorkerPool workers_;
};

}  // namespace puddle
