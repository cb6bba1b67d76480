// Breaking a cell into copies of its members, and a shared cell instance
// into a cell of copies of its definition's elements.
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

// ----- Shared cell instances -----
namespace {
/// The instance's symbology on a copy of one of its definition's elements:
/// where the copy says "by cell" or the instance overrides it.
void zadgTakeInstanceSymbology(const ZaDgSharedCellReference& ref, ZaDgGraphicsElement& part) {
  const ESharedCellInst* r = ref.instance();
  if (part.getColorIndex() == kByCell || r->IsColorOverridden() == 1)
    part.setColorIndex(ref.getColorIndex(), r->IsColorOverridden() == 1);
  if (part.getLineStyleEntryId() == kByCell || r->IsLineStyleOverridden() == 1)
    part.setLineStyleEntryId(std::int32_t(ref.getLineStyleEntryId()), r->IsLineStyleOverridden() == 1);
  if (part.getLineWeight() == kByCell || r->IsLineWeightOverridden() == 1)
    part.setLineWeight(ref.getLineWeight(), r->IsLineWeightOverridden() == 1);
  if (r->IsLevelOverridden() == 1) part.setLevelEntryId(ref.getLevelEntryId(), true);
  if (r->isClassOverriden()) part.setClass(ref.getClass(), true);
  // A nested instance passes the overrides on when it is drawn.
  if (auto* nested = dynamic_cast<ZaDgSharedCellReference*>(&part)) {
    const std::uint16_t passed = ESharedCellInst::kColorOverride | ESharedCellInst::kLevelOverride |
                                 ESharedCellInst::kStyleOverride | ESharedCellInst::kWeightOverride |
                                 ESharedCellInst::kClassOverride;
    nested->instance()->m_overrideFlags |= std::uint16_t(r->m_overrideFlags & passed);
  }
}

template <class Cell>
ZaDgElementPtr zadgCellOfDefinition(const ZaDgSharedCellReference& ref, const ZaDgSharedCellDefinition& def) {
  ZaSmartPtr<Cell> cell = Cell::createObject();
  cell->setName(def.getName());
  cell->setClass(ref.getClass(), false);
  cell->setColorIndex(ref.getColorIndex(), false);
  cell->setLineWeight(ref.getLineWeight(), false);
  cell->setLineStyleEntryId(std::int32_t(ref.getLineStyleEntryId()), false);
  for (const ZaDgElementId& id : def.children()) {
    ZaDgElementPtr member = id.openObject(ZaDg::kForRead, false);
    if (member.isNull() || ZaDgGraphicsElement::cast(member.get()).isNull()) continue;
    ZaDgElementPtr copy = zadgCopyWithMembers(*member, 0);
    if (auto* part = dynamic_cast<ZaDgGraphicsElement*>(copy.get())) zadgTakeInstanceSymbology(ref, *part);
    cell->add(copy.get());
  }
  // Placed as the instance draws its definition.
  cell->transformBy(ref.getPlacement(def.getOrigin()));
  return ZaDgElementPtr(cell.get());
}
}  // namespace

ZaResult ZaDgSharedCellReference::explode(ZaArray<ZaRxObjectPtr>& out) const {
  ZaSmartPtr<ZaDgSharedCellDefinition> def = definitionObject();
  if (def.isNull()) return eOk;
  const bool is3d = static_cast<const CDGElementGeneral*>(m_pImpl)->Is3D();
  ZaDgElementPtr cell = is3d ? zadgCellOfDefinition<ZaDgCellHeader3d>(*this, *def)
                             : zadgCellOfDefinition<ZaDgCellHeader2d>(*this, *def);
  out.append(ZaRxObjectPtr(cell.get()));
  return eOk;
}
