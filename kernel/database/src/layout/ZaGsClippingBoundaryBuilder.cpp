/*
 * Draws a clip entity through the vectorizer itself and catches its polylines in m_loops, which
 * the constructor installs as the destination geometry. buildBoundary empties the collector first,
 * so result() describes the last entity only.
 */
#include "layout/ZaGsClippingBoundaryBuilder.h"

#include "runtime/gi/GiDrawable.h"
#include "gi/vectorizer/GiModelToViewProc.h"
#include "database/entity/ZaDbEntity.h"
#include "geometry/basics/ZaGeTol.h"

void ZaGsClippingBoundaryBuilder::Loops::polylineOut(std::int32_t n, const ZaGePoint3d* pts) {
  if (n < 2) return;
  // A polyline starting where the last contour ended extends it, unless it is closed itself. The
  // shared point is not repeated: 4 points followed by 3 give a count of 6.
  const bool continues = loops > 0 && pts[0].isEqualTo(points.back()) && !pts[n - 1].isEqualTo(pts[0]);
  if (continues) {
    counts.back() += n - 1;
    points.insert(points.end(), pts + 1, pts + n);
    return;
  }
  ++loops;
  counts.push_back(n);
  points.insert(points.end(), pts, pts + n);
}

// Layer checks never suppress the clip entity.
ZaGsClippingBoundaryBuilder::ZaGsClippingBoundaryBuilder() {
  output().setDestGeometry(m_loops);
  m_loops.setDrawContext(this);
  setVectorizerFlags(kDrawLayerOff | kDrawLayerFrozen | kDrawNonPlottable, true);
}

ZaGsClippingBoundaryBuilder::~ZaGsClippingBoundaryBuilder() { m_loops.setDrawContext(nullptr); }

double ZaGsClippingBoundaryBuilder::deviation(const ZaGiDeviationType type, const ZaGePoint3d& point) const {
  return m_view ? m_view->getDeviation(int(type), point, true) : ZaGiBaseVectorizer::deviation(type, point);
}

bool ZaGsClippingBoundaryBuilder::buildBoundary(const ZaDbObjectId& clipEntityId) {
  m_loops.loops = 0;
  m_loops.counts.clear();
  m_loops.points.clear();
  ZaSmartPtr<ZaDbEntity> entity = ZaDbEntity::cast(clipEntityId.openObject().get());
  if (entity) draw(entity.get());
  return m_loops.loops != 0;
}
