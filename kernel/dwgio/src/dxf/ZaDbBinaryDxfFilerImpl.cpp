// The binary DXF filer: group codes and values in their binary form.
#include <cmath>
#include <cstring>

#include "dwgio/dxf/ZaDbDxfFilerImpl.h"
#include "database/object/ZaDbObjectId.h"
#include "database/object/ZaDxfCode.h"
#include "database/root/ZaDbFileLiterals.h"
#include "dxf/ZaDxfTextCodec.h"
#include "runtime/rx/ZaError.h"
#include "runtime/io/ZaStreamBuf.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaDbBinaryDxfFilerImpl, ZaDbCommonDxfFilerImpl)

namespace zadxf_binary {


// Code 1003 borrows the kind of 1001. wrRawItem makes the same swap, and the two must agree, or a
// raw item would be written in a form this reader cannot follow.
ZaDxfCode::Type kindOf(int code) { return ZaDxfCode::_getType(code == 1003 ? 1001 : code); }

bool isIntegerKind(ZaDxfCode::Type kind) {
  return kind == ZaDxfCode::kKindBool || kind == ZaDxfCode::kKindInt8 || kind == ZaDxfCode::kKindInt16 ||
         kind == ZaDxfCode::kKindInt32 || kind == ZaDxfCode::kKindInt64;
}

bool isRealKind(ZaDxfCode::Type kind) {
  return kind == ZaDxfCode::kKindReal || kind == ZaDxfCode::kKindAngle || kind == ZaDxfCode::kKindPoint;
}

// Gives the bytes a value takes in the stream, not in memory: an 8-bit integer fills two. The
// stream carries no width of its own, so these must match the widths given to writeInteger, or the
// reader loses its place in the items that follow.
int integerWidth(ZaDxfCode::Type kind) {
  switch (kind) {
    case ZaDxfCode::kKindBool:
      return 1;
    case ZaDxfCode::kKindInt8:
    case ZaDxfCode::kKindInt16:
      return 2;
    case ZaDxfCode::kKindInt32:
      return 4;
    default:
      return 8;
  }
}

// The end test comes before the read, so a value cut off by the end of the stream throws
// eEndOfFile.
std::uint8_t readByte(ZaStreamBuf* s) {
  if (s->isEof()) throw ZaError(eEndOfFile);
  return s->getByte();
}

// The low byte comes first whatever the host's byte order: 34 12 gives 0x1234. The count may be at
// most 8.
std::uint64_t readLittleEndian(ZaStreamBuf* s, int count) {
  std::uint64_t value = 0;
  for (int i = 0; i < count; ++i) value |= std::uint64_t(readByte(s)) << (8 * i);
  return value;
}

// Flipping the sign bit and then subtracting it carries the sign upwards: for two bytes, 0xFFFE
// becomes 0x7FFE, and less 0x8000 that is -2. The bits above the width must be zero, as
// readLittleEndian leaves them.
std::int64_t signExtend(std::uint64_t value, int bytes) {
  if (bytes >= 8) return std::int64_t(value);
  std::uint64_t sign = std::uint64_t(1) << (8 * bytes - 1);
  return std::int64_t((value ^ sign) - sign);
}

}  // namespace zadxf_binary

using namespace zadxf_binary;

const char* ZaDbBinaryDxfFilerImpl::sentinel() { return ZaDbFileLiterals::Dxf::kBinarySentinelFull; }

// With a width of 2 each code takes two bytes. Otherwise one byte is enough up to 254, and 255
// announces a two-byte code: FF E9 03 gives 1001.
std::int16_t ZaDbBinaryDxfFilerImpl::rdGroupCode() {
  ZaStreamBuf* s = stream();
  if (m_width == 2) return std::int16_t(readLittleEndian(s, 2));
  std::uint8_t b = readByte(s);
  return b == 255 ? std::int16_t(readLittleEndian(s, 2)) : std::int16_t(b);
}

