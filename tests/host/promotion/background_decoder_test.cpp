/*
 * Checks that pictures are decoded off the calling thread and that their handlers run on the
 * thread that calls deliver(). A Gate supplies a decoding function that blocks until the test
 * releases it, so the tests control how far the work has got without sleeping. They queue
 * pictures, open the gate, then alternate waitForResults() and deliver() until the handlers have
 * run, or destroy the decoder with work still outstanding.
 */
#include "host/promotion/background_decoder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

namespace {

using host::promotion::BackgroundDecoder;
using host::promotion::kIconSize;
using host::promotion::PictureSize;

// A decoding that holds each picture until the test lets it go, and records where it ran.
struct Gate {
  // Guards released and started; ranOnCaller is set before the lock is taken and so is atomic.
  std::mutex mutex;
  std::condition_variable changed;
  int released = 0;
  int started = 0;
  std::atomic<bool> ranOnCaller{false};
  std::thread::id caller = std::this_thread::get_id();

  // The function keeps a pointer to this Gate, so the Gate must be declared before the decoder
  // that uses it.
  BackgroundDecoder::Decode decode() {
    return [this](std::span<const std::uint8_t> bytes, PictureSize) {
      if (std::this_thread::get_id() == caller) ranOnCaller = true;
      std::unique_lock lock(mutex);
      // Pictures are numbered in starting order and released is a running total: after release(1),
      // picture 0 passes (1 > 0) and picture 1 waits (1 > 1 is false).
      const int mine = started++;
      changed.notify_all();
      changed.wait(lock, [&] { return released > mine; });
      return std::optional<std::string>(std::string(bytes.begin(), bytes.end()));
    };
  }
  void release(int count) {
    std::lock_guard lock(mutex);
    released += count;
    changed.notify_all();
  }
  void awaitStarted(int count) {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return started >= count; });
  }
};

// Gives up after 500 rounds, so a result that never comes fails the caller's next check instead of
// looping forever.
void deliverUntil(BackgroundDecoder& decoder, const std::function<bool()>& done) {
  for (int i = 0; i < 500 && !done(); ++i) {
    decoder.waitForResults(20);
    decoder.deliver();
  }
}

TEST(BackgroundDecoder, DecodesAwayFromTheCallerAndHandsBackOnlyThroughDeliver) {
  Gate gate;
  BackgroundDecoder decoder(gate.decode());
  std::vector<std::string> delivered;
  std::thread::id deliveredOn;
  for (const char* text : {"first", "second"}) {
    decoder.decode(std::vector<std::uint8_t>(text, text + std::strlen(text)), kIconSize,
                   [&](std::optional<std::string> result) {
                     delivered.push_back(result.value_or("?"));
                     deliveredOn = std::this_thread::get_id();
                   });
  }
  gate.awaitStarted(1);
  EXPECT_EQ(decoder.pending(), 2u);
  decoder.deliver();
  EXPECT_TRUE(delivered.empty()) << "nothing is done yet";

  gate.release(2);
  deliverUntil(decoder, [&] { return delivered.size() == 2; });
  EXPECT_EQ(delivered, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(deliveredOn, std::this_thread::get_id());
  EXPECT_FALSE(gate.ranOnCaller);
  EXPECT_EQ(decoder.pending(), 0u);
}

// The game quits with one picture done but not taken in, one under way and one waiting:
// the decoder waits for the one under way and no handler runs afterwards.
TEST(BackgroundDecoder, GoingAwayWhilePicturesAreDecodingRunsNoHandler) {
  // The gate and the thread stay outside the block because the decoder's destructor still depends
  // on both.
  Gate gate;
  auto handled = std::make_shared<int>(0);
  std::thread releaser;
  {
    BackgroundDecoder decoder(gate.decode());
    for (int i = 0; i < 3; ++i)
      decoder.decode({std::uint8_t(i)}, kIconSize, [handled](auto) { ++*handled; });
    gate.release(1);
    gate.awaitStarted(2);
    // Lets the picture under way finish, most likely while the decoder is going away.
    releaser = std::thread([&] { gate.release(5); });
  }
  releaser.join();
  EXPECT_EQ(*handled, 0);
  // Only an upper bound, since timing decides whether the waiting picture still starts.
  EXPECT_LE(gate.started, 3);
}

// The second picture is queued while deliver() is still running the first one's handler.
TEST(BackgroundDecoder, HandlerMayGiveTheNextPicture) {
  BackgroundDecoder decoder([](std::span<const std::uint8_t> bytes, PictureSize) {
    return std::optional<std::string>(std::to_string(bytes.size()));
  });
  std::vector<std::string> delivered;
  decoder.decode({1}, kIconSize, [&](std::optional<std::string> result) {
    delivered.push_back(*result);
    decoder.decode({1, 2}, kIconSize,
                   [&](std::optional<std::string> next) { delivered.push_back(*next); });
  });
  deliverUntil(decoder, [&] { return delivered.size() == 2; });
  EXPECT_EQ(delivered, (std::vector<std::string>{"1", "2"}));
}

}  // namespace
