// The arrayed insert: registration, the array's accessors, drawing of every
// copy, extents over the whole array, the audit of the counts,
// transformation and filing.
#include "entities/module/ZaDbMInsertBlock.h"

#include <algorithm>

#include "runtime/gi/GiCommonDraw.h"
#include "runtime/gi/GiGeometry.h"
#include "database/entity/ZaDbBlockDrawScopes.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/root/ZaAuditInfo.h"
#include "database/root/ZaDbAuditReporter.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "common/ZaDbEntRx.h"
#include "database/objects/ZaDbFields.h"
#include "geometry/basics/ZaGeExtents3d.h"

// A block reference repeated as a grid of rows and columns. The counts and spacings are stored as
// set; blockStep turns the spacings into the offset of one copy inside the block transform, and
// drawnGrid decides how many copies count. Drawing and extents both use these two, so they agree
// on where the copies lie. Filing adds the four array values to the fields of the block reference.
ZA_DBENT_DEFINE_BUILTIN_ENTITY(ZaDbMInsertBlock, ZaDbBlockReference, 8)

ZaDbMInsertBlock::ZaDbMInsertBlock() : ZaDbBlockReference(new ZaDbMInsertBlockImpl) {}

std::uint16_t ZaDbMInsertBlock::rows() const {
  assertReadEnabled();
  return arrayImpl()->m_rows;
}
void ZaDbMInsertBlock::setRows(std::uint16_t rows) {
  assertWriteEnabled();
  arrayImpl()->m_rows = rows;
}
std::uint16_t ZaDbMInsertBlock::columns() const {
  assertReadEnabled();
  return arrayImpl()->m_columns;
}
void ZaDbMInsertBlock::setColumns(std::uint16_t columns) {
  assertWriteEnabled();
  arrayImpl()->m_columns = columns;
}
double ZaDbMInsertBlock::rowSpacing() const {
  assertReadEnabled();
  return arrayImpl()->m_rowSpacing;
}
void ZaDbMInsertBlock::setRowSpacing(double spacing) {
  assertWriteEnabled();
  arrayImpl()->m_rowSpacing = spacing;
}
double ZaDbMInsertBlock::columnSpacing() const {
  assertReadEnabled();
  return arrayImpl()->m_columnSpacing;
}
void ZaDbMInsertBlock::setColumnSpacing(double spacing) {
  assertWriteEnabled();
  arrayImpl()->m_columnSpacing = spacing;
}

// With a column spacing of 10 and an x scale of 2, dx is 5, and the block transform doubles it
// back to 10. An x scale of -1 gives dx -10, which the transform turns back to 10, so mirrored
// scales need no case of their own.
ZaGeVector3d ZaDbMInsertBlock::blockStep(int row, int column) const {
  // The copies are placed inside the block transform, so the spacings
  // (drawing units) are divided by the scale. A zero scale leaves the
  // copies on the first.
  const ZaGeScale3d s = scaleFactors();
  const ZaDbMInsertBlockImpl* r = arrayImpl();
  const double dx = s.sx != 0.0 ? r->m_columnSpacing / s.sx : 0.0;
  const double dy = s.sy != 0.0 ? r->m_rowSpacing / s.sy : 0.0;
  return ZaGeVector3d(column * dx, row * dy, 0.0);
}

void ZaDbMInsertBlock::drawnGrid(int& rows, int& columns) const {
  const ZaDbMInsertBlockImpl* r = arrayImpl();
  const ZaGeVector3d step = blockStep(1, 1);
  // Without a step in a direction the copies there lie on one another, so one is enough.
  rows = step.y != 0.0 ? r->drawnRows() : 1;
  columns = step.x != 0.0 ? r->drawnColumns() : 1;
  // Dividing the limit instead of multiplying the counts avoids an overflow, as 65535 by 65535
  // does not fit into a 32-bit int. With a limit of 1000, say, 300 columns would leave 3 rows. The
  // division needs columns to be at least 1.
  if (rows <= kMaxDrawnCopies / columns) return;
  rows = kMaxDrawnCopies / columns;
  ZaDbDatabase* db = database();
  if (ZaDbBaseHostAppServices* host = db ? db->appServices() : nullptr)
    host->warning(ZaString().format(L"Arrayed insert of %d rows by %d columns drawn with its first %d rows",
                                    int(arrayImpl()->drawnRows()), columns, rows));
}

