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
#include "ZaDbBlockReference.h"
#include "ZaDbBlockTableRecord.h"
#include "ZaDbDatabase.h"
#include "ZaDbDatabaseImpl.h"
#include "ZaDbFileLiterals.h"
#include "ZaDbMText.h"
#include "ZaDbMTextLayout.h"
#include "ZaDbTextMeasure.h"
#include "ZaDbTextStyleTableRecord.h"
#include "ZaMutexPool.h"
#include "ZaDbMTextObjectContextData.h"
#include "ZaDbTextAnnotation.h"
#include "ZaDbAnnotationContext.h"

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

/// The regeneration of the explode vectorizer.
constexpr ZaGiRegenType kExplodeRegen = ZaGiRegenType(5);

bool isExplode(const ZaGiCommonDraw* draw) { return draw && draw->regenType() == kExplodeRegen; }

void drawFragment(ZaGiGeometry& g, const Frame& f, const ZaMTextFragmentData& frag) {
  if (frag.text.isEmpty() || frag.tab) return;
  ZaGiTextStyle style = frag.style;
  style.setUnderlined(false);
  style.setOverlined(false);
  style.setStriked(false);
  g.text(f(frag.location), f.normal, f.x, frag.text.c_str(), frag.text.getLength(), true, &style);
}

/// Exploded, the text keeps its score flags (the text made of it writes
/// them as codes); only a fraction bar stays a line of its own: the
/// underline of a stack's top or the overline of its bottom.
void explodeFragment(ZaGiGeometry& g, const Frame& f, const ZaMTextFragmentData& frag) {
  if (frag.text.isEmpty() || frag.tab) return;
  ZaGiTextStyle style = frag.style;
  if (!frag.stackTop) style.setUnderlined(frag.hasUnderline);
  if (!frag.stackBottom) style.setOverlined(frag.hasOverline);
  style.setStriked(frag.hasStrikethrough);
  g.text(f(frag.location), f.normal, f.x, frag.text.c_str(), frag.text.getLength(), true, &style);
  if (frag.stackTop && frag.hasUnderline) segment(g, f, frag.underlineStart, frag.underlineEnd);
  else if (frag.stackBottom && frag.hasOverline) segment(g, f, frag.overlineStart, frag.overlineEnd);
}

/// Underline, overline and strike-through (the fraction bars among them)
/// are drawn solid whatever the entity's linetype.
void drawDecorations(ZaGiGeometry& g, ZaGiSubEntityTraits& traits, ZaDbDatabase* db, const Frame& f,
                     const ZaMTextFragmentData& frag) {
  if (!frag.hasUnderline && !frag.hasOverline && !frag.hasStrikethrough) return;
  ZaDbStub* const saved = traits.lineType();
  if (db) traits.setLineType(db->linetypeIdOf(ZaDbFileLiterals::kLinetypeContinuous));
  if (frag.hasUnderline) segment(g, f, frag.underlineStart, frag.underlineEnd);
  if (frag.hasOverline) segment(g, f, frag.overlineStart, frag.overlineEnd);
  if (frag.hasStrikethrough) segment(g, f, frag.strikeStart, frag.strikeEnd);
  if (db) traits.setLineType(saved);
}

/// The border of the background's scale factor s: (s - 1) text heights.
/// Negative factors stand for 0.5 |s|; in one rectangle -1.1 and -1.25
/// mean 1.1 and 1.25 with a margin of 1.8 text heights more on the left,
/// -2.2 and -2.5 the same with 0.8 text heights more at the top.
struct Border {
  double around = 0.0, left = 0.0, top = 0.0;
};

Border borderOf(double s, double h, bool columns) {
  Border b;
  auto near = [s](double v) { return std::fabs(s - v) <= 1e-10; };
  if (s < 0 && !columns) {
    if (near(-1.1) || near(-1.25)) b.left = 1.8 * h;
    if (near(-2.2) || near(-2.5)) b.top = 0.8 * h;
    s = near(-1.1) || near(-2.2) ? 1.1 : near(-1.25) || near(-2.5) ? 1.25 : 0.5 * std::fabs(s);
  } else if (s < 0) {
    s = 0.5 * std::fabs(s);
  }
  b.around = (s - 1) * h;
  return b;
}

