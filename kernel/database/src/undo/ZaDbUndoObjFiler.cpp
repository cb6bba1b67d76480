// The typed-item filer of differential undo.
#include "database/undo/ZaDbUndoObjFiler.h"

#include <cstring>

#include "runtime/rx/ZaError.h"

// Both uses in differential undo start from an empty filer: a snapshot filled by the object's
// dwgOut, and the rebuilt state that a difference script then edits.
ZaSmartPtr<ZaDbUndoObjFiler> ZaDbUndoObjFiler::createObject(ZaDbDatabase* db) {
  struct Counted : ZaDbUndoObjFiler {};
  ZaSmartPtr<ZaDbUndoObjFiler> filer = ZaRxObjectImpl<Counted, ZaDbUndoObjFiler>::createObject();
  filer->m_pDb = db;
  return filer;
}

// The stores are cleared together because items refer to points and bytes by index; an item that
// outlived them would point at nothing. The database stays set.
void ZaDbUndoObjFiler::reset() {
  m_items.clear();
  m_2d.clear();
  m_3d.clear();
  m_bytes.clear();
  m_cursor = 0;
}

const ZaDbUndoObjFiler::DataRef& ZaDbUndoObjFiler::item(int index) const {
  if (index < 0 || index >= size()) throw ZaError(eInvalidIndex);
  return m_items[std::size_t(index)];
}

// An index past the end throws before the cursor moves, so a failed read leaves the position
// unchanged. The item's type is not compared with what the caller asks for: values have to be read
// in the order and with the types they were written.
const ZaDbUndoObjFiler::DataRef& ZaDbUndoObjFiler::next() {
  const DataRef& ref = item(m_cursor);
  ++m_cursor;
  return ref;
}

const ZaGePoint2d& ZaDbUndoObjFiler::value2d(const DataRef& ref) const {
  if (ref.i < 0 || std::size_t(ref.i) >= m_2d.size()) throw ZaError(eInvalidIndex);
  return m_2d[std::size_t(ref.i)];
}

const ZaGePoint3d& ZaDbUndoObjFiler::value3d(const DataRef& ref) const {
  if (ref.i < 0 || std::size_t(ref.i) >= m_3d.size()) throw ZaError(eInvalidIndex);
  return m_3d[std::size_t(ref.i)];
}

// An index equal to size() appends. The cursor moves along when it stands at or behind the new
// item: from 3, an insertion at 3 takes it to 4, which is what lets consecutive writes land one
// after the other, while an insertion at 5 leaves it at 3. The returned reference holds until the
// next insertion or removal.
ZaDbUndoObjFiler::DataRef& ZaDbUndoObjFiler::insertRef(int index, EDataType type) {
  if (index < 0 || index > size()) throw ZaError(eInvalidIndex);
  auto it = m_items.insert(m_items.begin() + index, DataRef());
  if (m_cursor >= index) ++m_cursor;
  it->type = type;
  return *it;
}

// Removes the items but not their points or bytes, since other items refer to those stores by
// index. With five items, start 1 and count 2, the old item 3 becomes item 1. The cursor is not
// adjusted, so rewind before reading on, as readObjectDiff does after the script.
void ZaDbUndoObjFiler::deleteItemsAt(int start, int count) {
  if (count <= 0) return;
  if (start < 0 || start + count > size()) throw ZaError(eInvalidIndex);
  m_items.erase(m_items.begin() + start, m_items.begin() + start + count);
}

// The size before the push is the index of the new point: with two points stored the item gets 2.
// The store follows the order of writing, which differs from the item order once items are
// inserted in the middle.
void ZaDbUndoObjFiler::put2d(EDataType type, const ZaGePoint2d& p) {
  appendRef(type).i = std::int64_t(m_2d.size());
  m_2d.push_back(p);
}

void ZaDbUndoObjFiler::put3d(EDataType type, const ZaGePoint3d& p) {
  appendRef(type).i = std::int64_t(m_3d.size());
  m_3d.push_back(p);
}

ZaGeScale3d ZaDbUndoObjFiler::rdScale3d() {
  const ZaGePoint3d p = rdPoint3d();
  return ZaGeScale3d(p.x, p.y, p.z);
}

