// MText drawing: the layout placed in the entity's plane, background mask
// and frame, one text call per fragment in its colour, and the
// underline, overline, strike-through, fraction bar and diagonal lines.
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "text/ZaDbFieldBoxes.h"
#include "text/ZaDbTextFields.h"
#include "entities/fields/ZaDbField.h"
#include "runtime/gi/GiCommonDraw.h"
#include "runtime/gi/GiContext.h"
#include "runtime/gi/GiGeometry.h"
#include "runtime/gi/GiSubEntityTraits.h"
#include "database/object/ZaCmColor.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/text/ZaDbMText.h"
#include "entities/text/ZaDbMTextLayout.h"
#include "text/ZaDbTextMeasure.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "database/root/ZaMutexPool.h"
#include "entities/text/ZaDbMTextObjectContextData.h"
#include "text/ZaDbTextAnnotation.h"
#include "database/annotation/ZaDbAnnotationContext.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "database/gicontext/ZaGiContextForDbDatabase.h"

using ZaDbMTextDrawFlagsHelper = ZaDbTextDrawFlagsHelper;

namespace ZaDbMTextDrawDetail {
/// The text's frame in world coordinates.
struct Frame {
  ZaGePoint3d origin;
  ZaGeVector3d x, y, normal;
  // Turns a point relative to the text's location into a world point; p.z is ignored. With origin
  // (10, 5), x = (0, 1) and y = (-1, 0), the point (2, 1) lands on (9, 7).
  ZaGePoint3d operator()(const ZaGePoint3d& p) const { return origin + x * p.x + y * p.y; }
};

Frame frameOf(const ZaMTextRendererData& d) {
  Frame f;
  f.origin = d.location;
  d.getUnitVectors(f.x, f.y, f.normal);
  return f;
}

// The database of the drawing context wins over the entity's own. The result can be null, so
// callers test it before looking up linetypes or header values; draw itself must not be null.
ZaDbDatabase* drawDatabase(const ZaGiCommonDraw* draw, const ZaDbMTextImpl* r) {
  if (ZaGiContext* ctx = draw->context())
    if (ZaDbDatabase* db = ZaDbDatabase::cast(ctx->database())) return db;
  return r->database();
}

/// Sets a fragment's colour on the traits and puts the previous one back.
class ColorScope {
 public:
  // The old colour is read in the initializer list, before the body can change it. A colour of
  // "none" leaves the traits alone, and the destructor then restores nothing.
  ColorScope(ZaGiSubEntityTraits& traits, const ZaCmEntityColor& c) : m_traits(traits), m_saved(traits.trueColor()) {
    m_set = !c.isNone();
    if (m_set) traits.setTrueColor(c);
  }
  ~ColorScope() {
    if (m_set) m_traits.setTrueColor(m_saved);
  }
  // A copy would put the saved colour back a second time, possibly over a colour set in between.
  ColorScope(const ColorScope&) = delete;
  ColorScope& operator=(const ColorScope&) = delete;

