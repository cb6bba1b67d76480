// MText drawing: the layout placed in the entity's plane, background mask
// and frame, one text call per fragment in its colour, and the
// underline, overline, strike-through, fraction bar and diagonal lines.
#include <cmath>
#include <memory>
#include <vector>

#include "GiCommonDraw.h"
#include "GiContext.h"
#include "GiGeometry.h"
#include "GiSubEntityTraits.h"
#include "ZaCmColor.h"
#include "ZaDbDatabase.h"
#include "ZaDbDatabaseImpl.h"
#include "ZaDbMText.h"
#include "ZaDbMTextLayout.h"
#include "ZaDbTextMeasure.h"
#include "ZaMutexPool.h"

namespace ZaDbMTextDrawDetail {
/// The text's frame in world coordinates.
struct Frame {
  ZaGePoint3d origin;
  ZaGeVector3d x, y, normal;
  ZaGePoint3d operator()(const ZaGePoint3d& p) const { return origin + x * p.x + y * p.y; }
};

Frame frameOf(const ZaMTextRendererData& d) {
  Frame f;
  f.origin = d.location;
  d.getUnitVectors(f.x, f.y, f.normal);
  return f;
}

ZaDbDatabase* drawDatabase(const ZaGiCommonDraw* draw, const ZaDbMTextImpl* r) {
  if (ZaGiContext* ctx = draw->context())
    if (ZaDbDatabase* db = ZaDbDatabase::cast(ctx->database())) return db;
  return r->database();
}

/// Sets a fragment's colour on the traits and puts the previous one back.
class ColorScope {
 public:
  ColorScope(ZaGiSubEntityTraits& traits, const ZaCmEntityColor& c) : m_traits(traits), m_saved(traits.trueColor()) {
    m_set = !c.isNone();
    if (m_set) traits.setTrueColor(c);
  }
  ~ColorScope() {
    if (m_set) m_traits.setTrueColor(m_saved);
  }
  ColorScope(const ColorScope&) = delete;
  ColorScope& operator=(const ColorScope&) = delete;

 private:
  ZaGiSubEntityTraits& m_traits;
  ZaCmEntityColor m_saved;
  bool m_set = false;
};

/// The mask's colour: its own, or the drawing background's.
ZaCmEntityColor backgroundColor(const ZaGiCommonDraw* draw, const ZaDbMTextImpl& r) {
  if ((r.background.flags & 0x02) == 0) return r.background.color.entityColor();
  const std::uint32_t bg = draw->context() ? draw->context()->paletteBackground() : 0;
  return ZaCmEntityColor(std::uint8_t(bg), std::uint8_t(bg >> 8), std::uint8_t(bg >> 16));
}

void segment(ZaGiGeometry& g, const Frame& f, const ZaGePoint3d& a, const ZaGePoint3d& b) {
  const ZaGePoint3d pts[2] = {f(a), f(b)};
  g.polyline(2, pts, nullptr, -1);
}

void drawFragment(ZaGiGeometry& g, const Frame& f, const ZaMTextFragmentData& frag) {
  if (!frag.text.isEmpty()) {
    ZaGiTextStyle style = frag.style;
    style.setUnderlined(false);
    style.setOverlined(false);
    style.setStriked(false);
    g.text(f(frag.location), f.normal, f.x, frag.text.c_str(), frag.text.getLength(), true, &style);
  }
  if (frag.hasUnderline) segment(g, f, frag.underlineStart, frag.underlineEnd);
  if (frag.hasOverline) segment(g, f, frag.overlineStart, frag.overlineEnd);
  if (frag.hasStrikethrough) segment(g, f, frag.strikeStart, frag.strikeEnd);
}

/// The rectangle of a box grown by the border of the background's scale
/// factor, closed.
void backgroundCorners(const ZaDbMTextImpl& r, const ZaDbMTextLayoutResult::Box& box, const Frame& f,
                       ZaGePoint3d* pts) {
  const double s = r.background.scaleFactor;
  const double b = (s < 0 ? 0.5 * std::fabs(s) - 1 : s - 1) * r.renderData.textHeight;
  pts[0] = f(ZaGePoint3d(box.minX - b, box.maxY + b, 0));
  pts[1] = f(ZaGePoint3d(box.maxX + b, box.maxY + b, 0));
  pts[2] = f(ZaGePoint3d(box.maxX + b, box.minY - b, 0));
  pts[3] = f(ZaGePoint3d(box.minX - b, box.minY - b, 0));
  pts[4] = pts[0];
}

/// One rectangle round the text, or one per column.
std::vector<ZaDbMTextLayoutResult::Box> backgroundBoxes(const ZaDbMTextLayoutResult& lay) {
  if (!lay.columnBoxes.empty()) return lay.columnBoxes;
  return {{lay.minX, lay.maxX, lay.minY, lay.maxY}};
}

void drawBackground(ZaGiGeometry& g, const ZaGiCommonDraw* draw, const ZaDbMTextImpl& r,
                    const ZaDbMTextLayoutResult& lay, const Frame& f) {
  const std::uint8_t flags = r.background.flags;
  if ((flags & 0x11) == 0 || lay.fragments.empty()) return;
  ZaGiSubEntityTraits& traits = draw->subEntityTraits();
  for (const ZaDbMTextLayoutResult::Box& box : backgroundBoxes(lay)) {
    ZaGePoint3d pts[5];
    backgroundCorners(r, box, f, pts);
    if (flags & 0x01) {
      ColorScope color(traits, backgroundColor(draw, r));
      const ZaGiFillType fill = traits.fillType();
      traits.setFillType(kZaGiFillAlways);
      g.polygon(4, pts);
      traits.setFillType(fill);
    }
    if (flags & 0x10) g.polyline(5, pts, nullptr, -1);
  }
}
}  // namespace ZaDbMTextDrawDetail

