// Arc-aligned text drawing: each character measured with the text's font,
// placed on a circle about the arc's centre with its own baseline, and
// drawn as a text call of its own; the layout is kept until the next change.
#include <cmath>

#include "database/database/ZaDbDatabase.h"
#include "database/fonts/ZaTextIterator.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "entities/arctext/ZaDbArcAlignedText.h"
#include "runtime/gi/GiCommonDraw.h"
#include "runtime/gi/GiContext.h"
#include "runtime/gi/GiGeometry.h"
#include "runtime/gi/ZaFont.h"
#include "runtime/rx/ZaError.h"
#include "text/ZaDbTextMeasure.h"

namespace ZaDbArcAlignedTextDraw {
// The characters of `text` with their code units, in order.
ZaArray<ZaString> characters(const ZaString& text, const ZaGiTextStyle& style, ZaCodePageId cp) {
  ZaArray<ZaString> out;
  ZaTextIterator it(text.c_str(), text.getLength(), true, cp, style.getFont(), nullptr);
  for (;;) {
    // The position is taken before and after each step, so a character written with several code
    // units stays together as one string. Empty text gives an empty array.
    const wchar_t* before = it.currPos();
    if (it.nextChar() == 0) break;
    out.append(ZaString(before, int(it.currPos() - before)));
    if (it.currProperties().lastChar) break;
  }
  return out;
}

/// The values the layout runs on, after the direction and alignment rules.
struct Frame {
  int direction = 1;
  int alignment = 1;
  double spacing = 0.0;
  double start = 0.0, end = 0.0;
  double radius = 0.0;
};

Frame frameOf(const ZaDbArcAlignedTextImpl& t, double h) {
  Frame f;
  f.alignment = t.m_alignment;
  // Fit spreads the characters over the whole span, so layOut works out the gap and the stored
  // spacing is ignored.
  f.spacing = f.alignment == kArcTextFit ? 0.0 : t.m_charSpacing;
  f.start = t.m_startAngle;
  f.end = t.m_endAngle;
  f.end = ZaDbArcAlignedTextImpl::endAfterStart(f.start, f.end);
  // With tops towards the centre, reading runs from the start angle to the end angle, the other
  // way round from tops outward. Left and right therefore trade places.
  if (t.m_textDirection != kArcTextTopsOutward) {
    f.direction = 2;
    if (f.alignment == kArcTextLeft) f.alignment = kArcTextRight;
    else if (f.alignment == kArcTextRight) f.alignment = kArcTextLeft;
  }
  // This is the baseline's radius. For radius 10, offset 1 and height 2 it is 11 outside and 7
  // inside, where the tops reach 9. With tops towards the centre the height is added: 13 and 9.
  f.radius = t.m_textPosition == kArcTextOutside ? t.m_radius + t.m_offsetFromArc
                                                 : t.m_radius - t.m_offsetFromArc - h;
  if (f.direction == 2) f.radius += h;
  return f;
}

// One measured character; adds the angle it takes with the spacing to `total`.
ZaArcTextCharProps measured(const ZaString& chars, const ZaGiTextStyle& style, ZaGiContext& measure,
                            const Frame& f, double& total) {
  ZaGePoint3d min, max, end;
  measure.textExtentsBox(style, chars.c_str(), chars.getLength(), 4, min, max, &end);
  ZaArcTextCharProps c;
  c.chars = chars;
  // A lone space counts as having no width, so its share of the angle is just the spacing.
  c.width = chars.getLength() == 1 && chars.c_str()[0] == L' ' ? 0.0 : max.x - min.x;
  c.advance = end.x;
  c.leftX = min.x;
  // The baseline touches the text circle at its middle, so its ends lie farther out. Width 6 on
  // radius 4 gives a corner radius of 5 and a sweep of 2 * asin(0.6) = 1.287.
  c.cornerRadius = std::sqrt(0.25 * c.width * c.width + f.radius * f.radius);
  c.sweep = 2.0 * std::asin(c.width / (2.0 * c.cornerRadius));
  total += 2.0 * std::asin((f.spacing + c.width) / (2.0 * c.cornerRadius));
  return c;
}

/// The start-side and end-side limits of the run.
struct Limits {
  double a = 0.0, b = 0.0;
};

Limits limitsOf(const ZaDbArcAlignedTextImpl& t, const Frame& f, double total, double lastSweep) {
  const double r = f.radius;
  // The total holds one spacing per character, yet a run has one gap fewer; delta is the angle of
  // that extra one. A spacing beyond the circle's diameter gives no number, which drawable
  // rejects.
  const double delta = 2.0 * std::asin(f.spacing / (2.0 * r));
  Limits l;
  // Offsets are lengths along the circle, so dividing by the radius makes them angles: 2 on radius
  // 10 is 0.2.
  switch (f.alignment) {
    case kArcTextFit:
      l.a = f.start + (t.m_startAngle <= t.m_endAngle ? t.m_rightOffset : t.m_rightOffset + t.m_leftOffset) / r;
      l.b = f.end - t.m_leftOffset / r;
      break;
    case kArcTextLeft:
      l.b = f.end - t.m_leftOffset / r;
      l.a = l.b - (total - delta - (f.direction == 2 ? lastSweep : 0.0));
      break;
    case kArcTextRight:
      l.a = f.start + t.m_rightOffset / r;
      l.b = l.a + total - delta;
      break;
    case kArcTextCenter:
      // Centres the run on the span: from 0 to 2 with a run of 1, the limits are 0.5 and 1.5.
      l.a = f.start + 0.5 * (f.end - f.start) - 0.5 * (total - delta);
      l.b = l.a + total - delta;
      break;
    default: break;
  }
  return l;
}

void emit(ZaGiGeometry& geometry, const ZaArcTextCharProps& c, const ZaGiTextStyle& style) {
  // The Z axis serves as normal because subWorldDraw has already pushed the transform from the
  // text's plane to the world.
  geometry.text(c.position, ZaGeVector3d::kZAxis, c.direction, c.chars.c_str(), c.chars.getLength(), true, &style);
  if (!c.underlined) return;
  const ZaGePoint3d line[2] = {c.underlineStart, c.underlineEnd};
  geometry.polyline(2, line, nullptr, -1);
}

void underline(ZaArcTextCharProps& c, const ZaGiTextStyle& style, double h) {
  const ZaFont* font = style.getFont();
  // Without a loaded font the line falls on the baseline.
  const double pos = font ? font->getUnderlinePos(h) : 0.0;
  const ZaGeVector3d up = c.direction.crossProduct(-ZaGeVector3d::kZAxis).normal();
  const ZaGeVector3d along = c.direction.normal();
  const bool shx = font ? font->isShxFont() : style.isShxFont();
  // An SHX line covers the measured box. Other fonts start at the insertion point, or left of it
  // where the character reaches back, and run for the advance, so a space is underlined too.
  const double from = shx ? c.leftX : std::min(c.leftX, 0.0);
  c.underlined = true;
  c.underlineStart = c.position + up * pos + along * from;
  c.underlineEnd = c.underlineStart + along * (shx ? c.width : c.advance);
}

// Angles past the arcsine's range, limits that are not finite (or too far
// apart to subtract) or a text circle of no or endless radius give no
// layout: such a text draws nothing rather than points that are no numbers.
bool drawable(const Frame& f, const Limits& l, double total) {
  return f.radius > 0.0 && std::isfinite(f.radius) && std::isfinite(total) && std::isfinite(l.b - l.a);
}
}  // namespace ZaDbArcAlignedTextDraw

