// The shared cell instance's override flags, scales and clip boundary: the
// flag bits behind each accessor, the boundary taken into the definition's
// plane and back, its loops, and its push around the definition's drawing.
#include <cstring>
#include <string>
#include <vector>

#include "DgTestModule.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/elements/cells/ZaDgCellElements.h"
#include "dgn/elements/cells/ZaDgSharedCellDefinitionTable.h"
#include "elements/curves/DgCurveFixtures.h"
#include "dgn/xattributes/ZaDgXAttributeSet.h"
#include "gi/clip/GiClipBoundary.h"

namespace zatest_DgSharedCellInstanceTest {
using namespace zatest_DgCurveFixtures;
using zatest_DgTestModule::DgModuleTest;
using DgSharedCellInstance = DgModuleTest;

constexpr double kPi = 3.141592653589793;

/// A boundary clip linkage's data with an identity plane matrix.
std::vector<std::uint8_t> clipData(const ZaGePoint3d& origin, const std::vector<ZaGePoint2d>& points) {
  std::vector<std::uint8_t> b;
  auto put = [&b](const void* p, std::size_t n) {
    const auto* q = static_cast<const std::uint8_t*>(p);
    b.insert(b.end(), q, q + n);
  };
  for (double v : {1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0, origin.x, origin.y, origin.z, 1e300, 1e300}) put(&v, 8);
  const std::uint32_t reserved = 0, count = std::uint32_t(points.size());
  put(&reserved, 4);
  put(&count, 4);
  for (const ZaGePoint2d& p : points) put(&p, 16);
  return b;
}

void setClip(ESharedCellInst* inst, const ZaGePoint3d& origin, const std::vector<ZaGePoint2d>& points) {
  std::vector<std::uint8_t> data = clipData(origin, points);
  inst->removeLinkages(0x56DC, true);
  inst->addLinkage(0x56DC, data.data(), std::uint32_t(data.size()), true);
}

std::size_t countOf(const std::vector<std::string>& log, const char* what) {
  std::size_t n = 0;
  for (const std::string& l : log) n += l.find(what) != std::string::npos;
  return n;
}

// Catches an accessor on the wrong bit, a Set that treats any non-zero
// value as true, and a setter that disturbs the other bits.
TEST_F(DgSharedCellInstance, EachOverrideAccessorOwnsOneFlagBit) {
  struct Case {
    const char* what;
    std::uint16_t bit;
    bool (ZaDgSharedCellReference::*get)() const;
    void (ZaDgSharedCellReference::*set)(bool);
  } cases[] = {
      {"level", 0x01, &ZaDgSharedCellReference::getLevelOverrideFlag, &ZaDgSharedCellReference::setLevelOverrideFlag},
      {"relative", 0x02, &ZaDgSharedCellReference::getRelativeOverrideFlag,
       &ZaDgSharedCellReference::setRelativeOverrideFlag},
      {"class", 0x04, &ZaDgSharedCellReference::getClassOverrideFlag, &ZaDgSharedCellReference::setClassOverrideFlag},
      {"colour", 0x08, &ZaDgSharedCellReference::getColorOverrideFlag, &ZaDgSharedCellReference::setColorOverrideFlag},
      {"weight", 0x10, &ZaDgSharedCellReference::getWeightOverrideFlag,
       &ZaDgSharedCellReference::setWeightOverrideFlag},
      {"style", 0x20, &ZaDgSharedCellReference::getStyleOverrideFlag, &ZaDgSharedCellReference::setStyleOverrideFlag},
      {"associative point", 0x40, &ZaDgSharedCellReference::getAssociativePointOverrideFlag,
       &ZaDgSharedCellReference::setAssociativePointOverrideFlag},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ZaSmartPtr<ZaDgSharedCellReference> ref = ZaDgSharedCellReference::createObject();
    ESharedCellInst* inst = ref->instance();
    inst->m_overrideFlags = 0xFF00;
    (ref.get()->*c.set)(true);
    EXPECT_EQ(inst->m_overrideFlags, 0xFF00 | c.bit);
    EXPECT_TRUE((ref.get()->*c.get)());
    inst->m_overrideFlags = 0xFFFF;
    (ref.get()->*c.set)(false);
    EXPECT_EQ(inst->m_overrideFlags, 0xFFFF & ~c.bit);
    EXPECT_FALSE((ref.get()->*c.get)());
  }
  // The record's symbology setters take only 1 as true.
  ESharedCellInst inst;
  inst.SetColorOverridden(1);
  EXPECT_EQ(inst.IsColorOverridden(), 1);
  inst.SetColorOverridden(2);
  EXPECT_EQ(inst.IsColorOverridden(), 0);
}

// Catches a scale read from a row instead of a column, and a scale setter
// that changes the other axes or loses the sign.
TEST_F(DgSharedCellInstance, TheScalesAreTheLengthsOfTheTransformationsAxes) {
  ESharedCellInst inst;
  ZaGeMatrix3d m;
  m[0][0] = 3;
  m[1][0] = 4;
  m[1][1] = 2;
  inst.SetTransformation(m);
  double x = 0, y = 0, z = 0;
  EXPECT_EQ(inst.GetScaleX(&x).code(), 0u);
  inst.GetScaleY(&y);
  inst.GetScaleZ(&z);
  EXPECT_DOUBLE_EQ(x, 5.0);
  EXPECT_DOUBLE_EQ(y, 2.0);
  EXPECT_DOUBLE_EQ(z, 1.0);
  EXPECT_EQ(inst.GetScaleX(nullptr).code(), std::uint32_t(eInvalidInput));
  inst.SetScaleY(-3.0);
  const ZaGeMatrix3d& t = inst.GetTransformation();
  EXPECT_DOUBLE_EQ(t[0][1], 0.0);
  EXPECT_DOUBLE_EQ(t[1][1], -3.0);
  EXPECT_DOUBLE_EQ(t[0][0], 3.0);
  EXPECT_DOUBLE_EQ(t[1][0], 4.0);
}

// Catches a clip stored in model coordinates instead of the definition's
// plane, or read back without the instance's placement.
TEST_F(DgSharedCellInstance, AClipBoundaryIsStoredInTheDefinitionsPlaneAndReadBackPlaced) {
  ZaSmartPtr<ZaDgSharedCellReference> ref = ZaDgSharedCellReference::createObject();
  ESharedCellInst* inst = ref->instance();
  inst->SetOrigin(ZaGePoint3d(10, 20, 0));
  inst->SetTransformation(ZaGeMatrix3d::rotation(kPi / 2, ZaGeVector3d(0, 0, 1)) * ZaGeMatrix3d::scaling(2.0));
  ZaGiClipBoundary square;
  for (const ZaGePoint2d& p : {ZaGePoint2d(10, 20), ZaGePoint2d(12, 20), ZaGePoint2d(12, 24), ZaGePoint2d(10, 24)})
    square.m_Points.append(p);
  ref->setClipBoundary(square);
  // In the plane: (12, 20) is 2 along the model's x from the origin, which
  // the instance's quarter turn and scale 2 make (0, -1).
  ZaDgCellClipBoundary stored;
  zadgReadClipBoundary(*inst, stored);
  ASSERT_TRUE(stored.present);
  ASSERT_EQ(stored.points.size(), 4u);
  EXPECT_TRUE(stored.points[1].isEqualTo(ZaGePoint2d(0, -1)));
  EXPECT_TRUE(stored.points[2].isEqualTo(ZaGePoint2d(2, -1)));
  ZaGiClipBoundary back;
  back.m_bDrawBoundary = true;
  ASSERT_TRUE(ref->getClipBoundary(back));
  ASSERT_EQ(back.m_Points.length(), 4u);
  for (std::uint32_t i = 0; i < 4; ++i) EXPECT_TRUE(back.m_Points[i].isEqualTo(square.m_Points[i])) << i;
  EXPECT_FALSE(back.m_bDrawBoundary);
  EXPECT_EQ(back.m_vNormal, ZaGeVector3d::kZAxis);
  // Setting again replaces the boundary.
  ref->setClipBoundary(square);
  EXPECT_EQ(inst->linkages().items().count(0x56DC), 1u);
}

// Catches loop counts without the sign of the later loops, a short last
// loop kept, and the extended form written over the plain point list.
TEST_F(DgSharedCellInstance, StoredSeparatorsSplitTheBoundaryIntoLoops) {
  ESharedCellInst inst;
  inst.SetOrigin(ZaGePoint3d(100, 0, 0));
  const ZaGePoint2d cut(2e100, 0);
  setClip(&inst, ZaGePoint3d(1, 0, 0),
          {{0, 0}, {4, 0}, {4, 4}, {0, 4}, cut, {1, 1}, {2, 1}, {2, 2}, cut, {3, 3}, {3, 4}});
  ZaGiClipBoundary plain, kept;
  ZaGiExtendedClipBoundary loops, untouched;
  ASSERT_TRUE(inst.getBoundaryClip(plain, untouched, false));
  EXPECT_EQ(plain.m_Points.length(), 9u);
  EXPECT_TRUE(plain.m_Points[0].isEqualTo(ZaGePoint2d(101, 0)));
  EXPECT_TRUE(untouched.m_clipBoundaryCounts.isEmpty());
  kept.m_Points.append(ZaGePoint2d(7, 7));
  ASSERT_TRUE(inst.getBoundaryClip(kept, loops, true));
  ASSERT_EQ(loops.m_clipBoundaryCounts.length(), 2u);
  EXPECT_EQ(loops.m_clipBoundaryCounts[0], 4);
  EXPECT_EQ(loops.m_clipBoundaryCounts[1], -3);
  EXPECT_EQ(loops.m_clipBoundary.length(), 9u);
  EXPECT_EQ(kept.m_Points.length(), 1u);
  ESharedCellInst bare;
  EXPECT_FALSE(bare.getBoundaryClip(plain, loops, false));
}

// Catches a clip left pushed after the drawing or popped before it, a
// placement left pushed, and instances of no class drawn.
TEST_F(DgSharedCellInstance, TheClipIsPushedAroundThePlacedDefinition) {
  ZaSmartPtr<ZaDgSharedCellDefinition> def = ZaDgSharedCellDefinition::createObject();
  DgRecordBuilder line(3, false);
  ZaDgElementPtr member = elementOf(line.ds({0, 0, 1, 0}).bytes());
  def->add(member.get());
  ZaSmartPtr<ZaDgSharedCellReference> ref = ZaDgSharedCellReference::createObject();
  ref->setDefinition(def.get());
  GiDrawRecorder plain;
  plain.drawTop(ref.get());
  EXPECT_EQ(countOf(plain.log, "pushClipBoundary"), 0u);
  setClip(ref->instance(), ZaGePoint3d(), {{0, 0}, {1, 0}, {1, 1}});
  GiDrawRecorder clipped;
  clipped.drawTop(ref.get());
  std::string order;
  for (const std::string& l : clipped.log) {
    if (l.find("pushClipBoundary") != std::string::npos) order += "C";
    if (l.find("polyline") != std::string::npos) order += "L";
    if (l.find("popClipBoundary") != std::string::npos) order += "c";
  }
  EXPECT_EQ(order, "CLc");
  EXPECT_EQ(countOf(clipped.log, "unbalanced"), 0u);
  // Two points make no loop: nothing to clip by.
  setClip(ref->instance(), ZaGePoint3d(), {{0, 0}, {1, 0}});
  GiDrawRecorder degenerate;
  degenerate.drawTop(ref.get());
  EXPECT_EQ(countOf(degenerate.log, "pushClipBoundary"), 0u);
  EXPECT_EQ(countOf(degenerate.log, "polyline"), 1u);
  // No class, or a reserved word set: not drawn.
  EXPECT_TRUE(ref->allowToDraw());
  ref->instance()->SetClassBitMap(0);
  EXPECT_FALSE(ref->allowToDraw());
  GiDrawRecorder none;
  none.drawTop(ref.get());
  EXPECT_EQ(countOf(none.log, "polyline"), 0u);
  ref->instance()->SetClassBitMap(1);
  ref->instance()->m_reserved = 3;
  EXPECT_FALSE(ref->allowToDraw());
  ref->setDefinition(nullptr);
}
}  // namespace zatest_DgSharedCellInstanceTest

