// Section filing: the DWG and DXF records after the entity's, and the
// extended data that keeps the slice settings in older files. Vertex
// counts come from outside bytes and never size an array beyond what the
// record holds.
#include <algorithm>

#include "database/database/ZaDbDatabase.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/object/ZaResBuf.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/section/ZaDbSection.h"
#include "runtime/rx/ZaError.h"

namespace slit = ZaDbFileLiterals::Section;

namespace zadb_section_filing {
/// Appends `count` points, refusing a count the rest of the record cannot
/// hold (a point takes at least one byte of a file record).
void readPoints(ZaDbDwgFiler* filer, std::int32_t count, ZaGePoint3dArray& out) {
  if (count < 0 || std::uint64_t(count) > filer->bytesLeft()) throw ZaError(eInvalidInput);
  out.reserve(out.size() + unsigned(count));
  for (std::int32_t i = 0; i < count; ++i) out.push_back(filer->rdPoint3d());
}

/// Reads directly following items of `code` as points, at most `count`;
/// pushes the first other item back. Answers the number read.
int readDxfPoints(ZaDbDxfFiler* filer, int code, std::int32_t count, ZaGePoint3dArray& out) {
  int read = 0;
  while (read < count && !filer->atEOF() && !filer->atEndOfObject()) {
    if (filer->nextItem() != code) {
      filer->pushBackItem();
      break;
    }
    ZaGePoint3d p;
    filer->rdPoint3d(p);
    out.push_back(p);
    ++read;
  }
  return read;
}
}  // namespace zadb_section_filing

void ZaDbSectionImpl::setFlagsWord(std::int32_t flags) {
  m_live = (flags & kLiveSection) != 0;
  m_viewingSide = (flags & kViewingSide) != 0;
}

void ZaDbSectionImpl::completeAfterRead() {
  if (m_state != ZaDbSection::kPlane && int(m_vertices.size()) == m_frontCount) createBackVertices();
  invalidateSolidCache();
}

void ZaDbSectionImpl::dwgInSection(ZaDbDwgFiler* filer) {
  m_vertices.clear();
  m_frontCount = 0;
  m_state = filer->rdInt32();
  setFlagsWord(filer->rdInt32());
  m_name = filer->rdString();
  m_verticalDir = filer->rdVector3d();
  m_heightAbove = filer->rdDouble();
  m_heightBelow = filer->rdDouble();
  m_indicatorTransparency = filer->rdInt16();
  m_indicatorColor.dwgInAsTrueColor(filer);
  zadb_section_filing::readPoints(filer, filer->rdInt32(), m_vertices);
  m_frontCount = int(m_vertices.size());
  zadb_section_filing::readPoints(filer, filer->rdInt32(), m_vertices);
  m_settings = filer->rdHardOwnershipId();
  completeAfterRead();
}

void ZaDbSectionImpl::dwgOutSection(ZaDbDwgFiler* filer) const {
  filer->wrInt32(m_state);
  filer->wrInt32(flagsWord());
  filer->wrString(m_name);
  filer->wrVector3d(m_verticalDir);
  filer->wrDouble(m_heightAbove);
  filer->wrDouble(m_heightBelow);
  filer->wrInt16(std::int16_t(m_indicatorTransparency));
  m_indicatorColor.dwgOutAsTrueColor(filer);
  const unsigned front = unsigned(std::clamp(m_frontCount, 0, int(m_vertices.size())));
  filer->wrInt32(std::int32_t(front));
  for (unsigned i = 0; i < front; ++i) filer->wrPoint3d(m_vertices[i]);
  filer->wrInt32(std::int32_t(m_vertices.size() - front));
  for (unsigned i = front; i < m_vertices.size(); ++i) filer->wrPoint3d(m_vertices[i]);
  filer->wrHardOwnershipId(m_settings);
}

void ZaDbSectionImpl::dxfOutSection(ZaDbDxfFiler* filer) const {
  filer->wrSubclassMarker(slit::kSectionClassName);
  filer->wrInt32(90, m_state);
  filer->wrInt32(91, flagsWord());
  filer->wrString(1, m_name);
  filer->wrVector3d(10, m_verticalDir);
  filer->wrDouble(40, m_heightAbove);
  filer->wrDouble(41, m_heightBelow);
  filer->wrInt16(70, std::int16_t(m_indicatorTransparency));
  m_indicatorColor.dxfOut(filer, 0);
  const unsigned front = unsigned(std::clamp(m_frontCount, 0, int(m_vertices.size())));
  filer->wrInt32(92, std::int32_t(front));
  for (unsigned i = 0; i < front; ++i) filer->wrPoint3d(11, m_vertices[i]);
  filer->wrInt32(93, std::int32_t(m_vertices.size() - front));
  for (unsigned i = front; i < m_vertices.size(); ++i) filer->wrPoint3d(12, m_vertices[i]);
  filer->wrObjectId(360, m_settings);
}

