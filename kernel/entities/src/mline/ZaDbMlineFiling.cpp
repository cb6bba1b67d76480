// Multiline filing: the DWG and DXF records, the style that a record
// without one gets (at once from DWG, after the load from DXF), the audit,
// and the exploded form that an R12 save writes instead.
#include "database/database/ZaDbDatabase.h"
#include "database/filing/ZaDbDxfLoadResolver.h"
#include "database/objects/ZaDbFields.h"
#include "database/objects/ZaDbMlineStyle.h"
#include "database/root/ZaAuditInfo.h"
#include "database/root/ZaDbAuditReporter.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/symtab/ZaDbSymUtil.h"
#include "common/ZaDbEntFiling.h"
#include "entities/curves/ZaDb2dEntityImpl.h"
#include "entities/mline/ZaDbMline.h"
#include "runtime/rx/ZaError.h"

namespace zadb_mline_filing {
// Bit 0 is never taken from m_flags: it is worked out again from whether there are vertices, and
// only bits 1 to 3 pass through. Stored flags of 2 on a line with vertices are written as 3, and
// stored flags of 3 on an empty one as 2. Both the DWG and the DXF writer go through here, so the
// two formats agree.
std::uint16_t fileFlags(const ZaDbMlineImpl* r) {
  return std::uint16_t((r->m_flags & 0xE) | (r->m_vertices.isEmpty() ? 0 : 1));
}

// Each list is preceded by its own 16-bit count, parameters first. dwgInRecord must read in
// exactly this order, since nothing else marks where a list ends.
void dwgOutRecord(ZaDbDwgFiler* filer, const ZaMLSegment& s) {
  filer->wrInt16(std::int16_t(s.params.length()));
  for (double p : s.params) filer->wrDouble(p);
  filer->wrInt16(std::int16_t(s.areaFill.length()));
  for (double p : s.areaFill) filer->wrDouble(p);
}

/// A count read as signed 16 bits; a negative one is a corrupt record.
int dwgCount(ZaDbDwgFiler* filer) {
  const std::int16_t n = filer->rdInt16();
  // A word of 0xFFFF reads as -1 and ends the read here. Passed on as a count, it would skip the
  // loops and leave the filer out of step with the data.
  if (n < 0) throw ZaError(eInvalidInput);
  return n;
}

// Values are appended, so the record must come in empty; dwgInMline ensures this by building a new
// vertex on each pass. The count is read once, in the loop's initializer, and a count of 0 reads
// no values.
void dwgInRecord(ZaDbDwgFiler* filer, ZaMLSegment& s) {
  for (int n = dwgCount(filer); n > 0; --n) s.params.append(filer->rdDouble());
  for (int n = dwgCount(filer); n > 0; --n) s.areaFill.append(filer->rdDouble());
}

ZaString styleIdText(const ZaDbObjectId& id) {
  return ZaString().format(L"MLineStyle Id %ls", zaDbGetObjectIdName(id).c_str());
}

/// One error on a multiline read without a style, counted found and fixed.
void reportMissingStyle(ZaAuditInfo* info, const ZaDbMline* mline, const ZaDbObjectId& style) {
  // Without audit info nobody is collecting errors, and the read goes on silently.
  if (!info) return;
  const ZaString name = ZaString(mline->isA()->name()) + zaDbGetObjectIdName(mline->objectId());
  info->printError(name, styleIdText(style), L"Invalid", ZaDbSymUtil::MLineStyleStandardName());
  info->errorsFound(1);
  info->errorsFixed(1);
}

/// Gives a multiline read from DXF without a style the "Standard" style
/// once the whole file is in.
class MlStyleDxfLoadResolver : public DxfLoadResolver {
 public:
  // Only the id is kept, not the open object, so the multiline is opened again when the load
  // resolves.
  static ZaSmartPtr<MlStyleDxfLoadResolver> createObject(const ZaDbObjectId& id) {
    ZaSmartPtr<MlStyleDxfLoadResolver> r = ZaRxObjectImpl<MlStyleDxfLoadResolver>::createObject();
    r->m_id = id;
    return r;
  }
  void resolve() override {
    // The multiline can have been erased between the reading of its record and this call, and then
    // there is nothing left to repair.
    if (m_id.isNull() || m_id.isErased()) return;
    ZaSmartPtr<ZaDbMline> mline = ZaDbMline::cast(m_id.openObject(ZaDb::kForWrite).get());
    // The Standard style is looked up in the multiline's own database, so one without a database
    // keeps its null style.
    if (mline && mline->database()) mline->setStyle(ZaDbSymUtil::MLineStyleStandardId(mline->database()));
  }

