#pragma once

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <unordered_map>

namespace platform {

// Pictures kept by a 64-bit key of what they show, bounded in bytes: the
// picture used longest ago goes first. The window keeps its static art and its
// large gradients in them at the window's scale.
class PictureCache {
 public:
  struct Picture {
    cairo_surface_t* surface = nullptr;
    // Where its top-left pixel goes, as the one who keeps it reckons.
    int dx = 0;
    int dy = 0;
    std::size_t bytes = 0;
  };

  explicit PictureCache(std::size_t budgetBytes) : budget_(budgetBytes) {}
  ~PictureCache();
  PictureCache(const PictureCache&) = delete;
  PictureCache& operator=(const PictureCache&) = delete;

  // The picture of this key, or null; a found picture counts as used now.
  const Picture* find(std::uint64_t key);
  bool contains(std::uint64_t key) const { return pictures_.count(key) > 0; }
  // Keeps a picture (the cache takes the surface) and returns it; older ones
  // may go to stay within the budget. A picture larger than the whole budget
  // is not kept: null, and the surface is released.
  const Picture* insert(std::uint64_t key, cairo_surface_t* surface, int dx, int dy);
  void erase(std::uint64_t key);
  void clear();
  // A count of the pictures kept so far, and the pictures kept after it
  // dropped (for measuring first frames).
  std::uint64_t stamp() const { return kept_; }
  void eraseSince(std::uint64_t stamp);
  // A new bound; pictures go until the cache is within it.
  void setBudget(std::size_t budgetBytes);

  std::size_t bytes() const { return bytes_; }
  std::size_t budget() const { return budget_; }
  std::size_t count() const { return pictures_.size(); }

 private:
  using Order = std::list<std::uint64_t>;
  struct Slot {
    Picture picture;
    Order::iterator position;
    std::uint64_t stamp;
  };
  void drop(std::unordered_map<std::uint64_t, Slot>::iterator it);

  std::size_t budget_;
  std::size_t bytes_ = 0;
  std::unordered_map<std::uint64_t, Slot> pictures_;
  Order order_;  // most recently used first
  std::uint64_t kept_ = 0;
};

// An image surface (ARGB32, or RGB24 for pixels all opaque) whose pixels are
// left as they come: for pictures whose every pixel is about to be written.
// An error surface when it cannot be made.
cairo_surface_t* uninitialisedSurface(int width, int height,
                                      cairo_format_t format = CAIRO_FORMAT_ARGB32);

}  // namespace platform
