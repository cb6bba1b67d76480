// Writing side of the binary DXF filer.
#include <cstring>
#include <vector>

#include "dwgio/dxf/ZaDbDxfFilerImpl.h"
#include "database/object/ZaDbObjectId.h"
#include "database/object/ZaDxfCode.h"
#include "dxf/ZaDxfTextCodec.h"
#include "runtime/text/ZaStrToD.h"
#include "runtime/io/ZaStreamBuf.h"

namespace zadxf_binary_write {


// Counterpart of readLittleEndian. Bits above the count are dropped, so a sign-extended -2 written
// in two bytes gives FE FF. The buffer must hold count bytes.
void littleEndian(std::uint8_t* out, std::uint64_t value, int count) {
  for (int i = 0; i < count; ++i) out[i] = std::uint8_t(value >> (8 * i));
}

}  // namespace zadxf_binary_write

using namespace zadxf_binary_write;

void ZaDbBinaryDxfFilerImpl::writeBytes(const void* bytes, std::size_t count) {
  if (count) stream()->putBytes(bytes, std::uint32_t(count));
}

// Code 1001 becomes E9 03 in newer files and FF E9 03 in older ones, while 70 takes the single
// byte 46 there. Code 255 must itself be escaped, and so are negative codes: -1 gives FF FF FF.
void ZaDbBinaryDxfFilerImpl::wrGroupCode(int code) {
  std::uint8_t bytes[3];
  if (dwgVersion() > ZaDb::kDHL_1011) {
    littleEndian(bytes, std::uint64_t(code), 2);
    return writeBytes(bytes, 2);
  }
  // Older files have one-byte codes; 255 escapes to a two-byte code.
  if (code >= 0 && code < 255) {
    bytes[0] = std::uint8_t(code);
    return writeBytes(bytes, 1);
  }
  bytes[0] = 255;
  littleEndian(bytes + 1, std::uint64_t(code), 2);
  writeBytes(bytes, 3);
}

void ZaDbBinaryDxfFilerImpl::writeText(int code, const std::string& bytes) {
  wrGroupCode(code);
  // The extra byte is the zero that c_str() guarantees after the text. readZeroTerminated relies
  // on it to find the end.
  writeBytes(bytes.c_str(), bytes.size() + 1);
}

// Writes the bits of the double unchanged. An infinity or NaN written here comes back as 0,
// because readDouble filters those out.
void ZaDbBinaryDxfFilerImpl::writeRealItem(int code, double value) {
  wrGroupCode(code);
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  std::uint8_t bytes[8];
  littleEndian(bytes, bits, 8);
  writeBytes(bytes, 8);
}

// The width must be the one integerWidth gives for the kind of this code, and at most 8, the size
// of the buffer.
void ZaDbBinaryDxfFilerImpl::writeInteger(int code, std::uint64_t value, int width) {
  wrGroupCode(code);
  std::uint8_t bytes[8];
  littleEndian(bytes, value, width);
  writeBytes(bytes, std::size_t(width));
}

void ZaDbBinaryDxfFilerImpl::wrBool(int code, bool value) { writeInteger(code, value ? 1 : 0, 1); }
// Going through int64 carries the sign into the second byte, so -1 is written as FF FF. The
// unsigned writers fill it with zero instead: 200 gives C8 00.
void ZaDbBinaryDxfFilerImpl::wrInt8(int code, std::int8_t value) { writeInteger(code, std::uint64_t(std::int64_t(value)), 2); }
void ZaDbBinaryDxfFilerImpl::wrUInt8(int code, std::uint8_t value) { writeInteger(code, value, 2); }
void ZaDbBinaryDxfFilerImpl::wrInt16(int code, std::int16_t value) { writeInteger(code, std::uint64_t(std::int64_t(value)), 2); }
void ZaDbBinaryDxfFilerImpl::wrUInt16(int code, std::uint16_t value) { writeInteger(code, value, 2); }
void ZaDbBinaryDxfFilerImpl::wrInt32(int code, std::int32_t value) { writeInteger(code, std::uint64_t(std::int64_t(value)), 4); }
void ZaDbBinaryDxfFilerImpl::wrUInt32(int code, std::uint32_t value) { writeInteger(code, value, 4); }
void ZaDbBinaryDxfFilerImpl::wrInt64(int code, std::int64_t value) { writeInteger(code, std::uint64_t(value), 8); }
void ZaDbBinaryDxfFilerImpl::wrUInt64(int code, std::uint64_t value) { writeInteger(code, value, 8); }

void ZaDbBinaryDxfFilerImpl::wrHandle(int code, const ZaDbHandle& value) {
  writeText(code, zadxf::handleText(std::uint64_t(value)));
}

// An erased object is written as handle 0 and is not noted for writing, so the file holds no
// reference to it.
void ZaDbBinaryDxfFilerImpl::wrObjectId(int code, const ZaDbObjectId& value) {
  std::uint64_t handle = 0;
  if (!value.isErased()) {
    handle = std::uint64_t(value.getHandle());
    notePendingWrite(code, value);
  }
  writeText(code, zadxf::handleText(handle));
}

