// The view-bound vectorizer's traits: linetypes and fills as the view shows
// them, the final colour method, and plot-style resolution.
#include <array>
#include <cmath>

#include "gs/GiBaseVectorizerImpl.h"
#include "runtime/gi/GiContext.h"
#include "gi/linetype/GiLinetypeRedir.h"
#include "gi/vectorizer/GiModelToViewProc.h"
#include "gs/GsBaseVectorizeDevice.h"
#include "gs/GsBaseVectorizeView.h"
#include "gs/GsViewImpl.h"
#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGeTol.h"

namespace za_gs_vectorizer_traits_detail {
// These four bits are tested in the value setLinetype returns; the two constants after them are
// bits of a trait's draw flags.
constexpr std::uint32_t kByBlockLinetype = 0x20000;
constexpr std::uint32_t kByLayerLinetype = 0x40000;
constexpr std::uint32_t kContinuous = 0x80000;
constexpr std::uint32_t kAlternateScale = 0x200000;
constexpr std::uint32_t kNoBlockScaleDrawFlag = 0x8000000;
constexpr std::uint32_t kNoPlotStyleDrawFlag = 0x80;

ZaPsPlotStyleData makeDefaultRecord() {
  ZaPsPlotStyleData d = ZaPsPlotStyleData::kDefault;
  d.m_colorPolicy = 0;
  return d;
}

// Lets namedPlotStyle tell whether a lookup by name really altered the record, and so whether the
// lookup by colour has to be repeated.
bool samePlotStyle(const ZaPsPlotStyleData& a, const ZaPsPlotStyleData& b) {
  return a.m_color == b.m_color && a.m_colorPolicy == b.m_colorPolicy && a.m_adaptiveLinetype == b.m_adaptiveLinetype &&
         a.m_screening == b.m_screening && a.m_physicalPenNumber == b.m_physicalPenNumber &&
         a.m_virtualPenNumber == b.m_virtualPenNumber && a.m_linetype == b.m_linetype &&
         a.m_fillStyle == b.m_fillStyle && a.m_endStyle == b.m_endStyle && a.m_joinStyle == b.m_joinStyle &&
         a.m_linePatternSize == b.m_linePatternSize && a.m_lineweight == b.m_lineweight;
}

// The low byte is red: 0x0000FF gives (255, 0, 0).
ZaCmEntityColor rgbOf(std::uint32_t bgr) {
  return ZaCmEntityColor(std::uint8_t(bgr & 0xFF), std::uint8_t((bgr >> 8) & 0xFF), std::uint8_t((bgr >> 16) & 0xFF));
}

/// The fixed 256-pen colour table as 0x00BBGGRR: black pens, pen 2 white,
/// a 6 x 6 x 6 colour cube from pen 10, 20 greys from pen 226.
std::array<std::uint32_t, 256> makePenColorTable() {
  std::array<std::uint32_t, 256> table{};
  table[2] = 0xFFFFFF;
  // Blue varies fastest and red slowest, in steps of 51: r = 5 with g = b = 0 lands on pen 190 as
  // pure red, and the cube ends at pen 225 with white.
  for (std::uint32_t r = 0; r < 6; ++r)
    for (std::uint32_t g = 0; g < 6; ++g)
      for (std::uint32_t b = 0; b < 6; ++b) table[10 + b + 6 * g + 36 * r] = (b * 0x33) << 16 | (g * 0x33) << 8 | r * 0x33;
  // Integer division spreads the greys from 0 to 255: i = 1 gives 13 and i = 19 gives 255 at pen
  // 245. Pens 246 to 255 stay black.
  for (std::uint32_t i = 0; i < 20; ++i) table[226 + i] = (i * 255 / 19) * 0x010101;
  return table;
}

// Moves from the background towards the colour by s percent, rounding to nearest: v = 0 on bg =
// 255 at s = 50 gives 128.
std::uint8_t screenChannel(std::uint8_t v, std::uint8_t bg, int s) {
  return std::uint8_t(std::floor((double(v) - bg) * s / 100.0 + bg + 0.5));
}
}  // namespace za_gs_vectorizer_traits_detail

const ZaPsPlotStyleData& ZaGiBaseVectorizerImpl::defaultPlotStyleRecord() {
  static const ZaPsPlotStyleData record = za_gs_vectorizer_traits_detail::makeDefaultRecord();
  return record;
}

