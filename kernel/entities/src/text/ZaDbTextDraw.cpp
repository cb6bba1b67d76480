// Single-line text drawing: the drawing style from the text style and the
// text's own values, and one text call of the geometry (runs by font in
// a plot with a TrueType font).
#include <cmath>

#include <list>
#include <vector>

#include "text/ZaDbFieldBoxes.h"
#include "text/ZaDbTextFields.h"
#include "entities/text/ZaMTextIterator.h"
#include "runtime/gi/GiCommonDraw.h"
#include "runtime/gi/GiContext.h"
#include "runtime/gi/GiGeometry.h"
#include "runtime/gi/GiSubEntityTraits.h"
#include "runtime/gi/GiTextStyle.h"
#include "database/annotation/ZaDbAnnotationContext.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "entities/text/ZaDbText.h"
#include "entities/text/ZaDbTextFontRuns.h"
#include "text/ZaDbTextMeasure.h"
#include "text/ZaDbTextAnnotation.h"
#include "entities/text/ZaDbTextObjectContextData.h"
#include "runtime/gi/ZaFont.h"

namespace ZaDbTextDrawDetail {
// Draws single-line text. subWorldDraw draws ordinary text once for all views and declines
// annotative text, which subViewportDraw then draws with the data and size factor of each
// viewport's scale. Both first get the string to show, with its field resolved, and pass it to
// ZaDbTextImpl::draw. That method builds the style, works out the placement, adds the field boxes
// and ends in one text call, or in runs by font for a TrueType plot.
ZaDbDatabase* drawDatabase(const ZaGiCommonDraw* draw, const ZaDbTextImpl* r) {
  if (ZaGiContext* ctx = draw->context())
    if (ZaDbDatabase* db = ZaDbDatabase::cast(ctx->database())) return db;
  return r->database();
}

/// Where and which way the text is drawn.
struct Placement {
  ZaGePoint3d position;
  ZaGeVector3d normal, direction;
};

/// Paper-oriented text faces the sheet: drawn unrotated (about its
/// alignment point when it is aligned), along the X axis of the world, or
/// of the viewport's eye when a layout is drawn.
void orientToPaper(const ZaDbTextImpl& r, const ZaDbTextObjectContextData* data, const ZaGiViewportDraw& vd,
                   ZaDbDatabase* db, Placement& at) {
  const double rotation = r.rotationFor(data);
  const int horizontal = data ? int(data->horizontalMode()) : int(r.m_horizontalMode);
  // Unaligned text turns about its own position, which can stay. Aligned text must have its
  // position turned back about the alignment point: with that point at (10,0), a position of
  // (10,-4) and a rotation of 90 degrees, the position moves to (6,0).
  if (std::fabs(rotation) > 1e-10 && (horizontal != 0 || r.m_verticalMode != 0)) {
    // The scale data holds only a flat point in the text's own plane, so the elevation comes from
    // the text.
    const ZaGePoint3d a = data ? r.toWcs(ZaGePoint3d(data->alignmentPointInEcs().x, data->alignmentPointInEcs().y,
                                                     r.m_elevation))
                               : r.alignmentPoint();
    at.position = a + (at.position - a).rotateBy(-rotation, r.m_normal);
  }
  at.normal = ZaGeVector3d::kZAxis;
  at.direction = ZaGeVector3d::kXAxis;
  // In model space, or without a database, the world axes set above are final.
  if (!db || ZaDbDatabaseImpl::getImpl(db)->getTILEMODE()) return;
  const ZaGeMatrix3d eye = vd.viewport().getEyeToModelTransform();
  // On a layout the axes are those of the viewport's eye, brought into model space. They are
  // normalized because the transform may also scale.
  at.normal.transformBy(eye).normalize();
  at.direction.transformBy(eye).normalize();
}

/// A plot draws TrueType text in runs by font; shape fonts and screens
/// draw the text in one call.
bool plotsByFont(const ZaGiCommonDraw* draw, const ZaGiTextStyle& style) {
  const ZaGiContext* ctx = draw->context();
  // A style without a loaded font counts as not TrueType and takes the single call.
  return ctx && ctx->isPlotGeneration() && style.getFont() && !style.getFont()->isShxFont();
}
}  // namespace ZaDbTextDrawDetail

void ZaDbTextImpl::prepareDrawStyle(ZaGiTextStyle& style, double defaultSize) const {
  // A height of 0 takes the default size, and a negative one counts by its absolute value.
  style.setTextSize(m_height == 0.0 ? defaultSize : std::fabs(m_height));
  style.setXScale(std::fabs(m_widthFactor));
  style.setObliquingAngle(m_oblique);
  style.setUpsideDown(isMirroredInY() || style.isUpsideDown());
  bool backward = isMirroredInX() || style.isBackward();
  // A negative width factor mirrors the text, so -0.8 gives a scale of 0.8 drawn backward. On text
  // that is already backward the two mirrorings cancel out.
  if (m_widthFactor < -1e-10) backward = !backward;
  style.setBackward(backward);
}

