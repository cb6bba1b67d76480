// The copy of inherited values from a parent text style: each property the
// style does not override is taken from the parent, in a fixed order, and
// then marked overridden.
#include "dgn/database/ZaDgTextStyleData.h"

namespace {
using Flags = std::uint32_t;

// Fills a text style with the values of its parent, guided by a 64-bit word in which a set bit
// means that the style has its own value. Each row tests its bit, copies one property or one flag
// when the bit is clear, and then sets the bit, so a later call leaves that property alone. The
// two decoration line styles instead depend on the style's own flags, which makes the order of the
// rows matter.
bool isOverridden(std::uint64_t word, unsigned n) { return (word >> n) & 1u; }

// Replaces only the bits under the mask: to 0101, from 0010 and mask 0011 give 0110.
void copyFlag(Flags& to, Flags from, Flags mask) { to = (to & ~mask) | (from & mask); }
}  // namespace

void CDGTextStyle::copyFromParent(const CDGTextStyle& p) {
  std::uint64_t& ov = m_data.overrideFlags;
  auto row = [&ov](unsigned guard, auto copy) {
    if (isOverridden(ov, guard)) return;
    copy();
    // The 1 is widened to 64 bits before the shift because guards go up to 40. Guard 2 turns an
    // empty word into 4.
    ov |= std::uint64_t(1) << guard;
  };
  // Each call copies a single property of the shared flags word, so flags the style overrides keep
  // their value next to inherited ones.
  auto flagRow = [&](unsigned guard, Flags mask) { row(guard, [&] { copyFlag(m_data.flags, p.m_data.flags, mask); }); };
  row(0, [&] { SetFontID(p.GetFontID()); });
  row(1, [&] { SetShxBigFontID(p.GetShxBigFontID()); });
  row(2, [&] { SetTextWidth(p.GetTextWidth()); });
  row(3, [&] { SetTextHeight(p.GetTextHeight()); });
  row(4, [&] { SetSlant(p.GetSlant()); });
  row(5, [&] { SetLineSpacing(p.GetLineSpacing()); });
  row(6, [&] { SetIntercharSpacing(p.GetIntercharSpacing()); });
  row(7, [&] { SetUnderlineOffset(p.GetUnderlineOffset()); });
  row(8, [&] { SetOverlineOffset(p.GetOverlineOffset()); });
  row(9, [&] { SetJustification(p.GetJustification()); });
  row(10, [&] { SetTextNodeJustification(p.GetTextNodeJustification()); });
  row(11, [&] { SetLineLength(p.GetLineLength()); });
  row(12, [&] { SetTextDirection(p.GetTextDirection()); });
  flagRow(13, ZaDgTextStyleFlags::kUnderline);
  flagRow(14, ZaDgTextStyleFlags::kOverline);
  flagRow(15, ZaDgTextStyleFlags::kItalics);
  flagRow(16, ZaDgTextStyleFlags::kBold);
  flagRow(17, ZaDgTextStyleFlags::kSuperscript);
  flagRow(18, ZaDgTextStyleFlags::kSubscript);
  flagRow(19, ZaDgTextStyleFlags::kFixedSpacing);
  flagRow(20, ZaDgTextStyleFlags::kBackground);
  row(22, [&] { SetBackgroundLineWeight(p.GetBackgroundLineWeight()); });
  row(23, [&] { SetBackgroundLineColor(p.GetBackgroundLineColor()); });
  row(24, [&] { SetBackgroundFillColor(p.GetBackgroundFillColor()); });
  row(25, [&] { SetBackgroundBorder(p.GetBackgroundBorder()); });
  row(21, [&] { SetBackgroundLineStyleID(p.GetBackgroundLineStyleID()); });
  // The decoration line styles are guarded by this style's own flags.
  if (!(m_data.flags & ZaDgTextStyleFlags::kUnderlineStyle)) SetUnderlineLineStyleID(p.GetUnderlineLineStyleID());
  // Guard 26 has no row, because the underline line style above is decided by kUnderlineStyle
  // instead.
  row(27, [&] { SetUnderlineLineWeight(p.GetUnderlineLineWeight()); });
  row(28, [&] { SetUnderlineLineColor(p.GetUnderlineLineColor()); });
  if (!(m_data.flags & ZaDgTextStyleFlags::kOverlineStyle)) {
    SetOverlineLineStyleID(p.GetOverlineLineStyleID());
    m_data.flags |= ZaDgTextStyleFlags::kOverlineStyle;
  }
  row(30, [&] { SetOverlineLineWeight(p.GetOverlineLineWeight()); });
  row(31, [&] { SetOverlineLineColor(p.GetOverlineLineColor()); });
  row(32, [&] { SetLineOffset(p.GetLineOffset()); });
  flagRow(33, ZaDgTextStyleFlags::kFractions);
  // This row and the next can replace the very bits that the line style tests above read, so they
  // have to come after those tests.
  flagRow(34, ZaDgTextStyleFlags::kOverlineStyle);
  flagRow(35, ZaDgTextStyleFlags::kUnderlineStyle);
  row(36, [&] { SetColor(p.GetColor()); });
  flagRow(38, ZaDgTextStyleFlags::kColor);
  flagRow(40, ZaDgTextStyleFlags::kLineSpacingType);
}