 private:
  ZaGiSubEntityTraits& m_traits;
  ZaCmEntityColor m_saved;
  bool m_set = false;
};

void segment(ZaGiGeometry& g, const Frame& f, const ZaGePoint3d& a, const ZaGePoint3d& b) {
  const ZaGePoint3d pts[2] = {f(a), f(b)};
  g.polyline(2, pts, nullptr, -1);
}

/// The regeneration of the explode vectorizer.
constexpr ZaGiRegenType kExplodeRegen = ZaGiRegenType(5);

bool isExplode(const ZaGiCommonDraw* draw) { return draw && draw->regenType() == kExplodeRegen; }

void drawFragment(ZaGiGeometry& g, const Frame& f, const ZaMTextFragmentData& frag) {
  // Tabs and empty fragments only take up room in the layout, so there is nothing to send to the
  // geometry.
  if (frag.text.isEmpty() || frag.tab) return;
  ZaGiTextStyle style = frag.style;
  // The score flags are cleared on a copy because drawDecorations draws these lines itself; left
  // set, they would be asked for twice.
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
  // The bar is drawn from the end points the layout stored in the fragment. Other fragments get no
  // segment here, since their scores travel in the style.
  if (frag.stackTop && frag.hasUnderline) segment(g, f, frag.underlineStart, frag.underlineEnd);
  else if (frag.stackBottom && frag.hasOverline) segment(g, f, frag.overlineStart, frag.overlineEnd);
}

void drawFieldBox(ZaGiGeometry& g, ZaGiSubEntityTraits& traits, ZaDbDatabase* db, const Frame& f,
                  const ZaMTextFragmentData& frag) {
  // The four corners come from processFields, which fills them only for non-empty field text, so a
  // fragment that was not measured is skipped here.
  if (frag.tab || frag.text.isEmpty() || !frag.fieldText || frag.points.size() != 4) return;
  const ZaGePoint3d corners[4] = {f(frag.points[0]), f(frag.points[1]), f(frag.points[2]), f(frag.points[3])};
  ZaDbFieldBoxes::draw(g, traits, db, corners);
}

/// Underline, overline and strike-through (the fraction bars among them)
/// are drawn solid whatever the entity's linetype.
void drawDecorations(ZaGiGeometry& g, ZaGiSubEntityTraits& traits, ZaDbDatabase* db, const Frame& f,
                     const ZaMTextFragmentData& frag) {
  // Leaves before touching the traits, so plain fragments cost no linetype change.
  if (!frag.hasUnderline && !frag.hasOverline && !frag.hasStrikethrough) return;
  ZaDbStub* const saved = traits.lineType();
  // Without a database there is no id to look up, so both this change and the restore below are
  // skipped and the current linetype stays in force.
  if (db) traits.setLineType(db->linetypeIdOf(ZaDbFileLiterals::kLinetypeContinuous));
  if (frag.hasUnderline) segment(g, f, frag.underlineStart, frag.underlineEnd);
  if (frag.hasOverline) segment(g, f, frag.overlineStart, frag.overlineEnd);
  if (frag.hasStrikethrough) segment(g, f, frag.strikeStart, frag.strikeEnd);
  if (db) traits.setLineType(saved);
}

/// The mask's polygons: in the mask's colour (its own, or the drawing's
/// background colour of a drawing's context) filled with the mask's draw
/// flags; for extents only the polygons.
void maskBackground(ZaGiGeometry& g, const ZaGiCommonDraw* draw, const ZaBackgroundData& bg,
                    const std::vector<ZaGePoint3d>& rects) {
  ZaGiSubEntityTraits& traits = draw->subEntityTraits();
  ZaCmEntityColor mask(ZaCmEntityColor::kByColor);
  ZaDbMTextDrawFlagsHelper flags;
  if (draw->regenType() != kZaGiForExtents) {
    std::uint32_t d = 0x100010;
    // Bit 0x02 picks the drawing's background colour over the mask's own. If the context is not a
    // database one, the traits keep the colour they already have.
    if (bg.flags & 0x02) {
      if (auto* ctx = dynamic_cast<ZaGiContextForDbDatabase*>(draw->context())) {
        d |= 0x2010080;
        const std::uint32_t c = ctx->paletteBackground();
        // The colour is unpacked from the lowest byte up: 0x332211 gives the components 0x11, 0x22
        // and 0x33.
        traits.setTrueColor(ZaCmEntityColor(std::uint8_t(c), std::uint8_t(c >> 8), std::uint8_t(c >> 16)));
      }
    } else {
      traits.setTrueColor(bg.color.entityColor());
    }
    mask = traits.trueColor();
    traits.setFillType(kZaGiFillAlways);
    flags.set(&traits, d);
  }
  traits.setTrueColor(mask);
  // Bit 0x01 asks for the filled mask. The traits have been changed by now even when it is clear,
  // which is why drawBackground restores colour and fill after this call.
  if ((bg.flags & 0x01) == 0) return;
  // Each rectangle takes five points, the fifth repeating the first, and a polygon needs just
  // four. Ten points give rectangles at 0 and 5; the i + 4 test keeps a short remainder from being
  // read past the end.
  for (std::size_t i = 0; i + 4 < rects.size(); i += 5) g.polygon(4, &rects[i]);
}

/// The frame in the entity's colour: the merged outline of overlapping
/// columns, else each rectangle on its own.
void frameBackground(ZaGiGeometry& g, const std::vector<ZaGePoint3d>& rects, const std::vector<ZaGePoint3d>& merged) {
  // The merged outline is filled only when bit 0x10 is set and the column frames could be merged;
  // it then replaces the separate rectangles.
  if (!merged.empty()) {
    g.polyline(std::uint32_t(merged.size()), merged.data(), nullptr, -1);
    return;
  }
  // All five points are passed here, because a polyline closes only if its first point is
  // repeated.
  for (std::size_t i = 0; i + 4 < rects.size(); i += 5) g.polyline(5, &rects[i], nullptr, -1);
}
/// An MText without text still has a box for the extents: the defined
/// width along the base line, one text height across, placed by the
/// attachment.
void setEmptyExtents(ZaGiGeometry& g, const ZaGiCommonDraw* draw, const ZaDbMTextImpl& r, const Frame& f) {
  auto* world = dynamic_cast<ZaGiWorldGeometry*>(&g);
  // Extents can be set on world geometry alone; with any other geometry an empty text adds
  // nothing.
  if (!world || (draw->subEntityTraits().setupForEntity() & 1) != 0) return;
  const ZaMTextRendererData& d = r.renderData;
  // An attachment outside 1 to 9 is taken as 1, top left, so the column and row below stay within
  // 0 to 2.
  const int a = d.attachment >= 1 && d.attachment <= 9 ? d.attachment : 1;
  const double w = d.definedWidth, h = d.textHeight;
  // Column and row shift the box by halves of its size. Attachment 5 with width 10 and height 2
  // gives x0 = -5 and y0 = 1, so the box runs from (-5, -1) to (5, 1) around the location.
  const double x0 = -w * ((a - 1) % 3) / 2.0, y0 = h * ((a - 1) / 3) / 2.0;
  const ZaGePoint3d ext[2] = {f(ZaGePoint3d(x0, y0 - h, 0)), f(ZaGePoint3d(x0 + w, y0, 0))};
  world->setExtents(ext);
}
}  // namespace ZaDbMTextDrawDetail

