// Any input: the feed readers never crash and keep their promises. The version
// comparison is a strict order on what it reads as versions, and strict Base64 decodes
// only canonical texts.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "host/promotion/base64.h"
#include "host/promotion/feed_picture.h"
#include "host/promotion/new_game_feed.h"
#include "host/promotion/version_feed.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  (void)host::promotion::parseNewGameFeed(bytes);
  const auto newest = host::promotion::parseVersionFeed(bytes);

  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::size_t cut = text.find('\n');
  const std::string_view a = text.substr(0, cut);
  const std::string_view b =
      cut == std::string_view::npos ? std::string_view{} : text.substr(cut + 1);
  if (host::promotion::isNewer(a, a)) __builtin_trap();
  if (host::promotion::isNewer(a, b) && host::promotion::isNewer(b, a)) __builtin_trap();
  if (newest) {
    if (host::promotion::isNewer(*newest, *newest)) __builtin_trap();
    (void)host::promotion::isNewer(*newest, a);
  }

  if (const auto decoded = host::promotion::decodeBase64(text)) {
    if (host::promotion::encodeBase64(*decoded) != text) __builtin_trap();
  }
  if (host::promotion::decodeBase64(host::promotion::encodeBase64(text)) != std::string(text)) {
    __builtin_trap();
  }
  (void)host::promotion::pictureFromCacheText(text, {2, 2});
  return 0;
}