// Keeps the awareness flags raised while traits are computed apart from those already in m_flagsA.
// The base call starts from the awareness remembered last time; whatever is set when it returns is
// remembered in turn, then merged with the caller's flags. If the traits need no recomputing, the
// remembered awareness therefore still reaches the caller.
const ZaGiSubEntityTraitsData& ZaGiBaseVectorizerImpl::effectiveTraits() const {
  const std::uint32_t kept = m_flagsA;
  m_flagsA = m_traitsAwareness | kTraitsInProgress;
  const ZaGiSubEntityTraitsData& traits = ZaGiBaseVectorizer::effectiveTraits();
  m_traitsAwareness = m_flagsA & ~std::uint32_t(kTraitsInProgress);
  m_flagsA = m_traitsAwareness | kept;
  return traits;
}

void ZaGiBaseVectorizerImpl::affectTraits(const ZaGiSubEntityTraitsData* from, ZaGiSubEntityTraitsData& to) {
  // A recomputation under effectiveTraits starts from no awareness, so that flags of the previous
  // traits do not linger. This also drops the in-progress bit, so a nested call does not clear
  // again.
  if (m_flagsA & kTraitsInProgress) m_flagsA = 0;
  ZaGiBaseVectorizer::affectTraits(from, to);
  affect2dTraits(from, to);
  resolveFinalColor(to);
}

// Leaves a colour the drawing side can use directly: pens become table colours and "none" becomes
// the foreground. Any method not listed throws, so colours by layer or by block must be resolved
// before this step.
void ZaGiBaseVectorizerImpl::resolveFinalColor(ZaGiSubEntityTraitsData& to) const {
  ZaCmEntityColor c = to.trueColor();
  switch (c.colorMethod()) {
    case ZaCmEntityColor::kByColor:
    case ZaCmEntityColor::kByACI:
    case ZaCmEntityColor::kForeground:
    case ZaCmEntityColor::kByDgnIndex:
      return;
    case ZaCmEntityColor::kByPen:
      to.setTrueColor(penColor(std::uint16_t(c.color() & 0xFFFF)));
      return;
    case ZaCmEntityColor::kNone:
      c.setColorMethod(ZaCmEntityColor::kForeground);
      to.setTrueColor(c);
      return;
    default:
      throw ZaError(eUnsupportedMethod);
  }
}

const std::array<std::uint32_t, 256>& ZaGiBaseVectorizerImpl::penColorTable() {
  static const std::array<std::uint32_t, 256> table = za_gs_vectorizer_traits_detail::makePenColorTable();
  return table;
}

/// Pen 0, pens beyond the table and every pen of a shaded view draw in the
/// foreground colour.
ZaCmEntityColor ZaGiBaseVectorizerImpl::penColor(std::uint16_t pen) const {
  ZaCmEntityColor c;
  if (view().renderMode() != 0 || pen == 0 || pen > 255) {
    c.setColorMethod(ZaCmEntityColor::kForeground);
    return c;
  }
  return za_gs_vectorizer_traits_detail::rgbOf(penColorTable()[pen]);
}

void ZaGiBaseVectorizerImpl::affect2dTraits(const ZaGiSubEntityTraitsData* from, ZaGiSubEntityTraitsData& to) const {
  applyFillPlaneRule(to);
  resolveLinetype(from, to);
}

void ZaGiBaseVectorizerImpl::applyFillPlaneRule(ZaGiSubEntityTraitsData& to) const {
  if (!useFillPlane() || to.fillType() != kZaGiFillAlways || view().renderMode() != 0) return;
  // Raised before the test because the outcome depends on the view direction whether or not the
  // fill is dropped.
  raiseAware(kAwareViewDirection);
  const ZaGeVector3d n = modelToView().modelToWorldTransform() * m_fillPlaneNormal;
  ZaGeVector3d e = view().eyeVector();
  const ZaGeMatrix3d mf = metafileTransform();
  if (!mf.isEqualTo(ZaGeMatrix3d::kIdentity)) e = mf * e;
  // The fill survives only when the view looks along the normal of the fill plane, within the
  // tolerance.
  if (!n.isParallelTo(e, ZaGeTol(1e-6, 1e-6))) to.setFillType(kZaGiFillNever);
}

