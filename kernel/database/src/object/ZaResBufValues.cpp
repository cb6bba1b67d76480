// Typed getters and setters of result buffers, node comparison and copying.
#include <cmath>
#include <cstring>

#include "database/database/ZaDbDatabase.h"
#include "database/object/ZaDxfCode.h"
#include "object/ZaResBufCodes.h"
#include "database/object/ZaResBuf.h"
#include "runtime/ed/ZaSelectionSet.h"

namespace {
using namespace zaresbuf;
using K = ZaDxfCode;

ZaDxfCode::Type kindOf(int code) { return ZaDxfCode::_getType(code); }

// Copies bytes rather than casting the slot, which avoids aliasing trouble. T must have the width
// that was written, or stale bytes of the slot would be read as part of the value.
template <class T>
T readRaw(const ZaResBuf::Data& data) {
  T value;
  std::memcpy(&value, data.bytes, sizeof(T));
  return value;
}

// Overwrites sizeof(T) bytes from the start of the slot and leaves the rest as they were.
template <class T>
void writeRaw(ZaResBuf::Data& data, T value) {
  std::memcpy(data.bytes, &value, sizeof(T));
}

[[noreturn]] void throwGroupCode() { throw ZaError(eInvalidGroupCode); }
}  // namespace

ZaString ZaResBuf::getString() const {
  check(K::isTextKind(kindOf(m_restype)));
  return slot<ZaString>();
}

void ZaResBuf::setString(const ZaString& value) {
  check(K::isTextKind(kindOf(m_restype)));
  slot<ZaString>() = value;
}

// Integers of 16 and 32 bits count as true when nonzero. Other kinds, 8-bit integers included,
// throw.
bool ZaResBuf::getBool() const {
  switch (kindOf(m_restype)) {
    case K::kKindBool:
      return readRaw<std::uint8_t>(m_data) != 0;
    case K::kKindInt16:
      return readRaw<std::int16_t>(m_data) != 0;
    case K::kKindInt32:
      return readRaw<std::int32_t>(m_data) != 0;
    default:
      throw ZaError_InvalidResBuf();
  }
}

void ZaResBuf::setBool(bool value) {
  check(kindOf(m_restype) == K::kKindBool);
  writeRaw<std::uint8_t>(m_data, value ? 1 : 0);
}

std::int8_t ZaResBuf::getInt8() const {
  ZaDxfCode::Type kind = kindOf(m_restype);
  check(kind == K::kKindInt8 || kind == K::kKindInt16 || kind == K::kKindInt32);
  // Keeps the low eight bits, so a stored 300 comes back as 44.
  return std::int8_t(getInt32());
}

void ZaResBuf::setInt8(std::int8_t value) {
  check(kindOf(m_restype) == K::kKindInt8);
  // Stored as 16 bits, because getInt16 and getInt32 read this kind at that width. The sign
  // survives: -1 is read back as -1.
  writeRaw<std::int16_t>(m_data, value);
}

std::int16_t ZaResBuf::getInt16() const {
  switch (kindOf(m_restype)) {
    case K::kKindBool:
      return readRaw<std::uint8_t>(m_data) != 0 ? 1 : 0;
    case K::kKindInt8:
    case K::kKindInt16:
      return readRaw<std::int16_t>(m_data);
    case K::kKindInt32:
      // Narrows without a range check: 70000 comes back as 4464.
      return std::int16_t(readRaw<std::int32_t>(m_data));
    default:
      throw ZaError_InvalidResBuf();
  }
}

void ZaResBuf::setInt16(std::int16_t value) {
  check(kindOf(m_restype) == K::kKindInt16);
  writeRaw(m_data, value);
}

// Widens the smaller integers with their sign. A boolean node throws here, although getInt16
// accepts one.
std::int32_t ZaResBuf::getInt32() const {
  switch (kindOf(m_restype)) {
    case K::kKindInt8:
    case K::kKindInt16:
      return readRaw<std::int16_t>(m_data);
    case K::kKindInt32:
      return readRaw<std::int32_t>(m_data);
    default:
      throw ZaError_InvalidResBuf();
  }
}

void ZaResBuf::setInt32(std::int32_t value) {
  check(kindOf(m_restype) == K::kKindInt32);
  writeRaw(m_data, value);
}

std::int64_t ZaResBuf::getInt64() const {
  if (kindOf(m_restype) == K::kKindInt64) return readRaw<std::int64_t>(m_data);
  // Smaller integers widen through getInt32, which also throws for kinds that are not integers.
  return getInt32();
}

void ZaResBuf::setInt64(std::int64_t value) {
  check(kindOf(m_restype) == K::kKindInt64);
  writeRaw(m_data, value);
}

double ZaResBuf::getDouble() const {
  ZaDxfCode::Type kind = kindOf(m_restype);
  check(kind == K::kKindReal || kind == K::kKindAngle);
  return readRaw<double>(m_data);
}

void ZaResBuf::setDouble(double value) {
  ZaDxfCode::Type kind = kindOf(m_restype);
  check(kind == K::kKindReal || kind == K::kKindAngle);
  writeRaw(m_data, value);
}

// Returns a reference to the heap point this node owns. It ends with the node, or when setRestype
// moves the node to another storage family.
const ZaGePoint3d& ZaResBuf::getPoint3d() const {
  // Reading the wrong kind raises eInvalidGroupCode, whereas setPoint3d raises
  // ZaError_InvalidResBuf through check.
  if (kindOf(m_restype) != K::kKindPoint) throwGroupCode();
  return *slot<ZaGePoint3d*>();
}