 private:
  ZaDbObjectId m_id;
};
}  // namespace zadb_mline_filing

using namespace zadb_mline_filing;

// The order of the writes is the record's format, and dwgInMline mirrors it call by call. A change
// to one needs the same change in the other.
ZaResult ZaDbMline::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  ZaResult result = ZaDbEntity::dwgOutFields(filer);
  if (result != eOk) return result;
  const ZaDbMlineImpl* r = mlineImpl();
  filer->wrDouble(r->m_scale);
  filer->wrUInt8(r->m_justification);
  filer->wrPoint3d(r->m_basePoint);
  ZaDb::wrR13Extrusion(filer, r->m_normal);
  filer->wrInt16(std::int16_t(fileFlags(r)));
  // This byte tells the reader how many records follow each vertex's miter, because no count is
  // written per vertex. With 2 here the reader takes two records for every vertex, so each
  // vertex's segments must have this length.
  filer->wrUInt8(r->m_elementCount);
  // Real files hold the vertex count in 16 bits.
  filer->wrInt16(std::int16_t(r->m_vertices.length()));
  for (const MLVertex& v : r->m_vertices) {
    filer->wrPoint3d(v.position);
    filer->wrVector3d(v.direction);
    filer->wrVector3d(v.miter);
    for (const ZaMLSegment& s : v.segments) dwgOutRecord(filer, s);
  }
  filer->wrHardPointerId(r->m_style);
  return eOk;
}

// Replaces the whole vertex list. The element count has to be read before the vertices, as it
// sizes the records of each one.
void ZaDbMlineImpl::dwgInMline(ZaDbDwgFiler* filer) {
  m_scale = filer->rdDouble();
  m_justification = filer->rdUInt8();
  m_basePoint = filer->rdPoint3d();
  m_normal = ZaDb::rdR13Extrusion(filer);
  // Bit 0 is kept as read, although fileFlags works it out afresh at the next write.
  m_flags = std::uint16_t(filer->rdInt16());
  m_elementCount = filer->rdUInt8();
  const int n = dwgCount(filer);
  m_vertices.clear();
  // Vertices are appended as they are read, so a count larger than the
  // record ends at the record's end instead of reserving memory for it.
  for (int i = 0; i < n; ++i) {
    MLVertex v;
    v.position = filer->rdPoint3d();
    v.direction = filer->rdVector3d();
    v.miter = filer->rdVector3d();
    v.segments.resize(m_elementCount);
    for (ZaMLSegment& s : v.segments) dwgInRecord(filer, s);
    m_vertices.append(v);
  }
  m_style = filer->rdHardPointerId();
}

ZaResult ZaDbMline::dwgInFields(ZaDbDwgFiler* filer) {
  assertWriteEnabled();
  ZaResult result = ZaDbEntity::dwgInFields(filer);
  if (result != eOk) return result;
  ZaDbMlineImpl* r = mlineImpl();
  r->dwgInMline(filer);
  if (r->m_style.isNull()) {
    // The report comes before the replacement so that it shows the id that was read. Filers other
    // than file filers get the style without a report.
    if (filer->filerType() == ZaDb::kFileFiler) reportMissingStyle(filer->getAuditInfo(), this, r->m_style);
    // SetMLStyle2StandardOrSomething throws eNoDatabase for an object outside a database, hence
    // the test; such a multiline keeps its null style for now.
    if (database()) r->SetMLStyle2StandardOrSomething();
  }
  // The cached offset depends on the style and the justification, and both have just been
  // replaced.
  r->invalidateZeroOffset();
  return eOk;
}