namespace zatest_DgSharedCellInstanceTest {
// Catches a definition that loses track of its references (a rename that
// leaves them on the old name, a reference counted twice or kept after it
// moved to another definition) and saved extents kept past a reread.
TEST_F(DgSharedCellInstance, ADefinitionKnowsItsReferencesAndRenamesThem) {
  ZaDgDatabasePtr db = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
  ZaSmartPtr<ZaDgSharedCellDefinition> tree = ZaDgSharedCellDefinition::createObject();
  ZaSmartPtr<ZaDgSharedCellDefinition> bush = ZaDgSharedCellDefinition::createObject();
  tree->setName(L"TREE");
  bush->setName(L"BUSH");
  db->addZaDgElement(tree.get(), ZaDgElementId(), ZaDbHandle(0x60));
  db->addZaDgElement(bush.get(), ZaDgElementId(), ZaDbHandle(0x61));
  db->getSharedCellDefinitionTable()->list()->add(tree.get());
  db->getSharedCellDefinitionTable()->list()->add(bush.get());
  ZaSmartPtr<ZaDgSharedCellReference> a = ZaDgSharedCellReference::createObject();
  ZaSmartPtr<ZaDgSharedCellReference> b = ZaDgSharedCellReference::createObject();
  db->addZaDgElement(a.get(), ZaDgElementId(), ZaDbHandle(0x70));
  db->addZaDgElement(b.get(), ZaDgElementId(), ZaDbHandle(0x71));
  a->setDefinitionName(L"TREE");
  b->setDefinitionName(L"TREE");
  GiDrawRecorder rec;
  rec.drawTop(a.get());  // found again: still one entry
  ESharedCellDef* record = tree->definition();
  ASSERT_EQ(record->getDependedSharedCellReferences().length(), 2u);
  // b moves to the other definition.
  b->setDefinitionName(L"BUSH");
  ASSERT_EQ(record->getDependedSharedCellReferences().length(), 1u);
  EXPECT_EQ(record->getDependedSharedCellReferences()[0], a->elementId());
  EXPECT_EQ(bush->definition()->getDependedSharedCellReferences().length(), 1u);
  // Renaming the definition renames its reference, which still finds it.
  tree->setName(L"OAK");
  EXPECT_EQ(a->getDefinitionName(), ZaString(L"OAK"));
  EXPECT_EQ(b->getDefinitionName(), ZaString(L"BUSH"));
  EXPECT_EQ(a->getDefinitionId(), tree->elementId());
  record->registerReference(ZaDgElementId());
  record->unRegisterReference(b->elementId());
  EXPECT_EQ(record->getDependedSharedCellReferences().length(), 1u);
  // Saved extents last until the definition changes or is read again.
  ZaGeExtents3d box(ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 2, 3)), out;
  EXPECT_FALSE(record->getSavedExtents(out));
  record->saveExtents(box);
  ASSERT_TRUE(record->getSavedExtents(out));
  EXPECT_EQ(out.maxPoint(), ZaGePoint3d(1, 2, 3));
  record->updateAllReferences();
  EXPECT_FALSE(record->getSavedExtents(out));
  record->saveExtents(box);
  ZaDgRecordWriter w;
  tree->dgnOut(w);
  ZaDgRecordReader in(w.data().getPtr(), std::uint32_t(w.data().length()));
  ZaSmartPtr<ZaDgSharedCellDefinition> copy = ZaDgSharedCellDefinition::createObject();
  copy->definition()->saveExtents(box);
  ASSERT_EQ(copy->dgnIn(in), eOk);
  EXPECT_FALSE(copy->definition()->getSavedExtents(out));
}
}  // namespace zatest_DgSharedCellInstanceTest

