// The view-bound vectorizer's lineweight and palette override stacks.
#include <cmath>
#include <limits>

#include "gs/GiBaseVectorizerImpl.h"
#include "gs/GiPalette.h"
#include "gs/GsBaseVectorizeDevice.h"
#include "gs/GsBaseVectorizeView.h"
#include "gs/GsViewImpl.h"
#include "runtime/rx/ZaError.h"

namespace za_gs_vectorizer_overrides_detail {
const ZaGiLineweightOverride kDefaultOverride{};

const ZaGsBaseVectorizeDevice* deviceOf(const ZaGsViewImpl* view) {
  const auto* v = dynamic_cast<const ZaGsBaseVectorizeView*>(view);
  return v ? v->vectorizeDevice() : nullptr;
}
}  // namespace za_gs_vectorizer_overrides_detail

// Fills whichever of scale and styles the new entry lacks from the nearest older entry that has
// it. It must run before the entry is pushed, or the walk would begin at the entry itself.
void ZaGiBaseVectorizerImpl::completeLineweightOverride(ZaGiLineweightOverride& o) const {
  bool needScale = !(o.flags & ZaGiLineweightOverride::kHasScale);
  bool needStyles = !(o.flags & ZaGiLineweightOverride::kHasStyles);
  for (auto it = m_lineweightOverrides.rbegin(); it != m_lineweightOverrides.rend(); ++it) {
    if (needScale && (it->flags & ZaGiLineweightOverride::kHasScale)) {
      // The pixelScale set here is provisional; the block after the loop replaces it.
      o.lineweightScale = o.pixelScale = it->lineweightScale;
      o.flags |= ZaGiLineweightOverride::kHasScale;
      needScale = false;
    }
    if (needStyles && (it->flags & ZaGiLineweightOverride::kHasStyles)) {
      o.endStyle = it->endStyle, o.joinStyle = it->joinStyle;
      o.flags |= ZaGiLineweightOverride::kHasStyles;
      needStyles = false;
    }
  }
  if (o.flags & ZaGiLineweightOverride::kHasScale) {
    // The pixelScale is the mean pixel count per unit times the scale: counts of 4 and 6 with a
    // scale of 2 give 10. It is worked out once, at push time, so entries already stacked do not
    // follow a later change of the view.
    ZaGePoint2d px;
    getNumPixelsInUnitSquare(ZaGePoint3d(), px, false);
    o.pixelScale = (px.x + px.y) * 0.5 * o.lineweightScale;
  }
}

bool ZaGiBaseVectorizerImpl::pushLineweightOverride(const ZaGiLineweightOverride* pOverride) {
  // A null override still pushes an entry, made of inherited values, so that the matching pop
  // removes this one and not an older one.
  ZaGiLineweightOverride o = pOverride ? *pOverride : ZaGiLineweightOverride();
  completeLineweightOverride(o);
  m_lineweightOverrides.push_back(o);
  updateLineweightOverride(m_lineweightOverrides.back());
  return true;
}

void ZaGiBaseVectorizerImpl::popLineweightOverride() {
  if (!m_lineweightOverrides.empty()) m_lineweightOverrides.pop_back();
  updateLineweightOverride(m_lineweightOverrides.empty() ? za_gs_vectorizer_overrides_detail::kDefaultOverride
                                                         : m_lineweightOverrides.back());
}

const ZaGiLineweightOverride* ZaGiBaseVectorizerImpl::currentLineweightOverride() const {
  // The two flags mirror the top entry, so null means that neither scale nor styles are
  // overridden, even when the stack holds entries.
  if (!(vectorizerFlags() & (kLineweightScaleOverride | kLineStyleOverride))) return nullptr;
  if (m_lineweightOverrides.empty()) throw ZaError_InvalidIndex();
  return &m_lineweightOverrides.back();
}

