// The coded values of the bit stream: bit-coded numbers, doubles with
// defaults, points, thickness, extrusion, handles, texts and object ids.
#include <algorithm>
#include <bit>
#include <string>

#include "runtime/text/ZaAnsiString.h"
#include "dwgio/dwg/ZaDwgStream.h"

namespace {
/// Thickness and extrusion get their one-bit short forms from this version.
constexpr int kFirstShortFormVersion = 22;
constexpr double kMaxCoordinate = 1e100;
// The text count travels in 16 bits and is read back as unsigned, which sets this limit.
constexpr std::uint16_t kStreamValuesMaxTextCount = 0xFFFF;

/// True for a pattern that is zero, subnormal, infinite or NaN.
bool exponentIsEdge(std::uint64_t bits) {
  // The mask drops the sign bit, so negative zero counts as an edge pattern too.
  unsigned exponent = unsigned(bits >> 52) & 0x7FFu;
  return exponent == 0 || exponent == 0x7FF;
}

// An edge pattern is replaced by 0.0 instead of raising an error, so reading carries on with the
// next field.
double checkedDouble(std::uint64_t bits) { return exponentIsEdge(bits) ? 0.0 : std::bit_cast<double>(bits); }

// Gives the bytes left after leading zero bytes are dropped: 0x1234 gives 2, and 0 gives 0.
unsigned significantBytes(std::uint64_t value) {
  unsigned n = 0;
  for (; value != 0; value >>= 8) ++n;
  return n;
}
}  // namespace

// Clamps in place. rdPoint2d and rdPoint3d call it on values that checkedDouble has already
// cleared of NaN and infinity.
void zadbValidateDoubleRange(double& value) { value = std::clamp(value, -kMaxCoordinate, kMaxCoordinate); }

std::int16_t ZaDwgStream::rdInt16() {
  switch (rdCode2()) {
    case 0: return std::int16_t(rdRawUInt16());
    // The byte is widened without a sign: 0xFF reads as 255, not -1.
    case 1: return std::int16_t(rdUInt8());
    case 2: return 0;
    default: return 256;
  }
}

void ZaDwgStream::wrInt16(std::int16_t value) {
  // As unsigned, a negative value lies above 255 and takes the raw form: -1 becomes 0xFFFF under
  // code 0. The values 0 and 256 cost two bits each.
  std::uint16_t v = std::uint16_t(value);
  if (v == 0) return wrCode2(2);
  if (v == 256) return wrCode2(3);
  if (v <= 255) {
    wrCode2(1);
    return wrUInt8(std::uint8_t(v));
  }
  wrCode2(0);
  wrRawUInt16(v);
}

std::int32_t ZaDwgStream::rdInt32() {
  switch (rdCode2()) {
    case 0: return std::int32_t(rdRawUInt32());
    case 1: return std::int32_t(rdUInt8());
    case 2: return 0;
    // Code 3 stands for 256 in the 16-bit form but has no meaning here.
    default: throw ZaError_DwgObjectImproperlyRead();
  }
}

void ZaDwgStream::wrInt32(std::int32_t value) {
  std::uint32_t v = std::uint32_t(value);
  if (v == 0) return wrCode2(2);
  // A value such as 200 takes 10 bits, while 256 already needs the full 34, as this form has no
  // code for it.
  if (v <= 255) {
    wrCode2(1);
    return wrUInt8(std::uint8_t(v));
  }
  wrCode2(0);
  wrRawUInt32(v);
}

std::int64_t ZaDwgStream::rdInt64() {
  need(3);
  unsigned n = 0;
  for (int i = 0; i < 3; ++i) n = n << 1 | unsigned(rdBool());
  // Three bits cannot express a count of 8, so 7 stands for 8 bytes.
  return std::int64_t(rdRawBytesLE(n == 7 ? 8 : n));
}