namespace zatest_DgSharedCellInstanceTest {
// Catches a class map that keeps its stored value once the definition is
// known, misses nested cells, or recurses without end through a
// definition that holds an instance of itself.
TEST_F(DgSharedCellInstance, TheClassMapIsRebuiltFromTheDefinition) {
  ZaSmartPtr<ZaDgSharedCellDefinition> def = ZaDgSharedCellDefinition::createObject();
  DgRecordBuilder a(3, false), b(3, false);
  ZaDgElementPtr construction = elementOf(a.ds({0, 0, 1, 0}).bytes());
  static_cast<ZaDgGraphicsElement*>(construction.get())->setClass(ZaDgGraphicsElement::kClassConstruction);
  ZaSmartPtr<ZaDgCellHeader2d> nested = ZaDgCellHeader2d::createObject();
  ZaDgElementPtr rule = elementOf(b.ds({0, 0, 0, 1}).bytes());
  static_cast<ZaDgGraphicsElement*>(rule.get())->setClass(ZaDgGraphicsElement::kClassPrimaryRule);
  nested->add(rule.get());
  def->add(construction.get());
  def->add(nested.get());
  ZaSmartPtr<ZaDgSharedCellReference> ref = ZaDgSharedCellReference::createObject();
  ref->instance()->SetClassBitMap(0x0100);
  EXPECT_EQ(ref->getClassMap(), 0x0100);  // no definition yet: as stored
  ref->setDefinition(def.get());
  ZaSmartPtr<ZaDgSharedCellReference> self = ZaDgSharedCellReference::createObject();
  self->setDefinition(def.get());
  def->add(self.get());
  EXPECT_EQ(ref->getClassMap(), 0x0001 | 0x0004 | 0x0010);
  EXPECT_EQ(ref->instance()->GetNativeClassBitMap(), 0x0015);
  self->setDefinition(nullptr);
  ref->setDefinition(nullptr);
}
}  // namespace zatest_DgSharedCellInstanceTest