ZaResult ZaDbMline::dxfOutFields(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  ZaResult result = ZaDbEntity::dxfOutFields(filer);
  if (result != eOk) return result;
  // For R12 and older only the common entity data is written, as decomposeForSave turns the
  // multiline into simpler entities for those versions.
  if (filer->dwgVersion() <= ZaDb::kDHL_1009) return eOk;
  const ZaDbMlineImpl* r = mlineImpl();
  ZaSmartPtr<ZaDbMlineStyle> style = ZaDbMlineStyle::cast(r->m_style.openObject(ZaDb::kForRead).get());
  // Group 2 needs the style's name, so a style that can't be opened, or an object of another
  // class, stops the write before the subclass marker goes out.
  if (!style) throw ZaError(eInvalidMlineStyle);
  filer->wrSubclassMarker(ZaDbFileLiterals::kMlineClassName);
  filer->wrString(2, style->name());
  filer->wrObjectId(340, r->m_style);
  filer->wrDouble(40, r->m_scale);
  filer->wrInt16(70, std::int16_t(r->m_justification));
  filer->wrInt16(71, std::int16_t(fileFlags(r)));
  filer->wrInt16(72, std::int16_t(r->m_vertices.length()));
  filer->wrInt16(73, std::int16_t(r->m_elementCount));
  filer->wrPoint3d(10, r->m_basePoint, 16);
  filer->wrVector3dOpt(210, r->m_normal, ZaGeVector3d::kIdentity);
  // dxfReadGroup depends on this sequence: 11 opens a vertex, 74 opens a record in it, and 75
  // fills the second list of that same record.
  for (const MLVertex& v : r->m_vertices) {
    filer->wrPoint3d(11, v.position, 16);
    filer->wrVector3d(12, v.direction, 16);
    filer->wrVector3d(13, v.miter, 16);
    for (const ZaMLSegment& s : v.segments) {
      filer->wrInt16(74, std::int16_t(s.params.length()));
      for (double p : s.params) filer->wrDouble(41, p, 16);
      filer->wrInt16(75, std::int16_t(s.areaFill.length()));
      for (double p : s.areaFill) filer->wrDouble(42, p);
    }
  }
  return eOk;
}

namespace zadb_mline_filing {
/// `count` values of the groups that follow, whatever their codes.
void dxfReadValues(ZaDbDxfFiler* filer, int count, ZaArray<double>& out) {
  // The end of the object also stops the loop, so a count of 5 with three groups left reads three
  // values. A negative count reads none.
  for (int i = 0; i < count && !filer->atEndOfObject(); ++i) {
    filer->nextItem();
    out.append(filer->rdDouble());
  }
}

// Handles one group. `vertex` and `record` carry the position from call to call: both are null at
// first, and vertex or record data that comes before its opening group is dropped.
void dxfReadGroup(ZaDbDxfFiler* filer, ZaDbMlineImpl* r, const ZaDbObjectId& id, int code, MLVertex*& vertex,
                  ZaMLSegment*& record) {
  switch (code) {
    case 10: filer->rdPoint3d(r->m_basePoint); break;
    case 11: {
      r->m_vertices.append(MLVertex());
      vertex = &r->m_vertices.last();
      filer->rdPoint3d(vertex->position);
      // The old record belongs to the previous vertex, whose storage may just have moved. Until
      // the next group 74 there is no record for a group 75 to fill.
      record = nullptr;
      break;
    }
    case 12: if (vertex) filer->rdVector3d(vertex->direction); break;
    case 13: if (vertex) filer->rdVector3d(vertex->miter); break;
    case 40: r->m_scale = filer->rdDouble(); break;
    case 70: r->m_justification = std::uint8_t(filer->rdInt16()); break;
    case 71: r->m_flags = std::uint16_t(filer->rdInt16()); break;
    case 73: r->m_elementCount = std::uint8_t(filer->rdInt16()); break;
    case 74: {
      const int n = filer->rdInt16();
      if (!vertex) break;
      vertex->segments.append(ZaMLSegment());
      record = &vertex->segments.last();
      dxfReadValues(filer, n, record->params);
      break;
    }
    case 75: {
      const int n = filer->rdInt16();
      if (record) dxfReadValues(filer, n, record->areaFill);
      break;
    }
    case 210: {
      ZaGeVector3d n;
      filer->rdVector3d(n);
      r->m_normal = ZaDb::checkNormal(n, filer->getAuditInfo(), id);
      break;
    }
    case 340: r->m_style = filer->rdObjectId(); break;
    // Groups 2 and 72 end up here: the style is taken from the id in group 340, and the vertices
    // are counted by their groups 11.
    default: break;
  }
}
}  // namespace zadb_mline_filing