bool ZaDbMInsertBlock::subWorldDraw(ZaGiWorldDraw* wd) const {
  assertReadEnabled();
  ZaSmartPtr<ZaDbBlockTableRecord> block = refImpl()->getBlock();
  if (!block) return true;
  // The guard lives to the end of the method, so it covers the copies and the attributes. If the
  // block cannot be taken, nothing is drawn.
  ZaDbBlockInUse inUse(block->blockImpl());
  if (!inUse.taken()) return true;
  const ZaDbMInsertBlockImpl* r = arrayImpl();
  int rows = 1, columns = 1;
  drawnGrid(rows, columns);
  ZaGiGeometry& geom = wd->geometry();
  const ZaGeMatrix3d m = blockTransform();
  {
    // Ends with its brace, before the attributes, which are in world space already and would
    // otherwise be transformed twice.
    ZaDbModelTransformScope placed(geom, m);
    const int status = block->xrefStatus();
    // One boundary serves the whole array, inside the block transform and outside the copy
    // offsets. The flag makes sure that only a boundary pushed here is popped.
    const bool clipped = status <= 1 && r->applyClipBoundary(wd, geom);
    try {
      for (int i = 0; i < rows && !wd->regenAbort(); ++i)
        for (int j = 0; j < columns && !wd->regenAbort(); ++j) {
          // Ends with each copy, so the offsets do not add up: blockStep counts from the first
          // copy, not from the one before.
          ZaDbModelTransformScope copy(geom, ZaGeMatrix3d::translation(blockStep(i, j)));
          if (status <= 3) geom.draw(block.get());
          else drawUnresolved(block.get(), geom);
        }
    } catch (...) {
      // The transform scopes undo themselves but the clip boundary does not, so it has to be
      // popped on both ways out.
      if (clipped) geom.popClipBoundary();
      throw;
    }
    if (clipped) geom.popClipBoundary();
  }
  if (wd->regenType() != kZaGiForExplode) drawArrayAttributes(wd, rows, columns, m);
  return true;
}

// Used for a block whose status is above 3: only its first entity is drawn, and an empty block
// draws nothing.
void ZaDbMInsertBlock::drawUnresolved(const ZaDbBlockTableRecord* block, ZaGiGeometry& geom) {
  ZaSmartPtr<ZaDbObjectIterator> it = block->newIterator(true, true);
  if (it->done()) return;
  if (ZaSmartPtr<ZaDbEntity> first = it->entity(ZaDb::kForRead, false)) geom.draw(first.get());
}

void ZaDbMInsertBlock::drawArrayAttributes(ZaGiWorldDraw* wd, int rows, int columns, const ZaGeMatrix3d& m) const {
  ZaSmartPtr<ZaDbObjectIterator> it = refImpl()->newIterator(true, true);
  if (it->done()) return;
  // One attributes segment holds the attributes of every copy, each copy's
  // in world space at its offset.
  ZaGiWorldGeometry& geom = wd->geometry();
  geom.startAttributesSegment();
  for (int i = 0; i < rows && !wd->regenAbort(); ++i)
    for (int j = 0; j < columns && !wd->regenAbort(); ++j) {
      // A vector multiplied by the matrix gets its scale and rotation but not its translation.
      // With spacing 10, scale 2 and a rotation of 90 degrees, the step (5, 0, 0) becomes (0, 10,
      // 0).
      ZaDbModelTransformScope copy(geom, ZaGeMatrix3d::translation(m * blockStep(i, j)));
      // Started again for each copy, since the pass before left the iterator at its end.
      for (it->start(true, true); !it->done() && !wd->regenAbort(); it->step(true, true))
        if (ZaSmartPtr<ZaDbEntity> attribute = it->entity(ZaDb::kForRead, false)) geom.draw(attribute.get());
    }
}