ZaDbMTextLayoutResult ZaDbMTextImpl::layout(ZaDbDatabase* db) const {
  ZaGiTextStyle base;
  ZaDbTextMeasure::styleFromRecord(ZaDbTextMeasure::styleOrStandard(m_textStyle, db), base);
  return layoutWith(db, base);
}

ZaDbMTextLayoutResult ZaDbMTextImpl::layoutWith(ZaDbDatabase* db, const ZaGiTextStyle& base) const {
  ZaMTextRendererData data = renderData;
  if (data.textHeight <= 0.0) data.textHeight = db ? ZaDbDatabaseImpl::getImpl(db)->getTEXTSIZE() : 0.0;
  return zaDbMTextLayout(data, columns, base, db);
}

void ZaDbMTextImpl::draw(ZaGiGeometry& geometry, const ZaGiCommonDraw* draw) {
  drawLayout(geometry, draw, makeFragments(ZaDbMTextDrawDetail::drawDatabase(draw, this)));
}

const ZaDbMTextLayoutResult& ZaDbMTextImpl::makeFragments(ZaDbDatabase* db, const ZaGiTextStyle* base) {
  if (!m_fragments) {
    auto lay = std::make_shared<ZaDbMTextLayoutResult>(base ? layoutWith(db, *base) : layout(db));
    renderData.actualWidth = lay->actualWidth;
    renderData.actualHeight = lay->actualHeight;
    renderData.lastColumn = lay->columnCount;
    renderData.vertical = lay->vertical;
    m_fragments = std::move(lay);
  }
  return *m_fragments;
}

void ZaDbMTextImpl::drawLayout(ZaGiGeometry& geometry, const ZaGiCommonDraw* draw,
                               const ZaDbMTextLayoutResult& lay) const {
  using namespace ZaDbMTextDrawDetail;
  const Frame frame = frameOf(renderData);
  drawBackground(geometry, draw, *this, lay, frame);
  for (const ZaMTextFragmentData& frag : lay.fragments) {
    ColorScope color(draw->subEntityTraits(), frag.color);
    drawFragment(geometry, frame, frag);
  }
}

bool ZaDbMText::subWorldDraw(ZaGiWorldDraw* wd) const {
  assertReadEnabled();
  // Annotative text draws per viewport, except for the extents.
  if (mtextImpl()->isAnnotativeByXdata() && wd->regenType() <= 6) return false;
  // The first draw fills the fragment cache and the laid-out sizes.
  ZaMutexAutoLockPtr lock(mtextImpl(), database());
  mtextImpl()->draw(wd->geometry(), wd);
  return true;
}

void ZaDbMText::subViewportDraw(ZaGiViewportDraw* vd) const {
  assertReadEnabled();
  // Laid out for this viewport alone: the cache and the stored sizes stay
  // the entity's own.
  const ZaDbMTextImpl* r = mtextImpl();
  if (!r->isAnnotativeByXdata()) return;  // the world draw drew it
  r->drawLayout(vd->geometry(), vd, r->layout(ZaDbMTextDrawDetail::drawDatabase(vd, r)));
}
