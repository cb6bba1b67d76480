// The page filer: native values and stub addresses over a byte stream.
#include "database/paging/ZaDbPageFiler.h"

#include <limits>
#include <vector>

#include "database/root/ZaDbStub.h"

// Reads and writes fields as raw bytes in the machine's own layout, on a stream set from outside
// or else on the filer's own memory stream. Ids are stored as the bare addresses of their stubs,
// so a page has meaning only in the process that wrote it and while those stubs live. Nothing in
// the stream marks a field's type, so reads must repeat the writes in the same order and widths.
// Numbers pass through the get and put templates, and texts, points, vectors and scales are built
// from the simpler calls.
static_assert(sizeof(wchar_t) == 4, "page texts hold 4-byte characters");

namespace zadb_page_filer {
/// The 16-bit count that says a 32-bit count follows.
constexpr std::uint16_t kLongTextMark = 0xFFFF;
}  // namespace zadb_page_filer

ZaDbPageFiler::ZaDbPageFiler(ZaDbDatabase* database) : m_pDatabase(database) {}

ZaDbPageFiler::ZaDbPageFiler(ZaDbDatabase* database, ZaStreamBuf* stream) : m_pDatabase(database) {
  setStream(stream);
}

ZaDbPageFiler::~ZaDbPageFiler() = default;

// The outside stream wins when there is one. The cast is needed because const methods such as tell
// and bytesLeft also come through here, while the stream they use is not const.
ZaStreamBuf* ZaDbPageFiler::stream() const {
  if (m_pOutside) return m_pOutside.get();
  return const_cast<ZaStaticRxObject<ZaMemoryStreamImpl<ZaMemoryStream>>*>(&m_ownStream);
}

// Null switches back to the filer's own stream. Neither stream is rewound, so the caller sets the
// position.
void ZaDbPageFiler::setStream(ZaStreamBuf* stream) { m_pOutside = stream; }

// Names the current version whatever the database was loaded from, so that writing and reading
// back take the same branches in an object's filing code.
ZaDb::DwgVersion ZaDbPageFiler::dwgVersion(ZaDb::MaintReleaseVer* maint) const {
  if (maint) *maint = ZaDb::kMReleaseCurrent;
  return ZaDb::kDHL_CURRENT;
}

// An unknown origin is refused before the stream sees it.
void ZaDbPageFiler::seek(std::int64_t offset, ZaDb::FilerSeekType from) {
  if (from != ZaDb::kSeekFromStart && from != ZaDb::kSeekFromCurrent && from != ZaDb::kSeekFromEnd)
    throw ZaError(eInvalidInput);
  stream()->seek(offset, from);
}

std::int64_t ZaDbPageFiler::tell() const { return std::int64_t(stream()->tell()); }

// A position past the end counts as nothing left, where the plain subtraction would wrap.
std::uint64_t ZaDbPageFiler::bytesLeft() const {
  ZaStreamBuf* s = stream();
  const std::uint64_t at = s->tell(), end = s->length();
  return at > end ? 0 : end - at;
}

// Copies sizeof(T) bytes straight into the value, so T must be trivially copyable and of the same
// width as in the matching put.
template <class T>
T ZaDbPageFiler::get() {
  T value{};
  stream()->getBytes(&value, sizeof value);
  return value;
}

template <class T>
void ZaDbPageFiler::put(const T& value) {
  stream()->putBytes(&value, sizeof value);
}

// The address is taken as read, with no lookup or check; the stub must still exist.
ZaDbObjectId ZaDbPageFiler::getId() { return ZaDbObjectId(get<ZaDbStub*>()); }
void ZaDbPageFiler::putId(const ZaDbObjectId& id) { put(static_cast<ZaDbStub*>(id)); }

// One byte on the page; a nonzero byte of another value also reads as true.
bool ZaDbPageFiler::rdBool() { return get<std::uint8_t>() != 0; }
void ZaDbPageFiler::wrBool(bool value) { put(std::uint8_t(value ? 1 : 0)); }
// A count of zero does not touch the stream, so empty data may come with a null buffer.
void ZaDbPageFiler::rdBytes(void* buffer, std::uint32_t count) {
  if (count) stream()->getBytes(buffer, count);
}
void ZaDbPageFiler::wrBytes(const void* buffer, std::uint32_t count) {
  if (count) stream()->putBytes(buffer, count);
}
std::int8_t ZaDbPageFiler::rdInt8() { return get<std::int8_t>(); }
void ZaDbPageFiler::wrInt8(std::int8_t value) { put(value); }
std::uint8_t ZaDbPageFiler::rdUInt8() { return get<std::uint8_t>(); }
void ZaDbPageFiler::wrUInt8(std::uint8_t value) { put(value); }
std::int16_t ZaDbPageFiler::rdInt16() { return get<std::int16_t>(); }
void ZaDbPageFiler::wrInt16(std::int16_t value) { put(value); }
std::int32_t ZaDbPageFiler::rdInt32() { return get<std::int32_t>(); }
void ZaDbPageFiler::wrInt32(std::int32_t value) { put(value); }
std::int64_t ZaDbPageFiler::rdInt64() { return get<std::int64_t>(); }
void ZaDbPageFiler::wrInt64(std::int64_t value) { put(value); }
double ZaDbPageFiler::rdDouble() { return get<double>(); }
void ZaDbPageFiler::wrDouble(double value) { put(value); }
ZaDbHandle ZaDbPageFiler::rdDbHandle() { return ZaDbHandle(get<std::uint64_t>()); }
void ZaDbPageFiler::wrDbHandle(const ZaDbHandle& value) { put(std::uint64_t(value)); }

