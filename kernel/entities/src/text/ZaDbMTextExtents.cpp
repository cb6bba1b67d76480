// MText bounding points and geometric extents: the text box placed by the
// attachment around the location, from the laid-out or defined sizes (for
// a current annotation scale other than the default, as that scale shows
// the text).
#include <cmath>

#include "database/database/ZaDbDatabaseImpl.h"
#include "entities/text/ZaDbMText.h"
#include "entities/text/ZaDbMTextObjectContextData.h"
#include "text/ZaDbTextAnnotation.h"
#include "text/ZaDbTextMeasure.h"
#include "entities/text/ZaDbMTextLayout.h"
#include "geometry/basics/ZaGeExtents3d.h"

namespace ZaDbMTextExtentsDetail {
constexpr double kTol = 1e-10;
bool isZero(double v) { return std::fabs(v) <= kTol; }

/// Width and height of the box: vertical text swaps the roles of the
/// defined width and height; horizontal text takes the defined height
/// when there is one, and the laid-out width when no width is defined or
/// the text ran into columns.
void boxSize(const ZaMTextRendererData& r, double ownHeight, double& w, double& h) {
  if (r.vertical) {
    if (isZero(r.definedWidth)) w = std::max(r.actualWidth, r.definedHeight), h = r.actualHeight;
    else w = isZero(r.definedHeight) ? r.actualWidth : r.definedHeight, h = r.definedWidth;
    return;
  }
  if (isZero(r.definedWidth)) h = std::max(r.actualHeight, r.definedHeight);
  else h = isZero(r.definedHeight) ? r.actualHeight : r.definedHeight;
  if (isZero(h)) h = ownHeight;
  w = r.definedWidth;
  if (isZero(w) || r.lastColumn > 1) w = r.actualWidth;
}
/// The ink box of one fragment in the text's frame, as the text engine
/// measures its text (a tab's gap and an empty fragment show none).
void addFragment(const ZaMTextFragmentData& f, ZaGeExtents3d& box, ZaDbDatabase* db = nullptr) {
  if (f.text.isEmpty() || f.tab) return;
  ZaMTextFragmentData measured = f;
  measured.extentsValid = false;
  measured.calculateExtents(db);
  box.addPoint(measured.extentsMin);
  box.addPoint(measured.extentsMax);
}
}  // namespace ZaDbMTextExtentsDetail

void ZaDbMTextImpl::calcBoundingPoints(double w, double h, const ZaMTextRendererData& r, ZaGePoint3d* points) {
  const int a = r.attachment >= 2 && r.attachment <= 9 ? r.attachment : 1;
  const double left = -w * ((a - 1) % 3) / 2.0;
  const double top = h * ((a - 1) / 3) / 2.0;
  const ZaGePoint3d& p = r.location;
  points[0].set(p.x + left, p.y + top, p.z);
  points[1].set(p.x + left + w, p.y + top, p.z);
  points[2].set(p.x + left, p.y + top - h, p.z);
  points[3].set(p.x + left + w, p.y + top - h, p.z);
}

void ZaDbMTextImpl::getBoundingPoints(ZaGePoint3d* points, const ZaMTextRendererData& r) const {
  double w = 0.0, h = 0.0;
  ZaDbMTextExtentsDetail::boxSize(r, renderData.textHeight, w, h);
  calcBoundingPoints(w, h, r, points);
}

void ZaDbMTextImpl::takeLayoutValues(const ZaDbMTextLayoutResult& lay, ZaMTextRendererData& data,
                                     ZaColumnsData* columns) {
  data.actualWidth = lay.actualWidth, data.actualHeight = lay.actualHeight;
  data.ascent = lay.ascent, data.descent = lay.descent;
  data.lastColumn = lay.columnCount, data.vertical = lay.vertical;
  calcRealExtents(lay, data);
  if (!columns) return;
  columns->lastColumnHeight = lay.lastColumnHeight;
  columns->usedWidths.setLogicalLength(0), columns->usedHeights.setLogicalLength(0);
  for (double w : lay.usedWidths) columns->usedWidths.append(w);
  for (double h : lay.usedHeights) columns->usedHeights.append(h);
}

void ZaDbMTextImpl::calcRealExtents(const ZaDbMTextLayoutResult& lay, ZaMTextRendererData& data) {
  ZaGeExtents3d box;
  for (const ZaMTextFragmentData& f : lay.fragments) ZaDbMTextExtentsDetail::addFragment(f, box);
  data.extentsMin = box.minPoint();
  data.extentsMax = box.maxPoint();
  if (!box.isValidExtents()) return;
  data.extentsMin += data.location.asVector();
  data.extentsMax += data.location.asVector();
}