void ZaDbBinaryDxfFilerImpl::wrAngle(int code, double value, int) { writeRealItem(code, value / zadxf::kPi * 180.0); }

// Converts radians to degrees only when the code is of the angle kind, as rdDouble does in
// reverse. wrAngle converts whatever the code.
void ZaDbBinaryDxfFilerImpl::wrDouble(int code, double value, int) {
  if (ZaDxfCode::_getType(code) == ZaDxfCode::kKindAngle) value = value / zadxf::kPi * 180.0;
  writeRealItem(code, value);
}

void ZaDbBinaryDxfFilerImpl::wrPoint2d(int code, const ZaGePoint2d& value, int) {
  writeRealItem(code, value.x);
  writeRealItem(code + 10, value.y);
}

// Each coordinate is written as an item with its own code, such as 10, 20 and 30, which is the
// layout readPointValue expects.
void ZaDbBinaryDxfFilerImpl::wrPoint3d(int code, const ZaGePoint3d& value, int) {
  writeRealItem(code, value.x);
  writeRealItem(code + 10, value.y);
  writeRealItem(code + 20, value.z);
}

void ZaDbBinaryDxfFilerImpl::wrVector2d(int code, const ZaGeVector2d& value, int) {
  writeRealItem(code, value.x);
  writeRealItem(code + 10, value.y);
}

void ZaDbBinaryDxfFilerImpl::wrVector3d(int code, const ZaGeVector3d& value, int) {
  writeRealItem(code, value.x);
  writeRealItem(code + 10, value.y);
  writeRealItem(code + 20, value.z);
}

void ZaDbBinaryDxfFilerImpl::wrScale3d(int code, const ZaGeScale3d& value, int) {
  writeRealItem(code, value.sx);
  writeRealItem(code + 10, value.sy);
  writeRealItem(code + 20, value.sz);
}

void ZaDbBinaryDxfFilerImpl::wrString(int code, const ZaString& value) {
  // Longer text is cut to kMaxStringLength characters before encoding, so the limit counts
  // characters of the ZaString and not bytes of the file.
  writeText(code, encodeText(value.getLength() > zadxf::kMaxStringLength ? value.left(zadxf::kMaxStringLength) : value));
  // When the code is 0 this string was a record name, and items held back for that place must
  // follow it directly.
  writeAfterRecordName(code);
}

// Unlike wrString, this neither cuts the text nor releases the held items.
void ZaDbBinaryDxfFilerImpl::wrName(int code, const ZaString& value) { writeText(code, encodeText(value)); }

// Splits the data into items of at most 127 bytes, each with the code and a length byte: 300 bytes
// give 127, 127 and 46. Null or empty data writes nothing, not even the code.
void ZaDbBinaryDxfFilerImpl::wrBinaryChunk(int code, const std::uint8_t* bytes, std::uint32_t count) {
  for (std::uint32_t at = 0; bytes && at < count; at += 127) {
    std::uint8_t n = std::uint8_t(count - at < 127 ? count - at : 127);
    wrGroupCode(code);
    writeBytes(&n, 1);
    writeBytes(bytes + at, n);
  }
}

// Writes a text item back in binary form, with the kind of its code choosing the encoding.
void ZaDbBinaryDxfFilerImpl::wrRawItem(const ZaDxfRawItem& item) {
  ZaDxfCode::Type kind = ZaDxfCode::_getType(item.code == 1003 ? 1001 : item.code);
  std::int64_t integer = zadxf::parseInt64(item.value.c_str());
  switch (kind) {
    case ZaDxfCode::kKindBool:
      return writeInteger(item.code, integer != 0, 1);
    case ZaDxfCode::kKindInt8:
    case ZaDxfCode::kKindInt16:
      return writeInteger(item.code, std::uint64_t(integer), 2);
    case ZaDxfCode::kKindInt32:
      return writeInteger(item.code, std::uint64_t(integer), 4);
    case ZaDxfCode::kKindInt64:
      return writeInteger(item.code, std::uint64_t(integer), 8);
    case ZaDxfCode::kKindReal:
    case ZaDxfCode::kKindAngle:
    case ZaDxfCode::kKindPoint:
      // A point arrives already split, one raw item for each coordinate, so a single double is
      // written here.
      return writeRealItem(item.code, zaStrToD(item.value.c_str()));
    case ZaDxfCode::kKindBinaryChunk: {
      std::vector<std::uint8_t> bytes;
      zadxf::hexDecode(item.value, bytes);
      return wrBinaryChunk(item.code, bytes.data(), std::uint32_t(bytes.size()));
    }
    case ZaDxfCode::kKindNone:
      return wrGroupCode(item.code);
    default:
      break;
  }
  std::string text = item.value;
  // Only text was caret-encoded by rdRawItems. Handles also reach this place and are written as
  // they stand.
  if (ZaDxfCode::isTextKind(kind)) zadxf::caretDecode(text);
  writeText(item.code, text);
}
