// The table's entity services: its extents from the cells, explode into
// the entities of its block, highlighting, the reaction to a change of its
// table style and the switch that keeps the table block as it is.
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/object/ZaDbIdMapping.h"
#include "database/objects/ZaDbTableStyle.h"
#include "database/root/ZaAuditInfo.h"
#include "entities/tables/ZaDbTable.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "runtime/gi/GiCommonDraw.h"
#include "runtime/gi/GiGeometry.h"
#include "runtime/rx/ZaError.h"

namespace zadb_tservices {
// Flow bottom to top in the table-level format's cell flags.
constexpr std::int32_t kFlowBottomToTop = 0x10000;
}  // namespace zadb_tservices

bool ZaDbTable::flowsBottomToTop() const {
  assertReadEnabled();
  return (content()->contentImpl()->tableFormat.cellFlags & zadb_tservices::kFlowBottomToTop) != 0;
}

namespace zadb_tservices {
constexpr std::int32_t kEnableBreaking = 1;

/// The table's frame for its extents: `d` along its rows, `y` the way its
/// rows flow, and the scale its block is shown at.
struct ExtentsFrame {
  ZaGeVector3d d, y;
  double scale = 1.0;
  explicit ExtentsFrame(const ZaDbTable* table) {
    d = table->direction();
    const ZaGeVector3d n = table->normal();
    y = table->flowsBottomToTop() ? n.crossProduct(d) : d.crossProduct(n);
    // A damaged direction gives no side rather than failing.
    ZaGe::ErrorCondition flag = ZaGe::kConditionOk;
    d.normalize(ZaGeContext::gTol, flag);
    y.normalize(ZaGeContext::gTol, flag);
    scale = std::abs(table->scaleFactors().sx);
  }
  /// The corners of a block of cells `w` by `h` whose first corner is `o`.
  void add(ZaGeExtents3d& extents, const ZaGePoint3d& o, double w, double h) const {
    w *= scale;
    h *= scale;
    for (const ZaGePoint3d& corner : {o, o + d * w, o + d * w + y * h, o + y * h}) extents.addPoint(corner);
  }
};

/// A sub-table's offset, found in the table's plane, in the drawing.
ZaGeVector3d worldOffset(const ZaDbTable* table, const ZaGeVector3d& offset) {
  ZaGeVector3d v = offset;
  v.transformBy(ZaGeMatrix3d::planeToWorld(table->normal()));
  return v;
}
}  // namespace zadb_tservices

ZaResult ZaDbTable::subGetGeomExtents(ZaGeExtents3d& extents) const {
  using namespace zadb_tservices;
  assertReadEnabled();
  const ExtentsFrame frame(this);
  const ZaGePoint3d p = position();
  if (!(tableImpl()->breakData.breakOption & kEnableBreaking)) {
    frame.add(extents, p, width(), height());
    return eOk;
  }
  ZaDbTableImpl::calcBreakData(const_cast<ZaDbTable*>(this));
  double top = 0.0, bottom = 0.0;
  ZaDbTableImpl::heightLabelRows(this, top, bottom);
  const ZaArray<ZaBreakRowRange>& ranges = tableImpl()->breakData.rowRanges;
  const double w = ZaDbTableImpl::widthCols(this, 0, content()->contentImpl()->columns() - 1);
  for (unsigned i = 0; i < ranges.length(); ++i) {
    double h = ZaDbTableImpl::heightRows(this, ranges[i].startRow, ranges[i].endRow);
    if (i + 1 < ranges.length()) h += bottom;
    if (i > 0) h += top;
    frame.add(extents, p + worldOffset(this, ranges[i].offset) * frame.scale, w, h);
  }
  return eOk;
}

int ZaDbTable::getSubTablesInfo(ZaArray<ZaDbSubTable>& subTables) const {
  assertReadEnabled();
  if (!(tableImpl()->breakData.breakOption & zadb_tservices::kEnableBreaking)) return 0;
  subTables.clear();
  const ZaGePoint3d p = position();
  ZaDbTableImpl::calcBreakData(const_cast<ZaDbTable*>(this));
  for (const ZaBreakRowRange& range : tableImpl()->breakData.rowRanges)
    subTables.append(ZaDbSubTable{p + zadb_tservices::worldOffset(this, range.offset), range.height});
  return int(subTables.length());
}