void ZaDwgStream::wrInt64(std::int64_t value) {
  std::uint64_t v = std::uint64_t(value);
  unsigned n = significantBytes(v);
  // A value of 7 significant bytes is filed as 8, since code 7 is taken to mean 8. For 0x1234 the
  // bits are 010, followed by 0x34 and 0x12; 0 is three clear bits alone; a negative value takes 8
  // bytes.
  unsigned code = n >= 7 ? 7 : n;
  for (int i = 2; i >= 0; --i) wrBool(((code >> i) & 1u) != 0);
  wrRawBytesLE(v, code == 7 ? 8 : n);
}

double ZaDwgStream::rdRawDouble(bool check) {
  std::uint64_t bits = rdRawBytesLE(8);
  return check ? checkedDouble(bits) : std::bit_cast<double>(bits);
}

void ZaDwgStream::wrRawDouble(double value) { wrRawBytesLE(std::bit_cast<std::uint64_t>(value), 8); }

double ZaDwgStream::rdDouble() {
  switch (rdCode2()) {
    case 0: return rdRawDouble(true);
    case 1: return 1.0;
    case 2: return 0.0;
    default: throw ZaError_DwgObjectImproperlyRead();
  }
}

// Uses the same codes as rdDouble but returns the stored pattern untouched, so NaN, infinity and
// subnormal values get through.
double ZaDwgStream::rdDoubleNoCheck() {
  switch (rdCode2()) {
    case 0: return rdRawDouble(false);
    case 1: return 1.0;
    case 2: return 0.0;
    default: throw ZaError_DwgObjectImproperlyRead();
  }
}

void ZaDwgStream::wrDouble(double value) {
  // Negative zero matches as well, so its sign is not kept.
  if (value == 0.0) return wrCode2(2);
  if (value == 1.0) return wrCode2(1);
  wrCode2(0);
  wrRawDouble(value);
}

double ZaDwgStream::rdDoubleWithDefault(double defaultValue) {
  // The filed bytes patch the low end of the default's bit pattern, so the caller must pass the
  // very default the writer used; another one yields a different number without an error.
  std::uint64_t bits = std::bit_cast<std::uint64_t>(defaultValue);
  switch (rdCode2()) {
    case 0: return defaultValue;
    case 1:
      bits = (bits & ~0xFFFFFFFFull) | rdRawUInt32();
      return checkedDouble(bits);
    case 2: {
      // The middle two bytes are filed ahead of the low four, so the value cannot be read as one
      // little-endian run of six.
      std::uint64_t middle = rdRawUInt16();
      std::uint64_t low = rdRawUInt32();
      bits = (bits & 0xFFFF000000000000ull) | middle << 32 | low;
      return checkedDouble(bits);
    }
    default: return rdRawDouble(true);
  }
}

void ZaDwgStream::wrDoubleWithDefault(double value, double defaultValue) {
  if (value == defaultValue) return wrCode2(0);
  std::uint64_t v = std::bit_cast<std::uint64_t>(value);
  std::uint64_t d = std::bit_cast<std::uint64_t>(defaultValue);
  // The high 16 bits decide first. Against a default of 1.0 (0x3FF0 on top), 1.5 has 0x3FF8 and is
  // filed whole in 66 bits. 1.0 plus 2^-20 differs first in the middle 16 bits and takes code 2,
  // 50 bits. 1.0 plus 2^-52 differs only in the low 32 bits and takes code 1, 34 bits.
  if ((v >> 48) != (d >> 48)) {
    wrCode2(3);
    return wrRawDouble(value);
  }
  if (((v >> 32) & 0xFFFFu) == ((d >> 32) & 0xFFFFu)) {
    wrCode2(1);
    return wrRawUInt32(std::uint32_t(v));
  }
  wrCode2(2);
  wrRawUInt16(std::uint16_t(v >> 32));
  wrRawUInt32(std::uint32_t(v));
}

ZaGePoint3d ZaDwgStream::rdPointWithDefault(const ZaGePoint3d& defaultPoint) {
  double x = rdDoubleWithDefault(defaultPoint.x);
  double y = rdDoubleWithDefault(defaultPoint.y);
  return ZaGePoint3d(x, y, rdDoubleWithDefault(defaultPoint.z));
}

