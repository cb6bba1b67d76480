// Hatch lines as edge sub-entities (selection marker k is hatch line k),
// the hatch's own database defaults (HPCOLOR, HPLAYER, HPTRANSPARENCY),
// pattern lines taken from annotation-scale data, and the line estimate.
#include <cmath>

#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/entity/ZaDbEntityContextData.h"
#include "entities/hatch/ZaDbHatch.h"
#include "entities/hatch/ZaDbHatchImpl.h"
#include "entities/hatch/ZaDbHatchScaleContextData.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "entities/curves/ZaDbLine.h"
#include "database/entity/ZaDbSubentId.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "geometry/basics/ZaGeMatrix3d.h"

namespace ZaDbHatchSubentsDetail {
/// Checks a hatch line index the way both marker operations do.
bool validLine(const ZaDbHatch* hatch, std::int64_t index) {
  return index >= 1 && index <= std::int64_t(hatch->numHatchLines());
}

/// The hatch's object-to-world matrix, with the elevation.
ZaGeMatrix3d planeToWorld(const ZaDbHatchImpl& h) {
  ZaGeMatrix3d m;
  // This translation is the right-hand factor below, so it acts first: the elevation is measured
  // along the hatch normal, not along world Z.
  if (std::fabs(h.m_elevation) > 1e-10) m.setToTranslation(ZaGeVector3d(0.0, 0.0, h.m_elevation));
  if (h.m_normal.isEqualTo(ZaGeVector3d::kZAxis)) return m;
  return ZaGeMatrix3d::planeToWorld(h.m_normal) * m;
}

/// The layer of that name, added to the layer table when missing; null for
/// "." and when the table cannot take it.
ZaDbObjectId hatchLayer(ZaDbDatabase* db, const ZaString& name) {
  // An empty name is treated like ".": null tells the caller to keep the layer the hatch already
  // has.
  if (name.isEmpty() || name == ZaString(L".")) return ZaDbObjectId();
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(db->getLayerTableId().openObject(ZaDb::kForRead).get());
  if (!table) return ZaDbObjectId();
  const ZaDbObjectId id = table->getAt(name);
  if (!id.isNull()) return id;
  ZaSmartPtr<ZaDbLayerTableRecord> layer = ZaDbLayerTableRecord::createObject();
  layer->setName(name);
  // The table is opened for read and upgraded only here, so looking up an existing layer needs no
  // write access.
  table->upgradeOpen();
  return table->add(layer.get());
}
}  // namespace ZaDbHatchSubentsDetail

using namespace ZaDbHatchSubentsDetail;

// The marker becomes the sub-entity index unchanged, which lets subGetGsMarkersAtSubentPath hand
// it straight back. The path is appended, so entries already in the array stay.
ZaResult ZaDbHatch::subGetSubentPathsAtGsMarker(ZaDb::SubentType type, ZaGsMarker marker, const ZaGePoint3d&,
                                                const ZaGeMatrix3d&, ZaDbFullSubentPathArray& paths,
                                                const ZaArray<ZaDbObjectId>*) const {
  assertReadEnabled();
  if (hatchImpl()->m_solidFill) return eInvalidInput;
  if (type != ZaDb::kEdgeSubentType) return eWrongSubentityType;
  if (!validLine(this, marker)) return eInvalidIndex;
  paths.append(ZaDbFullSubentPath(objectId(), ZaDb::kEdgeSubentType, marker));
  return eOk;
}

ZaResult ZaDbHatch::subGetGsMarkersAtSubentPath(const ZaDbFullSubentPath& path, ZaArray<ZaGsMarker>& markers) const {
  assertReadEnabled();
  // The index is tested before the type here, the other way round from
  // subGetSubentPathsAtGsMarker: input wrong in both gives eInvalidIndex here and
  // eWrongSubentityType there.
  if (hatchImpl()->m_solidFill) return eInvalidInput;
  if (!validLine(this, path.subentId().index())) return eInvalidIndex;
  if (path.subentId().type() != ZaDb::kEdgeSubentType) return eWrongSubentityType;
  markers.append(path.subentId().index());
  return eOk;
}