void ZaDbArcAlignedTextImpl::replay(ZaGiGeometry& geometry, const ZaGiTextStyle& style) const {
  for (const ZaArcTextCharProps& c : m_charLayoutCache) ZaDbArcAlignedTextDraw::emit(geometry, c, style);
}

void ZaDbArcAlignedTextImpl::layOut(ZaGiGeometry& geometry, const ZaGiTextStyle& style, double h,
                                    ZaGiContext& measure, ZaCodePageId codePage) const {
  using namespace ZaDbArcAlignedTextDraw;
  // Cached positions are relative to the origin of the text's plane; the pushed transform supplies
  // centre and normal.
  if (!m_charLayoutCache.isEmpty()) return replay(geometry, style);
  ZaArray<ZaString> chars = characters(m_textString, style, codePage);
  if (chars.isEmpty()) return;
  if (m_reversedCharOrder != 0)
    for (unsigned i = 0, n = chars.length(); i < n / 2; ++i) std::swap(chars[i], chars[n - 1 - i]);
  const Frame f = frameOf(*this, h);
  double total = 0.0;
  ZaArray<ZaArcTextCharProps> laid;
  // All characters are measured before one is placed, since the limits depend on the total angle.
  for (const ZaString& c : chars) laid.append(measured(c, style, measure, f, total));
  const unsigned n = laid.length();
  const Limits l = limitsOf(*this, f, total, laid.last().sweep);
  // Leaves before anything is drawn or cached, so the next draw tries again.
  if (!drawable(f, l, total)) return;
  // Tops outward runs clockwise from the end-side limit, the other direction counterclockwise from
  // the start-side one; sigma is the sign of each turn.
  const double sigma = f.direction == 2 ? 1.0 : -1.0;
  ZaGeVector3d u = ZaGeVector3d::kXAxis;
  turn(u, f.direction == 2 ? l.a : l.b);
  // The distance between character middles for fit. A span of 1.2 with three sweeps of 0.2 gives
  // (1.2 - 0.2) / 2 = 0.5. A single character has no gap and stands at the starting side.
  const double gap = n >= 2 ? (l.b - l.a - laid[0].sweep) / double(n - 1) : 0.0;
  for (unsigned k = 0; k < n; ++k) {
    ZaArcTextCharProps& c = laid[k];
    const double beta = std::atan(0.5 * c.width / f.radius);
    // The tangent at the character's first corner, turned by half its sweep, so that the far end
    // of the baseline meets the same corner circle.
    c.direction = -sigma * u.crossProduct(ZaGeVector3d::kZAxis).rotateBy(sigma * beta, ZaGeVector3d::kZAxis);
    c.position = ZaGePoint3d::kOrigin + u * c.cornerRadius;
    if (m_style.isUnderlined()) underline(c, style, h);
    emit(geometry, c, style);
    // From corner to corner, fit corrects the gap by half the difference of the two sweeps.
    // Otherwise the step is the angle that measured() added to the total, which keeps run and
    // limits in agreement.
    const double step = f.alignment == kArcTextFit
                            ? (k + 1 < n ? 0.5 * c.sweep - 0.5 * laid[k + 1].sweep + gap : 0.0)
                            : 2.0 * std::asin((f.spacing + c.width) / (2.0 * c.cornerRadius));
    turn(u, sigma * step);
  }
  // Stored only once every character is placed, so a draw that throws midway leaves no partial
  // layout to replay.
  m_charLayoutCache = laid;
}

