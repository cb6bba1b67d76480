// Properties one element takes from another: the symbology a graphics
// element copies, the record levels of setPropertiesFrom (the complex one
// passing them on to its children that are not resident), and the 3D bit a
// record takes from its new owner.
#include "dgn/elements/ZaDgElementGeneral.h"
#include "dgn/elements/ZaDgProxyElements.h"
#include "dgn/models/ZaDgModel.h"
#include "runtime/rx/ZaError.h"

namespace {
ZaRxObject* recordDatabase(const ZaDgElementImpl* record) {
  return record->isDBRO() ? record->elementId().database() : record->ownDatabase();
}
}  // namespace

void ZaDgElementImpl::setPropertiesFrom(const ZaDgElementImpl* source, bool) {
  ZaRxObject* database = source ? recordDatabase(source) : nullptr;
  if (!database) return;
  if (isDBRO()) throw ZaError(eAlreadyInDb);
  setOwnDatabase(database);
}

void CDGElementGeneral::setPropertiesFrom(const ZaDgElementImpl* source, bool recurse) {
  ZaDgElementImpl::setPropertiesFrom(source, recurse);
  const auto* from = dynamic_cast<const CDGElementGeneral*>(source);
  if (!from || !m_header.displayData()) return;
  const CDGDispHeader& header = from->m_header;
  m_header.SetColor(header.GetColor());
  // Its own level only: the complex record decides which children follow.
  setLevelEntryId(from->getLevelEntryId(), false);
  setLineStyleEntryId(from->getLineStyleEntryId());
  m_header.SetLineWeight(header.GetLineWeight());
  const std::uint16_t invisible = header.GetProperties() & Dgn8::kPropInvisible;
  m_header.SetProperties(std::uint16_t((m_header.GetProperties() & ~Dgn8::kPropInvisible) | invisible));
  // TODO-INTEGRATION: transparency, thickness, line-style scale and
  // modifiers, material and display style follow once the record keeps them.
}

void CDGComplexGeneral::setPropertiesFrom(const ZaDgElementImpl* source, bool recurse) {
  CDGElementGeneral::setPropertiesFrom(source, recurse);
  if (ZaRxObject* database = source ? recordDatabase(source) : nullptr; database && !isDBRO())
    setOwnDatabase(database);
  if (!recurse) return;
  ZaDgElementIteratorPtr it = createIterator(true, true);
  for (; !it.isNull() && !it->done(); it->step(true, true)) {
    const ZaDgElementId id = it->item();
    ZaDgElementPtr child = id.isNull() ? ZaDgElementPtr() : id.openObject(ZaDg::kForWrite);
    if (child.isNull() || child->impl()->isDBRO()) continue;
    child->impl()->setPropertiesFrom(source, true);
  }
}

void ZaDgElement::setPropertiesFrom(const ZaDgElement* source, bool recurse) {
  assertWriteEnabled(true, true);
  m_pImpl->setPropertiesFrom(source ? source->impl() : nullptr, recurse);
}

void CDGElementGeneral::setOwnerIdEvent() {
  if (!m_header.displayData() || !m_header.take3dFromOwner()) return;
  ZaDgElementPtr owner = ownerId().openObject(ZaDg::kForRead);
  if (owner.isNull()) return;
  if (ZaSmartPtr<ZaDgModel> model = ZaDgModel::cast(owner.get()); !model.isNull()) {
    Set3D(model->getModelIs3dFlag() ? 1 : 0);
  } else if (ZaSmartPtr<ZaDgGraphicsElement> graphic = ZaDgGraphicsElement::cast(owner.get()); !graphic.isNull()) {
    Set3D(graphic->get3dFormatFlag() ? 1 : 0);
  }
}

void ZaDgGraphicsElement::copyProperties(const ZaSmartPtr<ZaDgGraphicsElement>& source) {
  if (source.isNull()) return;
  setColorIndex(source->getColorIndex(), false);
  setLineStyleEntryId(std::int32_t(source->getLineStyleEntryId()), false);
  setLineWeight(source->getLineWeight(), false);
  if (source->database())
    setLevelId(source->getLevelId(), true);
  else
    setLevelEntryId(source->getLevelEntryId(), true);
  // TODO-INTEGRATION: a source with a line style beyond the standard codes
  // 0-7 passes on its line-style scale and modifiers once curve and shared
  // cell elements keep them.
}
