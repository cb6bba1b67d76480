// The line style modification linkage and its reader.
#include "dgn/linkage/ZaDgLineStyleModificationLinkage.h"
#include "ZaDgLinkageHelpers.h"

#include <cmath>

#include "dgn/elements/ZaDgRecordStream.h"

// Reads, holds and writes an element's changes to its line style: scales, widths, shift, corner
// handling and multiline data. The bits of m_flags tell which values of m_values a record carries,
// and the mode getters and setters are views of those bits. The flags are therefore read first,
// then the flagged doubles in slot order, then the multiline words, and getData writes in the same
// order. getGiModifiers and setGiModifiers translate to and from the geometry interface, which has
// its own bit layout.
ZA_DEFINE_MEMBERS_EX(ZaDgLineStyleModificationLinkage, ZaDgAttributeLinkage, L"ZaDgLineStyleModificationLinkage",
                     ::zaRxNewObject<ZaDgLineStyleModificationLinkageImpl>)

namespace {
constexpr double kTolerance = 1e-10;
// Bit i of the flags belongs to m_values[i], for i from 0 to 6.
constexpr int kFlaggedDoubles = 7;

// Bits of the geometry interface's modifier flags.
constexpr std::uint32_t kGiDash = 0x1, kGiGap = 0x2, kGiWidth = 0x4, kGiTapered = 0x8, kGiTrueWidth = 0x80;
// Each of the three shift values contains 0x10, so testing that one bit finds any of them; the
// mask then tells them apart.
constexpr std::uint32_t kGiShiftMask = 0x70, kGiShiftDistance = 0x10, kGiShiftFraction = 0x30, kGiShiftCentered = 0x50;
constexpr std::uint32_t kGiCornerMask = 0x300, kGiBreak = 0x100, kGiRunThrough = 0x200;

// The kind word that follows the multiline mask.
constexpr std::uint32_t kProfileMask = 1, kCapMask = 2;
}  // namespace

void ZaDgLineStyleModificationLinkageImpl::readData(const std::uint8_t* record, std::uint32_t size) {
  ZaDgRecordReader in(record, size);
  m_header.setLinkageHeaderValue(in.rdUInt32());
  // Values without a flag take no space in the record: flags 0x5 are followed by two doubles, for
  // slots 0 and 2.
  m_flags = in.rdUInt32();
  // Stored values go in as they are: a stored scale of 0 stays 0.
  for (int i = 0; i < kFlaggedDoubles; ++i)
    if (has(1u << i)) m_values[i] = in.rdDouble();
  if (has(0x800)) readMultilineWords(in);
}

// With both multiline bits a mask and its kind; with the first alone only a
// cap mask.
void ZaDgLineStyleModificationLinkageImpl::readMultilineWords(ZaDgRecordReader& in) {
  const std::uint32_t mask = in.rdUInt32();
  // Bit 0 wins in this short form: a mask of 3 is an origin cap, 4 an end cap, and 0 leaves the
  // type as it was.
  if (!has(0x1000)) {
    if (mask & 1) m_multilineType = kOriginCap;
    else if (mask) m_multilineType = kEndCap;
    return;
  }
  const std::uint32_t kind = in.rdUInt32();
  if (kind == kProfileMask) {
    m_multilineType = kProfileLines;
    // A mask of 0x5 adds indexes 0 and 2. They are appended to the list, so the object should be a
    // new one, as the reader function makes it.
    for (std::uint32_t bit = 0; bit < 32; ++bit)
      if (mask & (1u << bit)) m_profiles.append(bit);
    return;
  }
  // Bit 0 is tested before bit 1, and any mask without either means middle caps, which
  // multilineWords writes as 4.
  m_multilineType = (mask & 1) ? kOriginCap : (mask & 2) ? kEndCap : kMiddleCaps;
}

void ZaDgLineStyleModificationLinkageImpl::multilineWords(std::uint32_t& mask, std::uint32_t& kind) const {
  kind = kCapMask;
  switch (m_multilineType) {
    case kProfileLines:
      kind = kProfileMask;
      mask = 0;
      // An index of 32 or more has no bit in the mask and is left out; shifting by it would be
      // undefined.
      for (std::uint32_t index : m_profiles)
        if (index < 32) mask |= 1u << index;
      return;
    case kOriginCap: mask = 1; return;
    case kEndCap: mask = 2; return;
    default: mask = 4; return;
  }
}