/// The corners of a box grown by the border in the text's frame:
/// top-left, bottom-left, bottom-right, top-right and top-left again.
std::vector<ZaGePoint3d> backgroundCorners(const ZaDbMTextImpl& r, const ZaDbMTextLayoutResult::Box& box,
                                           bool columns, double textHeight) {
  const Border b = borderOf(r.background.scaleFactor, textHeight, columns);
  const double left = box.minX - b.around - b.left, right = box.maxX + b.around;
  const double top = box.maxY + b.around + b.top, bottom = box.minY - b.around;
  return {{left, top, 0}, {left, bottom, 0}, {right, bottom, 0}, {right, top, 0}, {left, top, 0}};
}

/// One rectangle round the text, or one per column.
std::vector<ZaDbMTextLayoutResult::Box> backgroundBoxes(const ZaDbMTextLayoutResult& lay) {
  if (!lay.columnBoxes.empty()) return lay.columnBoxes;
  return {{lay.minX, lay.maxX, lay.minY, lay.maxY}};
}

void fillBackground(ZaGiGeometry& g, const ZaGiCommonDraw* draw, const ZaDbMTextImpl& r,
                    const std::vector<ZaGePoint3d>& rects, const Frame& f) {
  ZaGiSubEntityTraits& traits = draw->subEntityTraits();
  ColorScope color(traits, backgroundColor(draw, r));
  const ZaGiFillType fill = traits.fillType();
  traits.setFillType(kZaGiFillAlways);
  for (std::size_t i = 0; i + 4 < rects.size(); i += 5) {
    const ZaGePoint3d pts[4] = {f(rects[i]), f(rects[i + 3]), f(rects[i + 2]), f(rects[i + 1])};
    g.polygon(4, pts);
  }
  traits.setFillType(fill);
}

/// The frame: the merged outline of overlapping columns, else each
/// rectangle on its own.
void frameBackground(ZaGiGeometry& g, const std::vector<ZaGePoint3d>& rects, const Frame& f) {
  std::vector<ZaGePoint3d> merged;
  if (mergingMultiColumsFrames(rects, merged)) {
    for (ZaGePoint3d& p : merged) p = f(p);
    g.polyline(std::uint32_t(merged.size()), merged.data(), nullptr, -1);
    return;
  }
  for (std::size_t i = 0; i + 4 < rects.size(); i += 5) {
    const ZaGePoint3d pts[5] = {f(rects[i]), f(rects[i + 3]), f(rects[i + 2]), f(rects[i + 1]), f(rects[i])};
    g.polyline(5, pts, nullptr, -1);
  }
}

