// The feature control frame drawn: its text cut into rows (at paragraph
// breaks) and boxes (at "%%v"), each box's text laid out as MText and
// framed by lines; sizes from DIMTXT and DIMSCALE, colours from DIMCLRT
// and DIMCLRD, the frame's line weight from the style's DIMLWD.
#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <vector>

#include "runtime/gi/GiGeometry.h"
#include "runtime/gi/GiSubEntityTraits.h"
#include "runtime/gi/GiCommonDraw.h"
#include "database/database/ZaDbDatabase.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "database/sysvars/ZaDbDimVarOverrides.h"
#include "entities/dimensions/ZaDbFcf.h"
#include "entities/dimensions/ZaDbFcfObjectContextData.h"
#include "text/ZaDbTextAnnotation.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include "entities/dimensions/ZaDbFcfLayout.h"
#include "entities/text/ZaDbMText.h"
#include "entities/text/ZaDbMTextLayout.h"
#include "text/ZaDbTextMeasure.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"

namespace ZaDbFcfDrawDetail {
/// The text cut at dividers ("%%v" in either case) and paragraph breaks
/// ("\P" or a line feed); escapes are kept whole in the text between.
std::vector<ZaDbFcfPiece> split(const ZaString& text) {
  std::vector<ZaDbFcfPiece> out;
  const std::wstring s = text.c_str();
  std::wstring cur;
  auto flush = [&] {
    if (!cur.empty()) out.push_back({ZaDbFcfPiece::kText, ZaString(cur.c_str())});
    cur.clear();
  };
  for (std::size_t i = 0; i < s.size();) {
    if (s[i] == L'\n') {
      flush();
      out.push_back({ZaDbFcfPiece::kLineBreak, ZaString()});
      ++i;
    } else if (s[i] == L'\\' && i + 1 < s.size()) {
      if (s[i + 1] == L'P') {
        flush();
        out.push_back({ZaDbFcfPiece::kLineBreak, ZaString()});
      } else {
        cur += s.substr(i, 2);
      }
      i += 2;
    } else if (s.compare(i, 2, L"%%") == 0 && i + 2 < s.size() && (s[i + 2] == L'v' || s[i + 2] == L'V')) {
      flush();
      out.push_back({ZaDbFcfPiece::kDivider, ZaString()});
      i += 3;
    } else {
      cur += s[i++];
    }
  }
  flush();
  return out;
}

/// The laid-out fragments of one box's text at the origin, and its width.
double layoutPiece(const ZaString& text, const ZaGiTextStyle& style, ZaDbDatabase* db,
                   std::vector<ZaTextFragmentData>& frags) {
  ZaMTextRendererData data;
  data.contents = text;
  data.textHeight = style.textSize();
  const ZaDbMTextLayoutResult lay = zaDbMTextLayout(data, ZaColumnsData(), style, db);
  double width = 0.0;
  for (const ZaMTextFragmentData& f : lay.fragments) {
    if (f.text.isEmpty() || f.tab) continue;
    frags.push_back(f);
    width = std::max(width, f.location.x + f.advance);
  }
  return width;
}

/// What the composite test carries from row to row.
struct CompositeState {
  bool allDividers = false;
  ZaString previousSymbol;
};

/// Two rows in a row that begin with the same single character of a
/// "gdt" font make a composite frame: the second row's symbol moves up
/// onto the line between the rows and the first row's copy goes.
void compositeTest(const ZaTextFragmentData& f, double halfHeight, CompositeState& state, ZaDbFcfLayout& out,
                   ZaTextFragmentData& placed) {
  if (state.allDividers) return;
  const ZaString symbol = f.text.getLength() == 1 ? f.text : ZaString();
  const std::wstring font = f.style.ttfdescriptor().fileName().c_str();
  if (!symbol.isEmpty() && symbol == state.previousSymbol && font.rfind(L"gdt", 0) == 0 && !out.fragments.empty()) {
    out.composite = true;
    placed.location.y += halfHeight;
    out.fragments.erase(out.fragments.begin());
  }
  state.previousSymbol = symbol;
}

/// Lays out the boxes of one row, from the cursor; returns the index of
/// the piece after the row.
std::size_t layoutRow(const std::vector<ZaDbFcfPiece>& pieces, std::size_t i, const ZaDbFcfLayoutInput& in,
                      double rowMid, CompositeState& state, ZaDbFcfLayout& out) {
  state.allDividers = state.allDividers && i < pieces.size() && pieces[i].kind == ZaDbFcfPiece::kDivider;
  bool firstOfRow = true;
  std::vector<double> bounds;
  double x = in.location.x;
  int boxes = 0;
  while (i < pieces.size() && pieces[i].kind != ZaDbFcfPiece::kLineBreak) {
    if (pieces[i].kind == ZaDbFcfPiece::kDivider) {
      ++i;
      continue;
    }
    std::vector<ZaTextFragmentData> frags;
    const double width = layoutPiece(pieces[i++].text, in.style, in.db, frags);
    if (frags.empty()) continue;
    if (bounds.empty()) bounds.push_back(x);
    x += in.margin;
    for (ZaTextFragmentData& f : frags) {
      f.location = ZaGePoint3d(x + f.location.x, rowMid - f.style.textSize() / 2.0, in.location.z);
      if (firstOfRow) compositeTest(f, in.halfHeight, state, out, f);
      firstOfRow = false;
      out.fragments.push_back(f);
    }
    x += width + in.margin;
    bounds.push_back(x);
    ++boxes;
  }
  if (boxes == 0) bounds = {in.location.x, in.location.x + in.style.textSize()};
  out.rows.push_back(bounds);
  out.emptyLastRow = boxes == 0;
  return i;
}
}  // namespace ZaDbFcfDrawDetail

