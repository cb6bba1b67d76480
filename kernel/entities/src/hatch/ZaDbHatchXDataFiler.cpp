// The extended-data filer of hatch boundaries and the section search.
#include "entities/hatch/ZaDbHatchXDataFiler.h"

#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGeScale3d.h"

ZA_NO_CONS_DEFINE_MEMBERS(HatchXDataFiler, ZaDbDwgFiler)

ZaResBuf& HatchXDataFiler::next(int code, int alsoCode) {
  // The cursor rests on the item last read or written, so reading starts with the item after it. A
  // null cursor counts as the end of the data.
  ZaSmartPtr<ZaResBuf> n = m_cursor ? m_cursor->next() : ZaSmartPtr<ZaResBuf>();
  // The cursor moves before the checks. After running off the end it is null and every later read
  // throws too; after a wrong type it stays on the offending item.
  m_cursor = n;
  if (!n) throw ZaError(eInvalidResBuf);
  // Code 0 accepts any item type, and alsoCode 0 means there is no alternative.
  if (code != 0 && n->restype() != code && (alsoCode == 0 || n->restype() != alsoCode)) throw ZaError(eInvalidResBuf);
  return *n;
}

// Links a new item behind the cursor and steps onto it, so successive writes form a chain in call
// order. The cursor holds the item while the caller fills in its value.
ZaResBuf& HatchXDataFiler::append(int code) {
  ZaSmartPtr<ZaResBuf> n = ZaResBuf::newRb(code);
  if (m_cursor) m_cursor->setNext(n);
  m_cursor = n;
  return *n;
}

bool HatchXDataFiler::rdBool() { return next(1070).getInt16() != 0; }
std::int16_t HatchXDataFiler::rdInt16() {
  // A 32-bit item is accepted as well and cut to 16 bits.
  ZaResBuf& rb = next(1070, 1071);
  return rb.restype() == 1071 ? std::int16_t(rb.getInt32()) : rb.getInt16();
}
std::int32_t HatchXDataFiler::rdInt32() { return next(1071).getInt32(); }
// 64-bit integers are refused in both directions with an exception, so no value is silently
// shortened.
std::int64_t HatchXDataFiler::rdInt64() { throw ZaError(eNotApplicable); }
double HatchXDataFiler::rdDouble() { return next(1040).getDouble(); }
ZaDbHandle HatchXDataFiler::rdDbHandle() { return next(0).getHandle(); }
ZaDbObjectId HatchXDataFiler::rdId() { return next(0).getObjectId(m_db); }
ZaGePoint2d HatchXDataFiler::rdPoint2d() {
  // x is read in its own statement because C++ does not fix the order in which arguments are
  // evaluated; two reads inside the call could swap the coordinates.
  const double x = rdDouble();
  return ZaGePoint2d(x, rdDouble());
}
ZaGePoint3d HatchXDataFiler::rdPoint3d() {
  const double x = rdDouble(), y = rdDouble();
  return ZaGePoint3d(x, y, rdDouble());
}
ZaGeVector2d HatchXDataFiler::rdVector2d() { return rdPoint2d().asVector(); }
ZaGeVector3d HatchXDataFiler::rdVector3d() { return rdPoint3d().asVector(); }
// Takes no item from the chain, matching wrScale3d, which adds none, so the reads that follow stay
// in step.
ZaGeScale3d HatchXDataFiler::rdScale3d() { return ZaGeScale3d(1.0, 1.0, 1.0); }

void HatchXDataFiler::wrBool(bool value) { append(1070).setInt16(value ? 1 : 0); }
void HatchXDataFiler::wrInt16(std::int16_t value) { append(1070).setInt16(value); }
void HatchXDataFiler::wrInt32(std::int32_t value) { append(1071).setInt32(value); }
void HatchXDataFiler::wrInt64(std::int64_t) { throw ZaError(eNotApplicable); }
void HatchXDataFiler::wrDouble(double value) { append(1040).setDouble(value); }
void HatchXDataFiler::wrDbHandle(const ZaDbHandle& value) { append(1005).setHandle(value); }
// An id is stored as its handle; rdId turns it back into an id through m_db.
void HatchXDataFiler::wrId(const ZaDbObjectId& id) { append(1005).setHandle(id.getHandle()); }
void HatchXDataFiler::wrPoint2d(const ZaGePoint2d& value) {
  wrDouble(value.x);
  wrDouble(value.y);
}
void HatchXDataFiler::wrPoint3d(const ZaGePoint3d& value) {
  wrDouble(value.x);
  wrDouble(value.y);
  wrDouble(value.z);
}
void HatchXDataFiler::wrVector2d(const ZaGeVector2d& value) { wrPoint2d(ZaGePoint2d(value.x, value.y)); }
void HatchXDataFiler::wrVector3d(const ZaGeVector3d& value) { wrPoint3d(ZaGePoint3d(value.x, value.y, value.z)); }

// A null filer, or a class whose descriptor is not there yet, gives false.
bool zaDbIsHatchXDataFiler(const ZaDbFiler* filer) {
  return filer && HatchXDataFiler::desc() && filer->isKindOf(HatchXDataFiler::desc());
}

// Searches from start for an item with this code and string. On success previous is the item
// before it, or null if start itself matches. On failure found is untouched and previous is the
// last item of the list, null for an empty one.
bool ZaDbUtils::FindStartOfSection(ZaSmartPtr<ZaResBuf> start, ZaSmartPtr<ZaResBuf>& found,
                                   ZaSmartPtr<ZaResBuf>& previous, const ZaString& name, int code) {
  previous = ZaSmartPtr<ZaResBuf>();
  for (ZaSmartPtr<ZaResBuf> rb = start; rb; rb = rb->next()) {
    // The code is compared first, so the string is only asked of items of the wanted type.
    if (rb->restype() == code && rb->getString() == name) {
      found = rb;
      return true;
    }
    previous = rb;
  }
  return false;
}

// ----- The filer values -----
ZaString HatchXDataFiler::rdString() { return ZaString(); }
// Strings, raw bytes and 8-bit values have no item in this chain: the writers add nothing, the
// readers consume nothing, and this one leaves the buffer as it was.
void HatchXDataFiler::rdBytes(void*, std::uint32_t) {}
std::int8_t HatchXDataFiler::rdInt8() { return 0; }
std::uint8_t HatchXDataFiler::rdUInt8() { return 0; }
// All four kinds of reference share the plain id item, so the kind is not recorded in the data.
ZaDbObjectId HatchXDataFiler::rdSoftOwnershipId() { return rdId(); }
ZaDbObjectId HatchXDataFiler::rdHardOwnershipId() { return rdId(); }
ZaDbObjectId HatchXDataFiler::rdHardPointerId() { return rdId(); }
ZaDbObjectId HatchXDataFiler::rdSoftPointerId() { return rdId(); }
void HatchXDataFiler::wrString(const ZaString&) {}
void HatchXDataFiler::wrBytes(const void*, std::uint32_t) {}
void HatchXDataFiler::wrInt8(std::int8_t) {}
void HatchXDataFiler::wrUInt8(std::uint8_t) {}
void HatchXDataFiler::wrSoftOwnershipId(const ZaDbObjectId& id) { wrId(id); }
void HatchXDataFiler::wrHardOwnershipId(const ZaDbObjectId& id) { wrId(id); }
void HatchXDataFiler::wrSoftPointerId(const ZaDbObjectId& id) { wrId(id); }
void HatchXDataFiler::wrHardPointerId(const ZaDbObjectId& id) { wrId(id); }
void HatchXDataFiler::wrScale3d(const ZaGeScale3d&) {}