namespace zatest_DgSharedCellInstanceTest {
double scaleStored(const ZaDgElementImpl& record) {
  const ZaDgXAttributeSet* set = record.xAttributeSet();
  if (!set) return 0.0;
  for (const ZaDgXAttributeData& x : set->blocks()) {
    if (x.m_handlerId != 0x57020000 || x.m_data.length() < 8) continue;
    double v;
    std::memcpy(&v, x.m_data.getPtr(), 8);
    return v;
  }
  return 0.0;
}

// Catches an annotation scale that ignores the stored XAttribute, takes a
// scale of 0, leaves the XAttribute or the override bit behind when
// turned off, and a definition's flag lost on a write and read.
TEST_F(DgSharedCellInstance, TheAnnotationScaleLivesInItsXAttributeAndTheDefinitionAllowsIt) {
  ZaSmartPtr<ZaDgSharedCellReference> ref = ZaDgSharedCellReference::createObject();
  ESharedCellInst* inst = ref->instance();
  EXPECT_FALSE(ref->getUseAnnotationScaleFlag());
  EXPECT_EQ(ref->getAnnotationScale(), 1.0);
  const double stored = 2.5;
  ZaBinaryData payload;
  payload.resize(8);
  std::memcpy(payload.asArrayPtr(), &stored, 8);
  inst->xAttributeSetForWrite()->addXAttributeData(ZaDgXAttributeData(0x57020000, 0, payload));
  EXPECT_TRUE(ref->getUseAnnotationScaleFlag());
  EXPECT_EQ(ref->getAnnotationScale(), 2.5);
  inst->setAnnotationScale(0.0);
  EXPECT_EQ(ref->getAnnotationScale(), 2.5);
  ref->setUseAnnotationScaleFlag(false);
  EXPECT_FALSE(ref->getUseAnnotationScaleFlag());
  EXPECT_EQ(scaleStored(*inst), 0.0);
  EXPECT_EQ(inst->m_overrideFlags & 0x80, 0);
  ref->setUseAnnotationScaleFlag(true, 4.0);
  EXPECT_EQ(scaleStored(*inst), 4.0);
  EXPECT_EQ(inst->m_overrideFlags & 0x80, 0x80);
  // A definition that may not be annotation-scaled turns the flag off.
  ZaSmartPtr<ZaDgSharedCellDefinition> def = ZaDgSharedCellDefinition::createObject();
  EXPECT_TRUE(def->definition()->getAnnotationScaleAvailbleFlag());
  ref->setDefinition(def.get());
  EXPECT_TRUE(ref->getUseAnnotationScaleFlag());
  def->definition()->setAnnotationScaleAvailbleFlag(false);
  EXPECT_FALSE(ref->getUseAnnotationScaleFlag());
  EXPECT_FALSE(def->impl()->hasLinkages(0x56EA));
  ref->setDefinition(nullptr);
  // The flag goes through the file in the flags linkage.
  for (bool on : {true, false}) {
    SCOPED_TRACE(on);
    def->definition()->setAnnotationScaleAvailbleFlag(on);
    ZaDgRecordWriter w;
    def->dgnOut(w);
    ZaDgRecordReader in(w.data().getPtr(), std::uint32_t(w.data().length()));
    ZaSmartPtr<ZaDgSharedCellDefinition> back = ZaDgSharedCellDefinition::createObject();
    ASSERT_EQ(back->dgnIn(in), eOk);
    EXPECT_EQ(back->definition()->getAnnotationScaleAvailbleFlag(), on);
  }
}
}  // namespace zatest_DgSharedCellInstanceTest