ZaDbFcfLayout zaDbFcfLayout(const ZaString& text, const ZaDbFcfLayoutInput& in) {
  using namespace ZaDbFcfDrawDetail;
  ZaDbFcfLayout out;
  const std::vector<ZaDbFcfPiece> pieces = split(text);
  if (pieces.empty()) return out;
  double rowMid = in.location.y;
  CompositeState state;
  state.allDividers = pieces.front().kind == ZaDbFcfPiece::kDivider;
  for (std::size_t i = 0;;) {
    out.halfHeights.push_back(in.halfHeight);
    i = layoutRow(pieces, i, in, rowMid, state, out);
    if (i >= pieces.size()) break;
    ++i;  // the line break
    rowMid -= 2.0 * in.halfHeight;
  }
  if (out.emptyLastRow && out.rows.size() > 1) out.rows.pop_back();
  return out;
}

namespace ZaDbFcfDrawDetail {
/// A colour variable's value; by block gives the entity's own colour.
ZaCmEntityColor colorOf(const ZaDbFcf* fcf, const ZaDbObjectId& style, int code) {
  ZaCmEntityColor color;
  color.setColorIndex(std::uint16_t(zaDbEffectiveDimVar(style, code, fcf).i));
  return color.isByBlock() ? fcf->entityColor() : color;
}

/// The frame's line weight: the style record's DIMLWD, by block without
/// a style.
ZaDb::LineWeight frameWeight(const ZaDbObjectId& style) {
  ZaSmartPtr<ZaDbObject> obj;
  if (style.isNull() || style.openObject(obj, ZaDb::kForRead, false) != eOk) return ZaDb::kLnWtByBlock;
  ZaSmartPtr<ZaDbDimStyleTableRecord> rec = ZaDbDimStyleTableRecord::cast(obj.get());
  return rec ? rec->dimensionInfo().dimlwd() : ZaDb::kLnWtByBlock;
}

/// The layout input of the frame: text style, margin, row height; at
/// `location` and, when `annotationFactor` is not 0, that factor in place
/// of DIMSCALE.
ZaDbFcfLayoutInput inputOf(const ZaDbFcf* fcf, const ZaDbObjectId& style, ZaDbDatabase* db,
                           const ZaGePoint3d& location, double annotationFactor) {
  ZaDbFcfLayoutInput in;
  in.db = db;
  in.location = location;
  ZaDbObjectId textStyle = zaDbEffectiveDimVar(style, 340, fcf).id;
  ZaDbTextMeasure::styleFromRecord(ZaDbTextMeasure::styleOrStandard(textStyle, db), in.style);
  in.style.setBackward(false);
  in.style.setUpsideDown(false);
  in.style.setVertical(false);
  double k = zaDbEffectiveDimVar(style, 40, fcf).d;
  if (std::fabs(k) <= 1e-10) k = 1.0;
  if (annotationFactor != 0.0 && std::fabs(annotationFactor - 1.0) > 1e-10) k = annotationFactor;
  const double t = zaDbEffectiveDimVar(style, 140, fcf).d;
  in.margin = 0.5 * t * k;
  in.halfHeight = t * k;
  if (std::fabs(in.style.textSize()) <= 1e-10) in.style.setTextSize((t == 0.0 ? 1.0 : t) * k);
  if (db) in.style.setCodePage(db->dwgCodePage());
  return in;
}
}  // namespace ZaDbFcfDrawDetail

