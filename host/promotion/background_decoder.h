#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "host/promotion/feed_picture.h"

namespace host::promotion {

// Turns downloaded pictures into cache texts on a thread of its own, one at a time, so the
// game does not stop while a picture decodes. The results are handed back on the game's
// thread, by deliver(), in the order the pictures came. Destroying it waits for the
// picture under way (whose work is bounded) and drops the rest: no handler runs after.
class BackgroundDecoder {
 public:
  using Handler = std::function<void(std::optional<std::string> cacheText)>;
  using Decode =
      std::function<std::optional<std::string>(std::span<const std::uint8_t>, PictureSize)>;

  // The decoding itself; tests put a slower one in.
  explicit BackgroundDecoder(Decode decode = cacheTextFromDownload);
  ~BackgroundDecoder();
  BackgroundDecoder(const BackgroundDecoder&) = delete;
  BackgroundDecoder& operator=(const BackgroundDecoder&) = delete;

  void decode(std::vector<std::uint8_t> bytes, PictureSize size, Handler onDone);
  // Runs the handlers of the pictures that are done, on the calling thread.
  void deliver();
  // Pictures given that have not been delivered yet.
  std::size_t pending() const;
  // For programs without a frame loop (tests, tools): blocks until a result can be
  // delivered or the time has passed; at once when nothing is pending.
  void waitForResults(int timeoutMs);

 private:
  struct Job {
    std::vector<std::uint8_t> bytes;
    PictureSize size;
    Handler onDone;
    std::optional<std::string> result;
  };
  void work();

  Decode decode_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Job> waiting_;
  std::deque<Job> done_;
  std::size_t underWay_ = 0;
  bool stopping_ = false;
  std::thread worker_;  // started with the first picture
};

}  // namespace host::promotion