namespace zatest_DgSharedCellInstanceTest {
// Catches a stored range left behind by a move or scale, an empty range
// turned into a box, and the scale applied before the transformation.
TEST_F(DgSharedCellInstance, TheStoredRangeFollowsTheInstance) {
  ZaSmartPtr<ZaDgSharedCellReference> ref = ZaDgSharedCellReference::createObject();
  ESharedCellInst* inst = ref->instance();
  inst->SetOrigin(ZaGePoint3d(1, 2, 0));
  inst->SetTransformation(ZaGeMatrix3d::scaling(3.0));
  inst->SetRange(ZaGeExtents3d(ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 1, 0)));
  ASSERT_EQ(inst->Scale(2.0, false).code(), 0u);
  EXPECT_EQ(inst->GetOrigin(), ZaGePoint3d(2, 4, 0));
  EXPECT_DOUBLE_EQ(inst->GetTransformation()[0][0], 6.0);
  EXPECT_EQ(inst->GetRange().maxPoint(), ZaGePoint3d(2, 2, 0));
  ZaGeMatrix3d move = ZaGeMatrix3d::translation(ZaGeVector3d(10, 0, 0));
  ASSERT_EQ(ref->transformBy(move), eOk);
  EXPECT_EQ(inst->GetOrigin(), ZaGePoint3d(12, 4, 0));
  EXPECT_EQ(inst->GetRange().minPoint(), ZaGePoint3d(10, 0, 0));
  EXPECT_DOUBLE_EQ(inst->GetTransformation()[0][3], 0.0);
  // The empty range stays empty.
  ESharedCellInst fresh;
  fresh.Scale(2.0, false);
  EXPECT_EQ(fresh.GetRange().minPoint(), ZaGePoint3d(1e20, 1e20, 1e20));
}
}  // namespace zatest_DgSharedCellInstanceTest