namespace ZaDbFcfDrawDetail {
/// The frame's local coordinates to world: about the location, x along the
/// direction, z along the normal.
ZaGeMatrix3d frameMatrix(const ZaGePoint3d& l, const ZaGeVector3d& x, const ZaGeVector3d& z) {
  ZaGeMatrix3d c;
  c.setCoordSystem(ZaGePoint3d::kOrigin, x, z.crossProduct(x).normal(), z);
  return ZaGeMatrix3d::translation(l.asVector()) * c * ZaGeMatrix3d::translation(-l.asVector());
}

void line(ZaGiGeometry& g, const ZaGeMatrix3d& m, double x0, double y0, double x1, double y1, double z) {
  ZaGePoint3d pts[2] = {ZaGePoint3d(x0, y0, z), ZaGePoint3d(x1, y1, z)};
  pts[0].transformBy(m);
  pts[1].transformBy(m);
  g.polyline(2, pts, nullptr, -1);
}

/// The box lines of every row; the top line of a row is the bottom line of
/// the one above.
void drawFrame(ZaGiGeometry& g, const ZaGeMatrix3d& m, const ZaDbFcfLayout& lay, const ZaGePoint3d& l) {
  double yt = l.y + lay.halfHeights.front();
  bool composite = lay.composite;
  if (lay.fragments.empty()) {
    line(g, m, lay.rows[0][0], yt, lay.rows[0][1], yt, l.z);
    return;
  }
  for (std::size_t r = 0; r < lay.rows.size(); ++r) {
    const std::vector<double>& xs = lay.rows[r];
    const double yb = yt - 2.0 * lay.halfHeights[std::min(r, lay.halfHeights.size() - 1)];
    line(g, m, xs[0], yb, xs[0], yt, l.z);
    for (std::size_t k = 1; k < xs.size(); ++k) line(g, m, xs[k], yt, xs[k], yb, l.z);
    if (xs.size() > 1) {
      const bool merged = composite && r != 0, mergedBelow = composite && r + 1 < lay.rows.size();
      line(g, m, merged ? xs[1] : xs[0], yt, xs.back(), yt, l.z);
      line(g, m, xs.back(), yb, mergedBelow ? xs[1] : xs[0], yb, l.z);
    }
    if (r == 1) composite = false;
    yt = yb;
  }
}
}  // namespace ZaDbFcfDrawDetail

/// The laid-out frames with what they were laid out from: the text and the
/// style values the layout reads, and per item the annotation factor (0
/// for the frame's own layout) and the location. The lock keeps drawing
/// threads of one database from laying out at the same time.
struct ZaDbFcfCache {
  struct Item {
    double factor = 0.0;
    ZaGePoint3d location;
    ZaDbFcfLayout layout;
  };
  std::mutex lock;
  bool valid = false;
  ZaString text;
  ZaDbObjectId textStyle;
  std::uint32_t textStyleChanges = 0;
  double textHeight = 0.0, scale = 0.0;
  std::vector<Item> items;
};

void ZaDbFcfImpl::clearCache() {
  if (!m_cache) return;
  std::lock_guard<std::mutex> hold(m_cache->lock);
  m_cache->valid = false;
}