void drawBackground(ZaGiGeometry& g, const ZaGiCommonDraw* draw, const ZaDbMTextImpl& r,
                    const ZaDbMTextLayoutResult& lay, const Frame& f, double textHeight) {
  const std::uint8_t flags = r.background.flags;
  if ((flags & 0x11) == 0 || lay.fragments.empty()) return;
  std::vector<ZaGePoint3d> rects;
  for (const ZaDbMTextLayoutResult::Box& box : backgroundBoxes(lay)) {
    const std::vector<ZaGePoint3d> corners = backgroundCorners(r, box, !lay.columnBoxes.empty(), textHeight);
    rects.insert(rects.end(), corners.begin(), corners.end());
  }
  // Exploded, the mask is no entity of its own; the frame is.
  if ((flags & 0x01) && !isExplode(draw)) fillBackground(g, draw, r, rects, f);
  if (flags & 0x10) frameBackground(g, rects, f);
}
/// An MText without text still has a box for the extents: the defined
/// width along the base line, one text height across, placed by the
/// attachment.
void setEmptyExtents(ZaGiGeometry& g, const ZaGiCommonDraw* draw, const ZaDbMTextImpl& r, const Frame& f) {
  auto* world = dynamic_cast<ZaGiWorldGeometry*>(&g);
  if (!world || (draw->subEntityTraits().setupForEntity() & 1) != 0) return;
  const ZaMTextRendererData& d = r.renderData;
  const int a = d.attachment >= 1 && d.attachment <= 9 ? d.attachment : 1;
  const double w = d.definedWidth, h = d.textHeight;
  const double x0 = -w * ((a - 1) % 3) / 2.0, y0 = h * ((a - 1) / 3) / 2.0;
  const ZaGePoint3d ext[2] = {f(ZaGePoint3d(x0, y0 - h, 0)), f(ZaGePoint3d(x0 + w, y0, 0))};
  world->setExtents(ext);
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

namespace ZaDbMTextDrawDetail {
bool isTableBlockName(const ZaString& name) { return name.getLength() > 1 && name.getAt(0) == L'*' && name.getAt(1) == L'T'; }

ZaSmartPtr<ZaDbBlockTableRecord> openBlock(const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbObject> obj;
  if (id.isNull() || id.openObject(obj, ZaDb::kForRead) != eOk) return {};
  return ZaDbBlockTableRecord::cast(obj.get());
}

/// A table's block ("*T"), or an anonymous block ("*U") that one reference
/// alone inserts, from a table's block.
bool isTableBlock(const ZaDbObjectId& blockId) {
  ZaSmartPtr<ZaDbBlockTableRecord> block = openBlock(blockId);
  if (!block) return false;
  const ZaString name = block->getName();
  if (isTableBlockName(name)) return true;
  if (name.getLength() < 2 || name.getAt(0) != L'*' || name.getAt(1) != L'U') return false;
  const std::vector<ZaDbObjectId> refs = block->getBlockReferenceIds();
  if (refs.size() != 1) return false;
  ZaSmartPtr<ZaDbObject> ref;
  if (refs.front().openObject(ref, ZaDb::kForRead) != eOk || !ZaDbBlockReference::cast(ref.get())) return false;
  ZaSmartPtr<ZaDbBlockTableRecord> owner = openBlock(ref->ownerId());
  return owner && isTableBlockName(owner->getName());
}
}  // namespace ZaDbMTextDrawDetail

const ZaDbMTextLayoutResult& ZaDbMTextImpl::makeFragments(ZaDbDatabase* db, const ZaGiTextStyle* base) {
  // Every path that may fill the cache (drawing, extents, sizes) holds the
  // object's lock, which only locks while several threads draw.
  ZaMutexAutoLockPtr lock(this, database());
  checkStyleStamp();
  if (!m_fragments) {
    if (renderData.inTableBlock != 1) renderData.inTableBlock = ZaDbMTextDrawDetail::isTableBlock(ownerId()) ? 1 : 0;
    auto lay = std::make_shared<ZaDbMTextLayoutResult>(base ? layoutWith(db, *base) : layout(db));
    takeLayoutValues(*lay, renderData, &columns);
    m_fragments = std::move(lay);
  }
  return *m_fragments;
}

void ZaDbMTextImpl::checkStyleStamp() {
  ZaSmartPtr<ZaDbObject> obj;
  if (m_textStyle.isNull() || m_textStyle.openObject(obj, ZaDb::kForRead) != eOk) return;
  const ZaDbTextStyleTableRecord* style = ZaDbTextStyleTableRecord::cast(obj.get());
  if (!style || style->changeCount() == m_styleStamp) return;
  clearCache();
  m_styleStamp = style->changeCount();
}

void ZaDbMTextImpl::drawLayout(ZaGiGeometry& geometry, const ZaGiCommonDraw* draw, const ZaDbMTextLayoutResult& lay,
                               const ZaMTextRendererData* shown) const {
  using namespace ZaDbMTextDrawDetail;
  const ZaMTextRendererData& data = shown ? *shown : renderData;
  const Frame frame = frameOf(data);
  drawBackground(geometry, draw, *this, lay, frame, data.textHeight);
  ZaDbDatabase* db = drawDatabase(draw, this);
  const bool exploding = isExplode(draw);
  if (exploding && db) draw->subEntityTraits().setLineType(db->linetypeIdOf(ZaDbFileLiterals::kLinetypeByLayer));
  for (const ZaMTextFragmentData& frag : lay.fragments) {
    ColorScope color(draw->subEntityTraits(), frag.color);
    if (exploding) {
      explodeFragment(geometry, frame, frag);
      continue;
    }
    drawFragment(geometry, frame, frag);
    drawDecorations(geometry, draw->subEntityTraits(), db, frame, frag);
  }
  if (lay.fragments.empty()) ZaDbMTextDrawDetail::setEmptyExtents(geometry, draw, *this, frame);
}

namespace ZaDbMTextDrawDetail {
bool drawsPerViewport(const ZaDbMText* mtext, const ZaDbMTextImpl* r) {
  return ZaDbTextAnnotation::isAnnotativeForRendering(mtext) || r->isAnnotativeByXdata();
}
}  // namespace ZaDbMTextDrawDetail

bool ZaDbMText::subWorldDraw(ZaGiWorldDraw* wd) const {
  assertReadEnabled();
  // Annotative text draws per viewport, except for the extents.
  if (ZaDbMTextDrawDetail::drawsPerViewport(this, mtextImpl()) && wd->regenType() <= 6) return false;
  mtextImpl()->draw(wd->geometry(), wd);
  return true;
}

void ZaDbMText::subViewportDraw(ZaGiViewportDraw* vd) const {
  assertReadEnabled();
  const ZaDbMTextImpl* r = mtextImpl();
  if (!ZaDbMTextDrawDetail::drawsPerViewport(this, r)) return;  // the world draw drew it
  const bool paper = zadbIsPaperOriented(this);
  if (!ZaDbTextAnnotation::isAnnotativeForRendering(this))
    return r->drawAtScale(vd->geometry(), vd, nullptr, 1.0, paper);
  ZaSmartPtr<ZaDbAnnotScaleObjectContextData> data;
  double scale = 1.0;
  if (!ZaDbTextAnnotation::contextDataAndScale(vd, this, data, &scale, false)) return;
  r->drawAtScale(vd->geometry(), vd, ZaDbMTextObjectContextData::cast(data.get()).get(), scale, paper);
}

void ZaDbMTextImpl::drawAtScale(ZaGiGeometry& geometry, const ZaGiCommonDraw* draw,
                                const ZaDbMTextObjectContextData* data, double scale, bool paperOriented) const {
  // Laid out for this drawing alone: the cache and the stored sizes stay
  // the entity's own.
  ZaDbDatabase* db = ZaDbMTextDrawDetail::drawDatabase(draw, this);
  ZaMTextRendererData shown = renderData;
  if (const ZaGiViewportDraw* vd = paperOriented ? dynamic_cast<const ZaGiViewportDraw*>(draw) : nullptr) {
    shown.paperOriented = true;
    shown.viewport = &vd->viewport();
    if (db) shown.tileMode = ZaDbDatabaseImpl::getImpl(db)->getTILEMODE();
  }
  ZaColumnsData cols = columns;
  if (data && !data->isDefaultContextData()) applyContextData(*data, scale, shown, cols);
  else shown.textHeight = scale * renderData.textHeight;
  if (shown.textHeight <= 0.0) shown.textHeight = db ? ZaDbDatabaseImpl::getImpl(db)->getTEXTSIZE() : 0.0;
  ZaGiTextStyle base;
  ZaDbTextMeasure::styleFromRecord(ZaDbTextMeasure::styleOrStandard(m_textStyle, db), base);
  drawLayout(geometry, draw, zaDbMTextLayout(shown, cols, base, db), &shown);
}
