/*
 * Names the one-byte type markers of AMF 3 and the bounds of the numbers that travel with them.
 */
#pragma once

#include <cstdint>

namespace amf3::marker {

// These bytes are the wire format, so changing one would misread data already written. False and
// true are separate markers: a boolean is complete in its marker, with no payload after it.
inline constexpr std::uint8_t kUndefined = 0x00;
inline constexpr std::uint8_t kNull = 0x01;
inline constexpr std::uint8_t kFalse = 0x02;
inline constexpr std::uint8_t kTrue = 0x03;
inline constexpr std::uint8_t kInteger = 0x04;
inline constexpr std::uint8_t kDouble = 0x05;
inline constexpr std::uint8_t kString = 0x06;
inline constexpr std::uint8_t kXmlDocument = 0x07;
inline constexpr std::uint8_t kDate = 0x08;
inline constexpr std::uint8_t kArray = 0x09;
inline constexpr std::uint8_t kObject = 0x0A;
inline constexpr std::uint8_t kXml = 0x0B;
inline constexpr std::uint8_t kByteArray = 0x0C;
inline constexpr std::uint8_t kVectorInt = 0x0D;
inline constexpr std::uint8_t kVectorUint = 0x0E;
inline constexpr std::uint8_t kVectorDouble = 0x0F;
inline constexpr std::uint8_t kVectorObject = 0x10;
inline constexpr std::uint8_t kDictionary = 0x11;

// Integers travel as 29-bit two's complement.
inline constexpr std::int64_t kIntegerMin = -(std::int64_t{1} << 28);
// 268435455; one more, 268435456, no longer fits.
inline constexpr std::int64_t kIntegerMax = (std::int64_t{1} << 28) - 1;
// Largest length or reference index a U29 header can carry.
inline constexpr std::uint32_t kMaxLength = (std::uint32_t{1} << 28) - 1;

}  // namespace amf3::marker