ZaGeVector3d ZaResBuf::getVector3d() const { return getPoint3d().asVector(); }

ZaGePoint2d ZaResBuf::getPoint2d() const {
  const ZaGePoint3d& p = getPoint3d();
  return ZaGePoint2d(p.x, p.y);
}

ZaGeVector2d ZaResBuf::getVector2d() const {
  const ZaGePoint3d& p = getPoint3d();
  return ZaGeVector2d(p.x, p.y);
}

void ZaResBuf::setPoint3d(const ZaGePoint3d& value) {
  check(kindOf(m_restype) == K::kKindPoint);
  *slot<ZaGePoint3d*>() = value;
}

void ZaResBuf::setVector3d(const ZaGeVector3d& value) { setPoint3d(ZaGePoint3d(value.x, value.y, value.z)); }

// Changes x and y and keeps the stored z: (1, 2, 3) set to (7, 8) becomes (7, 8, 3). A newly built
// point keeps the z of its default constructor.
void ZaResBuf::setPoint2d(const ZaGePoint2d& value) {
  check(kindOf(m_restype) == K::kKindPoint);
  ZaGePoint3d* p = slot<ZaGePoint3d*>();
  p->x = value.x;
  p->y = value.y;
}

void ZaResBuf::setVector2d(const ZaGeVector2d& value) { setPoint2d(ZaGePoint2d(value.x, value.y)); }

// The reference points into the slot itself, so it must not outlive the node or a change of
// storage family.
const ZaBinaryData& ZaResBuf::getBinaryChunk() const {
  if (kindOf(m_restype) != K::kKindBinaryChunk) throwGroupCode();
  return slot<ZaBinaryData>();
}

void ZaResBuf::setBinaryChunk(const ZaBinaryData& value) {
  check(kindOf(m_restype) == K::kKindBinaryChunk);
  slot<ZaBinaryData>() = value;
}

// A handle has two stored forms. Object id kinds, such as code 330, keep it as a raw 64-bit
// number; text kinds, such as code 1005, keep it as a string that is parsed on each call.
ZaDbHandle ZaResBuf::getHandle() const {
  ZaDxfCode::Type kind = kindOf(m_restype);
  if (K::isObjectIdKind(kind)) return ZaDbHandle(readRaw<std::uint64_t>(m_data));
  check(kind == K::kKindString || kind == K::kKindLayerName || kind == K::kKindHandle);
  return ZaDbHandle(slot<ZaString>());
}

void ZaResBuf::setHandle(const ZaDbHandle& value) {
  ZaDxfCode::Type kind = kindOf(m_restype);
  if (K::isObjectIdKind(kind)) return writeRaw<std::uint64_t>(m_data, value);
  // Narrower than getHandle: a plain string node can be read as a handle but not set from one.
  check(kind == K::kKindLayerName || kind == K::kKindHandle);
  slot<ZaString>() = value.ascii();
}

// Nodes that hold an id return it and ignore db. The others store a handle, which needs a database
// to resolve it; a null db throws before the kind is looked at.
ZaDbObjectId ZaResBuf::getObjectId(ZaDbDatabase* db) const {
  if (isIdCode(m_restype)) return slot<ZaDbObjectId>();
  if (!db) throw ZaError(eNoDatabase);
  return db->getZaDbObjectId(getHandle());
}

void ZaResBuf::setObjectId(const ZaDbObjectId& id) {
  if (isIdCode(m_restype)) {
    slot<ZaDbObjectId>() = id;
    return;
  }
  // Only the handle is kept, so the id's database is not remembered and getObjectId must be given
  // one.
  setHandle(id.getHandle());
}

// Stricter than getObjectId: it never resolves a handle, and throws unless the node holds an id
// itself.
ZaDbObjectId ZaResBuf::getEntName() const {
  check(isIdCode(m_restype));
  return slot<ZaDbObjectId>();
}

// Tests the code rather than the kind, because 5011 has no row in the kind tables.
const ZaCmColor& ZaResBuf::getColor() const {
  check(m_restype == 5011);
  return *slot<ZaCmColor*>();
}

void ZaResBuf::setColor(const ZaCmColor& value) {
  check(m_restype == 5011);
  *slot<ZaCmColor*>() = value;
}

ZaSmartPtr<ZaSelectionSet> ZaResBuf::getPickSet() const {
  check(m_restype == 5007);
  // The cast makes no run-time check, so the object under code 5007 must really be a
  // ZaSelectionSet.
  return ZaSmartPtr<ZaSelectionSet>(static_cast<ZaSelectionSet*>(slot<ZaRxObjectPtr>().get()));
}

void ZaResBuf::setPickSet(ZaSelectionSet* set) {
  check(m_restype == 5007);
  slot<ZaRxObjectPtr>() = set;
}

ZaSmartPtr<ZaResBuf> ZaResBuf::getResBuf() const {
  check(m_restype == 5023);
  return ZaSmartPtr<ZaResBuf>(static_cast<ZaResBuf*>(slot<ZaRxObjectPtr>().get()));
}

// Stores the head node itself, not a copy of the chain, so later changes to the chain show through
// getResBuf.
void ZaResBuf::setResBuf(ZaResBuf* chain) {
  check(m_restype == 5023);
  slot<ZaRxObjectPtr>() = chain;
}