void ZaDbMTextImpl::drawBackground(ZaGiGeometry& g, const ZaGiCommonDraw* draw, const ZaBackgroundData& bg,
                                   const ZaMTextRendererData& r, const ZaColumnsData& c) const {
  using namespace ZaDbMTextDrawDetail;
  // Needs the mask bit 0x01 or the frame bit 0x10, and valid extents in r. The caller therefore
  // passes data already updated from a layout.
  if ((bg.flags & 0x11) == 0 || !ZaGeExtents3d(r.extentsMin, r.extentsMax).isValidExtents()) return;
  std::vector<ZaGePoint3d> rects, merged;
  backgroundPoints(bg, r, c, rects, merged);
  ZaGiSubEntityTraits& traits = draw->subEntityTraits();
  // Colour and fill are saved before maskBackground overwrites them and put back before the frame,
  // so the frame takes the entity's colour and the text after it is not drawn in the mask's.
  const ZaCmEntityColor entityColor = traits.trueColor();
  const ZaGiFillType fill = traits.fillType();
  // Exploded, the mask is no entity of its own; the frame is.
  if (!isExplode(draw)) maskBackground(g, draw, bg, rects);
  traits.setFillType(fill);
  traits.setTrueColor(entityColor);
  if (bg.flags & 0x10) frameBackground(g, rects, merged);
}

ZaDbMTextLayoutResult ZaDbMTextImpl::layout(ZaDbDatabase* db) const {
  ZaGiTextStyle base;
  ZaDbTextMeasure::styleFromRecord(ZaDbTextMeasure::styleOrStandard(m_textStyle, db), base);
  return layoutWith(db, base);
}

ZaDbMTextLayoutResult ZaDbMTextImpl::layoutWith(ZaDbDatabase* db, const ZaGiTextStyle& base) const {
  // Works on a copy, so the evaluated field text and the substitute height never reach the stored
  // data.
  ZaMTextRendererData data = renderData;
  takeShownContents(data);
  // A height of zero or less falls back to the drawing's TEXTSIZE, or to 0 when there is no
  // database.
  if (data.textHeight <= 0.0) data.textHeight = db ? ZaDbDatabaseImpl::getImpl(db)->getTEXTSIZE() : 0.0;
  ZaDbMTextLayoutResult lay = zaDbMTextLayout(data, columns, base, db);
  if (data.fieldContents) processFields(lay, db);
  return lay;
}