namespace zatest_DgSharedCellInstanceTest {
ZaDgElementPtr colouredLine(double x0, double y0, double x1, double y1, std::uint32_t color) {
  DgRecordBuilder b(3, false);
  b.put32(56, color);
  return elementOf(b.ds({x0, y0, x1, y1}).bytes());
}

// Catches an exploded instance left unplaced, keeping "by cell" or
// overridden symbology of the definition, or not passing its overrides on
// to nested instances.
TEST_F(DgSharedCellInstance, AnExplodedInstanceIsACellOfItsDefinitionPlaced) {
  ZaSmartPtr<ZaDgSharedCellDefinition> def = ZaDgSharedCellDefinition::createObject();
  def->setName(L"DOOR");
  ZaDgElementPtr byCell = colouredLine(0, 0, 1, 0, 0xFFFFFFFE), own = colouredLine(0, 0, 0, 1, 3);
  ZaSmartPtr<ZaDgSharedCellReference> nested = ZaDgSharedCellReference::createObject();
  def->add(byCell.get());
  def->add(own.get());
  def->add(nested.get());
  ZaSmartPtr<ZaDgSharedCellReference> ref = ZaDgSharedCellReference::createObject();
  ZaArray<ZaRxObjectPtr> out;
  ASSERT_EQ(ref->explode(out), eOk);
  EXPECT_TRUE(out.isEmpty());
  ref->setDefinition(def.get());
  ref->instance()->SetOrigin(ZaGePoint3d(10, 20, 0));
  ref->instance()->SetTransformation(ZaGeMatrix3d::rotation(kPi / 2, ZaGeVector3d::kZAxis));
  ref->instance()->getElementHeader().SetColor(5);
  ASSERT_EQ(ref->explode(out), eOk);
  ASSERT_EQ(out.length(), 1u);
  auto* cell = dynamic_cast<ZaDgCellHeader2d*>(out[0].get());
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->getName(), ZaString(L"DOOR"));
  std::vector<ZaDgElementId> parts = cell->children();
  ASSERT_EQ(parts.size(), 3u);
  auto part = [&](std::size_t i) {
    return ZaSmartPtr<ZaDgGraphicsElement>(ZaDgGraphicsElement::cast(parts[i].openObject(ZaDg::kForRead).get()));
  };
  EXPECT_EQ(part(0)->getColorIndex(), 5u);
  EXPECT_EQ(part(1)->getColorIndex(), 3u);
  ZaGePoint3d start, end;
  auto* placed = dynamic_cast<ZaDgCurveQueries*>(part(0).get());
  ASSERT_NE(placed, nullptr);
  placed->getStartPoint(start);
  placed->getEndPoint(end);
  EXPECT_TRUE(start.isEqualTo(ZaGePoint3d(10, 20, 0)));
  EXPECT_TRUE(end.isEqualTo(ZaGePoint3d(10, 21, 0)));
  // With the colour overridden every copy takes the instance's, and a
  // nested instance takes the override.
  ref->setColorOverrideFlag(true);
  ZaArray<ZaRxObjectPtr> again;
  ASSERT_EQ(ref->explode(again), eOk);
  parts = dynamic_cast<ZaDgCellHeader2d*>(again[0].get())->children();
  EXPECT_EQ(part(1)->getColorIndex(), 5u);
  auto* nestedCopy = dynamic_cast<ZaDgSharedCellReference*>(part(2).get());
  ASSERT_NE(nestedCopy, nullptr);
  EXPECT_TRUE(nestedCopy->getColorOverrideFlag());
  EXPECT_FALSE(nested->getColorOverrideFlag());
  ref->setDefinition(nullptr);
}
}  // namespace zatest_DgSharedCellInstanceTest