void ZaDbMlineImpl::dxfInMline(ZaDbDxfFiler* filer, const ZaDbObjectId& id) {
  m_vertices.clear();
  MLVertex* vertex = nullptr;
  ZaMLSegment* record = nullptr;
  // The current vertex and record point into the arrays; each is taken
  // again right after the array it lives in grows.
  while (!filer->atEOF() && !filer->atEndOfObject()) dxfReadGroup(filer, this, id, filer->nextItem(), vertex, record);
}

ZaResult ZaDbMline::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  ZaResult result = ZaDbEntity::dxfInFields(filer);
  if (result != eOk) return result;
  // Without the subclass marker the multiline keeps the values it had, and no missing style is
  // reported.
  if (!filer->atSubclassData(ZaDbFileLiterals::kMlineClassName)) return eOk;
  ZaDbMlineImpl* r = mlineImpl();
  r->dxfInMline(filer, objectId());
  if (r->m_style.isNull()) {
    // The style table may not be complete while entities are still being read, so the replacement
    // waits for the resolver. The report is made at once, while the filer's audit info is at hand.
    DxfLoadResolver::addResolver(MlStyleDxfLoadResolver::createObject(objectId()).get(), filer);
    reportMissingStyle(filer->getAuditInfo(), this, r->m_style);
  }
  r->invalidateZeroOffset();
  return eOk;
}

void ZaDbMlineImpl::decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  ZaDbEntityImpl::decomposeForSave(object, saveType, version);
  // Later versions can hold the multiline itself, so only the base class's work is needed for
  // them.
  if (version > ZaDb::kDHL_1009) return;
  ZaDbEntityImpl::BreakToBlock(ZaSmartPtr<ZaDbEntity>(static_cast<ZaDbEntity*>(object)), version, true);
}

// Problems are reported in any case, but fields change only when fixing is on. The order matters:
// the element count can be compared only once a usable style is open.
void ZaDbMlineImpl::audit(ZaAuditInfo* info) {
  ZaDbEntityImpl::audit(info);
  ZaDbAuditReporter report{getObject(), info, database() ? database()->appServices() : nullptr};
  const bool fix = info->fixErrors();
  // Valid values are 0, 1 and 2, the cases zeroOffset tells apart.
  if (m_justification > 2) {
    report.report(ZaString().format(L"Justification (%d)", int(m_justification)), report.text(558, 0, 2),
                  report.text(569, 0));
    if (fix) m_justification = 0;
  }
  ZaSmartPtr<ZaDbMlineStyle> style;
  ZaSmartPtr<ZaDbObject> opened = m_style.openObject(ZaDb::kForRead);
  if (opened) {
    style = ZaDbMlineStyle::cast(opened.get());
    // A missing style can be replaced, but an id that leads to an object of another class ends the
    // audit with an exception.
    if (!style) throw ZaError(eNotThatKindOfClass);
  } else {
    report.report(styleIdText(m_style), report.text(563), ZaDbSymUtil::MLineStyleStandardName());
    if (fix) {
      SetMLStyle2StandardOrSomething();
      // The replacement is opened straight away so that the element count below is checked against
      // it. Without fixing, `style` stays null and that check is skipped.
      style = openStyleThrowing();
    }
  }
  if (style && style->numElements() != int(m_elementCount)) {
    report.report(ZaString().format(L"The number of elements in MLineStyle (%d)", int(m_elementCount)),
                  report.text(563), report.text(569, style->numElements()));
    if (fix) {
      // Taking over the count also drops the cached offset. Recalculate then renews each vertex
      // whose number of records differs from the style's number of elements.
      setStyleProperties(style.get());
      if (!m_vertices.isEmpty()) Recalculate();
    }
  }
  report.close(fix);
}
