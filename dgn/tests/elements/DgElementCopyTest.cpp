// Whole-record copies of the general element record, the uniform scale it
// carries over beside the geometry, the thickness it keeps from its
// thickness linkage, and the copies of a complex element's children.
#include <cstring>

#include "DgTestModule.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/database/ZaDgDictionary.h"
#include "dgn/elements/cells/ZaDgCellElements.h"
#include "dgn/elements/curves/ZaDgCurveElements.h"
#include "elements/curves/DgCurveFixtures.h"
#include "runtime/rx/ZaError.h"

namespace zatest_DgElementCopyTest {
using namespace zatest_DgCurveFixtures;
using zatest_DgTestModule::DgModuleTest;

using DgElementCopy = DgModuleTest;

// A thickness linkage (0x56D4): type word, then one value or a vector.
Bytes thicknessLinkage(std::uint32_t type, std::initializer_list<double> values) {
  Bytes l(8 + 8 * values.size(), 0);
  std::uint32_t header = (0x56D4u << 16) | 0x1000u | std::uint32_t(l.size() / 2 - 1);
  std::memcpy(&l[0], &header, 4);
  std::memcpy(&l[4], &type, 4);
  std::size_t at = 8;
  for (double v : values) std::memcpy(&l[at], &v, 8), at += 8;
  return l;
}

ZaDgElementPtr line2d(const Bytes& linkage) {
  DgRecordBuilder b(3, false);
  b.ds({1, 2, 3, 4});
  if (!linkage.empty()) b.linkage(linkage);
  return elementOf(b.bytes());
}

CDGElementGeneral* generalOf(const ZaDgElementPtr& e) { return static_cast<CDGElementGeneral*>(e->impl()); }

// Catches a copy that leaves out part of the general record, takes over the
// source's identity, or drops the target's display header when the source
// has none.
TEST_F(DgElementCopy, ACopyTakesTheGeneralRecordButNotTheIdentity) {
  ZaDgElementPtr source = line2d(Bytes(thicknessLinkage(0, {2.5})));
  CDGElementGeneral* from = generalOf(source);
  from->getElementHeader().SetElementUniqueID(0x1234);
  from->setScaleFactor(4.0);
  from->xAttributeSetForWrite()->addXAttributeData(ZaDgXAttributeData(0x22, 1, ZaBinaryData(3, 0xAB)));
  // Any object serves as the database pointer the copy must keep.
  ZaDgElementPtr databaseStandIn = ZaDgLine3d::createObject();
  ZaRxObject* database = databaseStandIn.get();
  ZaDgElementPtr target = ZaDgLine2d::createObject();
  CDGElementGeneral* to = generalOf(target);
  to->setOwnDatabase(database);

  ASSERT_EQ(to->directCopyFrom(from), eOk);
  EXPECT_EQ(to->getElementHeader().header().elementId, 0u);
  EXPECT_EQ(to->getElementHeader().header().level, 7u);
  ASSERT_NE(to->getElementHeader().displayData(), nullptr);
  EXPECT_EQ(to->getElementHeader().GetColor(), 3u);
  EXPECT_EQ(to->getStoredScale(), 4.0);
  EXPECT_EQ(to->thickness(), 2.5);
  EXPECT_EQ(to->linkages().count(), 1u);
  ASSERT_NE(to->xAttributeSet(), nullptr);
  EXPECT_NE(to->xAttributeSet(), from->xAttributeSet());
  ASSERT_EQ(to->xAttributeSet()->blocks().length(), 1u);
  EXPECT_EQ(to->xAttributeSet()->blocks()[0].m_handlerId, 0x22u);
  EXPECT_EQ(to->ownDatabase(), database);
  EXPECT_TRUE(to->elementId().isNull());

  // A source without display header: the target keeps its own.
  CDGElementGeneral bare;
  bare.getElementHeader().header().level = 9;
  ASSERT_EQ(to->CDGElementGeneral::directCopyFrom(&bare), eOk);
  EXPECT_EQ(to->getElementHeader().header().level, 9u);
  ASSERT_NE(to->getElementHeader().displayData(), nullptr);
  EXPECT_EQ(to->getElementHeader().GetColor(), 3u);
  EXPECT_EQ(to->linkages().count(), 0u);
  EXPECT_EQ(to->xAttributeSet(), nullptr);
  EXPECT_EQ(to->directCopyFrom(nullptr), eNullObjectPointer);
}

// Catches a thickness not read from its linkage, a scale that leaves it or
// the stored scale behind, a rewritten linkage for an unchanged thickness,
// and a damaged linkage that fails the whole element.
TEST_F(DgElementCopy, TheThicknessComesFromItsLinkageAndFollowsTheScale) {
  struct Case {
    const char* name;
    Bytes linkage;
    double thickness;
    ZaGeVector3d direction;
  };
  const Bytes whole = thicknessLinkage(0, {2.5});
  Bytes cut(whole.begin(), whole.begin() + 8);
  cut[0] = 3;  // the header says 8 bytes
  const Case cases[] = {
      {"none", Bytes(), 0.0, {0, 0, 0}},
      {"value", thicknessLinkage(0, {2.5}), 2.5, {0, 0, 0}},
      {"vector", thicknessLinkage(2, {0, 3, 4}), 5.0, {0, 0.6, 0.8}},
      {"cut short", cut, 0.0, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZaDgElementPtr e;
    ASSERT_NO_THROW(e = line2d(c.linkage));
    ASSERT_FALSE(e.isNull());
    CDGElementGeneral* record = generalOf(e);
    EXPECT_DOUBLE_EQ(record->thickness(), c.thickness);
    EXPECT_TRUE(record->getThicknessDirection().isEqualTo(c.direction));
    const Bytes before = written(e.get());

    EXPECT_EQ(record->StoreScaleValue(2.0), eOk);
    EXPECT_DOUBLE_EQ(record->thickness(), 2 * c.thickness);
    EXPECT_EQ(record->getStoredScale(), 2.0);
    if (c.thickness == 0.0) {
      EXPECT_EQ(written(e.get()), before);
      continue;
    }
    // Written with the new thickness, read back at scale 1.
    ZaDgElementPtr back = elementOf(written(e.get()));
    ASSERT_FALSE(back.isNull());
    EXPECT_DOUBLE_EQ(generalOf(back)->thickness(), 2 * c.thickness);
    EXPECT_TRUE(generalOf(back)->getThicknessDirection().isEqualTo(c.direction));
  }
}

// Catches a thickness that stops following its linkage when one is added
// to a record scaled since it was read.
TEST_F(DgElementCopy, AnAddedThicknessLinkageIsBroughtToTheStoredScale) {
  ZaDgElementPtr e = line2d(Bytes());
  CDGElementGeneral* record = generalOf(e);
  record->setScaleFactor(3.0);
  const Bytes l = thicknessLinkage(0, {2.0});
  record->addLinkage(0x56D4, l.data() + 4, std::uint32_t(l.size() - 4), true);
  EXPECT_DOUBLE_EQ(record->thickness(), 6.0);
  record->removeLinkages(0x56D4, true);
  EXPECT_EQ(record->thickness(), 0.0);
}
}  // namespace zatest_DgElementCopyTest

namespace zatest_DgElementCopyTest {
// A copy of a cell carries copies of its children; its explode set holds a
// copy of each graphic child, and nothing for a child that is no graphic.
TEST_F(DgElementCopy, ComplexCopiesCarryCopiesOfTheirChildren) {
  ZaSmartPtr<ZaDgDatabase> db = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
  ZaSmartPtr<ZaDgCellHeader2d> cell = ZaDgCellHeader2d::createObject();
  db->addZaDgElement(cell.get());
  ZaSmartPtr<ZaDgLine2d> line = ZaDgLine2d::createObject();
  cell->add(line.get());
  ZaDgElementPtr copy = ZaDgElement::cast(cell->clone().get());
  ASSERT_FALSE(copy.isNull());
  auto* record = dynamic_cast<CDGComplexGeneral*>(cell->impl());
  ASSERT_NE(record, nullptr);
  record->cloneSubItems(copy);
  ZaArray<ZaRxObjectPtr> exploded;
  dynamic_cast<CDGComplexGeneral*>(copy->impl())->createExplodeSet(exploded);
  ASSERT_EQ(exploded.length(), 1u);
  EXPECT_EQ(exploded[0]->isA(), ZaDgLine2d::desc());
  EXPECT_NE(exploded[0].get(), static_cast<ZaRxObject*>(line.get()));

  ZaDgDictionaryPtr dictionary = ZaDgDictionary::createObject();
  db->addZaDgElement(dictionary.get());
  ZaDgDictionaryPtr sub = ZaDgDictionary::createObject();
  db->addZaDgElement(sub.get());
  dictionary->add(sub);
  exploded.clear();
  dictionary->rec()->createExplodeSet(exploded);
  EXPECT_TRUE(exploded.isEmpty());
}
}  // namespace zatest_DgElementCopyTest