// The item keeps offset and length, the bytes go to the end of the shared store: with 10 bytes
// stored, 4 more give offset 10 and length 4. A count of 0 still makes an item, so reads stay in
// step with writes.
void ZaDbUndoObjFiler::wrBytes(const void* buffer, std::uint32_t count) {
  DataRef& ref = appendRef(kBytes);
  ref.length = count;
  ref.i = std::int64_t(m_bytes.size());
  const auto* bytes = static_cast<const std::int8_t*>(buffer);
  m_bytes.insert(m_bytes.end(), bytes, bytes + count);
}

void ZaDbUndoObjFiler::rdBytes(void* buffer, std::uint32_t count) {
  const DataRef& ref = next();
  const std::size_t offset = std::size_t(ref.i);
  if (ref.i < 0 || offset + count > m_bytes.size()) throw ZaError(eInvalidIndex);
  // With a count of 0 the buffer is not touched, though the item has been consumed.
  if (count) std::memcpy(buffer, m_bytes.data() + offset, count);
}

// Compares values across two filers. Points and bytes are looked up in each filer's own store,
// because equal values may lie at different indexes there. The type counts too: an Int16 of 5
// differs from an Int32 of 5.
bool ZaDbUndoObjFiler::isItemEqual(int index, const ZaDbUndoObjFiler& other, int otherIndex) const {
  const DataRef& a = item(index);
  const DataRef& b = other.item(otherIndex);
  if (a.type != b.type) return false;
  switch (a.type) {
    case kBool: case kInt8: case kUInt8: case kInt16: case kInt32: case kInt64: case kHandle: return a.i == b.i;
    case kSoftOwnershipId: case kHardOwnershipId: case kSoftPointerId: case kHardPointerId: return a.id == b.id;
    case kString: return a.text == b.text;
    case kBytes:
      // The length test comes first, so memcmp is not called for empty items.
      return a.length == b.length &&
             (a.length == 0 || std::memcmp(m_bytes.data() + a.i, other.m_bytes.data() + b.i, a.length) == 0);
    // An exact comparison, so a NaN differs even from itself and is treated as changed.
    case kDouble: return a.d == b.d;
    case kPoint2d: case kVector2d: return m_2d[std::size_t(a.i)].isEqualTo(other.m_2d[std::size_t(b.i)]);
    case kPoint3d: case kVector3d: case kScale3d: return m_3d[std::size_t(a.i)].isEqualTo(other.m_3d[std::size_t(b.i)]);
    // Types without a stored value count as different, even when an item is compared with itself.
    default: return false;
  }
}

// Writes one type byte and then the value through the matching typed call, the form rdItem takes
// back. A bad index throws before anything reaches the filer.
void ZaDbUndoObjFiler::wrItem(int index, ZaDbDwgFiler* filer) const {
  const DataRef& ref = item(index);
  filer->wrInt8(std::int8_t(ref.type));
  switch (ref.type) {
    case kBool: return filer->wrBool(ref.i != 0);
    case kInt8: return filer->wrInt8(std::int8_t(ref.i));
    case kUInt8: return filer->wrUInt8(std::uint8_t(ref.i));
    case kInt16: return filer->wrInt16(std::int16_t(ref.i));
    case kInt32: return filer->wrInt32(std::int32_t(ref.i));
    case kInt64: return filer->wrInt64(ref.i);
    case kSoftOwnershipId: return filer->wrSoftOwnershipId(ZaDbObjectId(ref.id));
    case kHardOwnershipId: return filer->wrHardOwnershipId(ZaDbObjectId(ref.id));
    case kSoftPointerId: return filer->wrSoftPointerId(ZaDbObjectId(ref.id));
    case kHardPointerId: return filer->wrHardPointerId(ZaDbObjectId(ref.id));
    case kString: return filer->wrString(ref.text);
    case kBytes:
      // The length goes ahead of the bytes because the reader has to size its buffer first: 4
      // bytes become the type, the number 4 and the bytes.
      filer->wrInt32(std::int32_t(ref.length));
      return filer->wrBytes(m_bytes.data() + ref.i, ref.length);
    case kDouble: return filer->wrDouble(ref.d);
    case kHandle: return filer->wrDbHandle(ZaDbHandle(std::uint64_t(ref.i)));
    case kPoint2d: return filer->wrPoint2d(m_2d[std::size_t(ref.i)]);
    case kVector2d: return filer->wrVector2d(m_2d[std::size_t(ref.i)].asVector());
    case kPoint3d: return filer->wrPoint3d(m_3d[std::size_t(ref.i)]);
    case kVector3d: return filer->wrVector3d(m_3d[std::size_t(ref.i)].asVector());
    case kScale3d: {
      const ZaGePoint3d& p = m_3d[std::size_t(ref.i)];
      return filer->wrScale3d(ZaGeScale3d(p.x, p.y, p.z));
    }
    // Just the type byte has been written; readValue accordingly appends a bare item for such a
    // type.
    default: return;
  }
}

