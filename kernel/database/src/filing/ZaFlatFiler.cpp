// The flat filer: plain little-endian values over a caller's byte stream.
#include "database/filing/ZaFlatFiler.h"

#include <vector>

#include "runtime/text/ZaAnsiString.h"
#include "runtime/io/ZaPlatformStreamer.h"

namespace PS = ZaPlatformStreamer;

namespace {
// Reached from controller() and from the eight methods that read or write object ids. It throws
// instead of writing or returning a placeholder, which would shift or falsify the values around
// it. Being [[noreturn]], it lets the methods with a return type end without a return statement.
[[noreturn]] void flatFilerNotApplicable() { throw ZaError(eNotApplicable); }

/// Longest text whose byte count reads back as a non-negative 16-bit value.
constexpr int kMaxFlatText = 0x7FFF;
}  // namespace

ZA_CONS_DEFINE_MEMBERS(ZaFlatFiler, ZaDbDwgFiler)

ZaStreamBuf& ZaFlatFiler::stream() const {
  // The methods that touch data fetch the stream through here, so a filer without a stream fails
  // with eNoInputFiler before a byte moves instead of dereferencing null.
  if (!m_pStream) throw ZaError(eNoInputFiler);
  return *m_pStream;
}

std::uint64_t ZaFlatFiler::bytesLeft() const {
  ZaStreamBuf& s = stream();
  std::uint64_t pos = s.tell(), end = s.length();
  // A position past the end counts as nothing left. With end 10 and position 12 the unsigned
  // difference would wrap to a huge number, and needBytes() would then let the read through.
  return pos > end ? 0 : end - pos;
}

void ZaFlatFiler::needBytes(std::uint64_t count) const {
  if (bytesLeft() < count) throw ZaError_DwgObjectImproperlyRead();
}

ZaDbFilerController* ZaFlatFiler::controller() const { flatFilerNotApplicable(); }
void ZaFlatFiler::seek(std::int64_t offset, ZaDb::FilerSeekType from) { stream().seek(offset, from); }
std::int64_t ZaFlatFiler::tell() const { return std::int64_t(stream().tell()); }

bool ZaFlatFiler::rdBool() { return stream().getByte() != 0; }
void ZaFlatFiler::rdBytes(void* buffer, std::uint32_t count) { stream().getBytes(buffer, count); }
std::int8_t ZaFlatFiler::rdInt8() { return std::int8_t(stream().getByte()); }
std::uint8_t ZaFlatFiler::rdUInt8() { return stream().getByte(); }
std::int16_t ZaFlatFiler::rdInt16() { return PS::rdInt16(stream()); }
std::int32_t ZaFlatFiler::rdInt32() { return PS::rdInt32(stream()); }
std::int64_t ZaFlatFiler::rdInt64() { return PS::rdInt64(stream()); }
double ZaFlatFiler::rdDouble() { return PS::rdDouble(stream()); }
// A handle takes a fixed 8 bytes here. The cast from signed to unsigned keeps the bit pattern, so
// handles with the top bit set survive the round trip with wrDbHandle().
ZaDbHandle ZaFlatFiler::rdDbHandle() { return ZaDbHandle(std::uint64_t(PS::rdInt64(stream()))); }

// Reads what wrString() writes: a 16-bit byte count, then that many bytes of narrow text without a
// terminating zero. The count is checked for sign and against the rest of the stream before the
// buffer is allocated, so a damaged count ends in an error and not in a partial text.
ZaString ZaFlatFiler::rdString() {
  std::int16_t length = PS::rdInt16(stream());
  if (length < 0) throw ZaError_DwgObjectImproperlyRead();
  needBytes(std::uint64_t(length));
  // The extra zeroed byte keeps the buffer terminated, and keeps data() usable when the count is
  // 0.
  std::vector<char> bytes(std::size_t(length) + 1, '\0');
  stream().getBytes(bytes.data(), std::uint32_t(length));
  ZaString text;
  text = ZaAnsiString(bytes.data(), length);
  return text;
}

ZaDbObjectId ZaFlatFiler::rdSoftOwnershipId() { flatFilerNotApplicable(); }
ZaDbObjectId ZaFlatFiler::rdHardOwnershipId() { flatFilerNotApplicable(); }
ZaDbObjectId ZaFlatFiler::rdHardPointerId() { flatFilerNotApplicable(); }
ZaDbObjectId ZaFlatFiler::rdSoftPointerId() { flatFilerNotApplicable(); }