namespace ZaDbArcAlignedTextDraw {
// The drawing style: the entity's own font values, the record's where the
// entity leaves them empty.
ZaGiTextStyle drawStyle(const ZaGiTextStyle& own, double h, const ZaDbTextStyleTableRecord* rec) {
  ZaGiTextStyle s;
  const ZaString typeface = own.ttfdescriptor().typeface();
  s.set(typeface, own.bigFontFileName(), h, own.xScale() > 0.0 ? own.xScale() : 1.0, own.obliquingAngle(), 0.0,
        false, false, false, false, false);
  if (rec) s.setStyleName(rec->getName());
  const std::uint32_t flags = own.ttfdescriptor().getTtfFlags();
  if (own.isShxFont()) {
    if (s.ttfdescriptor().fileName().isEmpty() && rec) s.setFileName(rec->fileName());
  } else if (!typeface.isEmpty()) {
    // Bold is bit 25, italic bit 24, the charset bits 8 to 15 and the pitch the low byte:
    // 0x02000122 reads as bold, not italic, charset 1, pitch 34.
    s.setFont(typeface, (flags >> 25) & 1, (flags >> 24) & 1, int((flags >> 8) & 0xFF), int(flags & 0xFF));
  } else if (rec) {
    ZaString face;
    bool bold = false, italic = false;
    int charset = 0, pitch = 0;
    rec->font(face, bold, italic, charset, pitch);
    // A record without a typeface is taken to name its font by file.
    if (!face.isEmpty()) s.setFont(face, bold, italic, charset, pitch);
    else s.setFileName(rec->fileName());
  }
  return s;
}

/// Pops the model transform however the draw ends.
struct PushedTransform {
  ZaGiGeometry& geometry;
  PushedTransform(ZaGiGeometry& g, const ZaGeMatrix3d& m) : geometry(g) { geometry.pushModelTransform(m); }
  ~PushedTransform() { geometry.popModelTransform(); }
  // A copy would pop the same transform twice.
  PushedTransform(const PushedTransform&) = delete;
  PushedTransform& operator=(const PushedTransform&) = delete;
};
}  // namespace ZaDbArcAlignedTextDraw

