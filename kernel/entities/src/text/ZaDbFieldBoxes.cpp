// Field boxes of text and MText.
#include "text/ZaDbFieldBoxes.h"

#include <cmath>

#include "database/database/ZaDbHostAppServices.h"
#include "runtime/gi/GiCommonDraw.h"
#include "runtime/gi/GiContext.h"
#include "runtime/gi/GiGeometry.h"
#include "runtime/gi/GiSubEntityTraits.h"
#include "runtime/gi/ZaFont.h"
#include "text/ZaDbTextMeasure.h"
#include "entities/explode/ZaGiDrawObjectForExplode.h"

// Sizes, slants and paints the filled boxes behind field text. shown() decides whether a draw
// wants them, measure() gives a box in the run's own frame and shear() the matrix for oblique
// text; draw() takes finished corners, so the caller does the placing in between. The flags helper
// raises draw flags in set() and restores them in its destructor, even when drawing throws.
ZaDbTextDrawFlagsHelper::~ZaDbTextDrawFlagsHelper() {
  if (m_traits) m_traits->setDrawFlags(m_saved);
}

void ZaDbTextDrawFlagsHelper::set(ZaGiSubEntityTraits* traits, std::uint32_t flags) {
  // One helper guards one traits object: a second call would overwrite the saved flags, so it is
  // ignored.
  if (!traits || m_traits) return;
  const std::uint32_t old = traits->drawFlags();
  if ((old | flags) == old) return;
  m_traits = traits, m_saved = old;
  traits->setDrawFlags(old | flags);
}

namespace ZaDbFieldBoxes {
namespace {
struct Extents {
  ZaGePoint3d min, max, end;
};

Extents extentsOf(const ZaGiTextStyle& style, const ZaString& text, ZaDbDatabase* db) {
  ZaStaticRxObject<ZaDbTextMeasure::Context> ctx(db);
  Extents e;
  ctx.textExtentsBox(style, text.c_str(), std::int32_t(text.getLength()), 4, e.min, e.max, &e.end);
  return e;
}
}  // namespace

Box measure(const ZaGiTextStyle& style, const ZaString& text, ZaDbDatabase* db) {
  ZaString trimmed = text;
  trimmed.trimRight();
  const Extents e = extentsOf(style, trimmed, db);
  Box b;
  // Ink that starts right of the origin still gets a box from 0.
  b.left = std::min(e.min.x, 0.0);
  b.right = e.end.x;
  const ZaFont* font = style.getFont();
  if (!font || font->isShxFont()) {
    // A shape font has no cell: its ink from the baseline down to the
    // descender and up to the capitals stands for one.
    const Extents probe = extentsOf(style, ZaString(L"Ay/"), db);
    b.bottom = probe.min.y, b.top = probe.max.y;
  } else if (font->getAbove() != 0.0) {
    const double size = style.textSize();
    // With size 3, above 0.9, below -0.3 and height 1.2 the descent is 1, so the box runs from -1
    // to 4 - 1 = 3. A font whose above is 0 skips this division and keeps a box of no height.
    const double below = std::fabs(size * font->getBelow() / font->getAbove());
    b.bottom = -below;
    b.top = size * font->getHeight() / font->getAbove() - below;
  }
  return b;
}

ZaGeMatrix3d shear(double a) {
  ZaGeMatrix3d m;
  constexpr double kLimit = 1.4835298641951802;  // 85 degrees
  constexpr double kTwoPi = 6.283185307179586;
  // An angle just short of a full turn leans backwards: 350 degrees passes because it is 10 from
  // 360, and gives about -0.176.
  if (std::fabs(a) > 1e-10 && (a < kLimit || kTwoPi - a < kLimit)) m[0][1] = std::tan(a);
  return m;
}

bool shown(const ZaGiCommonDraw* draw, ZaDbDatabase* db, const ZaGiGeometry& geometry) {
  if (!draw || !db || draw->regenType() == kZaGiForExtents) return false;
  if (draw->context() && draw->context()->isPlotGeneration()) return false;
  auto* services = zaRxKindCast<ZaDbHostAppServices>(db->appServices());
  if (!services || services->getFIELDDISPLAY() == 0) return false;
  return !dynamic_cast<const ZaGiDrawObjectForExplode*>(&geometry);
}

void draw(ZaGiGeometry& geometry, ZaGiSubEntityTraits& traits, ZaDbDatabase* db, const ZaGePoint3d* corners) {
  auto* services = db ? zaRxKindCast<ZaDbHostAppServices>(db->appServices()) : nullptr;
  const ZaCmEntityColor color = traits.trueColor();
  const ZaGiFillType fill = traits.fillType();
  ZaCmEntityColor indicator;
  indicator.setColor(services ? services->getFieldIndicatorColor() : 0xC2C0C0C0u);
  traits.setTrueColor(indicator);
  traits.setFillType(kZaGiFillAlways);
  {
    // The inner scope puts the draw flags back before the fill type and colour are restored.
    ZaDbTextDrawFlagsHelper flags;
    flags.set(&traits, kFieldBoxDrawFlags);
    geometry.polygon(4, corners);
  }
  traits.setFillType(fill);
  traits.setTrueColor(color);
}
}  // namespace ZaDbFieldBoxes