void ZaDgLineStyleModificationLinkageImpl::getData(ZaBinaryData& data) const {
  ZaDgRecordWriter out;
  out.wrUInt32(m_flags);
  for (int i = 0; i < kFlaggedDoubles; ++i)
    if (has(1u << i)) out.wrDouble(m_values[i]);
  // Mask and kind are written as a pair, the form readMultilineWords expects when both multiline
  // bits are set.
  if (getUseLineStyleMultilineDataFlag()) {
    std::uint32_t mask = 0, kind = 0;
    multilineWords(mask, kind);
    out.wrUInt32(mask);
    out.wrUInt32(kind);
  }
  zadg_linkage::copyOut(out, data);
}

// A scale of about 0 is ignored. A scale of 1 is stored but does not set the bit, so on a new
// object getData writes nothing for it. A bit that is already set stays: after 2.0, a call with
// 1.0 replaces the value and is still written.
void ZaDgLineStyleModificationLinkageImpl::setScale(int slot, std::uint32_t bit, double scale) {
  if (std::fabs(scale) <= kTolerance) return;
  m_values[slot] = scale;
  if (std::fabs(scale - 1.0) > kTolerance) m_flags |= bit;
}

void ZaDgLineStyleModificationLinkageImpl::setLineStyleWidth(double width) {
  m_values[3] = width;
  // A start width of 0 still counts if the end width is not 0, as for a line that widens from a
  // point. The bit is only turned on here, not off.
  if (std::fabs(width) > kTolerance || std::fabs(m_values[4]) > kTolerance) m_flags |= kWidthBit;
}

void ZaDgLineStyleModificationLinkageImpl::setLineStyleEndWidth(double width) {
  m_values[4] = width;
  // A taper needs both bits, since getWidthMode ignores the end width bit when the width bit is
  // missing.
  if (std::fabs(width) > kTolerance) m_flags |= kWidthBit | kEndWidthBit;
}

ZaDgLineStyleModificationLinkage::ZaDgLsModWidthMode ZaDgLineStyleModificationLinkageImpl::getWidthMode() const {
  if (!has(kWidthBit)) return kNoWidth;
  return has(kEndWidthBit) ? kTaperedWidth : kConstantWidth;
}

// Changes only the bits; the stored widths stay, and kNoWidth leaves both bits clear.
void ZaDgLineStyleModificationLinkageImpl::setWidthMode(ZaDgLsModWidthMode mode) {
  set(kWidthBit | kEndWidthBit, false);
  if (mode == kConstantWidth) set(kWidthBit, true);
  else if (mode == kTaperedWidth) set(kWidthBit | kEndWidthBit, true);
}

// If a record has several shift bits set, distance comes before fraction and fraction before
// centred.
ZaDgLineStyleModificationLinkage::ZaDgLsModShiftMode ZaDgLineStyleModificationLinkageImpl::getShiftMode() const {
  if (has(kShiftBit)) return kShiftDistance;
  if (has(kFractionBit)) return kShiftFraction;
  return has(kCenteredBit) ? kShiftCentered : kNoShift;
}

void ZaDgLineStyleModificationLinkageImpl::setShiftMode(ZaDgLsModShiftMode mode) {
  set(kShiftBit | kFractionBit | kCenteredBit, false);
  if (mode == kShiftDistance) set(kShiftBit, true);
  else if (mode == kShiftFraction) set(kFractionBit, true);
  else if (mode == kShiftCentered) set(kCenteredBit, true);
}

ZaDgLineStyleModificationLinkage::ZaDgLsModCornerMode ZaDgLineStyleModificationLinkageImpl::getCornerMode() const {
  // Breaking at corners wins if both bits are set.
  if (has(kBreakBit)) return kBreakAtCorners;
  return has(kRunThroughBit) ? kRunThroughCorners : kCornersFromStyle;
}

void ZaDgLineStyleModificationLinkageImpl::setCornerMode(ZaDgLsModCornerMode mode) {
  set(kBreakBit | kRunThroughBit, false);
  if (mode == kBreakAtCorners) set(kBreakBit, true);
  else if (mode == kRunThroughCorners) set(kRunThroughBit, true);
}