// Hands the linetype and scale to m_pRedir and returns bits describing it. The bits hold for that
// pair only, so resolveLinetype calls again after changing either.
std::uint32_t ZaGiBaseVectorizerImpl::setLinetype(ZaDbStub* linetype, double scale) const {
  return m_pRedir->setLinetype(linetype, scale, linetypeGenerationCriteria(), linetypeScaleMultiplier());
}

// Applies the linetype properties locked by the parent: bit 0x4 locks the type, bit 0x8 the scale
// and style modifiers. True means both are locked and the copied scale is already final, so the
// caller must not multiply it.
bool ZaGiBaseVectorizerImpl::lockedLinetype(const ZaGiSubEntityTraitsData& from, ZaGiSubEntityTraitsData& to,
                                            double& u) const {
  const double m = linetypeScaleMultiplier(), c = giContext().commonLinetypeScale();
  switch (from.lockFlags() & 0xC) {
    case 0xC:
      to.setLineType(from.lineType());
      to.setLineStyleModifiers(from.lineStyleModifiers());
      to.setLineTypeScale(from.lineTypeScale());
      return true;
    case 0x4:
      to.setLineType(from.lineType());
      return false;
    case 0x8:
      to.setLineStyleModifiers(from.lineStyleModifiers());
      // The caller multiplies u by m and c afterwards, so they are divided out here: a parent
      // scale of 6 with m = 2 and c = 1.5 gives u = 2, which ends as 6 again.
      u = from.lineTypeScale() / (m * c);
      return false;
    default:
      return false;
  }
}

// Settles the final linetype and scale in stages: parent scale, locks, multipliers, then by-layer
// or by-block substitution. The local u holds the scale without the common and view multipliers,
// so that the alternate multiplier can still replace the ordinary one at the end.
void ZaGiBaseVectorizerImpl::resolveLinetype(const ZaGiSubEntityTraitsData* from, ZaGiSubEntityTraitsData& to) const {
  using namespace za_gs_vectorizer_traits_detail;
  auto* self = const_cast<ZaGiBaseVectorizerImpl*>(this);
  const double c = giContext().commonLinetypeScale();
  // A vanishing scale or a disabled redirector draws continuous lines. Leaving here also keeps a
  // zero common scale away from the divisions below.
  if (std::fabs(to.lineTypeScale() * c) <= 1e-10 || !m_pRedir->enabled()) {
    to.setLineType(nullptr);
    self->setVectorizerFlags(kLinetypeContinuous, true);
    return;
  }
  double u = to.lineTypeScale();
  // Taken after the fill rule has run, so restoring it drops only what the linetype work adds.
  const std::uint32_t kept = m_flagsA;
  const double m = linetypeScaleMultiplier(), a = view().linetypeAlternateScaleMultiplier();
  const bool layerForced = (vectorizerFlags() & kLinetypeFromLayer) != 0;
  bool byBlockPending = true, skipScale = false;
  // The parent's scale already contains its multipliers, so they are divided out before the two
  // scales combine: a parent scale of 6 with m = 2 and c = 1.5 counts as 2, and an own scale of 3
  // makes u = 6. The lookup is needed to learn which multiplier the parent used.
  if ((m_flagsB & 0x2) && from && !(to.drawFlags() & kNoBlockScaleDrawFlag)) {
    const std::uint32_t f = setLinetype(from->lineType(), from->lineTypeScale());
    u = from->lineTypeScale() / (((f & kAlternateScale) ? a : m) * c) * u;
  }
  // Comes after the parent scaling because a locked scale replaces u instead of combining with it.
  if (from) skipScale = lockedLinetype(*from, to, u);
  if (!skipScale) {
    to.setLineTypeScale(c * u * m);
    byBlockPending = false;
  }
  std::uint32_t f = setLinetype(to.lineType(), to.lineTypeScale());
  // A continuous line does not depend on scale, so the earlier awareness is put back. A type
  // forced from the layer must go on, since the layer's linetype may not be continuous.
  if ((f & kContinuous) && !layerForced) {
    to.setLineType(nullptr);
    self->setVectorizerFlags(kLinetypeContinuous, true);
    m_flagsA = kept;
    return;
  }
  if ((f & kByLayerLinetype) || layerForced) {
    to.setLineType(effectiveLayerTraits().linetype);
    f = setLinetype(to.lineType(), to.lineTypeScale());
  } else if ((f & kByBlockLinetype) || byBlockPending) {
    to.setLineType(from ? from->lineType() : nullptr);
    f = setLinetype(to.lineType(), to.lineTypeScale());
  }
  // Rebuilds the scale from u with a in place of m, then looks up again because the scale changed.
  if (f & kAlternateScale) {
    to.setLineTypeScale(a * c * u);
    f = setLinetype(to.lineType(), to.lineTypeScale());
  }
  const bool continuous = (f & kContinuous) != 0;
  self->setVectorizerFlags(kLinetypeContinuous, continuous);
  if (continuous) m_flagsA = kept;
  else raiseAware(kAwareLinetypeScale);
}

