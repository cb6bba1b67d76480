// Copying one element into another of its class through the copy filer,
// and the extended type an element carries in an XAttribute.
#include "dgn/elements/ZaDgElement.h"

#include "dgn/elements/ZaDgElementImpl.h"
#include "dgn/elements/ZaDgRecordStream.h"
#include "dgn/xattributes/ZaDgFixedXAttributes.h"
#include "dgn/xattributes/ZaDgXAttributeSet.h"
#include "runtime/rx/ZaError.h"

void ZaDgElement::copyFrom(const ZaRxObject* other) {
  if (!other) throw ZaError(eNullObjectPointer);
  const auto* source = dynamic_cast<const ZaDgElement*>(other);
  if (!source) throw ZaError_NotThatKindOfClass(other->isA(), desc());
  if (source->isA() != isA()) throw ZaError(eWrongObjectType);
  ZaRxObject* from = source->database();
  ZaRxObject* to = m_pImpl->ownDatabase();
  if (from && to && from != to) throw ZaError(eWrongDatabase);
  if (from && !to) m_pImpl->setOwnDatabase(from);
  ZaDgRecordWriter out(ZaDg::kCopyFiler);
  source->dgnOut(out);
  // The blocks are copied, not shared with the source's set.
  if (const ZaDgXAttributeSet* set = source->m_pImpl->xAttributeSet())
    for (const ZaDgXAttributeData& block : set->blocks()) m_pImpl->xAttributeSetForWrite()->addXAttributeData(block);
  ZaDgRecordReader in(out.data().getPtr(), out.data().length(), ZaDg::kCopyFiler);
  if (ZaResult r = dgnIn(in); r != eOk) throw ZaError(r);
}

std::uint32_t ZaDgElement::getElementExtendedType(const ZaDgElement* element) {
  constexpr std::uint32_t kHandler = ZaDgExtendedElementTypeXAttribute::kHandlerId;
  if (!element || !element->hasXAttributes(kHandler)) return 0;
  ZaArray<ZaRxObjectPtr> found;
  element->getXAttributes(kHandler, found);
  if (found.isEmpty()) return 0;
  ZaSmartPtr<ZaDgExtendedElementTypeXAttribute> type = ZaDgExtendedElementTypeXAttribute::cast(found[0].get());
  if (type.isNull()) throw ZaError_NotThatKindOfClass(found[0]->isA(), ZaDgExtendedElementTypeXAttribute::desc());
  return type->getElementType();
}
