/*
 * Converts between raw bytes and spaced hex text, so the AMF 3 tests can state their input and
 * compare encodings in readable form.
 */
#pragma once

#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>

namespace amf3::test {

// "0A 0B 01" -> the bytes; spaces are ignored.
inline std::string hex(std::string_view text) {
  std::string out;
  // Holds the high digit until its partner arrives; -1 means none, as 0 is a valid digit. "0B"
  // gives 0 * 16 + 11.
  int pending = -1;
  for (char c : text) {
    if (std::isspace(static_cast<unsigned char>(c))) continue;
    int nibble =
        std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (std::toupper(c) - 'A' + 10);
    if (pending < 0) {
      pending = nibble;
    } else {
      out.push_back(static_cast<char>(pending * 16 + nibble));
      pending = -1;
    }
  }
  return out;
}

inline std::string toHex(std::string_view bytes) {
  std::string out;
  char buf[4];
  for (unsigned char b : bytes) {
    std::snprintf(buf, sizeof buf, "%02X ", b);
    out += buf;
  }
  if (!out.empty()) out.pop_back();
  return out;
}

}  // namespace amf3::test