// ----- plot styles -----

void ZaGiBaseVectorizerImpl::resetPlotStyle() const {
  // The key values go back with the record: -1 matches no colour index, so the next index colour
  // is looked up afresh.
  m_plotStyle = ZaPsPlotStyleData::kDefault;
  m_lastColorIndex = -1;
  m_lastPlotStyleNameId = nullptr;
}

// Returns whether plotStyle should go on to the lookup by colour, which is when bit 0x1 of the
// type is set. An unchanged name id skips the lookup and reports no change.
bool ZaGiBaseVectorizerImpl::namedPlotStyle(const ZaGiSubEntityTraitsData& t, bool& changed) const {
  ZaDbStub* id = t.plotStyleNameId();
  const bool byColor = (m_plotStyleType & 0x1) != 0;
  changed = false;
  if (id == m_lastPlotStyleNameId) return byColor;
  m_lastPlotStyleNameId = id;
  if (!byColor) {
    giContext().plotStyle(id, m_plotStyle);
    return false;
  }
  // The record may hold the result of an earlier colour lookup. If the named style differs from
  // it, changed forces that lookup to run again even for the same colour index.
  const ZaPsPlotStyleData before = m_plotStyle;
  giContext().plotStyle(id, m_plotStyle);
  changed = !za_gs_vectorizer_traits_detail::samePlotStyle(before, m_plotStyle);
  return true;
}

const ZaPsPlotStyleData& ZaGiBaseVectorizerImpl::plotStyle() const {
  // Shaded views get the record as it stands, with no refresh. Legacy wireframe is exempt, and so
  // is legacy hidden mode while plotting.
  if (view().renderMode() != 0 &&
      !(view().isLegacyWireframeMode() || (view().isLegacyHiddenMode() && giContext().isPlotGeneration())))
    return m_plotStyle;
  const ZaGiSubEntityTraitsData& t = effectiveTraits();
  if (t.drawFlags() & za_gs_vectorizer_traits_detail::kNoPlotStyleDrawFlag) {
    resetPlotStyle();
    return m_plotStyle;
  }
  bool changed = false;
  if (m_plotStyleType & 0x2) {
    if (!namedPlotStyle(t, changed)) return m_plotStyle;
  } else if (!(m_plotStyleType & 0x1)) {
    resetPlotStyle();
    return m_plotStyle;
  }
  const ZaCmEntityColor& c = t.trueColor();
  if (c.isByACI() || c.isByDgnIndex()) {
    const std::int32_t i = c.indirect();
    // Consecutive entities of the same index colour reuse the record.
    if (i != m_lastColorIndex || changed) {
      m_lastColorIndex = i;
      giContext().plotStyle(i, m_plotStyle);
    }
  } else {
    m_plotStyle = ZaPsPlotStyleData::kDefault;
    m_lastColorIndex = -1;
  }
  return m_plotStyle;
}

std::uint32_t ZaGiBaseVectorizerImpl::backgroundColor() const {
  const ZaGsBaseVectorizeView* v = dynamic_cast<const ZaGsBaseVectorizeView*>(m_pView);
  return (v && v->vectorizeDevice()) ? v->vectorizeDevice()->getPaletteBackground() : 0u;
}

namespace za_gs_vectorizer_traits_detail {
/// An index colour through the standard colour table (colour 7 taken as
/// black on paper) or through the given palette.
ZaCmEntityColor plotRgb(const ZaCmEntityColor& c, bool byTable, const std::uint32_t* palette, int paletteSize) {
  // Colours that are not indices pass through unchanged, and only they avoid the range check.
  if (!c.isByACI() && !c.isByDgnIndex()) return c;
  const std::int32_t i = c.indirect();
  if (i < 0 || i > 255) throw ZaError(eOutOfRange);
  if (c.isByACI() && byTable) {
    // The table value is read with red in the high byte, the reverse of the palette entries that
    // rgbOf takes. Index 7 is inverted within 24 bits, so 0xFFFFFF becomes 0.
    std::uint32_t rgb = ZaCmEntityColor::lookUpRGB(std::uint8_t(i));
    if (i == 7) rgb = ~rgb & 0xFFFFFF;
    return ZaCmEntityColor(std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb));
  }
  if (!palette || i >= paletteSize) throw ZaError_InvalidIndex();
  return rgbOf(palette[i]);
}