void ZaDwgStream::wrPointWithDefault(const ZaGePoint3d& value, const ZaGePoint3d& defaultPoint) {
  wrDoubleWithDefault(value.x, defaultPoint.x);
  wrDoubleWithDefault(value.y, defaultPoint.y);
  wrDoubleWithDefault(value.z, defaultPoint.z);
}

void ZaDwgStream::rdPoint3PairWDef(ZaGePoint3d& first, ZaGePoint3d& second) {
  bool flatZ = rdBool();
  first.x = rdRawDouble(true);
  // Each first coordinate is the default for its partner, so it must be complete before the
  // partner is read.
  second.x = rdDoubleWithDefault(first.x);
  first.y = rdRawDouble(true);
  second.y = rdDoubleWithDefault(first.y);
  first.z = second.z = 0.0;
  if (flatZ) return;
  first.z = rdRawDouble(true);
  second.z = rdDoubleWithDefault(first.z);
}

void ZaDwgStream::wrPoint3PairWDef(const ZaGePoint3d& first, const ZaGePoint3d& second) {
  // Both z values must be zero for the flag. For (5, 7, 0) and (5, 9, 0) the pair takes 197 bits:
  // the flag, 64 and 2 for x, 64 and 66 for y.
  bool flatZ = first.z == 0.0 && second.z == 0.0;
  wrBool(flatZ);
  wrRawDouble(first.x);
  wrDoubleWithDefault(second.x, first.x);
  wrRawDouble(first.y);
  wrDoubleWithDefault(second.y, first.y);
  if (flatZ) return;
  wrRawDouble(first.z);
  wrDoubleWithDefault(second.z, first.z);
}

ZaGePoint2d ZaDwgStream::rdPoint2d() {
  // Two plain 64-bit doubles without codes, unlike rdPoint3d, where each coordinate has its own
  // two-bit code.
  double x = rdRawDouble(true), y = rdRawDouble(true);
  zadbValidateDoubleRange(x);
  zadbValidateDoubleRange(y);
  return ZaGePoint2d(x, y);
}

ZaGeVector2d ZaDwgStream::rdVector2d() {
  ZaGePoint2d p = rdPoint2d();
  return ZaGeVector2d(p.x, p.y);
}

ZaGePoint3d ZaDwgStream::rdPoint3d() {
  double x = rdDouble(), y = rdDouble(), z = rdDouble();
  zadbValidateDoubleRange(x);
  zadbValidateDoubleRange(y);
  zadbValidateDoubleRange(z);
  return ZaGePoint3d(x, y, z);
}

ZaGeVector3d ZaDwgStream::rdVector3d() {
  ZaGePoint3d p = rdPoint3d();
  return ZaGeVector3d(p.x, p.y, p.z);
}

ZaGeScale3d ZaDwgStream::rdScale3d() {
  // Scale factors go through the edge check of rdDouble but are not clamped as coordinates are.
  double x = rdDouble(), y = rdDouble();
  return ZaGeScale3d(x, y, rdDouble());
}

void ZaDwgStream::wrPoint2d(const ZaGePoint2d& value) {
  wrRawDouble(value.x);
  wrRawDouble(value.y);
}

void ZaDwgStream::wrVector2d(const ZaGeVector2d& value) { wrPoint2d(ZaGePoint2d(value.x, value.y)); }

void ZaDwgStream::wrPoint3d(const ZaGePoint3d& value) {
  wrDouble(value.x);
  wrDouble(value.y);
  wrDouble(value.z);
}

void ZaDwgStream::wrVector3d(const ZaGeVector3d& value) { wrPoint3d(ZaGePoint3d(value.x, value.y, value.z)); }

void ZaDwgStream::wrScale3d(const ZaGeScale3d& value) {
  wrDouble(value.sx);
  wrDouble(value.sy);
  wrDouble(value.sz);
}

double ZaDwgStream::rdThickness() {
  if (dwgVersion() < kFirstShortFormVersion) return rdDouble();
  // A set bit means zero and nothing follows it.
  return rdBool() ? 0.0 : rdDouble();
}