ZaGePoint2d ZaFlatFiler::rdPoint2d() {
  double v[2];
  PS::rd2Doubles(stream(), v);
  return ZaGePoint2d(v[0], v[1]);
}

ZaGePoint3d ZaFlatFiler::rdPoint3d() {
  double v[3];
  PS::rd3Doubles(stream(), v);
  return ZaGePoint3d(v[0], v[1], v[2]);
}

// Vectors and scales share the layout of points, so reading goes through the point methods. The
// writers below do the same; a change to the point layout changes these too.
ZaGeVector2d ZaFlatFiler::rdVector2d() {
  ZaGePoint2d p = rdPoint2d();
  return ZaGeVector2d(p.x, p.y);
}

ZaGeVector3d ZaFlatFiler::rdVector3d() {
  ZaGePoint3d p = rdPoint3d();
  return ZaGeVector3d(p.x, p.y, p.z);
}

ZaGeScale3d ZaFlatFiler::rdScale3d() {
  ZaGePoint3d p = rdPoint3d();
  return ZaGeScale3d(p.x, p.y, p.z);
}

// Writes exactly 1 or 0, while rdBool() accepts any non-zero byte as true.
void ZaFlatFiler::wrBool(bool value) { stream().putByte(value ? 1 : 0); }
void ZaFlatFiler::wrBytes(const void* buffer, std::uint32_t count) { stream().putBytes(buffer, count); }
void ZaFlatFiler::wrInt8(std::int8_t value) { stream().putByte(std::uint8_t(value)); }
void ZaFlatFiler::wrUInt8(std::uint8_t value) { stream().putByte(value); }
void ZaFlatFiler::wrInt16(std::int16_t value) { PS::wrInt16(stream(), value); }
void ZaFlatFiler::wrInt32(std::int32_t value) { PS::wrInt32(stream(), value); }
void ZaFlatFiler::wrInt64(std::int64_t value) { PS::wrInt64(stream(), value); }
void ZaFlatFiler::wrDouble(double value) { PS::wrDouble(stream(), value); }
void ZaFlatFiler::wrDbHandle(const ZaDbHandle& value) { PS::wrInt64(stream(), std::int64_t(std::uint64_t(value))); }

// The prefix counts bytes of the narrow form, not characters of the wide text. "abc" becomes 03 00
// 61 62 63, and an empty string is just 00 00.
void ZaFlatFiler::wrString(const ZaString& value) {
  const char* narrow = static_cast<const char*>(value);
  int length = value.getLengthA();
  // Tested before the first write, so a text that is too long leaves the stream untouched. A
  // length of 40000 cast to 16 bits would turn into -25536, which rdString() rejects.
  if (length > kMaxFlatText) throw ZaError(eStringTooLong);
  PS::wrInt16(stream(), std::int16_t(length));
  stream().putBytes(narrow, std::uint32_t(length));
}

void ZaFlatFiler::wrSoftOwnershipId(const ZaDbObjectId&) { flatFilerNotApplicable(); }
void ZaFlatFiler::wrHardOwnershipId(const ZaDbObjectId&) { flatFilerNotApplicable(); }
void ZaFlatFiler::wrSoftPointerId(const ZaDbObjectId&) { flatFilerNotApplicable(); }
void ZaFlatFiler::wrHardPointerId(const ZaDbObjectId&) { flatFilerNotApplicable(); }

void ZaFlatFiler::wrPoint2d(const ZaGePoint2d& value) {
  const double v[2] = {value.x, value.y};
  PS::wr2Doubles(stream(), v);
}

void ZaFlatFiler::wrPoint3d(const ZaGePoint3d& value) {
  const double v[3] = {value.x, value.y, value.z};
  PS::wr3Doubles(stream(), v);
}

void ZaFlatFiler::wrVector2d(const ZaGeVector2d& value) { wrPoint2d(ZaGePoint2d(value.x, value.y)); }
void ZaFlatFiler::wrVector3d(const ZaGeVector3d& value) { wrPoint3d(ZaGePoint3d(value.x, value.y, value.z)); }

void ZaFlatFiler::wrScale3d(const ZaGeScale3d& value) {
  wrPoint3d(ZaGePoint3d(value.sx, value.sy, value.sz));
}
