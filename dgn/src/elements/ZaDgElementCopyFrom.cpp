// Copying one element into another of its class through the copy filer,
// copies of a complex record's children, and the extended type an element
// carries in an XAttribute.
#include "dgn/elements/ZaDgElement.h"

#include "dgn/elements/ZaDgElementGeneral.h"
#include "dgn/elements/ZaDgElementImpl.h"
#include "dgn/elements/ZaDgElementIterator.h"
#include "dgn/elements/ZaDgProxyElements.h"
#include "dgn/elements/ZaDgRecordStream.h"
#include "dgn/xattributes/ZaDgFixedXAttributes.h"
#include "dgn/xattributes/ZaDgXAttributeSet.h"
#include "runtime/rx/ZaError.h"

// Copies an element's state into another of exactly the same class by writing the source to a
// memory record and reading that record back into the target. Class and database checks come
// first, so a rejected source leaves the target untouched. The complex record's methods reuse
// cloning to hand independent children to a copy or an explode set, and the extended type is
// looked up from the element's XAttributes.
void ZaDgElement::copyFrom(const ZaRxObject* other) {
  if (!other) throw ZaError(eNullObjectPointer);
  const auto* source = dynamic_cast<const ZaDgElement*>(other);
  if (!source) throw ZaError_NotThatKindOfClass(other->isA(), desc());
  if (source->isA() != isA()) throw ZaError(eWrongObjectType);
  ZaRxObject* from = source->database();
  ZaRxObject* to = m_pImpl->ownDatabase();
  if (from && to && from != to) throw ZaError(eWrongDatabase);
  // A target without a database adopts the source's before dgnIn runs; two different databases
  // have already been refused.
  if (from && !to) m_pImpl->setOwnDatabase(from);
  ZaDgRecordWriter out(ZaDg::kCopyFiler);
  source->dgnOut(out);
  // The blocks are copied, not shared with the source's set.
  if (const ZaDgXAttributeSet* set = source->m_pImpl->xAttributeSet())
    for (const ZaDgXAttributeData& block : set->blocks()) m_pImpl->xAttributeSetForWrite()->addXAttributeData(block);
  // The reader takes the same filer type as the writer, so both sides agree on which fields the
  // record holds.
  ZaDgRecordReader in(out.data().getPtr(), out.data().length(), ZaDg::kCopyFiler);
  if (ZaResult r = dgnIn(in); r != eOk) throw ZaError(r);
}

std::uint32_t ZaDgElement::getElementExtendedType(const ZaDgElement* element) {
  constexpr std::uint32_t kHandler = ZaDgExtendedElementTypeXAttribute::kHandlerId;
  // No element or no such attribute gives 0, while an attribute of another class throws below.
  // Only the first one found counts.
  if (!element || !element->hasXAttributes(kHandler)) return 0;
  ZaArray<ZaRxObjectPtr> found;
  element->getXAttributes(kHandler, found);
  if (found.isEmpty()) return 0;
  ZaSmartPtr<ZaDgExtendedElementTypeXAttribute> type = ZaDgExtendedElementTypeXAttribute::cast(found[0].get());
  if (type.isNull()) throw ZaError_NotThatKindOfClass(found[0]->isA(), ZaDgExtendedElementTypeXAttribute::desc());
  return type->getElementType();
}

// Complex records hand copies of their children to a copy of themselves, or
// to an explode set.
void CDGComplexGeneral::cloneSubItems(ZaSmartPtr<ZaDgElement>& destination) const {
  // A null destination, or one whose record is not complex, is left as it is without an error.
  if (destination.isNull()) return;
  auto* record = dynamic_cast<CDGComplexGeneral*>(destination->impl());
  if (!record) return;
  for (ZaDgElementIteratorPtr it = createIterator(true, true); !it->done(); it->step(true, true)) {
    ZaDgElementPtr child = it->item().openObject(ZaDg::kForRead);
    if (child.isNull()) continue;
    ZaRxObjectPtr copy = child->clone();
    ZaDgElementPtr element = ZaDgElement::cast(copy.get());
    if (element.isNull()) throw ZaError_NotThatKindOfClass(copy.isNull() ? nullptr : copy->isA(), ZaDgElement::desc());
    record->add(element.get());
  }
  // Runs once after the last add, when the destination holds its full set of children.
  record->updateElementData();
}

void CDGComplexGeneral::createExplodeSet(ZaArray<ZaRxObjectPtr>& set) const {
  for (ZaDgElementIteratorPtr it = createIterator(true, true); !it->done(); it->step(true, true)) {
    ZaDgElementPtr child = it->item().openObject(ZaDg::kForRead);
    // Children that do not open or are not graphics elements stay out of the explode set.
    if (ZaDgGraphicsElement::cast(child.get()).isNull()) continue;
    set.append(child->clone());
  }
}
