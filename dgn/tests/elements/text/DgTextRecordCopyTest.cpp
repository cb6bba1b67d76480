// Whole-record copies of the text records and the level a text draws on
// inside a text node.
#include "DgTestModule.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/elements/cells/ZaDgCellElements.h"
#include "dgn/elements/cells/ZaDgSymbology.h"
#include "dgn/elements/text/ZaDgTextElements.h"
#include "elements/curves/DgCurveFixtures.h"
#include "elements/text/DgTextFixtures.h"
#include "runtime/rx/ZaError.h"

namespace zatest_DgTextRecordCopyTest {
using namespace zatest_DgCurveFixtures;
using namespace zatest_DgTextFixtures;
using zatest_DgTestModule::DgModuleTest;

using DgTextRecordCopy = DgModuleTest;

CDGElementGeneral* generalOf(const ZaDgElement* e) { return static_cast<CDGElementGeneral*>(e->impl()); }

// Catches a text copy that leaves out a field (fixed fields, characters,
// enter-data fields, attributes and layout in linkages): the copy then
// writes another record, or another text once decoded.
TEST_F(DgTextRecordCopy, ATextCopiesEveryFieldOfItsRecord) {
  TextFields f;
  f.font = 7;
  f.justification = ZaDg::kCenterCenter;
  f.lm = 10;
  f.hm = 20;
  f.angle = 0.5;
  f.origin[0] = 1;
  f.origin[1] = 2;
  f.origin[2] = 3;
  f.text = {0x41, 0x42, 0x43};
  f.edCount = 1;
  f.edFields = {0, 2, 0};
  for (bool is3d : {false, true}) {
    SCOPED_TRACE(is3d ? "3D" : "2D");
    ZaDgElementPtr source = elementOf(textRecord(f, is3d));
    ASSERT_FALSE(source.isNull());
    ZaDgElementPtr target = ZaDgElement::cast(source->isA()->create());
    // Fields of its own that the copy must drop.
    ASSERT_EQ(generalOf(target.get())->directCopyFrom(generalOf(elementOf(textRecord(TextFields(), is3d)).get())), eOk);
    ASSERT_EQ(generalOf(target.get())->directCopyFrom(generalOf(source.get())), eOk);
    EXPECT_EQ(written(target.get()), written(source.get()));
    EXPECT_TRUE(target->elementId().isNull());
  }
  ZaDgElementPtr text2d = elementOf(textRecord(f, false));
  ZaDgElementPtr text3d = elementOf(textRecord(f, true));
  EXPECT_EQ(generalOf(text3d.get())->directCopyFrom(generalOf(text2d.get())), eWrongObjectType);
  ZaDgElementPtr line = elementOf(DgRecordBuilder(3, false).ds({0, 0, 1, 1}).bytes());
  EXPECT_EQ(generalOf(text2d.get())->directCopyFrom(generalOf(line.get())), eWrongObjectType);
}

// Catches a text that takes its owner's level outside a text node, or not
// inside one.
TEST_F(DgTextRecordCopy, OnlyATextInATextNodeDrawsOnItsOwnersLevel) {
  ZaDgDatabasePtr db = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
  TextFields f;
  f.text = {0x41};
  ZaDgElementPtr loose = elementOf(textRecord(f, false));
  db->addZaDgElement(loose.get());
  EXPECT_FALSE(generalOf(loose.get())->getUseOwnerLevelFlag());

  ZaSmartPtr<ZaDgTextNode2d> node = ZaDgTextNode2d::createObject();
  db->addZaDgElement(node.get());
  ZaDgElementPtr inNode = elementOf(textRecord(f, false));
  node->add(inNode.get());
  EXPECT_TRUE(generalOf(inNode.get())->getUseOwnerLevelFlag());
  generalOf(node.get())->getElementHeader().header().level = 12;
  EXPECT_EQ(zadgEffectiveSymbology(*generalOf(inNode.get())).level, 12u);

  ZaSmartPtr<ZaDgCellHeader2d> cell = ZaDgCellHeader2d::createObject();
  db->addZaDgElement(cell.get());
  ZaDgElementPtr inCell = elementOf(textRecord(f, false));
  cell->add(inCell.get());
  EXPECT_FALSE(generalOf(inCell.get())->getUseOwnerLevelFlag());
  generalOf(cell.get())->getElementHeader().header().level = 12;
  EXPECT_EQ(zadgEffectiveSymbology(*generalOf(inCell.get())).level, generalOf(inCell.get())->getElementHeader().header().level);
}
}  // namespace zatest_DgTextRecordCopyTest
