#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define QUARROWIN_ARENA_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/asan_interface.h>
#define QUARROWIN_ARENA_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#endif
#endif
#ifndef QUARROWIN_ARENA_POISON
#define QUARROWIN_ARENA_POISON(p, n) ((void)(p), (void)(n))
#endif

namespace amf3::detail {

// Memory for the records and lists of one decoding, taken in order from a
// few large blocks instead of one allocation each. The blocks are given back
// together once the decoding is over and the last container made from them
// is freed, by whichever thread frees it. Until then a freed container's
// memory is not reused: the arena holds at most what one file's containers
// took.
class ContainerArena {
 public:
  // Made by the decoding, which holds it until release().
  static ContainerArena* make() { return new ContainerArena; }
  ContainerArena(const ContainerArena&) = delete;
  ContainerArena& operator=(const ContainerArena&) = delete;

  // On the decoding thread only, before release().
  void* take(std::size_t bytes) {
    bytes = (bytes + kAlign - 1) & ~(kAlign - 1);
    if (static_cast<std::size_t>(end_ - next_) < bytes) addBlock(bytes);
    void* p = next_;
    next_ += bytes;
    ++taken_;
    return p;
  }
  // A container's memory is given back; from any thread.
  void give() noexcept {
    if (live_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }
  // The decoding is over: what it took is counted at once (one atomic step,
  // not one per container), and the decoding's own hold is dropped.
  void release() noexcept {
    const std::uint64_t left = live_.fetch_add(taken_ - kHold, std::memory_order_acq_rel);
    if (left + taken_ - kHold == 0) delete this;
  }

 private:
  static constexpr std::size_t kAlign = alignof(std::max_align_t);
  static constexpr std::size_t kFirstBlock = std::size_t{16} << 10;
  static constexpr std::size_t kLargestBlock = std::size_t{1} << 20;
  // Far above any count of containers: gives during the decoding never reach 0.
  static constexpr std::uint64_t kHold = std::uint64_t{1} << 62;

  struct Block {
    Block* previous;
  };
  static constexpr std::size_t kHeader = (sizeof(Block) + kAlign - 1) & ~(kAlign - 1);

  ContainerArena() = default;
  ~ContainerArena() {
    while (blocks_) {
      Block* previous = blocks_->previous;
      std::free(blocks_);
      blocks_ = previous;
    }
  }

  void addBlock(std::size_t bytes) {
    std::size_t size = blockSize_;
    while (size - kHeader < bytes) size *= 2;
    if (blockSize_ < kLargestBlock) blockSize_ *= 2;
    void* memory = std::malloc(size);
    if (!memory) throw std::bad_alloc();
    blocks_ = new (memory) Block{blocks_};
    next_ = static_cast<char*>(memory) + kHeader;
    end_ = static_cast<char*>(memory) + size;
  }

  std::atomic<std::uint64_t> live_{kHold};
  std::uint64_t taken_ = 0;
  Block* blocks_ = nullptr;
  char* next_ = nullptr;
  char* end_ = nullptr;
  std::size_t blockSize_ = kFirstBlock;
};

// Allocates from an arena (std::allocate_shared keeps a copy in each control
// block, so every container gives its memory back to its own arena).
template <typename T>
class ArenaAllocator {
 public:
  using value_type = T;
  explicit ArenaAllocator(ContainerArena* arena) : arena_(arena) {}
  template <typename U>
  ArenaAllocator(const ArenaAllocator<U>& other) : arena_(other.arena()) {}

  T* allocate(std::size_t n) { return static_cast<T*>(arena_->take(n * sizeof(T))); }
  // Under the address sanitizer a freed container's memory is poisoned, so a
  // use after free is still caught though the memory is not given back yet.
  void deallocate(T* p, std::size_t n) noexcept {
    QUARROWIN_ARENA_POISON(p, n * sizeof(T));
    arena_->give();
  }
  ContainerArena* arena() const { return arena_; }

  template <typename U>
  bool operator==(const ArenaAllocator<U>& other) const {
    return arena_ == other.arena();
  }

 private:
  ContainerArena* arena_;
};

}  // namespace amf3::detail