// Replaces data.contents with the text to show, so callers pass a copy. An explicit fieldHost is
// asked for fields before the entity itself, and the returned flag decides whether processFields
// runs after the layout.
void ZaDbMTextImpl::takeShownContents(ZaMTextRendererData& data) const {
  const ZaDbObject* host = fieldHost ? fieldHost : dynamic_cast<const ZaDbObject*>(getObject());
  data.fieldContents =
      ZaDbTextFields::textFieldCode(host, ZaDbField::kEvaluatedText | ZaDbField::kAddMarkers, data.contents);
  // With no field text to take, the contents still go through withoutFieldCodes before they are
  // laid out.
  if (!data.fieldContents) data.contents = ZaDbTextFields::withoutFieldCodes(data.contents);
}

void ZaDbMTextImpl::processFields(ZaDbMTextLayoutResult& lay, ZaDbDatabase* db) {
  for (ZaMTextFragmentData& frag : lay.fragments) {
    if (frag.tab || frag.text.isEmpty() || !frag.fieldText) continue;
    const ZaDbFieldBoxes::Box b = ZaDbFieldBoxes::measure(frag.style, frag.text, db);
    // Corners are slanted about the fragment's own origin and only then moved to its location, so
    // the box leans with oblique text without drifting away from it.
    const ZaGeMatrix3d slant = ZaDbFieldBoxes::shear(frag.style.obliquingAngle());
    // Cleared first so that exactly four points remain, the number drawFieldBox insists on.
    frag.points.clear();
    // The corners run round the box, from bottom left up, across and down, so they can be used as
    // an outline as they stand.
    for (const ZaGePoint3d& p : {ZaGePoint3d(b.left, b.bottom, 0), ZaGePoint3d(b.left, b.top, 0),
                                 ZaGePoint3d(b.right, b.top, 0), ZaGePoint3d(b.right, b.bottom, 0)})
      frag.points.push_back(frag.location + (ZaGePoint3d(p).transformBy(slant) - ZaGePoint3d::kOrigin));
  }
}

namespace ZaDbMTextDrawDetail {
/// While dragging, a long text with a defined width and height shows as
/// the outline of its box; false (nothing drawn) otherwise.
bool drawDragOutline(const ZaDbMTextImpl& m, ZaGiGeometry& geometry, const ZaGiCommonDraw* draw) {
  const ZaMTextRendererData& r = m.renderData;
  // The outline stands in only above 1000 characters of stored contents; at exactly 1000 the text
  // is still drawn in full.
  if (!draw || !draw->isDragging() || r.contents.getLength() <= 1000) return false;
  if (std::fabs(r.definedWidth) <= 1e-10 || std::fabs(r.definedHeight) <= 1e-10) return false;
  ZaMTextRendererData box = r;
  const ZaColumnsData& c = m.columns;
  // In columns the box spans all of them with their gutters: 3 columns of width 10 and gutter 2
  // give 3 * 10 + 2 * 2 = 34.
  if (c.type != 0) box.definedWidth = c.count * c.width + (c.count - 1) * c.gutter;
  ZaGePoint3d points[5];
  m.getBoundingPoints(points, box);
  // The corners come row by row; swapping the last two makes them go round the box, where the
  // polyline would otherwise cross itself.
  std::swap(points[2], points[3]);
  ZaGeVector3d x, y, z;
  box.getUnitVectors(x, y, z);
  // The product applies from right to left: the location is moved to the origin, the axes are
  // turned to the text's, and the location is moved back. The box thus turns about the location,
  // which stays put.
  const ZaGeVector3d to = box.location - ZaGePoint3d::kOrigin;
  const ZaGeMatrix3d placed = ZaGeMatrix3d::translation(to) *
                              ZaGeMatrix3d().setCoordSystem(ZaGePoint3d::kOrigin, x, y, z) *
                              ZaGeMatrix3d::translation(-to);
  if (!placed.isEqualTo(ZaGeMatrix3d::kIdentity))
    for (int i = 0; i < 4; ++i) points[i].transformBy(placed);
  // Copied after the transform, which covers only the first four points, so the outline closes on
  // the placed corner.
  points[4] = points[0];
  geometry.polyline(5, points);
  return true;
}
}  // namespace ZaDbMTextDrawDetail

