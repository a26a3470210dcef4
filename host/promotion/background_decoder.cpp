/*
 * Runs a decode function on one worker thread, started by the first request, and hands the results
 * back on whichever thread calls deliver. A job moves from waiting_ through the worker to done_,
 * and deliver passes its result to its handler. The mutex guards both queues, the underWay_ count
 * and the stop flag, while changed_ wakes the worker for new work or stopping and waitForResults
 * for finished work.
 */
#include "host/promotion/background_decoder.h"

#include <chrono>
#include <system_error>
#include <utility>

namespace host::promotion {

BackgroundDecoder::BackgroundDecoder(Decode decode) : decode_(std::move(decode)) {}

// Waiting jobs are dropped, but a decode under way is waited for by the join. Results not yet
// delivered never reach their handlers.
BackgroundDecoder::~BackgroundDecoder() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    waiting_.clear();
  }
  changed_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void BackgroundDecoder::decode(std::vector<std::uint8_t> bytes, PictureSize size, Handler onDone) {
  // The worker is checked and started without the lock, so calls to decode must not overlap.
  if (!worker_.joinable()) {
    try {
      worker_ = std::thread([this] { work(); });
    } catch (const std::system_error&) {
      // No thread to be had: decoded here, its work being bounded, and handed back alike.
      std::optional<std::string> result = decode_(bytes, size);
      std::lock_guard lock(mutex_);
      done_.push_back({{}, size, std::move(onDone), std::move(result)});
      return;
    }
  }
  {
    std::lock_guard lock(mutex_);
    waiting_.push_back({std::move(bytes), size, std::move(onDone), std::nullopt});
  }
  changed_.notify_all();
}

void BackgroundDecoder::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
    if (stopping_) return;
    Job job = std::move(waiting_.front());
    waiting_.pop_front();
    ++underWay_;
    // Unlocked so that new requests and deliver need not wait for a decode; underWay_ keeps the
    // job counted in pending meanwhile.
    lock.unlock();
    job.result = decode_(job.bytes, job.size);
    // Frees the input now, since the job may sit in done_ until the next deliver.
    job.bytes = {};
    lock.lock();
    --underWay_;
    done_.push_back(std::move(job));
    changed_.notify_all();
  }
}

void BackgroundDecoder::deliver() {
  std::deque<Job> ready;
  {
    std::lock_guard lock(mutex_);
    ready.swap(done_);
  }
  // Outside the lock: a handler may give the next picture.
  for (Job& job : ready)
    if (job.onDone) job.onDone(std::move(job.result));
}

std::size_t BackgroundDecoder::pending() const {
  std::lock_guard lock(mutex_);
  return waiting_.size() + underWay_ + done_.size();
}

// Returns at once when a result is ready or no work is left, and otherwise at the timeout. It
// calls no handler; deliver must follow.
void BackgroundDecoder::waitForResults(int timeoutMs) {
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                    [this] { return !done_.empty() || (waiting_.empty() && underWay_ == 0); });
}

}  // namespace host::promotion