bool ZaDbArcAlignedText::subWorldDraw(ZaGiWorldDraw* wd) const {
  using namespace ZaDbArcAlignedTextDraw;
  assertReadEnabled();
  ZaDbArcAlignedTextImpl* r = arcTextImpl();
  ZaSmartPtr<ZaDbObject> obj;
  const ZaDbObjectId styleId = r->styleIdOrStandard();
  ZaSmartPtr<ZaDbTextStyleTableRecord> rec;
  // A style that can't be opened leaves rec null, and the text is drawn from its own values; an
  // object of another class throws.
  if (!styleId.isNull() && styleId.openObject(obj, ZaDb::kForRead) == eOk) {
    rec = ZaDbTextStyleTableRecord::cast(obj.get());
    if (!rec) throw ZaError_NotThatKindOfClass(obj->isA(), ZaDbTextStyleTableRecord::desc());
  }
  double h = r->m_style.textSize();
  // A size of nearly zero, or one that is no number, gives way to the record's prior size.
  // Negative sizes are kept.
  if (!(h > 1e-10 || h < -1e-10) && rec) h = rec->priorSize();
  ZaGiGeometry& geometry = wd->geometry();
  // The right-hand matrix acts first: the layout is turned into the text's plane, then moved to
  // the centre.
  const PushedTransform pushed(geometry, ZaGeMatrix3d::translation(r->m_center - ZaGePoint3d::kOrigin) *
                                             ZaGeMatrix3d::planeToWorld(r->m_normal));
  const ZaGiTextStyle style = drawStyle(r->m_style, h, rec.get());
  ZaRxObject* dbObject = wd->context() ? wd->context()->database() : nullptr;
  // Without a database there is no code page and nothing to measure with, so nothing is drawn; the
  // guard still pops the transform.
  if (!dbObject) return true;
  ZaDbDatabase* db = ZaDbDatabase::cast(dbObject);
  if (!db) throw ZaError_NotThatKindOfClass(dbObject->isA(), ZaDbDatabase::desc());
  // Must come before layOut, which asks the style for its font to split the text and place
  // underlines.
  style.loadStyleRec(db);
  ZaStaticRxObject<ZaDbTextMeasure::Context> measure(db);
  r->layOut(geometry, style, h, measure, db->dwgCodePage());
  return true;
}