double ZaDbBinaryDxfFilerImpl::readDouble() {
  std::uint64_t bits = readLittleEndian(stream(), 8);
  std::uint64_t exponent = (bits >> 52) & 0x7FF;
  // Zeros, subnormals, infinities and NaNs all read as +0.
  if (exponent == 0 || exponent == 0x7FF) return 0.0;
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// The closing zero is consumed but not stored. The bytes stay undecoded here, since handles use
// them as they are and rdString decodes them on demand.
std::string ZaDbBinaryDxfFilerImpl::readZeroTerminated() {
  ZaStreamBuf* s = stream();
  std::string text;
  for (std::uint8_t b = readByte(s); b != 0; b = readByte(s)) text.push_back(char(b));
  return text;
}

// Loads one value into the fields the rd methods return. m_xyz is not cleared, so m_components
// tells how many of its numbers belong to this item. A kind without a branch consumes no bytes.
void ZaDbBinaryDxfFilerImpl::readValue(int kind) {
  ZaStreamBuf* s = stream();
  m_text.clear();
  m_int = 0;
  m_components = 0;
  m_chunk.clear();
  auto k = ZaDxfCode::Type(kind);
  if (ZaDxfCode::isTextKind(k) || ZaDxfCode::isObjectIdKind(k)) {
    m_text = readZeroTerminated();
  } else if (isIntegerKind(k)) {
    int width = integerWidth(k);
    std::uint64_t raw = readLittleEndian(s, width);
    // An 8-bit integer is stored in two bytes but only the low one counts: FF 00 gives -1, where
    // extending the full width would give 255.
    m_int = k == ZaDxfCode::kKindInt8 ? std::int64_t(std::int8_t(raw & 0xFF)) : signExtend(raw, width);
    if (k == ZaDxfCode::kKindBool) m_int = raw != 0;
  } else if (k == ZaDxfCode::kKindReal || k == ZaDxfCode::kKindAngle) {
    m_xyz[0] = readDouble();
    m_components = 1;
  } else if (k == ZaDxfCode::kKindPoint) {
    readPointValue();
  } else if (k == ZaDxfCode::kKindBinaryChunk) {
    std::uint8_t n = readByte(s);
    m_chunk.resize(n);
    for (std::uint8_t& b : m_chunk) b = readByte(s);
  }
}

// Outside R12 the whole point becomes one item: x, then the y code and y, then z if its code
// follows. In R12 only x is taken, and readR12Components fetches the rest as items of their own.
void ZaDbBinaryDxfFilerImpl::readPointValue() {
  m_xyz[0] = readDouble();
  m_xyz[1] = m_xyz[2] = 0.0;
  m_components = 1;
  if (isR12()) return;
  rdGroupCode();
  m_xyz[1] = readDouble();
  m_components = 2;
  std::uint64_t at = stream()->tell();
  // A z must carry the first code plus 20, so 30 after 10. Any other code belongs to the next
  // item, and the stream goes back to before it; z then stays 0.
  if (stream()->isEof() || rdGroupCode() != m_code + 20) {
    stream()->seek(std::int64_t(at), ZaDb::kSeekFromStart);
    return;
  }
  m_xyz[2] = readDouble();
  m_components = 3;
}

// m_code must be set before readValue, because readPointValue compares against it. The saved start
// lets pushBackItem undo this one item and no more.
int ZaDbBinaryDxfFilerImpl::nextItem() {
  m_itemStart = std::int64_t(stream()->tell());
  m_code = rdGroupCode();
  readValue(kindOf(m_code));
  return m_code;
}

void ZaDbBinaryDxfFilerImpl::pushBackItem() { stream()->seek(m_itemStart, ZaDb::kSeekFromStart); }

// Peeking reads the whole item and rewinds, but m_code and the stored value are now those of the
// peeked item. Take the current value before calling this or any of the at... tests.
int ZaDbBinaryDxfFilerImpl::currentGroupCode() {
  int code = nextItem();
  pushBackItem();
  return code;
}

void ZaDbBinaryDxfFilerImpl::seek(std::int64_t offset, ZaDb::FilerSeekType from) { stream()->seek(offset, from); }

// True where a run of data ends: at a new record, a subclass marker, an embedded object or
// extended data. At the real end of the stream the peek throws eEndOfFile instead.
bool ZaDbBinaryDxfFilerImpl::atEOF() {
  int code = currentGroupCode();
  return code == 0 || code == 100 || code == 101 || code == 1001;
}

bool ZaDbBinaryDxfFilerImpl::atEndOfObject() { return currentGroupCode() == 0; }
bool ZaDbBinaryDxfFilerImpl::atExtendedData() { return currentGroupCode() == 1001; }

// A matching marker stays consumed, so reading goes on with the data behind it. Otherwise it is
// put back and the caller can try another class name.
bool ZaDbBinaryDxfFilerImpl::atSubclassData(const ZaString& className) {
  if (nextItem() == 100 && rdString() == className) return true;
  pushBackItem();
  return false;
}

bool ZaDbBinaryDxfFilerImpl::atEmbeddedObjectStart() {
  if (nextItem() == 101 && rdString() == ZaString(ZaDbFileLiterals::Dxf::kEmbeddedObject)) return true;
  pushBackItem();
  return false;
}

// Turns the item last read into text form, the reverse of wrRawItem. Text is caret-encoded here
// and decoded there.
void ZaDbBinaryDxfFilerImpl::rdRawItems(ZaDxfRawItems& items) {
  ZaDxfCode::Type kind = kindOf(m_code);
  if (ZaDxfCode::isTextKind(kind)) {
    std::string escaped;
    items.push_back({m_code, zadxf::caretEncode(m_text, escaped) ? escaped : m_text});
  } else if (ZaDxfCode::isObjectIdKind(kind)) {
    items.push_back({m_code, m_text});
  } else if (isIntegerKind(kind)) {
    items.push_back({m_code, std::to_string(m_int)});
  } else if (isRealKind(kind)) {
    // Each component becomes an item of its own, so a point at code 10 with three components gives
    // 10, 20 and 30.
    for (int i = 0; i < m_components; ++i) items.push_back({std::int16_t(m_code + 10 * i), zadxf::exactDouble(m_xyz[i])});
  } else if (kind == ZaDxfCode::kKindBinaryChunk) {
    items.push_back({m_code, zadxf::hexEncode(m_chunk.data(), m_chunk.size())});
  } else {
    items.push_back({m_code, std::string()});
  }
}

void ZaDbBinaryDxfFilerImpl::rdString(ZaString& value) { value = decodeText(m_text.data(), int(m_text.size())); }
bool ZaDbBinaryDxfFilerImpl::rdBool() { return m_int != 0; }
std::int8_t ZaDbBinaryDxfFilerImpl::rdInt8() { return std::int8_t(m_int); }
std::int16_t ZaDbBinaryDxfFilerImpl::rdInt16() { return std::int16_t(m_int); }
std::int32_t ZaDbBinaryDxfFilerImpl::rdInt32() { return std::int32_t(m_int); }
std::int64_t ZaDbBinaryDxfFilerImpl::rdInt64() { return m_int; }
std::uint8_t ZaDbBinaryDxfFilerImpl::rdUInt8() { return std::uint8_t(m_int); }
// The cast restores the unsigned value: the bytes FF FF are stored as -1 and come back as 65535.
std::uint16_t ZaDbBinaryDxfFilerImpl::rdUInt16() { return std::uint16_t(m_int); }
std::uint32_t ZaDbBinaryDxfFilerImpl::rdUInt32() { return std::uint32_t(m_int); }
std::uint64_t ZaDbBinaryDxfFilerImpl::rdUInt64() { return std::uint64_t(m_int); }
ZaDbHandle ZaDbBinaryDxfFilerImpl::rdHandle() { return ZaDbHandle(m_text.c_str()); }
ZaDbObjectId ZaDbBinaryDxfFilerImpl::rdObjectId() { return idForHandle(rdHandle(), m_code); }

// Angles are stored in degrees and handed out in radians, so 180 gives pi.
double ZaDbBinaryDxfFilerImpl::rdDouble() {
  return kindOf(m_code) == ZaDxfCode::kKindAngle ? m_xyz[0] * zadxf::kPi / 180.0 : m_xyz[0];
}

double ZaDbBinaryDxfFilerImpl::rdAngle() { return rdDouble(); }

// Gathers y and z from the items that follow x. The first code is saved because nextItem
// overwrites m_code. With strictCodes an item of another code is put back, and the remaining
// components keep the values the caller passed in.
void ZaDbBinaryDxfFilerImpl::readR12Components(double* xyz, int count, bool strictCodes) {
  int c = m_code;
  xyz[0] = m_xyz[0];
  for (int i = 1; i < count; ++i) {
    if (nextItem() != c + 10 * i && strictCodes) {
      pushBackItem();
      return;
    }
    xyz[i] = m_xyz[0];
  }
}

void ZaDbBinaryDxfFilerImpl::rdPoint2d(ZaGePoint2d& value) {
  double xyz[3] = {value.x, value.y, 0.0};
  if (isR12()) readR12Components(xyz, 2, false);
  else xyz[0] = m_xyz[0], xyz[1] = m_xyz[1];
  value = ZaGePoint2d(xyz[0], xyz[1]);
}

void ZaDbBinaryDxfFilerImpl::rdPoint3d(ZaGePoint3d& value) {
  double xyz[3] = {value.x, value.y, value.z};
  // Strict codes let an R12 point without z keep the z already in value. In later files a missing
  // z reads as 0.
  if (isR12()) readR12Components(xyz, 3, true);
  else std::memcpy(xyz, m_xyz, sizeof xyz);
  value = ZaGePoint3d(xyz[0], xyz[1], xyz[2]);
}

void ZaDbBinaryDxfFilerImpl::rdVector2d(ZaGeVector2d& value) {
  double xyz[3] = {value.x, value.y, 0.0};
  if (isR12()) readR12Components(xyz, 2, false);
  else xyz[0] = m_xyz[0], xyz[1] = m_xyz[1];
  value = ZaGeVector2d(xyz[0], xyz[1]);
}

void ZaDbBinaryDxfFilerImpl::rdVector3d(ZaGeVector3d& value) {
  double xyz[3] = {value.x, value.y, value.z};
  if (isR12()) readR12Components(xyz, 3, false);
  else std::memcpy(xyz, m_xyz, sizeof xyz);
  value = ZaGeVector3d(xyz[0], xyz[1], xyz[2]);
}

void ZaDbBinaryDxfFilerImpl::rdScale3d(ZaGeScale3d& value) {
  double xyz[3] = {value.sx, value.sy, value.sz};
  if (isR12()) readR12Components(xyz, 3, false);
  else std::memcpy(xyz, m_xyz, sizeof xyz);
  value = ZaGeScale3d(xyz[0], xyz[1], xyz[2]);
}

void ZaDbBinaryDxfFilerImpl::rdBinaryChunk(ZaBinaryData& value) {
  value.setLogicalLength(0);
  for (std::uint8_t b : m_chunk) value.append(b);
}