ZaResult ZaDbTable::subExplode(ZaArray<ZaRxObjectPtr>& pieces) const {
  assertReadEnabled();
  return explodeGeometry(pieces);
}

ZaResult ZaDbTable::subHighlight(bool highlight) const {
  ZaDbTableImpl* t = tableImpl();
  if (highlight != t->isHighlighted()) {
    t->setIsHighlighted(highlight);
    // The indicators drawn with a highlighted table come or go.
    const_cast<ZaDbTable*>(this)->recordGraphicsModified(true);
  }
  return ZaDbBlockReference::subHighlight(highlight);
}

ZaResult ZaDbTable::subErase(bool erasing) {
  if (erasing) tableImpl()->setIsHighlighted(false);
  return ZaDbBlockReference::subErase(erasing);
}

namespace zadb_tservices {
ZaStaticRxObject<ZaDbTableWatcherPE> g_watcher;

/// The drawing is read or converted, or `object` is being undone: the
/// table keeps still.
bool quiet(const ZaDbTable* table, const ZaDbObject* object) {
  ZaDbDatabase* db = table->database();
  if (db && (db->isDatabaseLoading() || ZaDbDatabaseImpl::getImpl(db)->isDatabaseConverting())) return true;
  return ZaDbSystemInternals::getImpl(object)->hasFlag(ZaDbObjectImpl::kUndoing);
}
}  // namespace zadb_tservices

ZA_NO_CONS_DEFINE_MEMBERS(ZaDbTableWatcherPE, ZaDbEvalWatcherPE)

void ZaDbTable::modified(const ZaDbObject* object) {
  assertNotifyEnabled();
  if (!object || object->objectId() != tableImpl()->tableStyleId || zadb_tservices::quiet(this, object)) return;
  const ZaSmartPtr<ZaDbTableStyle> style = ZaDbTableStyle::cast(object);
  if (!style || !style->styleImpl()->modifiedForRecompute) return;
  ZaDbObjectImpl::modified(this, object);
}

void ZaDbTableWatcherPE::modified(ZaDbObject* watcher, const ZaDbObject*) {
  ZaSmartPtr<ZaDbTable> table(watcher);  // throws for another kind of object
  if (table->isWriteEnabled()) {
    table->assertWriteEnabled(true, true);
    return;
  }
  ZaSmartPtr<ZaDbObject> opened;
  if (table->objectId().openObject(opened, ZaDb::kForWrite) == eOk && opened) opened->assertWriteEnabled(true, true);
}

void ZaDbTableWatcherPE::attach() {
  ZaDbTable::desc()->addX(ZaDbEvalWatcherPE::desc(), &zadb_tservices::g_watcher);
}

void ZaDbTableWatcherPE::detach() {
  if (ZaDbTable::desc()) ZaDbTable::desc()->delX(ZaDbEvalWatcherPE::desc());
}

ZaSmartPtr<ZaDbObject> ZaDbTable::subWblockClone(ZaDbIdMapping& mapping, ZaDbObject* owner, bool primary) const {
  ZaSmartPtr<ZaDbObject> clone = ZaDbBlockReference::subWblockClone(mapping, owner, primary);
  if (mapping.deepCloneContext() != ZaDb::kCloneWblockObjects) return clone;
  if (const ZaSmartPtr<ZaDbTable> table = ZaDbTable::cast(clone.get())) table->setBlockTableRecord(ZaDbObjectId());
  return clone;
}

void ZaDbTable::appendToOwner(ZaDbIdPair& pair, ZaDbObject* owner, ZaDbIdMapping& mapping) {
  ZaDbBlockReference::appendToOwner(pair, owner, mapping);
  const ZaSmartPtr<ZaDbTable> source = ZaDbTable::cast(pair.key().safeOpenObject(ZaDb::kForRead).get());
  ZaDbIdPair block(source ? source->blockTableRecord() : ZaDbObjectId());
  tableImpl()->setHasClonedBlock(source && mapping.compute(block) && block.isCloned());
}

bool ZaDbTable::isRegenerateTableSuppressed() const {
  assertReadEnabled();
  return tableImpl()->isSuppressRegenarate();
}