void ZaGiBaseVectorizerImpl::updateLineweightOverride(const ZaGiLineweightOverride& current) {
  setVectorizerFlags(kLineweightScaleOverride, (current.flags & ZaGiLineweightOverride::kHasScale) != 0);
  setVectorizerFlags(kLineStyleOverride, (current.flags & ZaGiLineweightOverride::kHasStyles) != 0);
}

double ZaGiBaseVectorizerImpl::lineweightToPixelsOverride(double lineweight, bool useLineweightScale) const {
  const ZaGiLineweightOverride* o = currentLineweightOverride();
  if (!o) return 0.0;
  return (useLineweightScale ? o->lineweightScale : o->pixelScale) * lineweight * 100.0;
}

std::int64_t ZaGiBaseVectorizerImpl::lineweightToPixelsOverrideInt(ZaDb::LineWeight lineweight) const {
  // The division undoes the factor of 100 applied by the call: a lineweight of 25 with a
  // pixelScale of 2 gives 0.25 * 2 * 100 = 50.
  const double v = lineweightToPixelsOverride(double(lineweight) / 100.0, false);
  constexpr double kLimit = 9223372036854775807.0;
  // The limit rounds to 2^63 as a double, and casting a value that reaches it would be undefined.
  // The negated comparison also catches NaN, which becomes 0; other values out of range saturate.
  if (!(v < kLimit)) return v != v ? 0 : std::numeric_limits<std::int64_t>::max();
  if (!(v > -kLimit)) return std::numeric_limits<std::int64_t>::min();
  return std::int64_t(std::round(v));
}

// The newest palette sits at the front. It starts from the colours of the previous front or, on an
// empty stack, from the device's logical palette, so lookups need to read the front entry only.
bool ZaGiBaseVectorizerImpl::pushPaletteOverride(const ZaGiPalette* pOverride) {
  ZaSmartPtr<ZaGiPalette> palette = ZaGiPalette::createDynamic();
  if (!m_paletteOverrides.empty()) {
    palette->setColors(0, 256, m_paletteOverrides.front()->colors());
  } else if (const ZaGsBaseVectorizeDevice* device = za_gs_vectorizer_overrides_detail::deviceOf(m_pView)) {
    int n = 0;
    const std::uint32_t* colors = device->getLogicalPalette(n);
    palette->setColors(0, n, colors);
  }
  // Only the entries set in the override are replaced; the others keep the copied colours.
  if (pOverride) palette->install(*pOverride);
  m_paletteOverrides.push_front(palette);
  updatePaletteOverride(palette.get());
  return true;
}

void ZaGiBaseVectorizerImpl::popPaletteOverride() {
  if (m_paletteOverrides.empty()) return;
  m_paletteOverrides.pop_front();
  updatePaletteOverride(m_paletteOverrides.empty() ? nullptr : m_paletteOverrides.front().get());
}

void ZaGiBaseVectorizerImpl::updatePaletteOverride(const ZaGiPalette*) {}

std::uint32_t ZaGiBaseVectorizerImpl::paletteColor(std::uint16_t index) const {
  if (!m_paletteOverrides.empty()) {
    if (index >= 256) throw ZaError_InvalidIndex();
    return m_paletteOverrides.front()->color(index);
  }
  int n = 0;
  const ZaGsBaseVectorizeDevice* device = za_gs_vectorizer_overrides_detail::deviceOf(m_pView);
  const std::uint32_t* colors = device ? device->getLogicalPalette(n) : nullptr;
  if (!colors || index >= n) throw ZaError_InvalidIndex();
  return colors[index];
}

// Without an override or a device this yields null and a count of 0, where paletteColor throws.
const std::uint32_t* ZaGiBaseVectorizerImpl::getPalette(int* count) const {
  if (!m_paletteOverrides.empty()) {
    if (count) *count = 256;
    return m_paletteOverrides.front()->colors();
  }
  int n = 0;
  const ZaGsBaseVectorizeDevice* device = za_gs_vectorizer_overrides_detail::deviceOf(m_pView);
  const std::uint32_t* colors = device ? device->getLogicalPalette(n) : nullptr;
  if (count) *count = n;
  return colors;
}