void ZaDwgStream::wrThickness(double value) {
  if (dwgVersion() < kFirstShortFormVersion) return wrDouble(value);
  // Values this close to zero are filed as zero in the short form; 5e-11 reads back as 0.0,
  // whereas the older form keeps it.
  bool zero = value > -1e-10 && value < 1e-10;
  wrBool(zero);
  if (!zero) wrDouble(value);
}

ZaGeVector3d ZaDwgStream::rdR13Extrusion() {
  ZaGeVector3d v = rdVector3d();
  // A vector along the z axis is brought to unit length, so (0, 0, 0.5) becomes (0, 0, 1). A
  // tilted vector is left as it was filed.
  if (v.x == 0.0 && v.y == 0.0) v.z = v.z > 0.0 ? 1.0 : -1.0;
  return v;
}

void ZaDwgStream::wrR13Extrusion(const ZaGeVector3d& value) {
  ZaGeVector3d v = value;
  if (v.x == 0.0 && v.y == 0.0) v.z = v.z > 0.0 ? 1.0 : -1.0;
  wrVector3d(v);
}

ZaGeVector3d ZaDwgStream::rdExtrusion() {
  // The version is tested first, so streams without the short form do not lose a bit to the flag.
  if (dwgVersion() >= kFirstShortFormVersion && rdBool()) return ZaGeVector3d(0.0, 0.0, 1.0);
  return rdR13Extrusion();
}

void ZaDwgStream::wrExtrusion(const ZaGeVector3d& value) {
  if (dwgVersion() < kFirstShortFormVersion) return wrR13Extrusion(value);
  // The match is exact. (0, 0, 0.5) gets a clear flag and is then filed in full as (0, 0, 1) by
  // wrR13Extrusion.
  bool unitZ = value.x == 0.0 && value.y == 0.0 && value.z == 1.0;
  wrBool(unitZ);
  if (!unitZ) wrR13Extrusion(value);
}

std::uint8_t ZaDwgStream::rdHandleParts(std::uint64_t& value) {
  std::uint8_t first = rdUInt8();
  // The low half of the first byte counts the value bytes and the high half is the code. More than
  // 8 would not fit the 64-bit value.
  unsigned count = first & 0x0Fu;
  if (count > 8) throw ZaError_DwgObjectImproperlyRead();
  need(std::uint64_t(count) * 8);
  value = 0;
  // Handle bytes run from high to low, unlike the raw integers: 0x52, 0x12, 0x34 is code 5 with
  // value 0x1234.
  for (unsigned i = 0; i < count; ++i) value = value << 8 | rdUInt8();
  // The whole first byte is returned, count included, so a caller wanting the code must shift it
  // down by 4.
  return first;
}

void ZaDwgStream::wrHandleParts(std::uint8_t code, std::uint64_t value) {
  unsigned count = significantBytes(value);
  wrUInt8(std::uint8_t((code & 0x0Fu) << 4 | count));
  // Testing before the decrement lets the unsigned index stop at 0. A zero value has no bytes
  // after the first.
  for (unsigned i = count; i-- > 0;) wrUInt8(std::uint8_t(value >> (8 * i)));
}

ZaDbHandle ZaDwgStream::rdDbHandle() {
  std::uint64_t value = 0;
  rdHandleParts(value);
  return ZaDbHandle(value);
}

void ZaDwgStream::wrDbHandle(const ZaDbHandle& value) { wrHandleParts(0, std::uint64_t(value)); }

ZaString ZaDwgStream::rdString() { return rdNarrowString(CP_CNT); }

void ZaDwgStream::wrString(const ZaString& value) { wrNarrowString(value, CP_CNT); }

