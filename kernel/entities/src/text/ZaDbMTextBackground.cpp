// MText background rectangles: one round single-column or vertical text,
// sized by the laid-out and defined sizes and placed by the attachment,
// one per column for text in columns, each grown by the border of the
// background's scale factor; and the check of a text box against the
// text's ink.
#include <cmath>

#include "entities/text/ZaDbMText.h"
#include "entities/text/ZaDbMTextLayout.h"

namespace ZaDbMTextBackgroundDetail {
constexpr double kTol = 1e-10;
bool nearValue(double a, double b) { return std::fabs(a - b) <= kTol; }
int attachmentOf(const ZaMTextRendererData& r) { return r.attachment >= 1 && r.attachment <= 9 ? r.attachment : 1; }
/// 0 left, 1 centre, 2 right; 0 top, 1 middle, 2 bottom.
int columnOf(const ZaMTextRendererData& r) { return (attachmentOf(r) - 1) % 3; }
int rowOf(const ZaMTextRendererData& r) { return (attachmentOf(r) - 1) / 3; }

/// A point of the text's own frame around the location, put into its plane.
struct Plane {
  ZaGePoint3d origin;
  ZaGeVector3d x, y, z;
  explicit Plane(const ZaMTextRendererData& r) : origin(r.location) { r.getUnitVectors(x, y, z); }
  ZaGePoint3d operator()(const ZaGePoint3d& p) const {
    const ZaGeVector3d v = p - origin;
    return origin + x * v.x + y * v.y + z * v.z;
  }
};

/// The scale factor of one rectangle: negative values stand for 0.5 |s|,
/// but -1.1 and -1.25 (widened left margin) and -2.2 and -2.5 (raised
/// top) for 1.1 and 1.25.
double singleScale(double s, bool& wideLeft, bool& raisedTop) {
  wideLeft = nearValue(s, -1.1) || nearValue(s, -1.25);
  raisedTop = nearValue(s, -2.2) || nearValue(s, -2.5);
  if (s >= 0) return s;
  if (nearValue(s, -1.1) || nearValue(s, -2.2)) return 1.1;
  if (nearValue(s, -1.25) || nearValue(s, -2.5)) return 1.25;
  return 0.5 * std::fabs(s);
}

/// The box size of one rectangle: vertical text across by its lines and
/// down by its longest line, horizontal text at least its reference width;
/// the text of an attribute by its laid-out size alone.
void singleSize(const ZaMTextRendererData& r, bool attribute, double& w, double& h) {
  if (r.vertical) {
    w = attribute ? r.actualWidth : std::max(r.actualWidth, r.definedHeight);
    h = std::max(r.actualHeight, r.definedWidth);
    return;
  }
  w = std::max(r.actualWidth, r.definedWidth);
  h = attribute ? r.actualHeight : std::max(r.actualHeight, r.definedHeight);
}

void appendColumn(std::vector<ZaGePoint3d>& out, double x, double y, double cw, double h, double b, double z) {
  const ZaGePoint3d tl(x - b, y + b, z);
  out.insert(out.end(), {tl, ZaGePoint3d(x - b, y - h - b, z), ZaGePoint3d(x + cw + b, y - h - b, z),
                         ZaGePoint3d(x + cw + b, y + b, z), tl});
}

/// One rectangle a column: each as tall as the text (a dynamic column of
/// its own height; the last one, without, as tall as its text) and never
/// less than the height its text uses, as wide as the column or its
/// widest line.
void columnRectangles(const ZaBackgroundData& bg, const ZaMTextRendererData& r, const ZaColumnsData& c,
                      std::vector<ZaGePoint3d>& out) {
  double h = std::max(r.actualHeight, r.definedHeight);
  const double cw0 = std::fabs(c.width) <= kTol ? r.actualWidth : c.width;
  const double total = (c.count - 1) * c.gutter + c.count * cw0;
  const int col = columnOf(r), row = rowOf(r);
  double x = r.location.x - (col == 1 ? total / 2 : col == 2 ? total : 0.0);
  const double s = bg.scaleFactor < 0 ? 0.5 * std::fabs(bg.scaleFactor) : bg.scaleFactor;
  const double b = (s - 1) * r.textHeight;
  const int columns = std::max(1, r.lastColumn);
  for (int i = 0; i < columns; ++i) {
    double cw = cw0, left = x;
    if (c.type == ZaDbMText::kDynamicColumns && !c.autoHeight) {
      h = i < int(c.heights.length()) ? c.heights[i] : 0.0;
      if (i == columns - 1 && std::fabs(h) <= 0.01 * r.textHeight) h = c.lastColumnHeight;
    }
    if (i < int(c.usedHeights.length())) h = std::max(c.usedHeights[i], h);
    if (i < int(c.usedWidths.length()) && c.usedWidths[i] > cw) {
      cw = c.usedWidths[i];
      left -= col == 1 ? (cw - cw0) / 2 : col == 2 ? cw - cw0 : 0.0;
    }
    const double top = r.location.y + (row == 1 ? h / 2 : row == 2 ? h : 0.0);
    appendColumn(out, left, top, cw, h, b, r.location.z);
    x += cw0 + c.gutter;
  }
}
}  // namespace ZaDbMTextBackgroundDetail