void ZaDgLineStyleModificationLinkageImpl::setUseLineStyleMultilineDataFlag(bool on) { set(kMultilineBits, on); }

// When there are no indexes, the caller's array is left untouched.
bool ZaDgLineStyleModificationLinkageImpl::getMultilineProfileIndexes(ZaArray<std::uint32_t>& indexes) const {
  if (m_profiles.isEmpty()) return false;
  indexes = m_profiles;
  return true;
}

ZaGiDgLinetypeModifiers ZaDgLineStyleModificationLinkageImpl::getGiModifiers() const {
  ZaGiDgLinetypeModifiers gi;
  if (has(kDashBit)) {
    gi.flags |= kGiDash;
    gi.dashScale = m_values[1];
  }
  if (has(kGapBit)) {
    gi.flags |= kGiGap;
    gi.gapScale = m_values[2];
  }
  const ZaDgLsModWidthMode width = getWidthMode();
  if (width != kNoWidth) {
    gi.flags = (gi.flags & ~kGiTapered) | kGiWidth | (width == kTaperedWidth ? kGiTapered : 0);
    gi.startWidth = m_values[3];
    if (width == kTaperedWidth) gi.endWidth = m_values[4];
    // True width is passed on only together with a width, so the flag alone has no effect on the
    // result.
    gi.flags = has(kTrueWidthBit) ? (gi.flags | kGiTrueWidth) : (gi.flags & ~kGiTrueWidth);
  }
  switch (getShiftMode()) {
    case kShiftDistance: gi.flags |= kGiShiftDistance; gi.shift = m_values[5]; break;
    case kShiftFraction: gi.flags |= kGiShiftFraction; gi.shift = m_values[6]; break;
    case kShiftCentered: gi.flags |= kGiShiftCentered; break;
    case kNoShift: break;
  }
  const ZaDgLsModCornerMode corner = getCornerMode();
  if (corner == kBreakAtCorners) gi.flags |= kGiBreak;
  else if (corner == kRunThroughCorners) gi.flags |= kGiRunThrough;
  return gi;
}

// Dash, gap, width and shift change only if their flag is present, but the corner mode is replaced
// on every call.
void ZaDgLineStyleModificationLinkageImpl::setGiModifiers(const ZaGiDgLinetypeModifiers& gi) {
  if (gi.flags & kGiDash) setLineStyleDashScale(gi.dashScale);
  if (gi.flags & kGiGap) setLineStyleGapScale(gi.gapScale);
  if (gi.flags & kGiWidth) {
    const bool tapered = (gi.flags & (kGiWidth | kGiTapered)) == (kGiWidth | kGiTapered);
    // The mode is set before the widths because the width setters do not turn bits on for a width
    // of 0. This way a constant width of 0 is still kept as a change.
    setWidthMode(tapered ? kTaperedWidth : kConstantWidth);
    setLineStyleWidth(gi.startWidth);
    if (tapered) setLineStyleEndWidth(gi.endWidth);
    setUseLineStyleTrueWidthFlag((gi.flags & kGiTrueWidth) != 0);
  }
  if (gi.flags & kGiShiftDistance) {
    switch (gi.flags & kGiShiftMask) {
      case kGiShiftFraction: setShiftMode(kShiftFraction); setLineStyleFractionPhase(gi.shift); break;
      case kGiShiftCentered: setShiftMode(kShiftCentered); break;
      case kGiShiftDistance: setShiftMode(kShiftDistance); setLineStyleShift(gi.shift); break;
      // Reached when both upper shift bits are set (0x70), which matches none of the modes.
      default: setShiftMode(kNoShift); break;
    }
  }
  const std::uint32_t corner = gi.flags & kGiCornerMask;
  // Neither corner bit, or both at once, gives kCornersFromStyle.
  setCornerMode(corner == kGiBreak ? kBreakAtCorners : corner == kGiRunThrough ? kRunThroughCorners : kCornersFromStyle);
}

ZaDgAttributeLinkagePtr readLineStyleModificationLinkage(const std::uint8_t* record, std::uint32_t size) {
  ZaSmartPtr<ZaDgLineStyleModificationLinkage> linkage =
      zadg_linkage::createThrough<ZaDgLineStyleModificationLinkage>();
  linkage->readData(record, size);
  return ZaDgAttributeLinkagePtr(linkage.get());
}
