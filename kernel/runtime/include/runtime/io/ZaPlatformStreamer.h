// Reading and writing integers, doubles and UTF-16 text in the machine's
// byte order (little-endian) on any byte stream.
#pragma once

#include <cstdint>

#include "runtime/io/ZaStreamBuf.h"
#include "runtime/text/ZaString.h"

/// Free functions over a ZaStreamBuf. Reads throw what the stream's
/// getBytes throws (ZaError(eEndOfFile) past the end) and read nothing then;
/// doubles that are zero, denormal, infinite or NaN come back as 0.0.
///
/// Example: the bytes 00 00 00 00 00 00 F0 3F read by rdDouble give 1.0;
/// 00 00 00 00 00 00 F0 7F (infinity) gives 0.0.
namespace ZaPlatformStreamer {
std::int16_t rdInt16(ZaStreamBuf& stream);
std::int32_t rdInt32(ZaStreamBuf& stream);
std::int64_t rdInt64(ZaStreamBuf& stream);
double rdDouble(ZaStreamBuf& stream);
/// Reads 16 or 24 bytes in one getBytes, then repairs each double.
void rd2Doubles(ZaStreamBuf& stream, void* doubles);
void rd3Doubles(ZaStreamBuf& stream, void* doubles);
void wrInt16(ZaStreamBuf& stream, std::int16_t value);
void wrInt32(ZaStreamBuf& stream, std::int32_t value);
void wrInt64(ZaStreamBuf& stream, std::int64_t value);
void wrDouble(ZaStreamBuf& stream, double value);
/// Writes 16 or 24 bytes unchanged with one putBytes.
void wr2Doubles(ZaStreamBuf& stream, const void* doubles);
void wr3Doubles(ZaStreamBuf& stream, const void* doubles);

/// Reads `count` 16-bit units from `cursor` (advancing it) as characters;
/// a count of -1 reads up to and including the first zero unit, which the
/// result leaves out. The caller guarantees the buffer holds them.
ZaString getUnicodeStrFromBuffer(const std::uint8_t*& cursor, int count);
/// Writes each character's low 16 bits at `cursor` (advancing it by 2 per
/// character); no terminator.
void putUnicodeStrToBuffer(const ZaString& text, std::uint8_t*& cursor);
}  // namespace ZaPlatformStreamer

/// True when the 11-bit exponent of the little-endian double in `bytes` is
/// neither 0 (zero, denormal) nor 2047 (infinity, NaN).
bool isValidNonZeroIEEEDouble(const std::uint8_t* bytes);
/// Sets the double to +0.0 unless isValidNonZeroIEEEDouble holds.
void fixDouble(double* value);