void ZaDbSectionImpl::dxfInSection(ZaDbDxfFiler* filer) {
  m_vertices.clear();
  m_frontCount = 0;
  ZaGePoint3dArray back;
  while (!filer->atEOF() && !filer->atEndOfObject()) {
    switch (filer->nextItem()) {
      case 1: m_name = filer->rdString(); break;
      case 10: filer->rdVector3d(m_verticalDir); break;
      case 40: m_heightAbove = filer->rdDouble(); break;
      case 41: m_heightBelow = filer->rdDouble(); break;
      case 62: filer->pushBackItem(), m_indicatorColor.dxfIn(filer, 0); break;
      case 70: m_indicatorTransparency = filer->rdInt16(); break;
      case 90: m_state = filer->rdInt32(); break;
      case 91: setFlagsWord(filer->rdInt32()); break;
      // A count beyond the points that follow is not kept: the front count
      // never exceeds the vertices held.
      case 92: m_frontCount += zadb_section_filing::readDxfPoints(filer, 11, filer->rdInt32(), m_vertices); break;
      case 93: zadb_section_filing::readDxfPoints(filer, 12, filer->rdInt32(), back); break;
      case 360: m_settings = filer->rdObjectId(); break;
      default: break;
    }
  }
  m_vertices.setLogicalLength(unsigned(m_frontCount));
  for (const ZaGePoint3d& p : back) m_vertices.push_back(p);
  completeAfterRead();
}

ZaResult ZaDbSection::dwgInFields(ZaDbDwgFiler* filer) {
  assertWriteEnabled();
  ZaDbEntity::dwgInFields(filer);
  sectionImpl()->dwgInSection(filer);
  return eOk;
}

ZaResult ZaDbSection::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  const ZaResult result = ZaDbEntity::dwgOutFields(filer);
  if (result != eOk) return result;
  sectionImpl()->dwgOutSection(filer);
  return eOk;
}

ZaResult ZaDbSection::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  const ZaResult result = ZaDbEntity::dxfInFields(filer);
  if (result != eOk) return result;
  if (!filer->atSubclassData(slit::kSectionClassName)) return eOk;
  sectionImpl()->dxfInSection(filer);
  return eOk;
}

ZaResult ZaDbSection::dxfOutFields(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  const ZaResult result = ZaDbEntity::dxfOutFields(filer);
  if (result != eOk) return result;
  sectionImpl()->dxfOutSection(filer);
  return eOk;
}

namespace zadb_section_filing {
void setXData(ZaDbObject* object, const wchar_t* app, ZaSmartPtr<ZaResBuf> values) {
  object->database()->newRegApp(app);
  ZaSmartPtr<ZaResBuf> head = ZaResBuf::newRb(1001);
  head->setString(app);
  head->setNext(values.get());
  object->setXData(head.get());
}

/// The first item of `code` in the application's extended data; null
/// when there is none.
ZaSmartPtr<ZaResBuf> firstValue(const ZaDbObject* object, const wchar_t* app, int code) {
  ZaSmartPtr<ZaResBuf> chain = object->xData(app);
  for (ZaSmartPtr<ZaResBuf> rb = chain.isNull() ? chain : chain->next(); !rb.isNull(); rb = rb->next())
    if (rb->restype() == code) return rb;
  return ZaSmartPtr<ZaResBuf>();
}
}  // namespace zadb_section_filing

void ZaDbSectionImpl::decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  ZaDbEntityImpl::decomposeForSave(object, saveType, version);
  if (!database() || version >= ZaDb::kDHL_CURRENT || !object->isWriteEnabled()) return;
  ZaSmartPtr<ZaResBuf> slice = ZaResBuf::newRb(1070), one = ZaResBuf::newRb(1070);
  slice->setInt16(m_slice ? 1 : 0);
  one->setInt16(1);
  slice->setNext(one.get());
  zadb_section_filing::setXData(object, slit::kIsSliceApp, slice);
  ZaSmartPtr<ZaResBuf> depth = ZaResBuf::newRb(1040);
  depth->setDouble(m_thicknessDepth);
  zadb_section_filing::setXData(object, slit::kThicknessDepthApp, depth);
}

void ZaDbSectionImpl::composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  ZaDbEntityImpl::composeForLoad(object, saveType, version);
  if (!database()) return;
  if (ZaSmartPtr<ZaResBuf> rb = zadb_section_filing::firstValue(object, slit::kIsSliceApp, 1070))
    m_slice = rb->getInt16() != 0;
  if (ZaSmartPtr<ZaResBuf> rb = zadb_section_filing::firstValue(object, slit::kThicknessDepthApp, 1040))
    m_thicknessDepth = rb->getDouble();
}