namespace zadb_undoobj {

// Reads one value of `type` from `from` by appending it to `to` at its
// cursor, which rdItem has put where the item goes.
void readValue(ZaDbUndoObjFiler::EDataType type, ZaDbDwgFiler* from, ZaDbUndoObjFiler* to) {
  using F = ZaDbUndoObjFiler;
  // In each case with a value, that value is read completely before an item is added, so a read
  // that throws leaves the list of `to` as it was.
  switch (type) {
    case F::kBool: return to->wrBool(from->rdBool());
    case F::kInt8: return to->wrInt8(from->rdInt8());
    case F::kUInt8: return to->wrUInt8(from->rdUInt8());
    case F::kInt16: return to->wrInt16(from->rdInt16());
    case F::kInt32: return to->wrInt32(from->rdInt32());
    case F::kInt64: return to->wrInt64(from->rdInt64());
    case F::kSoftOwnershipId: return to->wrSoftOwnershipId(from->rdSoftOwnershipId());
    case F::kHardOwnershipId: return to->wrHardOwnershipId(from->rdHardOwnershipId());
    case F::kSoftPointerId: return to->wrSoftPointerId(from->rdSoftPointerId());
    case F::kHardPointerId: return to->wrHardPointerId(from->rdHardPointerId());
    case F::kString: return to->wrString(from->rdString());
    case F::kBytes: {
      const std::int32_t length = from->rdInt32();
      // Checked before the buffer is allocated, so a negative length or one beyond the remaining
      // data ends in eEndOfFile and not in a huge allocation.
      if (length < 0 || std::uint64_t(length) > from->bytesLeft()) throw ZaError(eEndOfFile);
      std::vector<std::int8_t> bytes(static_cast<std::size_t>(length));
      from->rdBytes(bytes.data(), std::uint32_t(length));
      return to->wrBytes(bytes.data(), std::uint32_t(length));
    }
    case F::kDouble: return to->wrDouble(from->rdDouble());
    case F::kHandle: return to->wrDbHandle(from->rdDbHandle());
    case F::kPoint2d: return to->wrPoint2d(from->rdPoint2d());
    case F::kPoint3d: return to->wrPoint3d(from->rdPoint3d());
    case F::kVector2d: return to->wrVector2d(from->rdVector2d());
    case F::kVector3d: return to->wrVector3d(from->rdVector3d());
    case F::kScale3d: return to->wrScale3d(from->rdScale3d());
    default: to->appendRef(type); return;
  }
}

}  // namespace zadb_undoobj

// The counterpart of wrItem: inserts the item read from the filer before the item at `index`, or
// at the end when index equals size().
void ZaDbUndoObjFiler::rdItem(int index, ZaDbDwgFiler* filer) {
  const auto type = EDataType(filer->rdInt8());
  if (index < 0 || index > size()) throw ZaError(eInvalidIndex);
  const int cursor = m_cursor;
  m_cursor = index;
  try {
    zadb_undoobj::readValue(type, filer, this);
  } catch (...) {
    m_cursor = cursor;
    throw;
  }
  // Replaces the position the insertion left behind, so that the caller's cursor stays on the same
  // item. With an insertion at 2, a cursor of 5 becomes 6 and a cursor of 1 stays.
  m_cursor = cursor >= index ? cursor + 1 : cursor;
}