void ZaDbMTextImpl::draw(ZaGiGeometry& geometry, const ZaGiCommonDraw* draw) {
  // Tried before makeFragments, so dragging a long text does not have to lay it out.
  if (ZaDbMTextDrawDetail::drawDragOutline(*this, geometry, draw)) return;
  drawLayout(geometry, draw, makeFragments(ZaDbMTextDrawDetail::drawDatabase(draw, this)));
}

namespace ZaDbMTextDrawDetail {
// The length test keeps getAt(1) within the name; "*T12" passes, while "*" and "*U3" do not.
bool isTableBlockName(const ZaString& name) { return name.getLength() > 1 && name.getAt(0) == L'*' && name.getAt(1) == L'T'; }

// A null id, a failed open and an object of another class all give a null pointer, so callers need
// a single test.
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
  // With no reference or several, the anonymous block cannot be tied to one table, so it is not
  // treated as a table's block.
  if (refs.size() != 1) return false;
  ZaSmartPtr<ZaDbObject> ref;
  if (refs.front().openObject(ref, ZaDb::kForRead) != eOk || !ZaDbBlockReference::cast(ref.get())) return false;
  // The owner of the reference is the block it is inserted in; that block's name decides.
  ZaSmartPtr<ZaDbBlockTableRecord> owner = openBlock(ref->ownerId());
  return owner && isTableBlockName(owner->getName());
}
}  // namespace ZaDbMTextDrawDetail

const ZaDbMTextLayoutResult& ZaDbMTextImpl::makeFragments(ZaDbDatabase* db, const ZaGiTextStyle* base) {
  // Every path that may fill the cache (drawing, extents, sizes) holds the
  // object's lock, which only locks while several threads draw.
  ZaMutexAutoLockPtr lock(this, database());
  // Must come before the cache test: a changed text style empties the cache here, and the layout
  // is then rebuilt below in the same call.
  checkStyleStamp();
  // db and base matter only while the cache is empty; a filled cache is returned whatever the
  // caller passes.
  if (!m_fragments) {
    // Settled before the layout, which copies renderData. A 1 is kept for good, while any other
    // value is worked out again each time the cache is filled.
    if (renderData.inTableBlock != 1) renderData.inTableBlock = ZaDbMTextDrawDetail::isTableBlock(ownerId()) ? 1 : 0;
    auto lay = std::make_shared<ZaDbMTextLayoutResult>(base ? layoutWith(db, *base) : layout(db));
    // Writes the laid-out values back into the entity's own data and columns, so sizes read later
    // match the cached fragments.
    takeLayoutValues(*lay, renderData, &columns);
    m_fragments = std::move(lay);
  }
  // The reference points into the cache, so it must not be held across a call that clears it.
  return *m_fragments;
}

void ZaDbMTextImpl::checkStyleStamp() {
  ZaSmartPtr<ZaDbObject> obj;
  if (m_textStyle.isNull() || m_textStyle.openObject(obj, ZaDb::kForRead) != eOk) return;
  const ZaDbTextStyleTableRecord* style = ZaDbTextStyleTableRecord::cast(obj.get());
  // The cache is kept while the style's change count equals the stamp. A style that cannot be
  // opened also leaves it alone.
  if (!style || style->changeCount() == m_styleStamp) return;
  clearCache();
  m_styleStamp = style->changeCount();
}