namespace ZaDbFcfDrawDetail {
std::uint32_t textStyleChanges(const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbObject> obj;
  if (id.isNull() || id.openObject(obj, ZaDb::kForRead) != eOk) return 0;
  ZaSmartPtr<ZaDbTextStyleTableRecord> rec = ZaDbTextStyleTableRecord::cast(obj.get());
  return rec ? rec->changeCount() : 0;
}

/// Drops every item once the text or a style value the layout reads has
/// changed; the cache lock is held.
void refreshInputs(ZaDbFcfCache& c, const ZaDbFcf* fcf, const ZaDbObjectId& style) {
  const ZaDbObjectId textStyle = zaDbEffectiveDimVar(style, 340, fcf).id;
  const std::uint32_t changes = textStyleChanges(textStyle);
  const double height = zaDbEffectiveDimVar(style, 140, fcf).d, scale = zaDbEffectiveDimVar(style, 40, fcf).d;
  if (c.valid && c.text == fcf->text() && c.textStyle == textStyle && c.textStyleChanges == changes &&
      c.textHeight == height && c.scale == scale)
    return;
  c.items.clear();
  c.text = fcf->text();
  c.textStyle = textStyle;
  c.textStyleChanges = changes;
  c.textHeight = height;
  c.scale = scale;
  c.valid = true;
}

/// The frame's layout at `location` for the annotation `factor` (0: the
/// frame's own), from the cache while what it reads is unchanged.
ZaDbFcfLayout cachedLayout(const ZaDbFcf* fcf, ZaDbFcfImpl* impl, const ZaDbObjectId& style, ZaDbDatabase* db,
                           const ZaGePoint3d& location, double factor) {
  if (!impl->m_cache) impl->m_cache = std::make_shared<ZaDbFcfCache>();
  ZaDbFcfCache& c = *impl->m_cache;
  std::lock_guard<std::mutex> hold(c.lock);
  refreshInputs(c, fcf, style);
  auto it = std::find_if(c.items.begin(), c.items.end(),
                         [&](const ZaDbFcfCache::Item& i) { return std::fabs(i.factor - factor) <= 1e-10; });
  if (it == c.items.end()) it = c.items.insert(c.items.end(), ZaDbFcfCache::Item{factor, location, {}});
  else if (it->location == location) return it->layout;
  it->location = location;
  it->layout = zaDbFcfLayout(fcf->text(), inputOf(fcf, style, db, location, factor));
  return it->layout;
}

ZaDbFcfLayout cachedLayout(const ZaDbFcf* fcf, ZaDbFcfImpl* impl, const ZaDbObjectId& style, ZaDbDatabase* db) {
  return cachedLayout(fcf, impl, style, db, fcf->location(), 0.0);
}
}  // namespace ZaDbFcfDrawDetail

namespace ZaDbFcfDrawDetail {
/// Where and how large one drawing of the frame is.
struct Placement {
  ZaGePoint3d location;
  ZaGeVector3d direction, normal;
};

/// Text and boxes of the laid-out frame at `at`.
void drawLayout(const ZaDbFcf* fcf, const ZaDbObjectId& style, const ZaDbFcfLayout& lay, const Placement& at,
                ZaGiGeometry& g, ZaGiSubEntityTraits& traits) {
  if (lay.rows.empty()) return;
  const ZaGeMatrix3d m = frameMatrix(at.location, at.direction, at.normal);
  traits.setTrueColor(colorOf(fcf, style, 178));
  traits.setLineWeight(ZaDb::kLnWtByLwDefault);
  for (const ZaTextFragmentData& f : lay.fragments) {
    ZaGePoint3d p = f.location;
    p.transformBy(m);
    g.text(p, at.normal, at.direction, f.text.c_str(), f.text.getLength(), true, &f.style);
  }
  traits.setTrueColor(colorOf(fcf, style, 176));
  traits.setLineWeight(frameWeight(style));
  drawFrame(g, m, lay, at.location);
}
}  // namespace ZaDbFcfDrawDetail

bool ZaDbFcf::subWorldDraw(ZaGiWorldDraw* wd) const {
  using namespace ZaDbFcfDrawDetail;
  assertReadEnabled();
  // Annotative frames draw per viewport, except for the extents.
  if (ZaDbTextAnnotation::isAnnotativeForRendering(this) && wd->regenType() <= ZaGiRegenType(6)) return false;
  const ZaDbObjectId style = dimensionStyle();
  const ZaDbFcfLayout lay = cachedLayout(this, fcfImpl(), style, database());
  drawLayout(this, style, lay, {location(), direction(), normal()}, wd->geometry(), wd->subEntityTraits());
  return true;
}

