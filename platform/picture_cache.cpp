/*
 * Holds Cairo surfaces under 64-bit keys and keeps their total size within a byte budget. A hash
 * map finds a picture, while a list of keys, latest use first, tells which to let go when room is
 * needed. Both hold the same keys, so single pictures leave through drop(), which also keeps the
 * byte total right. A separate function makes surfaces whose pixels aren't cleared beforehand.
 */
#include "platform/picture_cache.h"

#include <cstdlib>
#include <iterator>

namespace platform {

PictureCache::~PictureCache() { clear(); }

const PictureCache::Picture* PictureCache::find(std::uint64_t key) {
  auto it = pictures_.find(key);
  if (it == pictures_.end()) return nullptr;
  // Splicing moves the list node itself, so the iterator stored in the slot stays valid.
  order_.splice(order_.begin(), order_, it->second.position);
  return &it->second.picture;
}

const PictureCache::Picture* PictureCache::insert(std::uint64_t key, cairo_surface_t* surface,
                                                  int dx, int dy) {
  std::size_t bytes = static_cast<std::size_t>(cairo_image_surface_get_stride(surface)) *
                      static_cast<std::size_t>(cairo_image_surface_get_height(surface));
  if (auto old = pictures_.find(key); old != pictures_.end()) drop(old);
  // The older picture of this key is already gone here, so a refused picture leaves the key with
  // none.
  if (bytes > budget_) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  while (bytes_ + bytes > budget_ && !order_.empty()) drop(pictures_.find(order_.back()));
  order_.push_front(key);
  Slot slot{Picture{surface, dx, dy, bytes}, order_.begin(), kept_++};
  bytes_ += bytes;
  // Map elements keep their address through rehashing, so the pointer holds until this picture is
  // dropped.
  return &pictures_.emplace(key, slot).first->second.picture;
}

void PictureCache::drop(std::unordered_map<std::uint64_t, Slot>::iterator it) {
  bytes_ -= it->second.picture.bytes;
  cairo_surface_destroy(it->second.picture.surface);
  // The position is read from the slot, so the list entry must go before the map entry.
  order_.erase(it->second.position);
  pictures_.erase(it);
}

void PictureCache::erase(std::uint64_t key) {
  if (auto it = pictures_.find(key); it != pictures_.end()) drop(it);
}

void PictureCache::eraseSince(std::uint64_t stamp) {
  for (auto it = pictures_.begin(); it != pictures_.end();) {
    auto next = std::next(it);
    if (it->second.stamp >= stamp) drop(it);
    it = next;
  }
}

void PictureCache::setBudget(std::size_t budgetBytes) {
  budget_ = budgetBytes;
  while (bytes_ > budget_ && !order_.empty()) drop(pictures_.find(order_.back()));
}

void PictureCache::clear() {
  for (auto& [key, slot] : pictures_) cairo_surface_destroy(slot.picture.surface);
  pictures_.clear();
  order_.clear();
  bytes_ = 0;
}

cairo_surface_t* uninitialisedSurface(int width, int height, cairo_format_t format) {
  int stride = cairo_format_stride_for_width(format, width);
  if (width <= 0 || height <= 0 || stride <= 0)
    return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, -1, -1);
  // Cairo's own surfaces are cleared first: a large picture's clearing costs
  // as much as a blit of it.
  void* data = std::malloc(static_cast<std::size_t>(stride) * static_cast<std::size_t>(height));
  if (!data) return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, -1, -1);
  cairo_surface_t* surface = cairo_image_surface_create_for_data(static_cast<unsigned char*>(data),
                                                                 format, width, height, stride);
  static cairo_user_data_key_t owner;
  // Once attached, the pixels are freed with the surface. If attaching fails they still belong to
  // this function, which frees them after the surface that points at them.
  if (cairo_surface_set_user_data(surface, &owner, data, std::free) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    std::free(data);
    return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, -1, -1);
  }
  return surface;
}

}  // namespace platform