ZaString ZaDwgStream::rdNarrowString(ZaCodePageId codePage) {
  // Counts above 32767 pass through rdInt16 as negative numbers, and the cast restores them:
  // -25536 is 40000 again.
  std::uint16_t count = std::uint16_t(rdInt16());
  // The count is checked against the bits left before any memory is set aside for it.
  need(std::uint64_t(count) * 8);
  std::string bytes(count, '\0');
  rdBytes(bytes.data(), count);
  // One closing NUL is dropped when the filed count included it; further ones stay in the text.
  if (count > 0 && bytes.back() == '\0') bytes.pop_back();
  return ZaString(bytes.data(), int(bytes.size()), codePage);
}

void ZaDwgStream::wrNarrowString(const ZaString& value, ZaCodePageId codePage) {
  // With CP_CNT the text's own bytes are filed, without a conversion through ZaAnsiString.
  if (codePage == CP_CNT) {
    const int length = value.getLengthA();
    if (length > kStreamValuesMaxTextCount) throw ZaError(eStringTooLong);
    wrInt16(std::int16_t(std::uint16_t(length)));
    wrBytes(static_cast<const char*>(value), std::uint32_t(length));
    return;
  }
  const ZaAnsiString narrow(value, codePage);
  // Measured after the conversion, because the count must match the bytes that follow it.
  const int length = narrow.getLength();
  if (length > kStreamValuesMaxTextCount) throw ZaError(eStringTooLong);
  wrInt16(std::int16_t(std::uint16_t(length)));
  wrBytes(narrow.c_str(), std::uint32_t(length));
}

ZaDbObjectId ZaDwgStream::rdObjectId(ZaDb::ReferenceType* kind) {
  // Read in both cases, so the 66 bits are consumed and the kind is reported even if the id is
  // then dropped.
  const ZaDbObjectId id = rdInProcessId(kind);
  // Only this process's own streams carry addresses. The bits of a stream
  // filed as a file's come from outside, and a file's references are
  // handles that only a drawing resolves (ZaDwgFileStream): taken as an
  // address they would be dereferenced by whoever applies the id.
  return filerType() == ZaDb::kFileFiler ? ZaDbObjectId() : id;
}

ZaDbObjectId ZaDwgStream::rdInProcessId(ZaDb::ReferenceType* kind) {
  // Checked as one piece, so a stream that is too short throws before the position moves.
  need(2 + 64);
  unsigned code = rdCode2();
  auto address = std::uintptr_t(rdRawBytesLE(8));
  if (kind) *kind = ZaDb::ReferenceType(code);
  return ZaDbObjectId(reinterpret_cast<ZaDbStub*>(address));
}

void ZaDwgStream::wrObjectId(const ZaDbObjectId& id, ZaDb::ReferenceType kind) {
  wrCode2(unsigned(kind));
  // The address is widened to 8 bytes whatever the pointer size, which matches the fixed width
  // that rdInProcessId reads.
  wrRawBytesLE(std::uint64_t(reinterpret_cast<std::uintptr_t>(static_cast<ZaDbStub*>(id))), 8);
}

// The four typed readers are the same read: the kind bits are passed over, not compared with the
// method called.
ZaDbObjectId ZaDwgStream::rdSoftOwnershipId() { return rdObjectId(); }
ZaDbObjectId ZaDwgStream::rdHardOwnershipId() { return rdObjectId(); }
ZaDbObjectId ZaDwgStream::rdHardPointerId() { return rdObjectId(); }
ZaDbObjectId ZaDwgStream::rdSoftPointerId() { return rdObjectId(); }
// The four writers differ only in the two kind bits ahead of the address.
void ZaDwgStream::wrSoftPointerId(const ZaDbObjectId& id) { wrObjectId(id, ZaDb::kSoftPointerRef); }
void ZaDwgStream::wrHardPointerId(const ZaDbObjectId& id) { wrObjectId(id, ZaDb::kHardPointerRef); }
void ZaDwgStream::wrSoftOwnershipId(const ZaDbObjectId& id) { wrObjectId(id, ZaDb::kSoftOwnershipRef); }
void ZaDwgStream::wrHardOwnershipId(const ZaDbObjectId& id) { wrObjectId(id, ZaDb::kHardOwnershipRef); }