// ----- The filer values -----
bool ZaDbUndoObjFiler::rdBool() { return next().i != 0; }
ZaString ZaDbUndoObjFiler::rdString() { return next().text; }
// Integers are held widened to 64 bits; the cast narrows the value back to the width it was
// written with.
std::int8_t ZaDbUndoObjFiler::rdInt8() { return std::int8_t(next().i); }
std::uint8_t ZaDbUndoObjFiler::rdUInt8() { return std::uint8_t(next().i); }
std::int16_t ZaDbUndoObjFiler::rdInt16() { return std::int16_t(next().i); }
std::int32_t ZaDbUndoObjFiler::rdInt32() { return std::int32_t(next().i); }
std::int64_t ZaDbUndoObjFiler::rdInt64() { return next().i; }
double ZaDbUndoObjFiler::rdDouble() { return next().d; }
ZaDbHandle ZaDbUndoObjFiler::rdDbHandle() { return ZaDbHandle(std::uint64_t(next().i)); }
ZaDbObjectId ZaDbUndoObjFiler::rdSoftOwnershipId() { return ZaDbObjectId(next().id); }
ZaDbObjectId ZaDbUndoObjFiler::rdHardOwnershipId() { return ZaDbObjectId(next().id); }
ZaDbObjectId ZaDbUndoObjFiler::rdHardPointerId() { return ZaDbObjectId(next().id); }
ZaDbObjectId ZaDbUndoObjFiler::rdSoftPointerId() { return ZaDbObjectId(next().id); }
ZaGePoint2d ZaDbUndoObjFiler::rdPoint2d() { return value2d(next()); }
ZaGePoint3d ZaDbUndoObjFiler::rdPoint3d() { return value3d(next()); }
// Vectors lie in the same store as points. The item type keeps the two apart when items are
// compared or written out.
ZaGeVector2d ZaDbUndoObjFiler::rdVector2d() { return rdPoint2d().asVector(); }
ZaGeVector3d ZaDbUndoObjFiler::rdVector3d() { return rdPoint3d().asVector(); }
void ZaDbUndoObjFiler::wrBool(bool value) { appendRef(kBool).i = value ? 1 : 0; }
void ZaDbUndoObjFiler::wrString(const ZaString& value) { appendRef(kString).text = value; }
void ZaDbUndoObjFiler::wrInt8(std::int8_t value) { appendRef(kInt8).i = value; }
void ZaDbUndoObjFiler::wrUInt8(std::uint8_t value) { appendRef(kUInt8).i = value; }
void ZaDbUndoObjFiler::wrInt16(std::int16_t value) { appendRef(kInt16).i = value; }
void ZaDbUndoObjFiler::wrInt32(std::int32_t value) { appendRef(kInt32).i = value; }
void ZaDbUndoObjFiler::wrInt64(std::int64_t value) { appendRef(kInt64).i = value; }
void ZaDbUndoObjFiler::wrDouble(double value) { appendRef(kDouble).d = value; }

void ZaDbUndoObjFiler::wrDbHandle(const ZaDbHandle& value) {
  // The bits pass through the signed field unchanged: a handle with all 64 bits set is held as -1
  // and comes back whole in rdDbHandle.
  appendRef(kHandle).i = std::int64_t(std::uint64_t(value));
}

// The four reference kinds store the same id but keep separate types, so that wrItem repeats the
// matching call and the kind of reference survives the trip.
void ZaDbUndoObjFiler::wrSoftOwnershipId(const ZaDbObjectId& id) { appendRef(kSoftOwnershipId).id = id; }
void ZaDbUndoObjFiler::wrHardOwnershipId(const ZaDbObjectId& id) { appendRef(kHardOwnershipId).id = id; }
void ZaDbUndoObjFiler::wrSoftPointerId(const ZaDbObjectId& id) { appendRef(kSoftPointerId).id = id; }
void ZaDbUndoObjFiler::wrHardPointerId(const ZaDbObjectId& id) { appendRef(kHardPointerId).id = id; }
void ZaDbUndoObjFiler::wrPoint2d(const ZaGePoint2d& value) { put2d(kPoint2d, value); }
void ZaDbUndoObjFiler::wrPoint3d(const ZaGePoint3d& value) { put3d(kPoint3d, value); }
void ZaDbUndoObjFiler::wrVector2d(const ZaGeVector2d& value) { put2d(kVector2d, ZaGePoint2d(value.x, value.y)); }

void ZaDbUndoObjFiler::wrVector3d(const ZaGeVector3d& value) {
  put3d(kVector3d, ZaGePoint3d(value.x, value.y, value.z));
}

// The factors travel as the coordinates of a point, and rdScale3d turns them back in the same
// order.
void ZaDbUndoObjFiler::wrScale3d(const ZaGeScale3d& value) {
  put3d(kScale3d, ZaGePoint3d(value.sx, value.sy, value.sz));
}
