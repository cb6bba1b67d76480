// The symbology of the graphics element base: colour, graphics group,
// class, level, line style, weight, priority and the display flags of its
// display header, with the setters that pass a value on to the children of
// a complex element.
#include "dgn/elements/ZaDgElementIterator.h"
#include "dgn/elements/ZaDgProxyElements.h"

namespace {
constexpr std::int32_t kMaxPriority = 10000000;

CDGElementGeneral& generalOf(ZaDgElementImpl* record) { return *static_cast<CDGElementGeneral*>(record); }
}  // namespace

const CDGDispHeader& ZaDgGraphicsElement::displayHeader() const { return generalOf(m_pImpl).getElementHeader(); }

CDGDispHeader& ZaDgGraphicsElement::displayHeaderForWrite() {
  assertWriteEnabled(true, true);
  return generalOf(m_pImpl).getElementHeader();
}

bool ZaDgGraphicsElement::hasProperty(std::uint16_t bit) const { return (displayHeader().GetProperties() & bit) != 0; }

void ZaDgGraphicsElement::setProperty(std::uint16_t bit, bool on) {
  CDGDispHeader& header = displayHeaderForWrite();
  const std::uint16_t properties = header.GetProperties();
  header.SetProperties(std::uint16_t(on ? (properties | bit) : (properties & ~bit)));
}

template <class Set>
void ZaDgGraphicsElement::forEachGraphicChild(Set set) const {
  // Only complex records make an iterator.
  ZaDgElementIteratorPtr it = m_pImpl->createIterator(true, true);
  for (; !it.isNull() && !it->done(); it->step(true, true)) {
    const ZaDgElementId id = it->item();
    ZaDgElementPtr child = id.isNull() ? ZaDgElementPtr() : id.openObject(ZaDg::kForWrite);
    if (child.isNull()) continue;
    if (auto* graphic = dynamic_cast<ZaDgGraphicsElement*>(child.get())) set(*graphic);
  }
}

std::uint32_t ZaDgGraphicsElement::getColorIndex() const { return displayHeader().GetColor(); }

void ZaDgGraphicsElement::setColorIndex(std::uint32_t index, bool applyToChildren) {
  displayHeaderForWrite().SetColor(index);
  if (applyToChildren) forEachGraphicChild([index](ZaDgGraphicsElement& c) { c.setColorIndex(index, true); });
}

std::uint32_t ZaDgGraphicsElement::getGraphicsGroupEntryId() const { return displayHeader().GetGraphicsGroup(); }

void ZaDgGraphicsElement::setGraphicsGroupEntryId(std::uint32_t entryId, bool applyToChildren) {
  displayHeaderForWrite().SetGraphicsGroup(entryId);
  if (applyToChildren)
    forEachGraphicChild([entryId](ZaDgGraphicsElement& c) { c.setGraphicsGroupEntryId(entryId, true); });
}

ZaDgGraphicsElement::Class ZaDgGraphicsElement::getClass() const { return Class(displayHeader().GetClass()); }

void ZaDgGraphicsElement::setClass(Class elementClass, bool applyToChildren) {
  CDGDispHeader& header = displayHeaderForWrite();
  const std::uint16_t properties = header.GetProperties();
  header.SetProperties(std::uint16_t((properties & ~Dgn8::kPropClassMask) | (std::uint16_t(elementClass) & Dgn8::kPropClassMask)));
  if (applyToChildren) forEachGraphicChild([elementClass](ZaDgGraphicsElement& c) { c.setClass(elementClass, true); });
}

std::uint32_t ZaDgGraphicsElement::getLevelEntryId() const { return m_pImpl->getLevelEntryId(); }

void ZaDgGraphicsElement::setLevelEntryId(std::uint32_t entryId, bool flag) {
  assertWriteEnabled(true, true);
  m_pImpl->setLevelEntryId(entryId, flag);
}

std::uint32_t ZaDgGraphicsElement::getLineStyleEntryId() const { return std::uint32_t(displayHeader().GetLineStyle()); }

void ZaDgGraphicsElement::setLineStyleEntryId(std::int32_t entryId, bool applyToChildren) {
  displayHeaderForWrite().SetLineStyle(entryId);
  if (applyToChildren)
    forEachGraphicChild([entryId](ZaDgGraphicsElement& c) { c.setLineStyleEntryId(entryId, true); });
}

std::uint32_t ZaDgGraphicsElement::getLineWeight() const { return displayHeader().GetLineWeight(); }

void ZaDgGraphicsElement::setLineWeight(std::uint32_t weight, bool applyToChildren) {
  displayHeaderForWrite().SetLineWeight(weight);
  if (applyToChildren) forEachGraphicChild([weight](ZaDgGraphicsElement& c) { c.setLineWeight(weight, true); });
}

std::int32_t ZaDgGraphicsElement::getPriority() const {
  const Dgn8::SDisplayHeader* display = displayHeader().displayData();
  if (!display || display->priority < -kMaxPriority || display->priority > kMaxPriority) return 0;
  return display->priority;
}

void ZaDgGraphicsElement::setPriority(std::int32_t priority) {
  if (Dgn8::SDisplayHeader* display = displayHeaderForWrite().displayData()) display->priority = priority;
}

bool ZaDgGraphicsElement::get3dFormatFlag() const { return generalOf(m_pImpl).get3dFormatFlag(); }

void ZaDgGraphicsElement::subSetInvisibleFlag(bool invisible, bool applyToChildren) {
  setProperty(Dgn8::kPropInvisible, invisible);
  if (applyToChildren)
    forEachGraphicChild([invisible](ZaDgGraphicsElement& c) { c.setInvisibleFlag(invisible, true); });
}
