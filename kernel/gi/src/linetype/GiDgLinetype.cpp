// Complex line style records: dash-list conversion, modifier modes and the
// linetyper's decoded modifier state.
#include "gi/linetype/GiDgLinetype.h"

namespace {
ZaGiDgLinetypeDash stroke(std::uint32_t flags, double length) {
  ZaGiDgLinetypeDash d;
  d.flags = flags;
  d.length = length;
  return d;
}
}  // namespace

// Turns signed lengths into dash records: a negative one becomes a gap of its absolute length,
// zero or more a dash. {0.5, -0.25, 0, -0.25} gives four records and adds 1.0 to the length. Of
// baseFlags, just kStandardScaleFromViewport is kept.
ZaGiDgLinetypeItem ZaGiDgLinetypeItem::fromDashList(const ZaGeDoubleArray& signedLengths,
                                                    std::uint32_t baseFlags) {
  ZaGiDgLinetypeItem item;
  item.flags = (baseFlags & kStandardScaleFromViewport) | kStandardLineCode | kAutoPhase;
  for (unsigned i = 0; i < signedLengths.length(); ++i) {
    const double l = signedLengths[i];
    item.dashes.append(stroke(l < 0.0 ? 0u : ZaGiDgLinetypeDash::kDash, l < 0.0 ? -l : l));
    item.length += l < 0.0 ? -l : l;
  }
  // An empty list still yields one record, a dash of zero length.
  if (item.dashes.length() == 0) item.dashes.append(stroke(ZaGiDgLinetypeDash::kDash, 0.0));
  return item;
}

// One zero-length point dash followed by three default records, four in all.
ZaGiDgLinetypeItem ZaGiDgLinetypeItem::pointComponent() {
  ZaGiDgLinetypeItem item;
  item.flags = kAutoPhase | kCenterStretchPhase;
  item.dashes.append(stroke(ZaGiDgLinetypeDash::kPointDash, 0.0));
  for (int slot = 0; slot < 3; ++slot) item.dashes.append(ZaGiDgLinetypeDash());
  return item;
}

namespace ZaGiDgLinetypeModifierFlags {
// Compares the whole masked field, not single bits: 0x8 without 0x4 is no width at all.
std::int32_t widthMode(std::uint32_t flags) {
  switch (flags & kWidthMask) {
    case 0x4: return kLsWidthConstant;
    case 0xC: return kLsWidthTapered;
    default: return kLsNoWidth;
  }
}

std::int32_t shiftMode(std::uint32_t flags) {
  switch (flags & kShiftMask) {
    case 0x10: return kLsShiftDistance;
    case 0x30: return kLsShiftFraction;
    case 0x50: return kLsShiftCentered;
    default: return kLsNoShift;
  }
}

// Any other pattern in the field falls back to kLsCornersFromLS.
std::int32_t cornersMode(std::uint32_t flags) {
  switch (flags & kCornersMask) {
    case 0x100: return kLsBreakAtCorners;
    case 0x200: return kLsRunThroughCorners;
    default: return kLsCornersFromLS;
  }
}

// The mode is the index into kBits, so the table's order has to match the mode constants: mode 2
// stores 0xC. A mode out of range clears the field, and the other flags are kept.
void setWidthMode(ZaGiDgLinetypeModifiers& m, std::int32_t mode) {
  static constexpr std::uint32_t kBits[] = {0x0, 0x4, 0xC};
  m.flags = (m.flags & ~kWidthMask) | (mode >= 0 && mode < 3 ? kBits[mode] : 0u);
}

void setShiftMode(ZaGiDgLinetypeModifiers& m, std::int32_t mode) {
  static constexpr std::uint32_t kBits[] = {0x00, 0x10, 0x30, 0x50};
  m.flags = (m.flags & ~kShiftMask) | (mode >= 0 && mode < 4 ? kBits[mode] : 0u);
}

void setCornersMode(ZaGiDgLinetypeModifiers& m, std::int32_t mode) {
  static constexpr std::uint32_t kBits[] = {0x000, 0x100, 0x200};
  m.flags = (m.flags & ~kCornersMask) | (mode >= 0 && mode < 3 ? kBits[mode] : 0u);
}
}  // namespace ZaGiDgLinetypeModifierFlags

// Decodes the modes once, so that widthAt need not read the flag fields again. Null modifiers, or
// ones without flags, reset the state.
void ZaGiDgLinetypeModifierState::set(const ZaGiDgLinetypeModifiers* pModifiers) {
  namespace F = ZaGiDgLinetypeModifierFlags;
  if (pModifiers != nullptr && pModifiers->flags != 0) {
    state |= kSet | kInForce;
    modifiers = *pModifiers;
    widthMode = F::widthMode(modifiers.flags);
    shiftMode = F::shiftMode(modifiers.flags);
    cornersMode = F::cornersMode(modifiers.flags);
    return;
  }
  // Nothing was set before, so there is nothing to reset.
  if ((state & kSet) == 0) return;
  state &= static_cast<std::uint16_t>(~(kSet | kInForce));
  modifiers = ZaGiDgLinetypeModifiers();
  widthMode = shiftMode = cornersMode = 0;
}

// A true width is multiplied by `scale` here; any other width is returned raw and gets the
// linetype scale in widthAt.
double ZaGiDgLinetypeModifierState::width1() const {
  return (modifiers.flags & ZaGiDgLinetypeModifierFlags::kTrueWidth) ? modifiers.startWidth * scale
                                                                     : modifiers.startWidth;
}

double ZaGiDgLinetypeModifierState::width2() const {
  return (modifiers.flags & ZaGiDgLinetypeModifierFlags::kTrueWidth) ? modifiers.endWidth * scale
                                                                     : modifiers.endWidth;
}

// Tapers linearly along the curve: widths 2 to 6 over a length of 8 give 3 at distance 2, and a
// linetype scale of 0.5 makes that 1.5 unless kTrueWidth is set. The distance is not clamped to
// the curve.
double ZaGiDgLinetypeModifierState::widthAt(double distance, double linetypeScale) const {
  namespace F = ZaGiDgLinetypeModifierFlags;
  double w = 0.0;
  if (widthMode == F::kLsWidthConstant) {
    w = width1();
  } else if (widthMode == F::kLsWidthTapered) {
    // A degenerate curve has no length to taper along: it takes the start width.
    const double t = curveLength > 0.0 ? distance / curveLength : 0.0;
    w = width1() + t * (width2() - width1());
  }
  return (modifiers.flags & F::kTrueWidth) ? w : w * linetypeScale;
}