// The count goes through the filer's own 16-bit calls, so that a filer
// derived from this one sees it as an ordinary field.
ZaString ZaDbPageFiler::rdString() {
  // The cast to unsigned undoes the sign of the 16-bit call: a length of 40000 is stored as -25536
  // and comes back as 40000.
  std::uint32_t count = std::uint16_t(rdInt16());
  if (count == zadb_page_filer::kLongTextMark) count = std::uint32_t(rdInt32());
  // Checked before the buffer is allocated, so a damaged count cannot ask for gigabytes. Dividing
  // the bytes left avoids the overflow of multiplying the count: 10 bytes hold 2 whole characters,
  // so a count of 3 throws.
  if (bytesLeft() / sizeof(wchar_t) < count) throw ZaError_DwgObjectImproperlyRead();
  // One more than the count, so that the text ends in a zero even though none is stored.
  std::vector<wchar_t> units(std::size_t(count) + 1, L'\0');
  rdBytes(units.data(), std::uint32_t(count * sizeof(wchar_t)));
  return ZaString(units.data());
}

// Lengths up to 65534 take two bytes. From 65535 on, the mark and a 32-bit count take six, since
// 65535 itself is the mark.
void ZaDbPageFiler::wrString(const ZaString& value) {
  const std::uint32_t count = std::uint32_t(value.getLength());
  if (count < zadb_page_filer::kLongTextMark) {
    wrInt16(std::int16_t(count));
  } else {
    wrInt16(std::int16_t(zadb_page_filer::kLongTextMark));
    wrInt32(std::int32_t(count));
  }
  wrBytes(value.c_str(), std::uint32_t(count * sizeof(wchar_t)));
}

// The four kinds of reference look alike on the page; the difference lies in which call the object
// makes.
ZaDbObjectId ZaDbPageFiler::rdSoftOwnershipId() { return getId(); }
ZaDbObjectId ZaDbPageFiler::rdHardOwnershipId() { return getId(); }
ZaDbObjectId ZaDbPageFiler::rdHardPointerId() { return getId(); }
ZaDbObjectId ZaDbPageFiler::rdSoftPointerId() { return getId(); }
void ZaDbPageFiler::wrSoftOwnershipId(const ZaDbObjectId& id) { putId(id); }
void ZaDbPageFiler::wrHardOwnershipId(const ZaDbObjectId& id) { putId(id); }
void ZaDbPageFiler::wrHardPointerId(const ZaDbObjectId& id) { putId(id); }
void ZaDbPageFiler::wrSoftPointerId(const ZaDbObjectId& id) { putId(id); }

ZaGePoint2d ZaDbPageFiler::rdPoint2d() {
  // Read into a local first: the order in which arguments are evaluated is not fixed, so two reads
  // inside the call could swap x and y.
  const double x = rdDouble();
  return ZaGePoint2d(x, rdDouble());
}
void ZaDbPageFiler::wrPoint2d(const ZaGePoint2d& value) {
  wrDouble(value.x);
  wrDouble(value.y);
}
ZaGePoint3d ZaDbPageFiler::rdPoint3d() {
  const double x = rdDouble(), y = rdDouble();
  return ZaGePoint3d(x, y, rdDouble());
}
void ZaDbPageFiler::wrPoint3d(const ZaGePoint3d& value) {
  wrDouble(value.x);
  wrDouble(value.y);
  wrDouble(value.z);
}
ZaGeVector2d ZaDbPageFiler::rdVector2d() {
  const ZaGePoint2d p = rdPoint2d();
  return ZaGeVector2d(p.x, p.y);
}
void ZaDbPageFiler::wrVector2d(const ZaGeVector2d& value) { wrPoint2d(ZaGePoint2d(value.x, value.y)); }
ZaGeVector3d ZaDbPageFiler::rdVector3d() {
  const ZaGePoint3d p = rdPoint3d();
  return ZaGeVector3d(p.x, p.y, p.z);
}
void ZaDbPageFiler::wrVector3d(const ZaGeVector3d& value) { wrPoint3d(ZaGePoint3d(value.x, value.y, value.z)); }
ZaGeScale3d ZaDbPageFiler::rdScale3d() {
  const ZaGePoint3d p = rdPoint3d();
  return ZaGeScale3d(p.x, p.y, p.z);
}
// Scales and vectors share the layout of a point, three doubles in the order x, y, z.
void ZaDbPageFiler::wrScale3d(const ZaGeScale3d& value) { wrPoint3d(ZaGePoint3d(value.sx, value.sy, value.sz)); }
