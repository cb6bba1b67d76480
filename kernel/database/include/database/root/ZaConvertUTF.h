// Buffer-to-buffer conversion between UTF-32, UTF-16 and UTF-8, and the
// validity tests of UTF-8 sequences. The caller supplies both buffers;
// nothing is allocated and no terminating 0 is written.
#pragma once

#include <cstdint>

using UTF32 = std::uint32_t;
using UTF16 = std::uint16_t;
using UTF8 = std::uint8_t;

/// The result of every converter.
enum ZaConversionResult {
  conversionOK = 0,     ///< The whole source was converted.
  sourceExhausted = 1,  ///< The source ends inside a character.
  targetExhausted = 2,  ///< The target has no room for the next character.
  sourceIllegal = 3     ///< The source holds an illegal value.
};

/// Flags value of strict conversion; any other value is lenient, which
/// replaces or passes on what strict conversion rejects.
constexpr int kStrictConversion = 0;

// Every converter reads from *sourceStart up to sourceEnd and writes from
// *targetStart up to targetEnd. On return *sourceStart points to the first
// unit not consumed and *targetStart to the first unit not written; after a
// stop with 1, 2 or 3 the source points to the start of the character that
// caused it, so the caller can grow the target and call again.
ZaConversionResult ConvertUTF32toUTF16_2(const UTF32** sourceStart, const UTF32* sourceEnd,
                                         UTF16** targetStart, UTF16* targetEnd, int flags);
ZaConversionResult ConvertUTF16toUTF32_2(const UTF16** sourceStart, const UTF16* sourceEnd,
                                         UTF32** targetStart, UTF32* targetEnd, int flags);
ZaConversionResult ConvertUTF16toUTF8_2(const UTF16** sourceStart, const UTF16* sourceEnd,
                                        UTF8** targetStart, UTF8* targetEnd, int flags);
ZaConversionResult ConvertUTF8toUTF16_2(const UTF8** sourceStart, const UTF8* sourceEnd,
                                        UTF16** targetStart, UTF16* targetEnd, int flags);
ZaConversionResult ConvertUTF32toUTF8_2(const UTF32** sourceStart, const UTF32* sourceEnd,
                                        UTF8** targetStart, UTF8* targetEnd, int flags);
ZaConversionResult ConvertUTF8toUTF32_2(const UTF8** sourceStart, const UTF8* sourceEnd,
                                        UTF32** targetStart, UTF32* targetEnd, int flags);

/// True when the `length` bytes at `source` are one well-formed UTF-8
/// sequence (overlong forms, surrogates, values above U+10FFFF and lengths
/// outside 1 to 4 are not).
bool isLegalUTF8(const UTF8* source, int length);
/// Takes the length the lead byte announces; false when the buffer ends
/// before it.
bool isLegalUTF8Sequence(const UTF8* source, const UTF8* sourceEnd);

/// Trailing bytes announced by each lead byte.
extern const char trailingBytesForUTF8[256];
/// Subtracted after decoding to strip the marker bits, by trailing bytes.
extern const UTF32 offsetsFromUTF8[6];
/// Or-ed into the lead byte, by the number of bytes written.
extern const UTF8 firstByteMark[7];
