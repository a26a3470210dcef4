#include "host/promotion/base64.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using host::promotion::decodeBase64;
using host::promotion::encodeBase64;

TEST(Base64, KnownTextsBothWays) {
  const struct {
    std::string bytes;
    std::string text;
  } cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foobar", "Zm9vYmFy"},
      {std::string("\x00\xff\xfe", 3), "AP/+"},
      {std::string("\xfb\xff", 2), "+/8="},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(encodeBase64(c.bytes), c.text);
    EXPECT_EQ(decodeBase64(c.text), c.bytes) << c.text;
  }
}

TEST(Base64, EveryByteValueRoundTrips) {
  std::string bytes;
  for (int i = 0; i < 256 * 3 + 1; ++i) bytes += static_cast<char>(i * 37 % 256);
  EXPECT_EQ(decodeBase64(encodeBase64(bytes)), bytes);
}

TEST(Base64, RefusesAnythingNotStrict) {
  for (const char* text : {
           "Zg=",          // length not a multiple of four
           "Zm9v\n",       // whitespace
           "Zm 9",         // space inside
           "Zm9-",         // URL-safe alphabet
           "Zm9_",         //
           "Z===",         // too much padding
           "Zg==Zm9v",     // padding in the middle
           "=Zm9",         // padding first
           "Zh==",         // stray bits after the last byte
           "Zm9=",         // stray bits after the last two bytes
           "Zm9v\x80Zm8",  // a byte outside ASCII
           "Zm9\xff",      // one in the last group
       }) {
    EXPECT_FALSE(decodeBase64(text).has_value()) << text;
  }
}

}  // namespace
