// The table's entity services: its extents from the cells, explode into
// the entities of its block, highlighting, the reaction to a change of its
// table style and the switch that keeps the table block as it is.
#include <cmath>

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
    static_cast<ZaDbTableImpl*>(ZaDbSystemInternals::getImpl(table.get()))->layoutChanged = true;
    return;
  }
  ZaSmartPtr<ZaDbObject> opened;
  if (table->objectId().openObject(opened, ZaDb::kForWrite) != eOk || !opened) return;
  opened->assertWriteEnabled(true, true);
  static_cast<ZaDbTableImpl*>(ZaDbSystemInternals::getImpl(opened.get()))->layoutChanged = true;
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

namespace zadb_tservices {
constexpr std::int32_t kTopToBottom = 0, kBottomToTop = 1;
constexpr std::int32_t kScaledMargins[6] = {2, 1, 8, 4, 16, 32};

void scaleMargins(ZaDbTableContent* c, int row, int column, double s) {
  for (std::int32_t m : kScaledMargins) c->setMargin(row, column, m, c->margin(row, column, m) * s);
}

void scaleTextHeight(ZaDbTableContent* c, int row, int column, double s) {
  const double h = c->textHeight(row, column) * s;
  if (std::abs(h) > 1e-10) c->setTextHeight(row, column, h);
}

/// One cell scaled, its lock lifted for the while.
void scaleCell(ZaDbTable* table, ZaDbTableContent* c, int row, int column, double s) {
  const ZaDb::CellState state = c->isFormatEditable(row, column) ? ZaDb::kCellStateNone : c->cellState(row, column);
  if (state != ZaDb::kCellStateNone) c->setCellState(row, column, ZaDb::kCellStateNone);
  scaleMargins(c, row, column, s);
  const std::uint32_t r = std::uint32_t(row), k = std::uint32_t(column);
  if (table->cellType(r, k) == ZaDb::kBlockCell)
    table->setBlockScale(r, k, table->blockScale(r, k) * s);
  else
    scaleTextHeight(c, row, column, s);
  if (state != ZaDb::kCellStateNone) c->setCellState(row, column, state);
}

/// Sizes, margins and text heights times `s`; with breaking on, the break
/// spacing and heights too, the manual offsets moved by `m`. The legacy sizes
/// follow.
void scaleContent(ZaDbTable* table, double s, const ZaGeMatrix3d& m) {
  ZaSmartPtr<ZaDbTableContent> c = table->content();
  const int rows = int(c->numRows()), columns = int(c->numColumns());
  for (int r = 0; r < rows; ++r)
    for (int k = 0; k < columns; ++k) scaleCell(table, c.get(), r, k, s);
  scaleMargins(c.get(), -1, -1, s);
  for (int r = 0; r < rows; ++r) {
    c->setRowHeight(r, c->rowHeight(r) * s);
    scaleTextHeight(c.get(), r, -1, s);
  }
  for (int k = 0; k < columns; ++k) {
    c->setColumnWidth(k, c->columnWidth(k) * s);
    scaleTextHeight(c.get(), -1, k, s);
  }
  // The legacy sizes, which the table's own size queries answer from,
  // keep in step until the next rebuild copies them again.
  ZaDbTableImpl* t = ZaDbTableImpl::getImpl(table);
  for (double& h : t->rowHeights) h *= s;
  for (double& w : t->columnWidths) w *= s;
  t->layoutChanged = true;
  ZaBreakData& b = t->breakData;
  if ((b.breakOption & kEnableBreaking) == 0) return;
  b.breakSpacing *= s;
  for (ZaBreakHeight& h : b.breakHeights) {
    h.height *= s;
    h.offset.transformBy(m);
  }
}
}  // namespace zadb_tservices

// The table is placed anew rather than shown through a scaled or mirrored
// block: sizes are scaled in the content and a mirror turns into a table
// that still reads left to right and from its first row on, over the
// mirrored ground.
ZaResult ZaDbTable::subTransformBy(const ZaGeMatrix3d& m) {
  if (!m.isUniScaledOrtho()) return eCannotScaleNonUniformly;
  assertWriteEnabled();
  ZaDbTableImpl* t = tableImpl();
  const ZaGeMatrix3d placed = m * t->tableTranform(this, zadb_tservices::kBottomToTop);
  ZaGePoint3d origin;
  ZaGeVector3d x, y, z;
  placed.getCoordSystem(origin, x, y, z);
  const double s = x.length();
  const ZaGeTol& tol = ZaGeContext::gTol;
  if (std::abs(s - 1.0) > tol.equalPoint() || std::abs(y.length() - 1.0) > tol.equalPoint() ||
      std::abs(z.length() - 1.0) > tol.equalPoint())
    t->clearCache(false);
  // The width is taken before the content is scaled.
  const double w = width();
  setPosition(origin);
  t->direction = x / s;
  setNormal(z / s);
  if (placed.det() < 0.0) {
    if (placed[0][0] < 0.0) {
      setPosition(position() + t->direction * w);
      t->direction = -t->direction;
    } else if (placed[1][1] < 0.0) {
      // The other flow from the mirrored corner lays the rows over the
      // mirrored ground: the corner stays where the mirror put it.
      using zadb_tservices::kBottomToTop, zadb_tservices::kTopToBottom;
      const ZaGePoint3d corner = position();
      setFlowDirection(flowDirection() == kTopToBottom ? kBottomToTop : kTopToBottom);
      setPosition(corner);
    }
  }
  if (std::abs(s - 1.0) > 1e-10) zadb_tservices::scaleContent(this, s, m);
  xDataTransformBy(m);
  t->clearIndicatorSize();
  t->layoutChanged = true;  // the close lays the block out anew
  return eOk;
}

ZaResult ZaDbTable::subGetTransformedCopy(const ZaGeMatrix3d& m, ZaSmartPtr<ZaDbEntity>& copy) const {
  assertReadEnabled();
  ZaSmartPtr<ZaDbTable> c = ZaDbTable::cast(clone().get());
  if (!c) return eNotApplicable;
  const ZaResult result = c->transformBy(m);
  if (result == eOk) copy = c;
  return result;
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
/// drawing (its grid only while the drawing drags it).
void drawHeldBlock(const ZaDbTable* table, ZaGiCommonDraw* draw, ZaGiGeometry& geometry) {
  ZaDbTableImpl* t = ZaDbTableImpl::getImpl(table);
  if (!t->heldBlockRecord) {
    if (draw->isDragging()) t->setIsDragging(true);
    try {
      const_cast<ZaDbTable*>(table)->recomputeTableBlock(true);
    } catch (const ZaError&) {
      // Nothing to show: the table has no block yet.
    }
    t->setIsDragging(false);
  }
  if (!t->heldBlockRecord) return;
  const PushedTransform pushed(geometry, table->blockTransform());
  geometry.draw(t->heldBlockRecord.get());
}
}  // namespace zadb_tservices

bool ZaDbTable::subWorldDraw(ZaGiWorldDraw* wd) const {
  assertReadEnabled();
  if (!isDBRO()) {
    zadb_tservices::drawHeldBlock(this, wd, wd->geometry());
    return true;
  }
  const bool done = ZaDbBlockReference::subWorldDraw(wd);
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
  zadb_tservices::drawHeldBlock(this, vd, vd->geometry());
}
