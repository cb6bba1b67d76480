// The bit streams of drawing files with handle references.
#include "dwgio/dwg/ZaDwgFileStream.h"

#include "database/database/ZaDbDatabase.h"
#include "database/root/ZaDbStub.h"
#include "dwgio/dwg/ZaDbFilerControllerImpl.h"
#include "runtime/rx/ZaError.h"

// Reads and writes the parts of a drawing bit stream that depend on the drawing itself: references
// between objects, scales, text in the drawing's code page, and the string area at the end of an
// object's data. References go to the attached id stream m_pIds where there is one and otherwise
// stay in this stream, while strings are read from m_pStrings when that is set. The controller
// supplies the version and the database, and a handle becomes an object id through that database.
// Relative references count from m_current, so reader and writer must agree on that base.
ZA_CONS_DEFINE_MEMBERS(ZaDwgFileStream, ZaDwgStream)

ZaDb::DwgVersion ZaDwgFileStream::dwgVersion(ZaDb::MaintReleaseVer* maint) const {
  if (m_pController) return m_pController->getDwgVer(maint);
  return ZaDwgStream::dwgVersion(maint);
}

ZaDbFilerController* ZaDwgFileStream::controller() const { return m_pController; }

ZaDbDatabase* ZaDwgFileStream::database() const { return m_pController ? m_pController->database() : nullptr; }

// The high four bits of the first byte are the code. Codes 2 to 5 carry the handle itself, and
// code & 3 gives the kind, so 4 becomes 0 and 5 becomes 1. The other accepted codes count from
// m_current and leave the kind a soft pointer: with m_current 0x50, code 12 and value 3 give 0x4D.
// An unknown code stops the read, as its value cannot be placed.
std::uint64_t ZaDwgFileStream::rdReferenceHandle(ZaDb::ReferenceType* kind) {
  std::uint64_t value = 0;
  unsigned code = rdHandleParts(value) >> 4;
  ZaDb::ReferenceType type = ZaDb::kSoftPointerRef;
  switch (code) {
    case 2: case 3: case 4: case 5: type = ZaDb::ReferenceType(code & 3); break;
    case 6: value = m_current + 1; break;
    case 8: value = m_current - 1; break;
    case 10: value = m_current + value; break;
    case 12: value = m_current - value; break;
    default: throw ZaError(eDwgNeedsRecovery);
  }
  if (kind) *kind = type;
  return value;
}

ZaDbObjectId ZaDwgFileStream::readReference(ZaDb::ReferenceType* kind) {
  std::uint64_t handle = rdReferenceHandle(kind);
  ZaDbDatabase* db = database();
  if (!db || handle == 0) return ZaDbObjectId();
  return db->getZaDbObjectId(ZaDbHandle(handle), false);
}

ZaDbObjectId ZaDwgFileStream::rdObjectId(ZaDb::ReferenceType* kind) {
  // Calls readReference on the id stream rather than rdObjectId, so an id stream that is this very
  // stream does not recurse.
  return m_pIds ? m_pIds->readReference(kind) : readReference(kind);
}

ZaDbObjectId ZaDwgFileStream::rdSoftOwnershipId() {
  ZaDbObjectId id = rdObjectId();
  addReference(id, ZaDb::kHardOwnershipRef);
  return id;
}

ZaDbObjectId ZaDwgFileStream::rdHardOwnershipId() {
  ZaDbObjectId id = rdObjectId();
  addReference(id, ZaDb::kHardOwnershipRef);
  return id;
}

ZaDbObjectId ZaDwgFileStream::rdHardPointerId() {
  ZaDbObjectId id = rdObjectId();
  addReference(id, ZaDb::kHardPointerRef);
  return id;
}

ZaDbObjectId ZaDwgFileStream::rdSoftPointerId() { return rdObjectId(); }

void ZaDwgFileStream::writeReference(std::uint8_t code, const ZaDbObjectId& id) {
  // An erased object is not saved: owning nothing is written for it.
  const bool owning = code == 2 || code == 3;
  const bool none = id.isNull() || (owning && id.isErased());
  const std::uint64_t handle = none ? 0 : std::uint64_t(static_cast<ZaDbStub*>(id)->handle());
  (m_pIds ? m_pIds : this)->wrHandleParts(code, handle);
}

namespace zadwg_filestream {

unsigned byteCount(std::uint64_t value) {
  unsigned count = 0;
  for (; value != 0; value >>= 8) ++count;
  return count;
}

}  // namespace zadwg_filestream

// Picks the short form of a soft pointer. From base 0x120, target 0x121 gives {6, 0}, 0x125 gives
// {10, 5} and 0x11F gives {8, 0}. Target 0x20 lies 0x100 back, two bytes against its own one, so
// it is written whole as {4, 0x20}. Zero is tested first, or a null target after base 1 would be
// taken for the handle just before.
std::pair<std::uint8_t, std::uint64_t> zadwgRelativeReference(std::uint64_t base, std::uint64_t target) {
  if (target == 0) return {4, 0};
  if (target == base + 1) return {6, 0};
  if (target > base) return {10, target - base};
  if (base - target == 1) return {8, 0};
  if (zadwg_filestream::byteCount(base - target) <= zadwg_filestream::byteCount(target)) return {12, base - target};
  return {4, target};
}