// shown replaces the entity's stored data for a drawing at another scale or position; when null,
// renderData is used. The layout must have been made from the same data, since its fragments are
// placed in the frame built here.
void ZaDbMTextImpl::drawLayout(ZaGiGeometry& geometry, const ZaGiCommonDraw* draw, const ZaDbMTextLayoutResult& lay,
                               const ZaMTextRendererData* shown) const {
  using namespace ZaDbMTextDrawDetail;
  const ZaMTextRendererData& data = shown ? *shown : renderData;
  const Frame frame = frameOf(data);
  if (background.flags & 0x11) {
    // The background of the very layout drawn.
    ZaMTextRendererData laid = data;
    ZaColumnsData cols = columns;
    // The layout's values go into local copies, so the background fits this layout while the
    // entity's stored sizes stay as they are.
    takeLayoutValues(lay, laid, &cols);
    drawBackground(geometry, draw, background, laid, cols);
  }
  ZaDbDatabase* db = drawDatabase(draw, this);
  const bool exploding = isExplode(draw);
  // Set once before the loop, so what the explosion emits for the fragments starts from the
  // ByLayer linetype.
  if (exploding && db) draw->subEntityTraits().setLineType(db->linetypeIdOf(ZaDbFileLiterals::kLinetypeByLayer));
  const bool boxes = ZaDbFieldBoxes::shown(draw, db, geometry);
  for (const ZaMTextFragmentData& frag : lay.fragments) {
    // The field box is drawn before the fragment's colour is set and before its text, which
    // therefore lies on top.
    if (boxes) drawFieldBox(geometry, draw->subEntityTraits(), db, frame, frag);
    // Lives for one pass of the loop, so the colour is put back after each fragment, also when the
    // exploding branch continues.
    ColorScope color(draw->subEntityTraits(), frag.color);
    if (exploding) {
      explodeFragment(geometry, frame, frag);
      continue;
    }
    drawFragment(geometry, frame, frag);
    drawDecorations(geometry, draw->subEntityTraits(), db, frame, frag);
  }
  // A text without fragments would otherwise leave the extents empty.
  if (lay.fragments.empty()) ZaDbMTextDrawDetail::setEmptyExtents(geometry, draw, *this, frame);
}

namespace ZaDbMTextDrawDetail {
// Asked by both the world and the viewport draw, so that a text left out by the first is picked up
// by the second and is not drawn by both.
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
  // Read before the branches below because both ways of drawing need it.
  const bool paper = zadbIsPaperOriented(this);
  if (!ZaDbTextAnnotation::isAnnotativeForRendering(this))
    return r->drawAtScale(vd->geometry(), vd, nullptr, 1.0, paper);
  ZaSmartPtr<ZaDbAnnotScaleObjectContextData> data;
  double scale = 1.0;
  // When no context data and scale can be had for this viewport, the text is not drawn in it at
  // all.
  if (!ZaDbTextAnnotation::contextDataAndScale(vd, this, data, &scale, false)) return;
  r->drawAtScale(vd->geometry(), vd, ZaDbMTextObjectContextData::cast(data.get()).get(), scale, paper);
}

void ZaDbMTextImpl::drawAtScale(ZaGiGeometry& geometry, const ZaGiCommonDraw* draw,
                                const ZaDbMTextObjectContextData* data, double scale, bool paperOriented) const {
  // Laid out for this drawing alone: the cache and the stored sizes stay
  // the entity's own.
  ZaDbDatabase* db = ZaDbMTextDrawDetail::drawDatabase(draw, this);
  // Scale, viewport and contents are changed on copies; renderData and columns must stay
  // untouched, as this method is const and other viewports start from the same values.
  ZaMTextRendererData shown = renderData;
  // Viewport details are filled in only for paper-oriented text drawn through a viewport draw;
  // otherwise vd is null and the copied values stand.
  if (const ZaGiViewportDraw* vd = paperOriented ? dynamic_cast<const ZaGiViewportDraw*>(draw) : nullptr) {
    shown.paperOriented = true;
    shown.viewport = &vd->viewport();
    if (db) shown.tileMode = ZaDbDatabaseImpl::getImpl(db)->getTILEMODE();
  }
  ZaColumnsData cols = columns;
  // Non-default context data brings its own values through applyContextData. Without it only the
  // height is scaled: a stored 2.5 at scale 2 is laid out at 5.
  if (data && !data->isDefaultContextData()) applyContextData(*data, scale, shown, cols);
  else shown.textHeight = scale * renderData.textHeight;
  // Checked after the scaling, so the substitute TEXTSIZE is used as it is and not multiplied by
  // the scale.
  if (shown.textHeight <= 0.0) shown.textHeight = db ? ZaDbDatabaseImpl::getImpl(db)->getTEXTSIZE() : 0.0;
  ZaGiTextStyle base;
  ZaDbTextMeasure::styleFromRecord(ZaDbTextMeasure::styleOrStandard(m_textStyle, db), base);
  // The contents must be settled before the layout, and fieldContents, set here, decides whether
  // the field boxes are measured after it.
  takeShownContents(shown);
  ZaDbMTextLayoutResult lay = zaDbMTextLayout(shown, cols, base, db);
  if (shown.fieldContents) processFields(lay, db);
  // Passing shown makes the frame use the location and direction this layout was made with, not
  // the stored ones.
  drawLayout(geometry, draw, lay, &shown);
}