/// The style's colour, or the entity's for "use object colour"; a colour
/// equal to the background turns to its opposite.
ZaCmEntityColor plotColor(const ZaPsPlotStyleData& e, const ZaGiSubEntityTraitsData& t, bool byTable,
                          const ZaCmEntityColor& bg, const std::uint32_t* palette, int paletteSize) {
  // White in the style selects the entity's colour, which returns before the background test and
  // so may equal the background.
  if (e.m_color == ZaCmEntityColor(255, 255, 255)) return plotRgb(t.trueColor(), byTable, palette, paletteSize);
  const ZaCmEntityColor c = plotRgb(e.m_color, byTable, palette, paletteSize);
  if (c != bg) return c;
  if (bg == ZaCmEntityColor(0, 0, 0)) return ZaCmEntityColor(255, 255, 255);
  if (bg == ZaCmEntityColor(255, 255, 255)) return ZaCmEntityColor(0, 0, 0);
  return c;
}
}  // namespace za_gs_vectorizer_traits_detail

ZaPsPlotStyleData zaGiEffectivePlotStyle(ZaPsPlotStyleData e, const ZaGiSubEntityTraitsData& t,
                                         const ZaCmEntityColor& bg, const std::uint32_t* palette, int paletteSize) {
  using namespace za_gs_vectorizer_traits_detail;
  const int s = e.m_screening;
  std::int16_t p = e.m_colorPolicy;
  // The palette serves index colours only when bit 0x1 is set, bit 0x2 is clear and no screening
  // from 1 to 99 applies. Indices that are not ACI use the palette regardless.
  const bool byTable = !(p & 0x1) || (p & 0x2) || (s >= 1 && s <= 99);
  ZaCmEntityColor c = plotColor(e, t, byTable, bg, palette, paletteSize);
  // Screening from 1 to 99 blends with the background, 0 gives the background itself, and any
  // other value leaves the colour alone.
  if (s >= 1 && s <= 99)
    c = ZaCmEntityColor(screenChannel(c.red(), bg.red(), s), screenChannel(c.green(), bg.green(), s),
                        screenChannel(c.blue(), bg.blue(), s));
  else if (s == 0)
    c = bg;
  if (p & 0x2) {
    // The weights add up to 100, so white stays 255, while pure red gives 7650 / 100 = 76.
    const std::uint8_t y = std::uint8_t((c.red() * 30 + c.green() * 59 + c.blue() * 11) / 100);
    c = ZaCmEntityColor(y, y, y);
  }
  e.m_color = c;
  // Bit 0x4 ends up set only for a result that is not white and was not turned to grey.
  p = std::int16_t(c != ZaCmEntityColor(255, 255, 255) ? (p | 0x4) : (p & ~0x4));
  if (p & 0x2) p = std::int16_t(p & ~0x4);
  e.m_colorPolicy = p;
  // Truncation means that -1 takes the entity's weight, where 25 becomes 0.25, while -0.5 counts
  // as zero and is kept.
  if (std::trunc(e.m_lineweight) < 0) e.m_lineweight = double(t.lineWeight()) / 100.0;
  if (t.fillType() != kZaGiFillAlways) e.m_fillStyle = 73;
  else if (e.m_fillStyle == 73) e.m_fillStyle = 64;
  return e;
}

// Recomputed on each call into one member, so a reference from an earlier call shows the new
// values.
const ZaPsPlotStyleData& ZaGiBaseVectorizerImpl::effectivePlotStyle() const {
  int n = 0;
  const std::uint32_t* palette = getPalette(&n);
  m_effectivePlotStyle = zaGiEffectivePlotStyle(plotStyle(), effectiveTraits(),
                                                za_gs_vectorizer_traits_detail::rgbOf(backgroundColor()), palette, n);
  return m_effectivePlotStyle;
}