ZaResult ZaDbMInsertBlock::subGetGeomExtents(ZaGeExtents3d& extents) const {
  ZaGeExtents3d first;
  const ZaResult result = ZaDbBlockReference::subGetGeomExtents(first);
  if (result != eOk) return result;
  int rows = 1, columns = 1;
  drawnGrid(rows, columns);
  const ZaGeMatrix3d m = blockTransform();
  // Every copy is the first moved, so the corners of the array bound them.
  for (int i : {0, rows - 1})
    for (int j : {0, columns - 1}) {
      // With 3 rows and 4 columns the rows visited are 0 and 2 and the columns 0 and 3. A single
      // row or column repeats a corner, which adds nothing.
      const ZaGeVector3d offset = m * blockStep(i, j);
      extents.addPoint(first.minPoint() + offset);
      extents.addPoint(first.maxPoint() + offset);
    }
  return eOk;
}

// A file gets the counts as drawn, so that other readers draw the copies
// this one draws (a count of 0 could make them draw none); copies, undo and
// entity get keep the counts as they are.
std::int16_t ZaDbMInsertBlockImpl::filedRows(const ZaDbFiler* filer) const {
  // A raw count above 32767 turns negative in the cast, 40000 becoming -25536; the reader's cast
  // to unsigned gives 40000 again.
  return std::int16_t(filer->filerType() == ZaDb::kFileFiler ? drawnRows() : m_rows);
}
std::int16_t ZaDbMInsertBlockImpl::filedColumns(const ZaDbFiler* filer) const {
  return std::int16_t(filer->filerType() == ZaDb::kFileFiler ? drawnColumns() : m_columns);
}

void ZaDbMInsertBlockImpl::audit(ZaAuditInfo* info) {
  ZaDbBlockReferenceImpl::audit(info);
  ZaDbAuditReporter report{getObject(), info, database() ? database()->appServices() : nullptr};
  const bool fix = info->fixErrors();
  // Tested as a signed 16-bit number, so 40000, which reads as -25536, is an error just as 0 is.
  // The finding is reported even when fixing is off.
  if (std::int16_t(m_rows) <= 0) {
    report.report(report.text(788, int(std::int16_t(m_rows))), report.text(553), report.text(569, 1));
    if (fix) m_rows = 1;
  }
  if (std::int16_t(m_columns) <= 0) {
    report.report(report.text(789, int(std::int16_t(m_columns))), report.text(553), report.text(569, 1));
    if (fix) m_columns = 1;
  }
  report.close(fix);
}

// The base goes first, so that if it refuses the transform the spacings stay unchanged and still
// match the placement.
ZaResult ZaDbMInsertBlock::subTransformBy(const ZaGeMatrix3d& m) {
  const ZaResult result = ZaDbBlockReference::subTransformBy(m);
  if (result != eOk) return result;
  ZaDbMInsertBlockImpl* r = arrayImpl();
  const double factor = m.scale();
  r->m_rowSpacing *= factor;
  r->m_columnSpacing *= factor;
  // A mirroring matrix has a negative determinant; the column spacing then changes sign, 10
  // becoming -10, while the row spacing keeps its own.
  if (m.det() < 0.0) r->m_columnSpacing = -r->m_columnSpacing;
  return eOk;
}

ZaResult ZaDbMInsertBlock::explodeToBlock(ZaDbBlockTableRecord*, ZaArray<ZaDbObjectId>*) const {
  assertReadEnabled();
  return eCannotExplodeEntity;
}

ZaResult ZaDbMInsertBlock::subExplode(ZaArray<ZaRxObjectPtr>&) const {
  assertReadEnabled();
  return eNotApplicable;
}

// Columns come before rows, for the counts and for the spacings. The sequence has to match
// dwgOutFields exactly, because DWG fields carry no tags.
ZaResult ZaDbMInsertBlock::dwgInFields(ZaDbDwgFiler* filer) {
  const ZaResult result = ZaDbBlockReference::dwgInFields(filer);
  if (result != eOk) return result;
  ZaDbMInsertBlockImpl* r = arrayImpl();
  r->m_columns = std::uint16_t(filer->rdInt16());
  r->m_rows = std::uint16_t(filer->rdInt16());
  r->m_columnSpacing = filer->rdDouble();
  r->m_rowSpacing = filer->rdDouble();
  return eOk;
}

