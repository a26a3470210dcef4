/*
 * Keeps cairo surfaces under a byte budget, evicting the least recently used first. A map holds
 * the pictures and a list holds their keys, newest at the front; each slot stores its list
 * position, so both must change together. Returned pointers last only until that entry is dropped.
 */
#include "platform/art_cache.h"

namespace platform {

ArtCache::~ArtCache() { clear(); }

const ArtCache::Picture* ArtCache::find(std::uint64_t art) {
  auto it = pictures_.find(art);
  if (it == pictures_.end()) return nullptr;
  // Splicing relinks the node without invalidating the stored position.
  order_.splice(order_.begin(), order_, it->second.position);
  return &it->second.picture;
}

const ArtCache::Picture* ArtCache::insert(std::uint64_t art, cairo_surface_t* surface, int dx,
                                          int dy) {
  std::size_t bytes = static_cast<std::size_t>(cairo_image_surface_get_stride(surface)) *
                      static_cast<std::size_t>(cairo_image_surface_get_height(surface));
  if (auto old = pictures_.find(art); old != pictures_.end()) drop(old);
  // The surface is owned from here on, so a rejected one is destroyed; any older picture under
  // this key is already gone.
  if (bytes > budget_) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  while (bytes_ + bytes > budget_ && !order_.empty()) drop(pictures_.find(order_.back()));
  order_.push_front(art);
  Slot slot{Picture{surface, dx, dy, bytes}, order_.begin()};
  bytes_ += bytes;
  return &pictures_.emplace(art, slot).first->second.picture;
}

void ArtCache::drop(std::unordered_map<std::uint64_t, Slot>::iterator it) {
  bytes_ -= it->second.picture.bytes;
  cairo_surface_destroy(it->second.picture.surface);
  order_.erase(it->second.position);
  // Goes last, because the steps above read through the iterator.
  pictures_.erase(it);
}

void ArtCache::erase(std::uint64_t art) {
  if (auto it = pictures_.find(art); it != pictures_.end()) drop(it);
}

void ArtCache::setBudget(std::size_t budgetBytes) {
  budget_ = budgetBytes;
  while (bytes_ > budget_ && !order_.empty()) drop(pictures_.find(order_.back()));
}

void ArtCache::clear() {
  for (auto& [art, slot] : pictures_) cairo_surface_destroy(slot.picture.surface);
  pictures_.clear();
  order_.clear();
  bytes_ = 0;
}

}  // namespace platform