bool isValidBoundingPointsForBackground(const ZaMTextRendererData& r, const ZaGePoint3d* p) {
  if (r.attachment < 1 || r.attachment > 9) return false;
  const double half = r.textHeight / 2;
  const int col = (r.attachment - 1) % 3;
  const bool leftHolds = !(p[0].x > r.extentsMin.x + half);
  const bool rightHolds = !(p[1].x < r.extentsMax.x - half);
  return col == 0 ? leftHolds : col == 2 ? rightHolds : leftHolds && rightHolds;
}

namespace ZaDbMTextBackgroundDetail {
/// One rectangle round the text; a text far taller than its reference
/// width whose box misses its ink is boxed by the ink instead.
void singleRectangle(const ZaDbMTextImpl& m, const ZaBackgroundData& bg, const ZaMTextRendererData& r,
                     std::vector<ZaGePoint3d>& out) {
  bool wideLeft = false, raisedTop = false;
  const double b = (singleScale(bg.scaleFactor, wideLeft, raisedTop) - 1) * r.textHeight;
  double w = 0.0, h = 0.0;
  singleSize(r, m.isAttributeText, w, h);
  ZaGePoint3d p[4];
  ZaDbMTextImpl::calcBoundingPoints(w, h, r, p);
  if (!r.vertical && r.textHeight >= 10 * r.definedWidth && r.actualHeight > r.definedHeight &&
      !isValidBoundingPointsForBackground(r, p)) {
    const double z = r.location.z;
    p[0].set(r.extentsMin.x, r.extentsMax.y, z), p[1].set(r.extentsMax.x, r.extentsMax.y, z);
    p[2].set(r.extentsMin.x, r.extentsMin.y, z), p[3].set(r.extentsMax.x, r.extentsMin.y, z);
  }
  p[0] += ZaGeVector3d(-b, b, 0), p[1] += ZaGeVector3d(b, b, 0);
  p[2] += ZaGeVector3d(-b, -b, 0), p[3] += ZaGeVector3d(b, -b, 0);
  if (wideLeft) p[0].x -= 1.8 * r.textHeight, p[2].x -= 1.8 * r.textHeight;
  if (raisedTop) p[0].y += 0.8 * r.textHeight, p[1].y += 0.8 * r.textHeight;
  out.insert(out.end(), {p[0], p[1], p[3], p[2], p[0]});
}
}  // namespace ZaDbMTextBackgroundDetail

void ZaDbMTextImpl::backgroundPoints(const ZaBackgroundData& bg, const ZaMTextRendererData& r, const ZaColumnsData& c,
                                     std::vector<ZaGePoint3d>& rectangles, std::vector<ZaGePoint3d>& merged) const {
  using namespace ZaDbMTextBackgroundDetail;
  rectangles.clear(), merged.clear();
  const Plane plane(r);
  if (c.type != 0 && !r.vertical) {
    columnRectangles(bg, r, c, rectangles);
    if ((bg.flags & 0x10) && mergingMultiColumsFrames(rectangles, merged))
      for (ZaGePoint3d& p : merged) p = plane(p);
  } else {
    singleRectangle(*this, bg, r, rectangles);
  }
  for (ZaGePoint3d& p : rectangles) p = plane(p);
}
