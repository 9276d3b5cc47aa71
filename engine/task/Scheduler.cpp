/*
 * Runs the places where coroutines pause: a pool of worker threads, and a frame scheduler that
 * polls waits and resumes hand-backs. Workers never resume main-thread code themselves; they queue
 * a handle under a mutex, and the next async phase picks it up. The wait list has no lock, so it
 * belongs to the main thread. A wait is marked done before its coroutine resumes, which keeps
 * polling, cancellation and shutdown from resuming it twice.
 */
#include "engine/task/Scheduler.hpp"

#include "engine/core/Exception.hpp"
#include "engine/core/Threading.hpp"

namespace puddle {
namespace {
FrameScheduler* g_current = nullptr;
}

WorkerPool::WorkerPool(int threads) {
  if (!kThreadsAvailable) return;  // jobs run where they are posted
  for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Run(); });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& t : threads_) t.join();
}

void WorkerPool::Post(std::function<void()> job) {
  if (!kThreadsAvailable) {
    job();
    return;
  }
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void WorkerPool::WaitIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return jobs_.empty() && busy_ == 0; });
}

void WorkerPool::Run() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      // Reached with an empty queue only when stopping, so jobs already queued still run before
      // the thread ends.
      if (jobs_.empty()) return;  // stopping
      job = std::move(jobs_.front());
      jobs_.pop_front();
      // Raised under the same lock as the removal; otherwise WaitIdle could see an empty queue and
      // no busy worker while this job is about to run.
      ++busy_;
    }
    // Runs unlocked, so other workers can proceed and the job itself may post more work.
    job();
    {
      std::lock_guard lock(mutex_);
      --busy_;
    }
    idle_.notify_all();
  }
}

FrameScheduler::FrameScheduler(bool deterministicWorkers, int workerThreads)
    : mainThread_(std::this_thread::get_id()), deterministicWorkers_(deterministicWorkers), workers_(workerThreads) {
  g_current = this;
}

FrameScheduler::~FrameScheduler() {
  // The order matters: cancelled coroutines may post worker jobs, and those jobs may queue
  // hand-backs, which in turn may start new waits. The current pointer is cleared last because
  // resumed code may still ask for the scheduler.
  CancelAll();
  workers_.WaitIdle();
  // Hand-backs that arrived after the last phase are unwound as cancelled too.
  RunAsyncPhase();
  CancelAll();
  if (g_current == this) g_current = nullptr;
}

FrameScheduler& FrameScheduler::Current() {
  if (!g_current) throw InvalidOperationException("No engine is running: tasks cannot wait for frames.");
  return *g_current;
}

bool FrameScheduler::HasCurrent() { return g_current != nullptr; }

std::shared_ptr<FrameScheduler::WaitNode> FrameScheduler::Wait(std::coroutine_handle<> handle, std::function<bool()> ready,
                                                               const CancellationToken& token) {
  auto node = std::make_shared<WaitNode>();
  node->ready = std::move(ready);
  node->handle = handle;
  waits_.push_back(node);
  if (token.CanBeCanceled()) {
    // Weak, so the token's callback list does not keep a finished wait alive.
    std::weak_ptr<WaitNode> weak = node;
    node->registration = token.Register([weak] {
      auto n = weak.lock();
      if (!n || n->done) return;
      n->done = true;
      n->canceled = true;
      n->handle.resume();
    });
  }
  return node;
}

void FrameScheduler::RunAsyncPhase() {
  // In this mode the jobs posted so far finish first, so their hand-backs resume in this very
  // phase rather than whenever a thread is done.
  if (deterministicWorkers_) workers_.WaitIdle();
  std::vector<std::coroutine_handle<>> handBacks;
  {
    std::lock_guard lock(mainQueueMutex_);
    // Taken out under the lock and resumed outside it, since a resumed coroutine may post to this
    // queue again. Such a new entry waits for the next phase.
    handBacks.swap(mainQueue_);
  }
  for (auto h : handBacks) h.resume();

  // Waits added while this pass runs are first polled in the next one.
  size_t count = waits_.size();
  // The size is tested again on each step because a resumed coroutine may call CancelAll, which
  // empties the list.
  for (size_t i = 0; i < count && i < waits_.size(); ++i) {
    // A copy of the pointer, as resuming may add waits and reallocate the vector.
    std::shared_ptr<WaitNode> node = waits_[i];
    if (node->done) continue;
    if (!node->ready()) continue;
    node->done = true;
    node->registration.Dispose();
    node->handle.resume();
  }
  std::erase_if(waits_, [](const std::shared_ptr<WaitNode>& n) { return n->done; });
}

void FrameScheduler::PostToMainThread(std::coroutine_handle<> handle) {
  std::lock_guard lock(mainQueueMutex_);
  mainQueue_.push_back(handle);
}

void FrameScheduler::CancelAll() {
  // Resuming may add new waits (which we cancel on the next round).
  for (int round = 0; round < 64 && !waits_.empty(); ++round) {
    auto pending = std::move(waits_);
    waits_.clear();
    for (auto& node : pending) {
      if (node->done) continue;
      node->done = true;
      node->canceled = true;
      node->registration.Dispose();
      node->handle.resume();
    }
  }
}

size_t FrameScheduler::PendingWaitCount() const {
  size_t n = 0;
  // Waits cancelled through their token stay listed until the next phase removes them, so they are
  // skipped here.
  for (const auto& w : waits_) n += w->done ? 0 : 1;
  return n;
}

}  // namespace puddle