ZaResult ZaDbMInsertBlock::dwgOutFields(ZaDbDwgFiler* filer) const {
  const ZaResult result = ZaDbBlockReference::dwgOutFields(filer);
  if (result != eOk) return result;
  const ZaDbMInsertBlockImpl* r = arrayImpl();
  filer->wrInt16(r->filedColumns(filer));
  filer->wrInt16(r->filedRows(filer));
  filer->wrDouble(r->m_columnSpacing);
  filer->wrDouble(r->m_rowSpacing);
  return eOk;
}

ZaResult ZaDbMInsertBlock::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  // Goes straight to ZaDbEntity, since the placement fields are read in the loop below, in one
  // section with those of the array.
  const ZaResult result = ZaDbEntity::dxfInFields(filer);
  if (result != eOk) return result;
  // Other programs write arrays under the plain reference's marker.
  if (!filer->atSubclassData(ZaDbFileLiterals::kMInsertBlockClassName) &&
      !filer->atSubclassData(ZaDbFileLiterals::kBlockReferenceClassName))
    return eOk;
  ZaDbMInsertBlockImpl* r = arrayImpl();
  // A scale group that the input leaves out then means 1, and no earlier scale survives.
  r->m_scale = ZaGeScale3d::kIdentity;
  while (!filer->atEOF()) {
    const int code = filer->nextItem();
    ZaDbDxfInVisitor v(filer, code);
    ZaDbBlockPlacement::placementFields(static_cast<ZaDbBlockPlacement&>(*r), v);
    if (v.found) continue;
    switch (code) {
      case 2: {
        ZaDbDatabase* db = filer->database() ? filer->database() : database();
        r->m_blockRecordId = db ? db->blockIdOf(filer->rdString()) : ZaDbObjectId();
        break;
      }
      case 44: r->m_columnSpacing = filer->rdDouble(); break;
      case 45: r->m_rowSpacing = filer->rdDouble(); break;
      case 70: r->m_columns = std::uint16_t(filer->rdInt16()); break;
      case 71: r->m_rows = std::uint16_t(filer->rdInt16()); break;
      default: break;
    }
  }
  // These steps wait for the end of the loop because they need the complete values; the position
  // is converted last, after the normal has been checked.
  r->m_normal = checkNormal(r->m_normal, filer->getAuditInfo(), objectId());
  r->fixScale(filer->getAuditInfo());
  validate_rotation(r->m_rotation);
  r->toWcsPosition();
  return eOk;
}

namespace {
void zaMInsertWriteArray(ZaDbDxfFiler* filer, const ZaDbMInsertBlockImpl& r) {
  filer->wrInt16(70, r.filedColumns(filer));
  filer->wrInt16(71, r.filedRows(filer));
  filer->wrDoubleOpt(44, r.m_columnSpacing, 0.0);
  filer->wrDoubleOpt(45, r.m_rowSpacing, 0.0);
}
}  // namespace

void ZaDbMInsertBlockImpl::dxfOutArrayGroupsR12(ZaDbDxfFiler* filer) const { zaMInsertWriteArray(filer, *this); }

ZaResult ZaDbMInsertBlock::dxfOutFields(ZaDbDxfFiler* filer) const {
  const ZaResult result = ZaDbEntity::dxfOutFields(filer);
  if (result != eOk) return result;
  const ZaDbMInsertBlockImpl* r = arrayImpl();
  filer->wrSubclassMarker(ZaDbFileLiterals::kMInsertBlockClassName);
  if (r->getAttribsFollow()) filer->wrInt16(66, 1);
  ZaDbDatabase* db = r->m_blockRecordId.database();
  const ZaString name = db ? db->symbolNameOf(r->m_blockRecordId) : ZaString();
  // Only a file refuses an empty block name; for other filers it is written as it is.
  if (name.isEmpty() && filer->filerType() == ZaDb::kFileFiler)
    throw ZaError_WithId(eEmptyRecordName, objectId(), ZaDbFileLiterals::kMInsertBlockClassName);
  filer->wrName(2, name);
  const ZaDbBlockPlacement filed = r->filedPlacement();
  ZaDbDxfOutVisitor v(filer, filer->filerType() == ZaDb::kBagFiler);
  // The placement list calls this hook at its own point among the fields, so the array groups land
  // where the list puts them.
  v.onHook = [&](const ZaDbFieldDecl&) { zaMInsertWriteArray(filer, *r); };
  ZaDbBlockPlacement::placementFields(filed, v);
  return eOk;
}