void ZaDbTable::suppressRegenerateTable(bool suppress) {
  if (suppress == tableImpl()->isSuppressRegenarate()) return;
  assertWriteEnabled(true, !suppress);
  tableImpl()->setIsSuppressRegenarate(suppress);
}

ZaResult ZaDbTable::subTransformBy(const ZaGeMatrix3d& m) {
  if (!m.isUniScaledOrtho()) return eCannotScaleNonUniformly;
  assertWriteEnabled();
  ZaGeVector3d d = tableImpl()->direction;
  d.transformBy(m);
  ZaGe::ErrorCondition flag = ZaGe::kConditionOk;
  d.normalize(ZaGeContext::gTol, flag);
  if (flag == ZaGe::kConditionOk) tableImpl()->direction = d;
  return ZaDbBlockReference::subTransformBy(m);
}

void ZaDbTableImpl::setDefaultTableStyle(ZaDbDatabase* db) {
  if (!db) return;
  tableStyleId = db->tablestyle();
  content->contentImpl()->tableStyleId = tableStyleId;
}

void ZaDbTableImpl::audit(ZaAuditInfo* info) {
  if (!database()) throw ZaError(eNoDatabase);
  ZaDbTable* self = static_cast<ZaDbTable*>(getObject());
  ZaDbBlockReferenceImpl::audit(info);
  const ZaDbObjectId style = content->contentImpl()->tableStyleId.isNull() ? tableStyleId : content->contentImpl()->tableStyleId;
  bool opens = false;
  try {
    ZaSmartPtr<ZaDbObject> opened = style.isNull() ? ZaSmartPtr<ZaDbObject>() : style.openObject(ZaDb::kForRead);
    opens = ZaDbTableStyle::cast(opened.get()).get() != nullptr;
  } catch (const ZaError&) {
    opens = false;
  }
  if (opens) return;
  ZaString value;
  info->printError(self, value.format(L"TableStyle (%ls)", tableStyleId.getHandle().ascii().c_str()), L"Invalid",
                   L"Set to Default");
  info->errorsFound(1);
  if (!info->fixErrors()) return;
  setDefaultTableStyle(database());
  info->errorsFixed(1);
}

namespace zadb_tservices {
/// Pops the model transform however the draw ends.
struct PushedTransform {
  ZaGiGeometry& geometry;
  PushedTransform(ZaGiGeometry& g, const ZaGeMatrix3d& m) : geometry(g) { geometry.pushModelTransform(m); }
  ~PushedTransform() { geometry.popModelTransform(); }
  PushedTransform(const PushedTransform&) = delete;
  PushedTransform& operator=(const PushedTransform&) = delete;
};

/// A table outside a drawing shows the block it holds, built on its first
/// drawing.
void drawHeldBlock(const ZaDbTable* table, ZaGiGeometry& geometry) {
  ZaDbTableImpl* t = ZaDbTableImpl::getImpl(table);
  if (!t->heldBlockRecord) {
    try {
      const_cast<ZaDbTable*>(table)->recomputeTableBlock(true);
    } catch (const ZaError&) {
      // Nothing to show: the table has no block yet.
    }
  }
  if (!t->heldBlockRecord) return;
  const PushedTransform pushed(geometry, table->blockTransform());
  geometry.draw(t->heldBlockRecord.get());
}
}  // namespace zadb_tservices

bool ZaDbTable::subWorldDraw(ZaGiWorldDraw* wd) const {
  assertReadEnabled();
  bool done = true;
  if (isDBRO()) done = ZaDbBlockReference::subWorldDraw(wd);
  else zadb_tservices::drawHeldBlock(this, wd->geometry());
  // The editing indicators follow the block of a highlighted table.
  if (tableImpl()->isHighlighted() && int(wd->regenType()) <= 4) tableImpl()->drawHighlighting(this, wd);
  return done;
}

void ZaDbTable::subViewportDraw(ZaGiViewportDraw* vd) const {
  assertReadEnabled();
  if (isDBRO()) {
    ZaDbBlockReference::subViewportDraw(vd);
    return;
  }
  zadb_tservices::drawHeldBlock(this, vd->geometry());
}
