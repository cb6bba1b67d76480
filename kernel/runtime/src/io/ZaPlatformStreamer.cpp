// Little-endian values on byte streams.
#include "runtime/io/ZaPlatformStreamer.h"

#include <bit>
#include <cstring>
#include <string>

// Copies numbers between byte streams and memory in the machine's own order, which the assertion
// holds to little-endian, so no bytes are swapped. Doubles are checked on reading and written
// unchanged. The two string functions work on a raw cursor of two-byte units and move it past what
// they handled.
static_assert(std::endian::native == std::endian::little, "values are stored in the machine's byte order");

// The exponent is the low 7 bits of byte 7 followed by the high 4 bits of byte 6; for 1.0 that is
// 63 * 16 + 15 = 1023. Zero marks zeros and denormals, 2047 infinities and NaNs.
bool isValidNonZeroIEEEDouble(const std::uint8_t* bytes) {
  const unsigned exponent = (bytes[6] >> 4) | (unsigned(bytes[7] & 0x7F) << 4);
  return exponent != 0 && exponent != 2047;
}

void fixDouble(double* value) {
  std::uint8_t bytes[8];
  std::memcpy(bytes, value, 8);
  // All eight bytes are cleared, so negative zero also becomes plain zero.
  if (!isValidNonZeroIEEEDouble(bytes)) std::memset(value, 0, 8);
}

namespace ZaPlatformStreamer {
namespace {
template <class T>
T rd(ZaStreamBuf& stream) {
  T value;
  stream.getBytes(&value, sizeof(T));
  return value;
}

void rdDoubles(ZaStreamBuf& stream, void* doubles, unsigned count) {
  stream.getBytes(doubles, 8 * count);
  // The values are checked in place as bytes, so the destination needs no alignment for doubles.
  auto* bytes = static_cast<std::uint8_t*>(doubles);
  for (unsigned i = 0; i < count; ++i) {
    if (!isValidNonZeroIEEEDouble(bytes + 8 * i)) std::memset(bytes + 8 * i, 0, 8);
  }
}
}  // namespace

std::int16_t rdInt16(ZaStreamBuf& stream) { return rd<std::int16_t>(stream); }
std::int32_t rdInt32(ZaStreamBuf& stream) { return rd<std::int32_t>(stream); }
std::int64_t rdInt64(ZaStreamBuf& stream) { return rd<std::int64_t>(stream); }

double rdDouble(ZaStreamBuf& stream) {
  double value = rd<double>(stream);
  fixDouble(&value);
  return value;
}

void rd2Doubles(ZaStreamBuf& stream, void* doubles) { rdDoubles(stream, doubles, 2); }
void rd3Doubles(ZaStreamBuf& stream, void* doubles) { rdDoubles(stream, doubles, 3); }

void wrInt16(ZaStreamBuf& stream, std::int16_t value) { stream.putBytes(&value, 2); }
void wrInt32(ZaStreamBuf& stream, std::int32_t value) { stream.putBytes(&value, 4); }
void wrInt64(ZaStreamBuf& stream, std::int64_t value) { stream.putBytes(&value, 8); }
void wrDouble(ZaStreamBuf& stream, double value) { stream.putBytes(&value, 8); }
void wr2Doubles(ZaStreamBuf& stream, const void* doubles) { stream.putBytes(doubles, 16); }
void wr3Doubles(ZaStreamBuf& stream, const void* doubles) { stream.putBytes(doubles, 24); }

ZaString getUnicodeStrFromBuffer(const std::uint8_t*& cursor, int count) {
  int length = count;
  if (count == -1) {
    // The count includes the terminator and the length does not: "AB" gives count 3 and length 2,
    // and the cursor moves 6 bytes. With -1 the buffer must hold a zero unit, since nothing else
    // ends the scan.
    count = 1;
    while (cursor[2 * (count - 1)] != 0 || cursor[2 * (count - 1) + 1] != 0) ++count;
    length = count - 1;
  }
  std::wstring text;
  for (int i = 0; i < count; ++i, cursor += 2) {
    text.push_back(static_cast<wchar_t>(cursor[0] | cursor[1] << 8));
  }
  // A negative count other than -1 reads nothing, leaves the cursor alone and gives an empty
  // string.
  return ZaString(text.c_str(), length < 0 ? 0 : length);
}

// No terminator is written, and the buffer must have room for two bytes per character.
void putUnicodeStrToBuffer(const ZaString& text, std::uint8_t*& cursor) {
  const wchar_t* chars = text.c_str();
  for (int i = 0; i < text.getLength(); ++i, cursor += 2) {
    const auto unit = static_cast<std::uint16_t>(chars[i]);
    cursor[0] = static_cast<std::uint8_t>(unit);
    cursor[1] = static_cast<std::uint8_t>(unit >> 8);
  }
}
}  // namespace ZaPlatformStreamer
