// The xrecord DXF filer.
#include "database/objects/ZaDbXrecDxfFiler.h"

#include "database/database/ZaDbDatabase.h"
#include "runtime/rx/ZaError.h"

// Presents an xrecord as a DXF filer. Reading moves an iterator over the record's items, and the
// rd methods take their value from the buffer nextItem last made current. Writing links new
// buffers behind an empty head buffer, and they reach the record only when push() is called. Both
// directions share m_current, so reading before pending buffers are pushed would move the place
// where writing goes on.
ZaDbXrecDxfFiler::ZaDbXrecDxfFiler(ZaDbXrecord* xrecord, ZaDbDatabase* database)
    : m_iterator(xrecord->newIterator(database)),
      m_xrecord(xrecord),
      m_database(database),
      m_head(ZaResBuf::newRb(0)),
      m_current(m_head) {}

// The version is fixed and does not depend on the database, so version checks in an object's
// filing code take the AC1032 branch.
ZaDb::DwgVersion ZaDbXrecDxfFiler::dwgVersion(ZaDb::MaintReleaseVer* maint) const {
  if (maint) *maint = ZaDb::kMReleaseCurrent;
  return ZaDb::kDHL_1032;
}

void ZaDbXrecDxfFiler::push() {
  ZaSmartPtr<ZaResBuf> chain = m_head->next();
  // With nothing written since the last push the record is not touched.
  if (!chain) return;
  m_xrecord->appendRbChain(chain.get(), m_database);
  // The pushed buffers are cut off and writing starts at the head again; otherwise the next push
  // would append them a second time.
  m_head->setNext(nullptr);
  m_current = m_head;
}

// ----- Reading -----
int ZaDbXrecDxfFiler::nextItem() {
  // The pushed-back item is still m_current, so its code is given again and the iterator stays
  // put.
  if (m_pushedBack) {
    m_pushedBack = false;
    return m_current->restype();
  }
  if (m_iterator->done()) throw ZaError(eEndOfFile);
  // The iterator then steps past the item, so done() already holds while the last item is current.
  m_current = m_iterator->getCurResbuf(m_database);
  m_iterator->next();
  return m_current->restype();
}

// An item pushed back is still to be read, even with the iterator at its end.
bool ZaDbXrecDxfFiler::atEOF() { return !m_pushedBack && m_iterator->done(); }

void ZaDbXrecDxfFiler::pushBackItem() {
  // There is room for one item only; a second push back without a nextItem between them throws.
  if (m_pushedBack) throw ZaError(eNotApplicable);
  m_pushedBack = true;
}

ZaResBuf& ZaDbXrecDxfFiler::item() const { return *m_current; }
void ZaDbXrecDxfFiler::rdString(ZaString& value) { value = item().getString(); }
bool ZaDbXrecDxfFiler::rdBool() { return item().getBool(); }
std::int8_t ZaDbXrecDxfFiler::rdInt8() { return item().getInt8(); }
std::int16_t ZaDbXrecDxfFiler::rdInt16() { return item().getInt16(); }
std::int32_t ZaDbXrecDxfFiler::rdInt32() { return item().getInt32(); }
std::int64_t ZaDbXrecDxfFiler::rdInt64() { return item().getInt64(); }
ZaDbHandle ZaDbXrecDxfFiler::rdHandle() { return item().getHandle(); }
ZaDbObjectId ZaDbXrecDxfFiler::rdObjectId() { return item().getObjectId(m_database); }
double ZaDbXrecDxfFiler::rdDouble() { return item().getDouble(); }
void ZaDbXrecDxfFiler::rdPoint3d(ZaGePoint3d& value) { value = item().getPoint3d(); }
// Plane points and vectors are kept as 3D points with z 0, so z is dropped here.
void ZaDbXrecDxfFiler::rdPoint2d(ZaGePoint2d& value) {
  ZaGePoint3d p = item().getPoint3d();
  value.set(p.x, p.y);
}
void ZaDbXrecDxfFiler::rdVector2d(ZaGeVector2d& value) {
  ZaGePoint3d p = item().getPoint3d();
  value.set(p.x, p.y);
}
void ZaDbXrecDxfFiler::rdVector3d(ZaGeVector3d& value) { value = item().getPoint3d().asVector(); }
void ZaDbXrecDxfFiler::rdScale3d(ZaGeScale3d& value) {
  ZaGePoint3d p = item().getPoint3d();
  value.set(p.x, p.y, p.z);
}
void ZaDbXrecDxfFiler::rdBinaryChunk(ZaBinaryData& value) { value = item().getBinaryChunk(); }

// ----- Writing -----
ZaResBuf& ZaDbXrecDxfFiler::add(int code) {
  // The new buffer becomes current, so the next one is linked behind it and the order of writing
  // is kept.
  m_current = m_current->setNext(ZaResBuf::newRb(code).get());
  return *m_current;
}
void ZaDbXrecDxfFiler::wrString(int code, const ZaString& value) { add(code).setString(value); }
void ZaDbXrecDxfFiler::wrBool(int code, bool value) { add(code).setBool(value); }
void ZaDbXrecDxfFiler::wrInt8(int code, std::int8_t value) { add(code).setInt8(value); }
void ZaDbXrecDxfFiler::wrInt16(int code, std::int16_t value) { add(code).setInt16(value); }
void ZaDbXrecDxfFiler::wrInt32(int code, std::int32_t value) { add(code).setInt32(value); }
void ZaDbXrecDxfFiler::wrInt64(int code, std::int64_t value) { add(code).setInt64(value); }
void ZaDbXrecDxfFiler::wrHandle(int code, const ZaDbHandle& value) { add(code).setHandle(value); }
void ZaDbXrecDxfFiler::wrObjectId(int code, const ZaDbObjectId& value) { add(code).setObjectId(value); }
void ZaDbXrecDxfFiler::wrDouble(int code, double value, int) { add(code).setDouble(value); }
void ZaDbXrecDxfFiler::wrPoint3d(int code, const ZaGePoint3d& value, int) { add(code).setPoint3d(value); }
void ZaDbXrecDxfFiler::wrPoint2d(int code, const ZaGePoint2d& value, int p) {
  wrPoint3d(code, ZaGePoint3d(value.x, value.y, 0), p);
}
void ZaDbXrecDxfFiler::wrVector2d(int code, const ZaGeVector2d& value, int p) {
  wrPoint3d(code, ZaGePoint3d(value.x, value.y, 0), p);
}
void ZaDbXrecDxfFiler::wrVector3d(int code, const ZaGeVector3d& value, int p) {
  wrPoint3d(code, ZaGePoint3d(value.x, value.y, value.z), p);
}
void ZaDbXrecDxfFiler::wrScale3d(int code, const ZaGeScale3d& value, int p) {
  wrPoint3d(code, ZaGePoint3d(value.sx, value.sy, value.sz), p);
}
void ZaDbXrecDxfFiler::wrBinaryChunk(int code, const std::uint8_t* bytes, std::uint32_t count) {
  ZaBinaryData data;
  data.resize(count);
  for (std::uint32_t i = 0; i < count; ++i) data[i] = bytes[i];
  add(code).setBinaryChunk(data);
}