// Builds a new line entity for the hatch line on each call. Failures come back as a null pointer,
// with no error code to tell a solid fill from a bad index or type.
ZaSmartPtr<ZaDbEntity> ZaDbHatch::subSubentPtr(const ZaDbFullSubentPath& path) const {
  assertReadEnabled();
  const ZaDbHatchImpl& h = *hatchImpl();
  if (h.m_solidFill || !validLine(this, path.subentId().index()) ||
      path.subentId().type() != ZaDb::kEdgeSubentType)
    return ZaSmartPtr<ZaDbEntity>();
  const int i = int(path.subentId().index() - 1);
  ZaGePoint2d a, b;
  getHatchLineDataAt(i, a, b);
  ZaSmartPtr<ZaDbLine> line = ZaDbLine::createObject();
  // The ends are plane coordinates with z left at 0. The elevation enters once, through
  // planeToWorld; setting it here as well would apply it twice.
  line->setStartPoint(ZaGePoint3d(a.x, a.y, 0.0));
  line->setEndPoint(ZaGePoint3d(b.x, b.y, 0.0));
  line->transformBy(planeToWorld(h));
  return ZaSmartPtr<ZaDbEntity>(line.get());
}

// Each hatch default replaces a property only while that property still equals the database's
// current value for new entities. A color, layer or transparency that differs from it is left as
// it is.
void ZaDbHatch::subSetDatabaseDefaults(ZaDbDatabase* db, bool) {
  if (!db) return;
  const ZaDbDatabaseImpl* vars = ZaDbDatabaseImpl::getImpl(db);
  const ZaCmColor hp = vars->getHPCOLOR();
  if (hp.colorMethod() != ZaCmEntityColor::kNone && color() == vars->getCECOLOR()) setColor(hp, true);
  if (layerId() == vars->getCLAYER()) {
    const ZaDbObjectId layer = hatchLayer(db, vars->getHPLAYER());
    if (!layer.isNull()) setLayer(layer, true, false);
  }
  const ZaCmTransparency t = vars->getHPTRANSPARENCY();
  if (!t.isInvalid() && transparency() == vars->getCETRANSPARENCY()) setTransparency(t, true);
}

// Context data of another class leaves the hatch unchanged. The stroke cache has to go with the
// old pattern lines, because its strokes were made from them.
void ZaDbHatchImpl::copyFromContextData(ZaDbObject*, ZaDbObjectContextData* source, ZaDbObjectContextData*) {
  if (ZaSmartPtr<ZaDbHatchScaleContextData> data = ZaDbHatchScaleContextData::cast(source)) {
    m_patternLines = data->hatchPattern();
    clearStrokeCache();
  }
}

// Estimates strokes from the diagonal d of the fill extents without generating them. With d = 100,
// an offset of length 5 and dashes {3, -2}, there are 1 + 100/5 = 21 lines of 1 + 100*1/5 = 21
// strokes each, so 441.
int ZaDbHatchImpl::estimateNumHatchLines() const {
  if (m_solidFill || m_gradient || m_patternLines.isEmpty()) return 0;
  const double d = std::hypot(m_fillExtents.maxPoint().x - m_fillExtents.minPoint().x,
                              m_fillExtents.maxPoint().y - m_fillExtents.minPoint().y);
  double total = 0.0;
  for (const ZaHatchPatternLine& line : m_patternLines) {
    const double s = std::hypot(line.m_patternOffset.x, line.m_patternOffset.y);
    // A zero offset would divide by zero, so the line counts as a million instead.
    double lines = s > 0.0 ? 1.0 + d / s : 1e6;
    // With no dash or a single one the line counts as one unbroken stroke.
    if (line.m_dashes.length() > 1) {
      double sum = 0.0;
      int drawn = 0;
      // Negative entries are gaps: they lengthen the repeat but draw nothing. Zero entries are
      // dots and count as drawn.
      for (double dash : line.m_dashes) sum += std::fabs(dash), drawn += dash >= 0.0 ? 1 : 0;
      lines *= sum > 0.0 ? 1.0 + d * std::max(drawn, 1) / sum : 1e6;
    }
    total += lines;
  }
  // The sum is kept in double because two 1e6 fallbacks already multiply to 1e12; converting a
  // value beyond int range would be undefined, so it is capped.
  return total <= 2147483647.0 ? int(total) : 2147483647;
}
