// Breaking a cell into copies of its members.
#include "dgn/elements/cells/ZaDgCellElements.h"
#include "dgn/elements/ZaDgElementIterator.h"

namespace {
// A member's colour index, line weight or line style entry id of this
// value takes the cell's.
constexpr std::uint32_t kByCell = 0xFFFFFFFE;
// Nested members deeper than this are not copied (a damaged file could
// make a cell hold itself).
constexpr int kMaxExplodeDepth = 64;

/// A copy of `element` through the copy filer, with copies of its members
/// under it.
ZaDgElementPtr zadgCopyWithMembers(const ZaDgElement& element, int depth) {
  ZaDgElementPtr copy = zadgConvertDimension(&element, element.isA(), ZaDg::kCopyFiler);
  if (depth >= kMaxExplodeDepth) return copy;
  ZaDgElementIteratorPtr it = element.impl()->createIterator(true, true);
  for (; !it.isNull() && !it->done(); it->step(true, true)) {
    ZaDgElementPtr member = it->item().openObject(ZaDg::kForRead, false);
    if (member.isNull()) continue;
    ZaDgElementPtr memberCopy = zadgCopyWithMembers(*member, depth + 1);
    copy->impl()->add(memberCopy.get());
  }
  return copy;
}

/// The cell's colour goes over by its index: the same colour in the same
/// database, and no palette needed for a cell outside one.
void zadgTakeCellSymbology(const ZaDgGraphicsElement& cell, ZaDgGraphicsElement& part) {
  if (part.getColorIndex() == kByCell) part.setColorIndex(cell.getColorIndex(), false);
  if (part.getLineStyleEntryId() == kByCell) part.setLineStyleEntryId(std::int32_t(cell.getLineStyleEntryId()), false);
  if (part.getLineWeight() == kByCell) part.setLineWeight(cell.getLineWeight(), false);
}
}  // namespace

template <class Record, int Dim>
ZaResult ZaDgCellHeaderBody<Record, Dim>::explode(ZaArray<ZaRxObjectPtr>& out) const {
  // An OLE frame is one object: it has no parts to give.
  if (m_pImpl->hasLinkages(0xB01E)) return eCannotExplodeEntity;
  for (const ZaDgElementId& id : children()) {
    ZaDgElementPtr member = id.openObject(ZaDg::kForRead, false);
    if (member.isNull() || ZaDgGraphicsElement::cast(member.get()).isNull()) continue;
    ZaDgElementPtr copy = zadgCopyWithMembers(*member, 0);
    if (auto* part = dynamic_cast<ZaDgGraphicsElement*>(copy.get())) zadgTakeCellSymbology(*this, *part);
    out.append(ZaRxObjectPtr(copy.get()));
  }
  return eOk;
}

template ZaResult ZaDgCellHeaderBody<ECell2D, 2>::explode(ZaArray<ZaRxObjectPtr>& out) const;
template ZaResult ZaDgCellHeaderBody<ECell3D, 3>::explode(ZaArray<ZaRxObjectPtr>& out) const;
