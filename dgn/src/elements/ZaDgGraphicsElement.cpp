// The symbology of the graphics element base: colour, graphics group,
// class, level, line style, weight, priority and the display flags of its
// display header, with the setters that pass a value on to the children of
// a complex element.
#include "dgn/colors/ZaDgColorTable.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/elements/ZaDgElementDrawing.h"
#include "dgn/elements/ZaDgElementIterator.h"
#include "dgn/elements/ZaDgProxyElements.h"
#include "dgn/levels/ZaDgLevelTable.h"
#include "dgn/views/ZaDgView.h"
#include "dgn/views/ZaGiAuxDataForDgDatabase.h"
#include "dgn/views/ZaGiContextForDgDatabase.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "gi/vectorizer/GiFastExtCalc.h"
#include "runtime/rx/ZaError.h"

namespace {
constexpr std::int32_t kMaxPriority = 10000000;
constexpr std::uint32_t kColorByLevel = 0xFFFFFFFFu;

CDGElementGeneral& generalOf(ZaDgElementImpl* record) { return *static_cast<CDGElementGeneral*>(record); }

// The level record of a non-null id, opened for read.
ZaDgLevelTableRecordPtr openLevel(const ZaDgElementId& levelId) {
  ZaDgElementPtr opened = levelId.safeOpenObject(ZaDg::kForRead);
  ZaDgLevelTableRecordPtr level = ZaDgLevelTableRecord::cast(opened.get());
  if (level.isNull()) throw ZaError_NotThatKindOfClass(opened->isA(), ZaDgLevelTableRecord::desc());
  return level;
}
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

std::uint32_t ZaDgGraphicsElement::getColor() const {
  ZaRxObject* db = database();
  if (!db) throw ZaError(eNotApplicable);
  std::uint32_t index = getColorIndex();
  if (index == kColorByLevel) {
    const ZaDgElementId levelId = getLevelId();
    if (!levelId.isNull()) index = openLevel(levelId)->getElementColorIndex();
  }
  if (!ZaDgColorTable::isCorrectIndex(db, index)) throw ZaError(eNotApplicable);
  return ZaDgColorTable::lookupRGB(db, index);
}

void ZaDgGraphicsElement::setColor(std::uint32_t rgb, bool applyToChildren) {
  ZaRxObject* db = database();
  if (!db) throw ZaError(eOwnerNotSet);
  std::uint32_t index = 0;
  if (!ZaDgColorTable::hasRGBColor(db, rgb, index))
    index = Dgn8::getNearestPaletteIndex(ZaDgColorTable::currentPalette(db), rgb);
  setColorIndex(index, applyToChildren);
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

ZaDgElementId ZaDgGraphicsElement::getLevelId() const {
  ZaDgDatabasePtr db = ZaDgDatabase::cast(database());
  if (db.isNull()) return ZaDgElementId();
  ZaSmartPtr<ZaDgLevelTable> table = db->getLevelTable(ZaDg::kForRead);
  return table.isNull() ? ZaDgElementId() : table->getAt(getLevelEntryId(), false);
}

void ZaDgGraphicsElement::setLevelId(const ZaDgElementId& levelId, bool flag) {
  if (levelId.isNull()) return setLevelEntryId(0, flag);
  setLevelEntryId(openLevel(levelId)->getEntryId(), flag);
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

ZaResult ZaDgGraphicsElement::subGetGeomExtents(const ZaDgElementId& viewId, std::uint32_t flags,
                                                ZaGeExtents3d& extents) const {
  assertReadEnabled();
  ZaDgViewPtr view;
  if (!viewId.isNull()) {
    ZaDgElementPtr opened = viewId.safeOpenObject(ZaDg::kForRead);
    view = ZaDgView::cast(opened.get());
    if (view.isNull()) throw ZaError_NotThatKindOfClass(opened->isA(), ZaDgView::desc());
  }
  if (!generalOf(m_pImpl).checkVisibility(viewId, flags)) return eInvalidExtents;
  ZaDgDatabase* db = zadgDatabaseOf(database());
  ZaSmartPtr<ZaGiContextForDgDatabase> context = ZaGiContextForDgDatabase::createObject(db, view.get());
  ZaStaticRxObject<ZaGiFastExtCalc> calc;
  calc.setContext(context.get());
  calc.setDrawInvisible((flags & 0x1) != 0);
  if (db) calc.setAuxData(ZaGiAuxDataForDgDatabase::getAuxData(db));
  calc.draw(this);
  calc.getExtents(extents);
  return extents.isValidExtents() ? eOk : eInvalidExtents;
}