ZaGeVector3d ZaDbTextImpl::drawDirection() const {
  ZaGeVector3d x = ZaGeVector3d::kXAxis;
  // From 1e16 on, neighbouring doubles are 2 apart, more than a quarter turn in radians, so such
  // an angle has no meaning and the text stays unrotated.
  if (std::fabs(m_rotation) < 1e16) x.rotateBy(m_rotation, ZaGeVector3d::kZAxis);
  return x.transformBy(ecs());
}

void ZaDbTextImpl::draw(ZaGiGeometry& geometry, const ZaGiCommonDraw* draw, const ZaString& shown,
                        const ZaDbTextObjectContextData* data, double scale, const ZaDbObject* paperDrawOf,
                        const ZaString* fieldText) const {
  ZaGiTextStyle style;
  ZaDbTextMeasure::styleFromRecord(
      ZaDbTextMeasure::styleOrStandard(m_textStyle, ZaDbTextDrawDetail::drawDatabase(draw, this)), style);
  // When this bit is clear, blank text ends here without a text call; when it is set, blank text
  // goes on like any other.
  if ((draw->subEntityTraits().setupForEntity() & 1) == 0) {
    if (shown.isEmpty()) return;
    ZaString rest = shown;
    if (rest.trimLeft().isEmpty()) {
      if (auto* world = dynamic_cast<ZaGiWorldGeometry*>(&geometry)) {
        // Text of spaces alone still reports its position as extents in a world draw, so it is not
        // without a place.
        const ZaGePoint3d ext[2] = {position(), position()};
        world->setExtents(ext);
      }
      return;
    }
  }
  ZaDbDatabase* db = ZaDbTextDrawDetail::drawDatabase(draw, this);
  if (db && style.isShape()) {  // a shape file draws no text: the drawing's standard style does
    style = ZaGiTextStyle();
    ZaDbTextMeasure::styleFromRecord(ZaDbTextMeasure::styleOrStandard(ZaDbObjectId(), db), style);
  }
  // Has to follow the shape-file replacement above, which starts the style afresh and would drop
  // the charset.
  ZaDbTextFontRuns::useScriptCharset(style, shown, db);
  const double textSize = db ? ZaDbDatabaseImpl::getImpl(db)->getTEXTSIZE() : 0.0;
  prepareDrawStyle(style, textSize);
  // prepareDrawStyle does not know the annotation factor, so the size is set again here: height 5
  // with factor 2 gives 10. A text of height 0 keeps TEXTSIZE unscaled.
  if (m_height != 0.0) style.setTextSize(scale * std::fabs(m_height));
  ZaGeVector3d x = ZaGeVector3d::kXAxis;
  const double rotation = rotationFor(data);
  if (std::fabs(rotation) < 1e16) x.rotateBy(rotation, ZaGeVector3d::kZAxis);
  ZaDbTextDrawDetail::Placement at{positionFor(data), m_normal, x.transformBy(ecs())};
  // The field boxes use the placement before any turn towards the paper, and they are issued ahead
  // of the text.
  if (fieldText && !fieldText->isEmpty() && ZaDbFieldBoxes::shown(draw, db, geometry))
    processFieldDraw(geometry, draw, *fieldText, style, at.position, at.normal, at.direction, db);
  // `paperDrawOf` is given only for annotative text in a viewport draw; other text is not oriented
  // to the paper.
  const ZaGiViewportDraw* vd = paperDrawOf ? dynamic_cast<const ZaGiViewportDraw*>(draw) : nullptr;
  if (vd && draw->regenType() <= ZaGiRegenType(4) && zadbIsPaperOriented(paperDrawOf))
    ZaDbTextDrawDetail::orientToPaper(*this, data, *vd, db, at);
  // When the drawing by font runs answers false, the single text call below does the work.
  if (ZaDbTextDrawDetail::plotsByFont(draw, style) &&
      ZaDbTextFontRuns::draw(geometry, at.position, at.normal, at.direction, shown, style, db))
    return;
  geometry.text(at.position, at.normal, at.direction, shown.c_str(), shown.getLength(), false, &style);
}

namespace ZaDbTextDrawDetail {
// Text marked annotative only by its xdata is included. It has no per-scale data, so
// subViewportDraw draws it with its own values.
bool drawsPerViewport(const ZaDbText* text, const ZaDbTextImpl* r) {
  return ZaDbTextAnnotation::isAnnotativeForRendering(text) || r->isAnnotativeByXdata();
}
}  // namespace ZaDbTextDrawDetail

bool ZaDbText::subWorldDraw(ZaGiWorldDraw* wd) const {
  assertReadEnabled();
  ZaDbTextImpl* r = textImpl();
  // Answering false leaves the text to subViewportDraw. Regeneration types above 6 get it here,
  // once and with its own values, even when it is annotative.
  if (ZaDbTextDrawDetail::drawsPerViewport(this, r) && wd->regenType() <= 6) return false;
  r->checkStyleModified(this);
  ZaString code;
  const ZaString shown = ZaDbTextFields::shownText(this, wd, r->getString(), &code);
  r->draw(wd->geometry(), wd, shown, nullptr, 1.0, nullptr, &code);
  return true;
}