namespace ZaDbMTextExtentsDetail {
/// The renderer data as the non-default scale `data` shows the text, laid
/// out afresh at that scale's height (the entity's cache left alone).
ZaMTextRendererData scaleParams(const ZaDbMText* m, const ZaDbMTextImpl* r, const ZaDbMTextObjectContextData& data) {
  double s = 1.0, ds = 1.0;
  if (!ZaDbTextAnnotation::scaleOf(&data, s) || isZero(s)) s = 1.0;
  ZaSmartPtr<ZaDbObjectContextData> fallback = ZaDbTextAnnotation::defaultContextData(m);
  if (!fallback || !ZaDbTextAnnotation::scaleOf(fallback.get(), ds)) ds = 1.0;
  ZaMTextRendererData shown = r->renderData;
  ZaColumnsData cols = r->columns;
  r->applyContextData(data, ds / s, shown, cols);
  ZaDbDatabase* db = m->database();
  if (shown.textHeight <= 0.0) shown.textHeight = db ? ZaDbDatabaseImpl::getImpl(db)->getTEXTSIZE() : 0.0;
  ZaGiTextStyle base;
  ZaDbTextMeasure::styleFromRecord(ZaDbTextMeasure::styleOrStandard(r->m_textStyle, db), base);
  ZaDbMTextImpl::takeLayoutValues(zaDbMTextLayout(shown, cols, base, db), shown, nullptr);
  return shown;
}
}  // namespace ZaDbMTextExtentsDetail

ZaResult ZaDbMText::subGetGeomExtents(ZaGeExtents3d& extents) const {
  assertReadEnabled();
  ZaDbMTextImpl* r = mtextImpl();
  ZaMTextRendererData d;
  if (ZaSmartPtr<ZaDbMTextObjectContextData> data =
          ZaDbMTextObjectContextData::cast(ZaDbTextAnnotation::currentNonDefaultData(this).get())) {
    d = ZaDbMTextExtentsDetail::scaleParams(this, r, *data);
  } else {
    r->makeFragments(database());
    d = r->renderData;
  }
  ZaGePoint3d points[4];
  r->getBoundingPoints(points, d);
  ZaGeVector3d x, y, z;
  d.getUnitVectors(x, y, z);
  extents = ZaGeExtents3d();
  for (const ZaGePoint3d& p : points) {
    const ZaGeVector3d v = p - d.location;
    extents.addPoint(d.location + x * v.x + y * v.y + z * v.z);
  }
  return eOk;
}

// Under an annotation scale with data of its own the text is measured as
// that scale lays it out; otherwise by the entity's own layout.
void ZaDbMText::getActualBoundingPoints(ZaGePoint3dArray& points, double xGap, double yGap) const {
  assertReadEnabled();
  ZaDbMTextImpl* r = mtextImpl();
  ZaMTextRendererData d = r->renderData;
  ZaDbMTextLayoutResult scaled;
  const ZaDbMTextLayoutResult* lay = &scaled;
  if (ZaSmartPtr<ZaDbMTextObjectContextData> data =
          ZaDbMTextObjectContextData::cast(ZaDbTextAnnotation::currentNonDefaultData(this).get())) {
    r->getAnnotativeTextParams(this, *data, d, &scaled);
  } else {
    lay = &r->makeFragments(database());
    d = r->renderData;
  }
  ZaGeExtents3d box;
  for (const ZaMTextFragmentData& f : lay->fragments) ZaDbMTextExtentsDetail::addFragment(f, box, database());
  if (!box.isValidExtents()) {
    const int row = d.attachment >= 1 && d.attachment <= 9 ? (d.attachment - 1) / 3 : 0;
    box = ZaGeExtents3d();
    box.addPoint(ZaGePoint3d::kOrigin);
    box.addPoint(ZaGePoint3d(0.0, -d.textHeight * (2 - row) / 2.0, 0.0));
  }
  const ZaGePoint3d lo = box.minPoint(), hi = box.maxPoint();
  const double xs[4] = {lo.x - xGap, hi.x + xGap, lo.x - xGap, hi.x + xGap};
  const double ys[4] = {hi.y + yGap, hi.y + yGap, lo.y - yGap, lo.y - yGap};
  ZaGeVector3d x, y, z;
  d.getUnitVectors(x, y, z);
  points.setLogicalLength(0);
  for (int i = 0; i < 4; ++i) points.append(d.location + x * xs[i] + y * ys[i]);
}