void ZaDwgFileStream::wrRelativeSoftPointerId(const ZaDbObjectId& baseId, const ZaDbObjectId& id) {
  const std::uint64_t base = baseId.isNull() ? 0 : std::uint64_t(static_cast<ZaDbStub*>(baseId)->handle());
  const std::uint64_t target = id.isNull() ? 0 : std::uint64_t(static_cast<ZaDbStub*>(id)->handle());
  const auto [code, value] = zadwgRelativeReference(base, target);
  (m_pIds ? m_pIds : this)->wrHandleParts(code, value);
}

ZaGeScale3d ZaDwgFileStream::rdScale3d() {
  if (dwgVersion() <= ZaDb::kDHL_1014) return ZaDwgStream::rdScale3d();
  const bool uniform = rdBool();
  // The second flag says that x is 1.0 and is not stored; with both flags set no number follows.
  // Otherwise y and z are coded against x as their default, so wrScale3d must use the same
  // defaults.
  const bool unitX = rdBool();
  if (uniform && unitX) return ZaGeScale3d(1.0, 1.0, 1.0);
  const double x = unitX ? 1.0 : rdRawDouble();
  if (uniform) return ZaGeScale3d(x, x, x);
  const double y = rdDoubleWithDefault(x);
  return ZaGeScale3d(x, y, rdDoubleWithDefault(x));
}

void ZaDwgFileStream::wrScale3d(const ZaGeScale3d& value) {
  if (dwgVersion() <= ZaDb::kDHL_1014) return ZaDwgStream::wrScale3d(value);
  const double x = value.sx;
  if (x == 1.0) {
    const bool unit = value.sy == 1.0 && value.sz == 1.0;
    wrBool(unit);
    wrBool(true);
    if (!unit) wrDoubleWithDefault(value.sy, 1.0), wrDoubleWithDefault(value.sz, 1.0);
    return;
  }
  const bool uniform = value.sy == value.sz && value.sz == x;
  wrBool(uniform);
  wrBool(false);
  wrRawDouble(x);
  if (!uniform) wrDoubleWithDefault(value.sy, x), wrDoubleWithDefault(value.sz, x);
}

namespace zadwg_filestream {

/// The code page of the drawing a stream reads or writes; CP_CNT (the
/// system's) where it names none.
ZaCodePageId textCodePage(const ZaDbDatabase* db) {
  const ZaCodePageId page = db ? db->dwgCodePage() : CP_UNDEFINED;
  return page == CP_UNDEFINED ? CP_CNT : page;
}

}  // namespace zadwg_filestream

ZaString ZaDwgFileStream::rdString() {
  return m_pStrings ? m_pStrings->rdString() : rdNarrowString(zadwg_filestream::textCodePage(database()));
}

void ZaDwgFileStream::wrString(const ZaString& value) {
  wrNarrowString(value, zadwg_filestream::textCodePage(database()));
}

std::uint64_t ZaDwgFileStream::bytesLeft() const {
  std::uint64_t left = ZaDwgStream::bytesLeft();
  if (m_pStrings) left += m_pStrings->bytesLeft();
  // An id stream that is this stream is already counted in the base class's figure.
  if (m_pIds && m_pIds != this) left += m_pIds->bytesLeft();
  return left;
}

namespace zadwg_filestream {

bool bitAt(const std::uint8_t* bytes, std::uint64_t bit) { return (bytes[bit / 8] >> (7 - bit % 8)) & 1; }

/// The raw little-endian 16-bit word at bit `at`.
std::uint16_t wordAt(const std::uint8_t* bytes, std::uint64_t at) {
  std::uint16_t value = 0;
  for (int i = 0; i < 16; ++i) value = std::uint16_t(value << 1 | (bitAt(bytes, at + i) ? 1 : 0));
  return std::uint16_t((value >> 8) | (value << 8));
}

}  // namespace zadwg_filestream

// Works backwards from the end of the data: a presence bit, the length words before it, then the
// strings before those. With dataBits 100 and the last bit set, the length word fills bits 83 to
// 98, and a length of 40 gives the range 43 to 83. A clear last bit gives an empty range.
ZaDwgStringData zadwgFindStringData(const std::uint8_t* bytes, std::size_t size, std::uint64_t dataBits, bool r2007) {
  std::uint64_t end = dataBits;
  if (end == 0 || end > std::uint64_t(size) * 8) throw ZaError_DwgObjectImproperlyRead();
  if (!zadwg_filestream::bitAt(bytes, --end)) return {end, end};
  std::uint64_t length = 0;
  for (unsigned shift = 0;; shift += 15) {
    if (end < 16 || shift > 60) throw ZaError_DwgObjectImproperlyRead();
    end -= 16;
    std::uint16_t word = zadwg_filestream::wordAt(bytes, end);
    // The top bit of a length word normally says that another word precedes it; the second word of
    // an R2007 length uses all 16 bits instead.
    bool whole = shift == 60 || (r2007 && shift == 15);
    length |= std::uint64_t(whole ? word : (word & 0x7FFF)) << shift;
    if (whole || !(word & 0x8000)) break;
  }
  if (length > end) throw ZaError_DwgObjectImproperlyRead();
  return {end - length, end};
}