void ZaDbFcf::subViewportDraw(ZaGiViewportDraw* vd) const {
  using namespace ZaDbFcfDrawDetail;
  assertReadEnabled();
  if (!ZaDbTextAnnotation::isAnnotativeForRendering(this)) return;  // the world draw drew it
  ZaSmartPtr<ZaDbAnnotScaleObjectContextData> found;
  if (!ZaDbTextAnnotation::contextDataAndScale(vd, this, found, nullptr, false)) return;
  const ZaSmartPtr<ZaDbFcfObjectContextData> data = ZaDbFcfObjectContextData::cast(found.get());
  double scale = 1.0;
  const bool scaled = data && ZaDbTextAnnotation::scaleOf(data.get(), scale) && std::fabs(scale) > 1e-10;
  const Placement at{data ? data->location() : location(), data ? data->horizontal() : direction(), normal()};
  const ZaDbObjectId style = dimensionStyle();
  const ZaDbFcfLayout lay =
      cachedLayout(this, fcfImpl(), style, database(), at.location, scaled ? 1.0 / scale : 0.0);
  drawLayout(this, style, lay, at, vd->geometry(), vd->subEntityTraits());
}

namespace ZaDbFcfDrawDetail {
/// The layout for the bounding queries; false without a row.
bool boundingLayout(const ZaDbFcf* fcf, ZaDbFcfLayout& lay) {
  lay = cachedLayout(fcf, fcf->fcfImpl(), fcf->dimensionStyle(), fcf->database());
  return !lay.rows.empty() && !lay.rows[0].empty() && !lay.halfHeights.empty();
}

double halfHeightOf(const ZaDbFcfLayout& lay, std::size_t row) {
  return lay.halfHeights[std::min(row, lay.halfHeights.size() - 1)];
}
}  // namespace ZaDbFcfDrawDetail

ZaResult ZaDbFcf::getBoundingPoints(ZaGePoint3dArray& points) const {
  using namespace ZaDbFcfDrawDetail;
  assertReadEnabled();
  ZaDbFcfLayout lay;
  if (!boundingLayout(this, lay)) return eInvalidIndex;
  const ZaGePoint3d l = location();
  const double top = l.y + lay.halfHeights.front();
  double xMax = l.x, y = top;
  for (std::size_t r = 0; r < lay.rows.size(); ++r) {
    if (lay.rows[r].size() <= 1) continue;
    xMax = std::max(xMax, lay.rows[r].back());
    y -= 2.0 * halfHeightOf(lay, r);
  }
  const double x0 = lay.rows[0][0];
  const ZaGeMatrix3d m = frameMatrix(location(), direction(), normal());
  points.clear();
  for (const ZaGePoint3d& p : {ZaGePoint3d(x0, top, l.z), ZaGePoint3d(xMax, top, l.z), ZaGePoint3d(xMax, y, l.z),
                               ZaGePoint3d(x0, y, l.z)})
    points.append(m * p);
  return eOk;
}

ZaResult ZaDbFcf::getBoundingPline(ZaGePoint3dArray& points) const {
  using namespace ZaDbFcfDrawDetail;
  assertReadEnabled();
  ZaDbFcfLayout lay;
  if (!boundingLayout(this, lay)) return eInvalidIndex;
  const ZaGePoint3d l = location();
  std::vector<ZaGePoint3d> out{ZaGePoint3d(lay.rows[0][0], l.y + lay.halfHeights.front(), l.z)};
  bool replace = false;
  auto put = [&](const ZaGePoint3d& p) {
    if (replace) out.back() = p;
    else out.push_back(p);
    replace = false;
  };
  double yt = out.front().y;
  for (std::size_t r = 0; r < lay.rows.size(); ++r) {
    const double xl = lay.rows[r].back(), yb = yt - 2.0 * halfHeightOf(lay, r);
    const ZaGePoint3d upper(xl, yt, l.z);
    replace = upper.isEqualTo(out.back());
    if (!replace) out.push_back(upper);
    put(ZaGePoint3d(xl, yb, l.z));
    yt = yb;
  }
  out.emplace_back(lay.rows.back()[0], yt, l.z);
  const ZaGeMatrix3d m = frameMatrix(location(), direction(), normal());
  points.clear();
  for (const ZaGePoint3d& p : out) points.append(m * p);
  return eOk;
}

ZaResult ZaDbFcf::subGetGeomExtents(ZaGeExtents3d& extents) const {
  ZaGePoint3dArray corners;
  const ZaResult r = getBoundingPoints(corners);
  if (r != eOk) return r;
  for (const ZaGePoint3d& p : corners) extents.addPoint(p);
  return extents.isValidExtents() ? eOk : eNullExtents;
}
