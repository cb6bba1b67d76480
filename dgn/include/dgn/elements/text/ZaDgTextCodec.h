// The stored forms of the characters of a DGN text and their decoding and
// encoding. The form follows from the first bytes and the font number:
//
//   41 E9 42                 font 3:    "AéB" (one character per byte)
//   FF FE 01 00 61 62 63     font 2000: "abc" (8-bit behind the marker)
//   FF FE 2D 4E 41 00        any font:  "中A" (16-bit units)
//   FF FD 2D 4E              big-font codes, or 16-bit units without one
#pragma once

#include <cstdint>

#include "database/object/ZaBinaryData.h"
#include "runtime/text/ZaCodePageId.h"
#include "runtime/text/ZaString.h"

namespace ZaDgTextCodec {
enum class Form { kEightBit, kMarkedEightBit, kUnicode, kBigFont };

/// The form of `n` stored bytes: fewer than 2 bytes, or a first pair other
/// than FF FE and FF FD, are 8-bit text.
Form storedForm(const std::uint8_t* bytes, std::uint32_t n);

/// The characters of `n` stored bytes. 8-bit text ends at its first zero
/// byte; fonts up to 255 take each byte as the character of that value,
/// higher fonts decode through `codepage`. 16-bit forms take
/// (n - 2) / 2 units after the marker, all kept (an odd last byte is
/// dropped); the marked 8-bit form ends at its first zero character.
/// Big-font codes decode as 16-bit units (the big font's own codes need
/// the font table).
ZaString decode(const std::uint8_t* bytes, std::uint32_t n, std::uint32_t fontId, ZaCodePageId codepage);

/// The characters up to the first 0 (all without one).
ZaString upToZero(const ZaArray<wchar_t>& chars);

/// The characters as FF `second` and one little-endian 16-bit unit each
/// (their low 16 bits).
void writeUnits(const ZaString& text, std::uint8_t second, ZaBinaryData& out);

/// The stored bytes of `text`. Fonts up to 1023: the code-page bytes when
/// there is one per character, else FF FD and 16-bit units. Fonts from
/// 1024: FF FE and 16-bit units when a character is above 255, else
/// FF FE 01 00 and one byte per character.
void encode(const ZaString& text, std::uint32_t fontId, ZaCodePageId codepage, ZaBinaryData& out);
}  // namespace ZaDgTextCodec