void ZaDbText::subViewportDraw(ZaGiViewportDraw* vd) const {
  assertReadEnabled();
  ZaDbTextImpl* r = textImpl();
  r->checkStyleModified(this);
  ZaString code;
  const ZaString shown = ZaDbTextFields::shownText(this, vd, r->getString(), &code);
  if (!ZaDbTextAnnotation::isAnnotativeForRendering(this))
    return r->draw(vd->geometry(), vd, shown, nullptr, 1.0, nullptr, &code);
  ZaSmartPtr<ZaDbAnnotScaleObjectContextData> data;
  double scale = 1.0;
  // False means that the text does not show at this viewport's scale, so nothing is drawn.
  if (!ZaDbTextAnnotation::contextDataAndScale(vd, this, data, &scale, false)) return;
  ZaSmartPtr<ZaDbTextObjectContextData> text = ZaDbTextObjectContextData::cast(data.get());
  // The default data is dropped so that the text's own values are used; contextDataAndScale has
  // left the factor at 1 for it.
  if (text && text->isDefaultContextData()) text = nullptr;
  r->draw(vd->geometry(), vd, shown, text.get(), scale, this, &code);
}

namespace ZaDbTextDrawDetail {
/// The text's own frame (x along the base line, y up) into the world:
/// slanted as the text is oblique, mirrored as it is drawn backward or
/// upside down.
ZaGeMatrix3d fieldFrame(const ZaGiTextStyle& style, const ZaGePoint3d& position, const ZaGeVector3d& normal,
                        const ZaGeVector3d& direction) {
  ZaGeMatrix3d mirror;
  if (style.isBackward()) mirror[0][0] = -1.0;
  if (style.isUpsideDown()) mirror[1][1] = -1.0;
  const ZaGeVector3d x = direction.normal();
  ZaGeMatrix3d frame;
  frame.setCoordSystem(position, x, normal.crossProduct(x), normal);
  // Applied from right to left: a corner is slanted, then mirrored, then placed in the world. For
  // backward text without slant, a corner at x = 3 lands 3 units before the position.
  return frame * mirror * ZaDbFieldBoxes::shear(style.obliquingAngle());
}

std::list<TextProps> fieldRuns(const ZaString& fieldText, const ZaGiTextStyle& style, ZaDbDatabase* db) {
  ZaMTextIterator it(db, fieldText.c_str(), db ? db->dwgCodePage() : CP_UNDEFINED, style.getFont(),
                     style.getBigFont());
  it.setDoParsePercentPercent(false);
  // The field text still has its markers here; with field processing on, the iterator can tell
  // field runs from plain ones.
  it.setProcessField(true);
  std::list<TextProps> runs;
  // The iterator starts from the one entry on the stack, which carries the text's drawing style.
  std::vector<TextProps> stack(1);
  stack.front().style = style;
  std::vector<ZaTextIndent> paragraphs;
  it.process(runs, stack, paragraphs);
  return runs;
}
}  // namespace ZaDbTextDrawDetail

void ZaDbTextImpl::processFieldDraw(ZaGiGeometry& geometry, const ZaGiCommonDraw* draw, const ZaString& fieldText,
                                    const ZaGiTextStyle& style, const ZaGePoint3d& position, const ZaGeVector3d& normal,
                                    const ZaGeVector3d& direction, ZaDbDatabase* db) {
  const ZaGeMatrix3d m = ZaDbTextDrawDetail::fieldFrame(style, position, normal, direction);
  double pen = 0.0;
  for (TextProps& run : ZaDbTextDrawDetail::fieldRuns(fieldText, style, db)) {
    // Sizes the run first: its width is needed for the box and for the pen, also when the run is
    // no field.
    run.calculateSize(db, false);
    if (run.fieldText && !run.text.isEmpty()) {
      const ZaDbFieldBoxes::Box b = ZaDbFieldBoxes::measure(run.style, run.text, db);
      // With the pen at 10, a left bearing of 0.5 and a width of 6, the box spans 10.5 to 16 along
      // the base line.
      const double x0 = pen + b.left, x1 = pen + run.width;
      ZaGePoint3d corners[4] = {ZaGePoint3d(x0, b.bottom, 0), ZaGePoint3d(x0, b.top, 0), ZaGePoint3d(x1, b.top, 0),
                                ZaGePoint3d(x1, b.bottom, 0)};
      for (ZaGePoint3d& p : corners) p.transformBy(m);
      ZaDbFieldBoxes::draw(geometry, draw->subEntityTraits(), db, corners);
    }
    // Plain runs move the pen too, so a box starts after the text that stands before it.
    pen += run.width;
  }
}
