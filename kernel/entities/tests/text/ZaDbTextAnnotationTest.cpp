// Text and MText under annotation scales: the context protocol makes the
// right kind of data from the entity's values, a viewport draws the data of
// the scale in force (the drawing's current scale in model space, the
// viewport's own on a layout) at the height of that scale, and removing the
// default scale hands its place to the next.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "EntCurveTestSupport.h"
#include "gi/vectorizer/GiModule.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "runtime/gi/GiTextStyle.h"
#include "database/annotation/ZaDbAnnotationScale.h"
#include "database/annotation/ZaDbAnnotationScaleCollection.h"
#include "entities/text/ZaDbAnnotativeObjectPEImpl.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "runtime/testsupport/ZaTestTable.h"
#include "entities/text/ZaDbAttribute.h"
#include "entities/text/ZaDbAttributeDefinition.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "entities/dimensions/ZaDbDimensionContextPE.h"
#include "entities/dimensions/ZaDbDimensionKinds.h"
#include "entities/dimensions/ZaDbDimensionObjectContextData.h"
#include "entities/dimensions/ZaDbFcf.h"
#include "entities/dimensions/ZaDbFcfObjectContextData.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/objects/ZaDbMaterial.h"
#include "entities/text/ZaDbMText.h"
#include "entities/text/ZaDbMTextObjectContextData.h"
#include "database/annotation/ZaDbObjectContextDataManager.h"
#include "database/annotation/ZaDbObjectContextPE.h"
#include "database/annotation/ZaDbScale.h"
#include "database/annotation/ZaDbScaleRuntime.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "entities/text/ZaDbText.h"
#include "entities/text/ZaDbTextContextPE.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "runtime/gi/ZaFont.h"
#include "database/viewport/ZaDbViewport.h"
#include "entities/explode/ZaGiDrawObjectForExplodeVariants.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/gicontext/ZaGiDefaultContext.h"
#include "geometry/basics/ZaGeExtents3d.h"

namespace zatest_ZaDbTextAnnotationTest {
struct AnnotationRuntime : CurveFixture {
  ScopedRxClass<ZaDbDictionary> dictionaryClass;
  ScopedRxClass<ZaDbXrecord> xrecordClass;
  ScopedRxClass<ZaDbScale> scaleClass;
  ScopedRxClass<ZaDbObjectContext> contextClass;
  ScopedRxClass<ZaDbAnnotationScale> annoClass;
  ScopedRxClass<ZaDbAnnotationScaleView> viewClass;
  ScopedRxClass<ZaDbObjectContextCollection> collectionBase;
  ScopedRxClass<ZaDbObjectContextCollectionIterator> iteratorBase;
  ScopedRxClass<ZaDbAnnotationScaleCollection> collectionClass;
  ScopedRxClass<ZaDbAnnotationScaleViewCollection> viewCollectionClass;
  ScopedRxClass<ZaDbAnnotationScaleCollectionIterator> iteratorClass;
  ScopedRxClass<ZaDbObjectContextData> data;
  ScopedRxClass<ZaDbAnnotScaleObjectContextData> scaleData;
  ScopedRxClass<ZaDbTextObjectContextData> textData;
  ScopedRxClass<ZaDbMTextAttributeObjectContextData> attrData;
  ScopedRxClass<ZaDbMTextObjectContextData> mtextData;
  ScopedRxClass<ZaDbText> text;
  ScopedRxClass<ZaDbAttribute> attribute;
  ScopedRxClass<ZaDbAttributeDefinition> definition;
  ScopedRxClass<ZaDbMText> mtext;
  ScopedRxClass<ZaDbViewport> viewport;
  TestController ctrl;
  bool ownsProtocol = ZaDbObjectContextInterface::desc() == nullptr;

  AnnotationRuntime() {
    ctrl.db = db.get();
    if (ownsProtocol) zaDbRegisterObjectContextPE();
    ZaDbTextContextPEAttachment::rxInit();
    ZaSmartPtr<ZaDbDictionary> nod(new ZaDbDictionary, kZaRxObjAttach);
    ZaDbDatabaseImpl::getImpl(db.get())->dbIds().namedObjectsDict = db->addZaDbObject(nod.get());
    ZaDbDatabaseImpl::getImpl(db.get())->setMEASUREMENT(ZaDb::kMetric);
    zadbInitializeAnnotationScales(db.get());
  }
  ~AnnotationRuntime() {
    db = nullptr;  // its objects go while their classes are registered
    ZaDbTextContextPEAttachment::rxUninit();
    if (ownsProtocol) zaDbUnregisterObjectContextPE();
  }
  ZaSmartPtr<ZaDbObjectContext> scale(const wchar_t* name) { return zadbAnnotationScales(db.get())->getContext(name); }
  ZaSmartPtr<ZaDbObjectContextPE> protocol(const ZaDbObject* object) {
    return ZaSmartPtr<ZaDbObjectContextPE>(
        dynamic_cast<ZaDbObjectContextPE*>(object->queryX(ZaDbObjectContextInterface::desc())), kZaRxObjAttach);
  }
};

/// The positions of the text calls of a viewport pass.
std::vector<ZaGePoint3d> textPositions(const ZaGiDrawable* d, ZaDbStub* viewportId = nullptr) {
  GiDrawRecorder rec;
  rec.viewportId = viewportId;
  rec.drawTop(d);
  std::vector<ZaGePoint3d> out;
  for (const std::string& line : rec.geometryLines()) {
    double x = 0, y = 0, z = 0;
    if (std::sscanf(line.c_str(), "text (%lf,%lf,%lf)", &x, &y, &z) == 3) out.emplace_back(x, y, z);
  }
  return out;
}

/// Text extents of one height-square per character.
class SquareAdvanceContext : public ZaGiDefaultContext {
 public:
  ZaRxObject* database() const override { return nullptr; }
  ZaSmartPtr<ZaGiDrawable> openDrawable(ZaDbStub*) override { return {}; }
  std::uint32_t paletteBackground() const override { return 0; }
  void setPlotGeneration(bool) override {}
  void setPaletteBackground(std::uint32_t) override {}
  void textExtentsBox(const ZaGiTextStyle& style, const wchar_t* msg, std::int32_t length, std::uint32_t,
                      ZaGePoint3d& min, ZaGePoint3d& max, ZaGePoint3d* end) override {
    const double w = (length < 0 ? double(std::wcslen(msg)) : double(length)) * style.textSize() * style.xScale();
    min.set(0, 0, 0);
    max.set(w, style.textSize(), 0);
    if (end) end->set(w, 0, 0);
  }
};

/// The scale list with dimensions and their per-scale data.
struct DimAnnotationRuntime : AnnotationRuntime {
  ScopedRxClass<ZaDbDimStyleTableRecord> dimStyle;
  ScopedRxClass<ZaDbDimension> dim;
  ScopedRxClass<ZaDbRotatedDimension> rotated;
  ScopedRxClass<ZaDbDimensionObjectContextData> dimData;
  ScopedRxClass<ZaDbAlignedDimensionObjectContextData> alignedData;
  DimAnnotationRuntime() { ZaDbDimensionContextPEAttachment::rxInit(); }
  ~DimAnnotationRuntime() {
    db = nullptr;
    ZaDbDimensionContextPEAttachment::rxUninit();
  }
  /// A block holding one line from (0, y) to (1, y).
  ZaDbObjectId lineBlock(const wchar_t* name, double y) {
    const ZaDbObjectId block = db->addBlock(name);
    db->append(block, new ZaDbLine(ZaGePoint3d(0, y, 0), ZaGePoint3d(1, y, 0)));
    return block;
  }
};

/// The geometry lines of a draw of `d` (world, then viewport pass).
std::vector<std::string> drawnLines(const ZaGiDrawable* d) {
  GiDrawRecorder rec;
  rec.drawTop(d);
  return rec.geometryLines();
}
}  // namespace zatest_ZaDbTextAnnotationTest
using namespace zatest_ZaDbTextAnnotationTest;

// Catches data of the wrong class (attributes need the attribute kind),
// values not taken from the entity, and the first scale not the default.
TEST(ZaDbTextObjectContextPE, MakesDataOfEachKind) {
  AnnotationRuntime rt;
  ZaSmartPtr<ZaDbText> text = makeEnt<ZaDbText>();
  text->setRotation(0.5);
  ZaSmartPtr<ZaDbAttribute> attribute = makeEnt<ZaDbAttribute>();
  ZaSmartPtr<ZaDbMText> mtext = makeEnt<ZaDbMText>();
  mtext->setLocation(ZaGePoint3d(4, 5, 0));
  for (ZaDbEntity* e : {static_cast<ZaDbEntity*>(text.get()), static_cast<ZaDbEntity*>(attribute.get()),
                        static_cast<ZaDbEntity*>(mtext.get())})
    ASSERT_EQ(rt.protocol(e)->addContext(e, *rt.scale(L"1:1")), eOk);
  ZaSmartPtr<ZaDbObjectContextData> t = rt.protocol(text.get())->getContextData(text.get(), *rt.scale(L"1:1"));
  ASSERT_TRUE(t);
  EXPECT_TRUE(t->isDefaultContextData());
  EXPECT_EQ(t->isA(), ZaDbTextObjectContextData::desc());
  EXPECT_EQ(ZaDbTextObjectContextData::cast(t.get())->rotation(), 0.5);
  EXPECT_EQ(rt.protocol(attribute.get())->getContextData(attribute.get(), *rt.scale(L"1:1"))->isA(),
            ZaDbMTextAttributeObjectContextData::desc());
  ZaSmartPtr<ZaDbMTextObjectContextData> m = ZaDbMTextObjectContextData::cast(
      rt.protocol(mtext.get())->getContextData(mtext.get(), *rt.scale(L"1:1")).get());
  ASSERT_TRUE(m);
  EXPECT_EQ(m->location(), ZaGePoint3d(4, 5, 0));
}

// In model space the current scale decides: its data's location, and the
// text twice as high at 1:2 as at the default 1:1 (the line pitch doubles).
TEST(ZaDbMTextAnnotation, ViewportDrawsCurrentScaleData) {
  AnnotationRuntime rt;
  ZaSmartPtr<ZaDbMText> mtext = makeEnt<ZaDbMText>();
  mtext->setContents(L"A\\PB");
  mtext->setTextHeight(1.0);
  const ZaDbObjectId id = rt.db->append(rt.db->modelSpaceId(), mtext.detach());
  mtext = ZaDbMText::cast(id.openObject(ZaDb::kForWrite).get());
  const std::vector<ZaGePoint3d> plain = textPositions(mtext.get());
  ASSERT_EQ(plain.size(), 2u);
  ZaSmartPtr<ZaDbObjectContextPE> pe = rt.protocol(mtext.get());
  ASSERT_EQ(pe->addContext(mtext.get(), *rt.scale(L"1:1")), eOk);
  ASSERT_EQ(pe->addContext(mtext.get(), *rt.scale(L"1:2")), eOk);
  ZaDbMTextObjectContextData::cast(pe->getContextData(mtext.get(), *rt.scale(L"1:2")).get())
      ->setLocation(ZaGePoint3d(100, 0, 0));

  const std::vector<ZaGePoint3d> atDefault = textPositions(mtext.get());
  ASSERT_EQ(atDefault.size(), 2u);
  EXPECT_EQ(atDefault[1].y - atDefault[0].y, plain[1].y - plain[0].y);

  ASSERT_EQ(zadbAnnotationScales(rt.db.get())->setCurrentContext(rt.scale(L"1:2").get()), eOk);
  const std::vector<ZaGePoint3d> atHalf = textPositions(mtext.get());
  ASSERT_EQ(atHalf.size(), 2u);
  EXPECT_NEAR(atHalf[0].x - atDefault[0].x, 100.0, 1e-4);  // the log keeps 6 digits
  EXPECT_NEAR(atHalf[1].y - atHalf[0].y, 2 * (plain[1].y - plain[0].y), 1e-4);

  // A scale the text has no data for: not shown unless all annotative
  // objects show.
  ASSERT_EQ(zadbAnnotationScales(rt.db.get())->setCurrentContext(rt.scale(L"1:5").get()), eOk);
  rt.db->setANNOALLVISIBLE(false);
  EXPECT_TRUE(textPositions(mtext.get()).empty());
  rt.db->setANNOALLVISIBLE(true);
  EXPECT_EQ(textPositions(mtext.get()).size(), 2u);
}

// A floating viewport's annotation scale chooses the data, whatever the
// drawing's current scale.
TEST(ZaDbTextAnnotation, LayoutViewportScaleChoosesData) {
  AnnotationRuntime rt;
  ZaSmartPtr<ZaDbText> text = makeEnt<ZaDbText>();
  text->setTextString(L"T");
  text->setHeight(1.0);
  const ZaDbObjectId id = rt.db->append(rt.db->modelSpaceId(), text.detach());
  text = ZaDbText::cast(id.openObject(ZaDb::kForWrite).get());
  ZaSmartPtr<ZaDbObjectContextPE> pe = rt.protocol(text.get());
  for (const wchar_t* name : {L"1:1", L"1:2", L"1:10"}) ASSERT_EQ(pe->addContext(text.get(), *rt.scale(name)), eOk);
  ZaDbTextObjectContextData::cast(pe->getContextData(text.get(), *rt.scale(L"1:2")).get())
      ->setPositionInEcs(ZaGePoint2d(20, 0));
  ZaDbTextObjectContextData::cast(pe->getContextData(text.get(), *rt.scale(L"1:10")).get())
      ->setPositionInEcs(ZaGePoint2d(30, 0));
  text = nullptr;

  const ZaDbObjectId vpId = rt.db->append(rt.db->paperSpaceId(), new ZaDbViewport);
  ZaSmartPtr<ZaDbViewport> vp = ZaDbViewport::cast(vpId.openObject(ZaDb::kForWrite).get());
  ASSERT_EQ(vp->setAnnotationScale(ZaDbAnnotationScale::cast(rt.scale(L"1:2").get()).get()), eOk);
  vp = nullptr;
  ZaDbDatabaseImpl::getImpl(rt.db.get())->setTILEMODE(false);
  ASSERT_EQ(zadbAnnotationScales(rt.db.get())->setCurrentContext(rt.scale(L"1:10").get()), eOk);

  text = ZaDbText::cast(id.openObject(ZaDb::kForRead).get());
  const std::vector<ZaGePoint3d> inViewport = textPositions(text.get(), vpId);
  ASSERT_EQ(inViewport.size(), 1u);
  EXPECT_EQ(inViewport[0].x, 20.0);
  // A layout drawn while model space is active (an export by layout) still
  // shows the viewport's scale; a model view shows the current one.
  ZaDbDatabaseImpl::getImpl(rt.db.get())->setTILEMODE(true);
  const std::vector<ZaGePoint3d> exported = textPositions(text.get(), vpId);
  ASSERT_EQ(exported.size(), 1u);
  EXPECT_EQ(exported[0].x, 20.0);
  const std::vector<ZaGePoint3d> inModel = textPositions(text.get());
  ASSERT_EQ(inModel.size(), 1u);
  EXPECT_EQ(inModel[0].x, 30.0);
}

// Removing the default scale makes the next data the default and loads
// its values into the text, the height by the ratio of the two scales.
TEST(ZaDbTextAnnotation, RemovingTheDefaultScaleLoadsTheNext) {
  AnnotationRuntime rt;
  ZaSmartPtr<ZaDbText> text = makeEnt<ZaDbText>();
  text->setHeight(2.0);
  ZaSmartPtr<ZaDbObjectContextPE> pe = rt.protocol(text.get());
  ASSERT_EQ(pe->addContext(text.get(), *rt.scale(L"1:1")), eOk);
  ASSERT_EQ(pe->addContext(text.get(), *rt.scale(L"1:2")), eOk);
  ZaDbTextObjectContextData::cast(pe->getContextData(text.get(), *rt.scale(L"1:2")).get())->setRotation(1.25);
  ASSERT_EQ(pe->removeContext(text.get(), *rt.scale(L"1:1")), eOk);
  EXPECT_TRUE(pe->getContextData(text.get(), *rt.scale(L"1:2"))->isDefaultContextData());
  EXPECT_EQ(text->rotation(), 1.25);
  EXPECT_DOUBLE_EQ(ZaDbTextImpl::getImpl(text.get())->m_height, 4.0);
}

// A multiline attribute's scale data carries its MText's data; when that
// scale becomes the default the MText takes its placement.
TEST(ZaDbTextAnnotation, MultilineAttributeScaleDataMovesItsMText) {
  AnnotationRuntime rt;
  ZaSmartPtr<ZaDbAttribute> attribute = makeEnt<ZaDbAttribute>();
  attribute->setTextString(L"V");
  attribute->convertIntoMTextAttribute(true);
  ASSERT_TRUE(attribute->isMTextAttribute());
  ZaSmartPtr<ZaDbObjectContextPE> pe = rt.protocol(attribute.get());
  ASSERT_EQ(pe->addContext(attribute.get(), *rt.scale(L"1:1")), eOk);
  ASSERT_EQ(pe->addContext(attribute.get(), *rt.scale(L"1:2")), eOk);
  ZaSmartPtr<ZaDbMTextAttributeObjectContextData> half = ZaDbMTextAttributeObjectContextData::cast(
      pe->getContextData(attribute.get(), *rt.scale(L"1:2")).get());
  ASSERT_TRUE(half && half->getMTextObjectContextData());
  half->getMTextObjectContextData()->setLocation(ZaGePoint3d(50, 0, 0));
  ASSERT_EQ(pe->removeContext(attribute.get(), *rt.scale(L"1:1")), eOk);
  EXPECT_EQ(attribute->getMTextAttribute()->location(), ZaGePoint3d(50, 0, 0));
}

// Catches a multiline attribute whose MText stays behind when its insertion
// point is set: the MText data of the scale written, and at the own values
// the embedded MText, stand one text height above it.
TEST(ZaDbTextAnnotation, MultilineAttributePositionMovesItsMText) {
  AnnotationRuntime rt;
  ZaSmartPtr<ZaDbAttribute> attribute = makeEnt<ZaDbAttribute>();
  attribute->setTextString(L"V");
  attribute->setHeight(2);
  ZaDbAttributeImpl* r = ZaDbAttributeImpl::getImpl(attribute.get());
  r->convertIntoMText(true, true);
  r->m_verticalMode = 0;  // left/baseline: placed above the insertion point
  attribute->setPosition(ZaGePoint3d(4, 0, 0));
  EXPECT_PT_NEAR(attribute->getMTextAttribute()->location(), ZaGePoint3d(4, 2, 0), 1e-12);

  // An attribute stands in no block's list: its owner is model space alone.
  const ZaDbObjectId id = rt.db->addZaDbObject(attribute.get(), rt.db->modelSpaceId());
  attribute = nullptr;
  attribute = ZaDbAttribute::cast(id.openObject(ZaDb::kForWrite).get());
  ZaSmartPtr<ZaDbObjectContextPE> pe = rt.protocol(attribute.get());
  for (const wchar_t* name : {L"1:1", L"1:2"}) ASSERT_EQ(pe->addContext(attribute.get(), *rt.scale(name)), eOk);
  ASSERT_EQ(zadbAnnotationScales(rt.db.get())->setCurrentContext(rt.scale(L"1:2").get()), eOk);
  attribute->setPosition(ZaGePoint3d(10, 0, 0));
  ZaSmartPtr<ZaDbMTextAttributeObjectContextData> half = ZaDbMTextAttributeObjectContextData::cast(
      pe->getContextData(attribute.get(), *rt.scale(L"1:2")).get());
  ASSERT_TRUE(half && half->getMTextObjectContextData());
  EXPECT_PT_NEAR(half->getMTextObjectContextData()->location(), ZaGePoint3d(10, 2, 0), 1e-12);
  EXPECT_PT_NEAR(attribute->getMTextAttribute()->location(), ZaGePoint3d(4, 2, 0), 1e-12);
}

// Under a scale other than the default the accessors read and write that
// scale's data (the height as that scale shows it); under the default one
// they write the entity and the default data together.
TEST(ZaDbTextAnnotation, AccessorsFollowTheCurrentScale) {
  AnnotationRuntime rt;
  ZaSmartPtr<ZaDbMText> mtext = makeEnt<ZaDbMText>();
  ZaSmartPtr<ZaDbText> text = makeEnt<ZaDbText>();
  text->setHeight(1.0);
  const ZaDbObjectId mId = rt.db->append(rt.db->modelSpaceId(), mtext.detach());
  const ZaDbObjectId tId = rt.db->append(rt.db->modelSpaceId(), text.detach());
  mtext = ZaDbMText::cast(mId.openObject(ZaDb::kForWrite).get());
  text = ZaDbText::cast(tId.openObject(ZaDb::kForWrite).get());
  ZaDbAnnotationScaleCollection* scales = zadbAnnotationScales(rt.db.get());
  for (ZaDbEntity* e : {static_cast<ZaDbEntity*>(mtext.get()), static_cast<ZaDbEntity*>(text.get())})
    for (const wchar_t* name : {L"1:1", L"1:2"}) ASSERT_EQ(rt.protocol(e)->addContext(e, *rt.scale(name)), eOk);
  auto mdata = [&](const wchar_t* name) {
    return ZaDbMTextObjectContextData::cast(rt.protocol(mtext.get())->getContextData(mtext.get(), *rt.scale(name)).get());
  };

  ASSERT_EQ(scales->setCurrentContext(rt.scale(L"1:2").get()), eOk);
  mtext->setLocation(ZaGePoint3d(7, 0, 0));
  mtext->setHeight(3.0);
  mtext->setRotation(M_PI / 2);
  text->setHeight(2.5);
  EXPECT_NEAR(mtext->rotation(), M_PI / 2, 1e-12);
  EXPECT_EQ(mtext->location(), ZaGePoint3d(7, 0, 0));
  EXPECT_EQ(mdata(L"1:2")->location(), ZaGePoint3d(7, 0, 0));
  EXPECT_EQ(mdata(L"1:2")->definedHeight(), 3.0);
  EXPECT_DOUBLE_EQ(text->height(), 2.5);
  EXPECT_DOUBLE_EQ(ZaDbTextImpl::getImpl(text.get())->m_height, 1.25);  // the default scale's height

  ASSERT_EQ(scales->setCurrentContext(rt.scale(L"1:1").get()), eOk);
  EXPECT_EQ(mtext->location(), ZaGePoint3d(0, 0, 0));
  EXPECT_EQ(mtext->height(), 0.0);
  EXPECT_NEAR(mtext->rotation(), 0.0, 1e-12);
  EXPECT_DOUBLE_EQ(text->height(), 1.25);
  mtext->setLocation(ZaGePoint3d(0, 9, 0));
  EXPECT_EQ(mdata(L"1:1")->location(), ZaGePoint3d(0, 9, 0));
  EXPECT_EQ(mdata(L"1:2")->location(), ZaGePoint3d(7, 0, 0));
}

// A transformation moves every scale's placement with the text; the
// entity keeps its own values transformed once.
TEST(ZaDbTextAnnotation, TransformMovesEveryScale) {
  AnnotationRuntime rt;
  ZaSmartPtr<ZaDbText> text = makeEnt<ZaDbText>();
  text->setHeight(1.0);
  text->setPosition(ZaGePoint3d(1, 0, 0));
  ZaSmartPtr<ZaDbObjectContextPE> pe = rt.protocol(text.get());
  for (const wchar_t* name : {L"1:1", L"1:2"}) ASSERT_EQ(pe->addContext(text.get(), *rt.scale(name)), eOk);
  auto data = [&](const wchar_t* name) {
    return ZaDbTextObjectContextData::cast(pe->getContextData(text.get(), *rt.scale(name)).get());
  };
  data(L"1:2")->setPositionInEcs(ZaGePoint2d(5, 0));
  ZaGeMatrix3d turn;
  turn.setToRotation(M_PI / 2, ZaGeVector3d::kZAxis);
  ASSERT_EQ(text->transformBy(ZaGeMatrix3d::translation(ZaGeVector3d(10, 0, 0)) * turn), eOk);
  EXPECT_TRUE(text->position().isEqualTo(ZaGePoint3d(10, 1, 0)));
  EXPECT_NEAR(text->rotation(), M_PI / 2, 1e-12);
  EXPECT_TRUE(data(L"1:1")->positionInEcs().isEqualTo(ZaGePoint2d(10, 1)));
  EXPECT_TRUE(data(L"1:2")->positionInEcs().isEqualTo(ZaGePoint2d(10, 5)));
  EXPECT_NEAR(data(L"1:2")->rotation(), M_PI / 2, 1e-12);
  EXPECT_DOUBLE_EQ(ZaDbTextImpl::getImpl(text.get())->m_height, 1.0);
}

// Catches an MText transformation that moves the entity but leaves a
// scale's own placement where it was (the text would stay behind at that
// scale), or that scales the entity's height by each scale's pass.
TEST(ZaDbMTextAnnotation, TransformMovesEveryScale) {
  AnnotationRuntime rt;
  ZaSmartPtr<ZaDbMText> mtext = makeEnt<ZaDbMText>();
  mtext->setContents(L"ab");
  mtext->setTextHeight(1.0);
  mtext->setLocation(ZaGePoint3d(1, 0, 0));
  ZaSmartPtr<ZaDbObjectContextPE> pe = rt.protocol(mtext.get());
  for (const wchar_t* name : {L"1:1", L"1:2"}) ASSERT_EQ(pe->addContext(mtext.get(), *rt.scale(name)), eOk);
  auto data = [&](const wchar_t* name) {
    return ZaDbMTextObjectContextData::cast(pe->getContextData(mtext.get(), *rt.scale(name)).get());
  };
  data(L"1:2")->setLocation(ZaGePoint3d(5, 0, 0));
  ZaGeMatrix3d turn;
  turn.setToRotation(M_PI / 2, ZaGeVector3d::kZAxis);
  ASSERT_EQ(mtext->transformBy(ZaGeMatrix3d::translation(ZaGeVector3d(10, 0, 0)) * turn), eOk);
  EXPECT_TRUE(mtext->location().isEqualTo(ZaGePoint3d(10, 1, 0)));
  EXPECT_TRUE(mtext->direction().isEqualTo(ZaGeVector3d(0, 1, 0)));
  EXPECT_TRUE(data(L"1:1")->location().isEqualTo(ZaGePoint3d(10, 1, 0)));
  EXPECT_TRUE(data(L"1:2")->location().isEqualTo(ZaGePoint3d(10, 5, 0)));
  EXPECT_TRUE(data(L"1:2")->direction().isEqualTo(ZaGeVector3d(0, 1, 0)));
  EXPECT_DOUBLE_EQ(static_cast<ZaDbMTextImpl*>(ZaDbSystemInternals::getImpl(mtext.get()))->renderData.textHeight, 1.0);
}

// Catches the MText of a multiline attribute moving its per-scale data
// itself: the attribute places them, so only the entity's own values move.
TEST(ZaDbMTextAnnotation, AttributeTextLeavesItsScalesToTheAttribute) {
  AnnotationRuntime rt;
  ZaSmartPtr<ZaDbMText> mtext = makeEnt<ZaDbMText>();
  mtext->setContents(L"ab");
  mtext->setTextHeight(1.0);
  mtext->setLocation(ZaGePoint3d(1, 0, 0));
  ZaSmartPtr<ZaDbObjectContextPE> pe = rt.protocol(mtext.get());
  for (const wchar_t* name : {L"1:1", L"1:2"}) ASSERT_EQ(pe->addContext(mtext.get(), *rt.scale(name)), eOk);
  ZaSmartPtr<ZaDbMTextObjectContextData> half =
      ZaDbMTextObjectContextData::cast(pe->getContextData(mtext.get(), *rt.scale(L"1:2")).get());
  half->setLocation(ZaGePoint3d(5, 0, 0));
  static_cast<ZaDbMTextImpl*>(ZaDbSystemInternals::getImpl(mtext.get()))->isAttributeText = true;
  ASSERT_EQ(mtext->transformBy(ZaGeMatrix3d::translation(ZaGeVector3d(10, 0, 0))), eOk);
  EXPECT_TRUE(mtext->location().isEqualTo(ZaGePoint3d(11, 0, 0)));
  EXPECT_TRUE(half->location().isEqualTo(ZaGePoint3d(5, 0, 0)));
}

// Catches MText extents taken from the entity's own placement while
// another annotation scale is current (zooming to extents would miss the
// text shown at that scale).
TEST(ZaDbMTextAnnotation, ExtentsOfTheCurrentScale) {
  AnnotationRuntime rt;
  ZaSmartPtr<ZaDbMText> mtext = makeEnt<ZaDbMText>();
  mtext->setContents(L"ab");
  mtext->setTextHeight(1.0);
  mtext->setWidth(4.0);
  mtext->setLocation(ZaGePoint3d(1, 0, 0));
  const ZaDbObjectId id = rt.db->append(rt.db->modelSpaceId(), mtext.detach());
  mtext = ZaDbMText::cast(id.openObject(ZaDb::kForWrite).get());
  for (const wchar_t* name : {L"1:1", L"1:2"})
    ASSERT_EQ(rt.protocol(mtext.get())->addContext(mtext.get(), *rt.scale(name)), eOk);
  ZaDbAnnotationScaleCollection* scales = zadbAnnotationScales(rt.db.get());
  ASSERT_EQ(scales->setCurrentContext(rt.scale(L"1:2").get()), eOk);
  mtext->setLocation(ZaGePoint3d(100, 0, 0));
  const struct {
    const wchar_t* scale;
    double left, right;
  } rows[] = {{L"1:1", 1, 5}, {L"1:2", 100, 104}};
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(row.scale)));
    ASSERT_EQ(scales->setCurrentContext(rt.scale(row.scale).get()), eOk);
    ZaGeExtents3d box;
    ASSERT_EQ(mtext->getGeomExtents(box), eOk);
    EXPECT_NEAR(box.minPoint().x, row.left, 1e-9);
    EXPECT_NEAR(box.maxPoint().x, row.right, 1e-9);
    EXPECT_NEAR(box.maxPoint().y, 0.0, 1e-9);
  }
}

// What a scale's accessor changes reaches the drawing's data objects when
// the MText closes, so a save writes it.
TEST(ZaDbTextAnnotation, ClosingWritesScaleDataBack) {
  AnnotationRuntime rt;
  ZaSmartPtr<ZaDbMText> mtext = makeEnt<ZaDbMText>();
  const ZaDbObjectId id = rt.db->append(rt.db->modelSpaceId(), mtext.detach());
  mtext = ZaDbMText::cast(id.openObject(ZaDb::kForWrite).get());
  for (const wchar_t* name : {L"1:1", L"1:2"})
    ASSERT_EQ(rt.protocol(mtext.get())->addContext(mtext.get(), *rt.scale(name)), eOk);
  mtext = nullptr;
  ASSERT_EQ(zadbAnnotationScales(rt.db.get())->setCurrentContext(rt.scale(L"1:2").get()), eOk);
  mtext = ZaDbMText::cast(id.openObject(ZaDb::kForWrite).get());
  mtext->setLocation(ZaGePoint3d(7, 0, 0));
  mtext = nullptr;

  ZaSmartPtr<ZaDbMText> reread = ZaDbMText::cast(id.openObject(ZaDb::kForRead).get());
  ZaDbObjectContextDataManager fresh;
  fresh.updateFromExtensionDictionary(reread.get());
  ZaDbContextDataSubManager* store = fresh.getSubManager(L"ACDB_ANNOTATIONSCALES");
  ASSERT_NE(store, nullptr);
  ZaSmartPtr<ZaDbMTextObjectContextData> half =
      ZaDbMTextObjectContextData::cast(store->getContextData(*rt.scale(L"1:2")).get());
  ASSERT_TRUE(half);
  EXPECT_EQ(half->location(), ZaGePoint3d(7, 0, 0));
}

// Entity get (a bag filer) shows the current scale's placement, rotation,
// height and alignment; a file filer always writes the text's own values.
// Catches the file form leaking per-scale values or entity get showing the
// default scale.
TEST(ZaDbTextAnnotation, EntityGetShowsTheCurrentScale) {
  AnnotationRuntime rt;
  ZaSmartPtr<ZaDbText> text = makeEnt<ZaDbText>();
  text->setHeight(1.0);
  text->setPosition(ZaGePoint3d(1, 0, 0));
  const ZaDbObjectId id = rt.db->append(rt.db->modelSpaceId(), text.detach());
  text = ZaDbText::cast(id.openObject(ZaDb::kForWrite).get());
  for (const wchar_t* name : {L"1:1", L"1:2"})
    ASSERT_EQ(rt.protocol(text.get())->addContext(text.get(), *rt.scale(name)), eOk);
  ASSERT_EQ(zadbAnnotationScales(rt.db.get())->setCurrentContext(rt.scale(L"1:2").get()), eOk);
  text->setHorizontalMode(ZaDb::kTextRight);
  text->setAlignmentPoint(ZaGePoint3d(5, 6, 0));
  text->setRotation(0.5);
  struct Row {
    const char* name;
    ZaDb::FilerType type;
    ZaGePoint3d alignment;
    double height, rotation;
    int horizontal;
  } rows[] = {
      {"entity get", ZaDb::kBagFiler, ZaGePoint3d(5, 6, 0), 2.0, 0.5, ZaDb::kTextRight},
      {"file", ZaDb::kFileFiler, ZaGePoint3d(0, 0, 0), 1.0, 0.0, ZaDb::kTextLeft},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TestDxfFiler out;
    out.type = row.type;
    ASSERT_EQ(text->dxfOutFields(&out), eOk);
    EXPECT_DOUBLE_EQ(groupOf(out, 40)->getDouble(), row.height);
    const ZaResBuf* rotation = groupOf(out, 50);
    EXPECT_DOUBLE_EQ(rotation ? rotation->getDouble() : 0.0, row.rotation);
    const ZaResBuf* horizontal = groupOf(out, 72);
    EXPECT_EQ(horizontal ? horizontal->getInt16() : 0, row.horizontal);
    const ZaResBuf* alignment = groupOf(out, 11);
    EXPECT_EQ(alignment ? alignment->getPoint3d() : ZaGePoint3d(0, 0, 0), row.alignment);
  }
}

// The box of the current scale: at that scale's insertion point and
// rotation, twice the size under 1:2 for a text whose default scale is
// 1:1. Catches the box of the default scale shown under every scale.
TEST(ZaDbTextAnnotation, BoundingPointsOfTheCurrentScale) {
  AnnotationRuntime rt;
  ZaSmartPtr<ZaDbText> text = makeEnt<ZaDbText>();
  text->setTextString(L"ab");
  text->setHeight(1.0);
  text->setPosition(ZaGePoint3d(1, 0, 0));
  const ZaDbObjectId id = rt.db->append(rt.db->modelSpaceId(), text.detach());
  text = ZaDbText::cast(id.openObject(ZaDb::kForWrite).get());
  for (const wchar_t* name : {L"1:1", L"1:2"})
    ASSERT_EQ(rt.protocol(text.get())->addContext(text.get(), *rt.scale(name)), eOk);
  ZaDbAnnotationScaleCollection* scales = zadbAnnotationScales(rt.db.get());
  ASSERT_EQ(scales->setCurrentContext(rt.scale(L"1:2").get()), eOk);
  text->setPosition(ZaGePoint3d(10, 0, 0));
  text->setRotation(M_PI / 2);
  struct Row {
    const wchar_t* scale;
    ZaGePoint3d bottomLeft, topRight;
  } rows[] = {
      {L"1:1", ZaGePoint3d(1, 0, 0), ZaGePoint3d(3, 1, 0)},
      {L"1:2", ZaGePoint3d(10, 0, 0), ZaGePoint3d(8, 4, 0)},  // turned a quarter: 4 wide, 2 high
  };
  ZaStaticRxObject<SquareAdvanceContext> ctx;
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(row.scale)));
    ASSERT_EQ(scales->setCurrentContext(rt.scale(row.scale).get()), eOk);
    ZaGePoint3d c[4];
    ZaDbTextImpl::getImpl(text.get())->getBoundingPoints(ctx, ZaGiTextStyle(), c);
    EXPECT_TRUE(c[2].isEqualTo(row.bottomLeft)) << c[2].x << "," << c[2].y;
    EXPECT_TRUE(c[1].isEqualTo(row.topRight)) << c[1].x << "," << c[1].y;
  }
}

// Column settings under a non-default scale go to that scale's data and
// leave the entity's (the default scale's); under the default scale both.
// A check fails on the side that would be written. Catches column setters
// writing only the entity, or getters reading it under another scale.
TEST(ZaDbMTextAnnotation, ColumnSettersWriteTheCurrentScale) {
  AnnotationRuntime rt;
  ZaSmartPtr<ZaDbMText> mtext = makeEnt<ZaDbMText>();
  const ZaDbObjectId id = rt.db->append(rt.db->modelSpaceId(), mtext.detach());
  mtext = ZaDbMText::cast(id.openObject(ZaDb::kForWrite).get());
  for (const wchar_t* name : {L"1:1", L"1:2"})
    ASSERT_EQ(rt.protocol(mtext.get())->addContext(mtext.get(), *rt.scale(name)), eOk);
  auto data = [&](const wchar_t* name) {
    return ZaDbMTextObjectContextData::cast(rt.protocol(mtext.get())->getContextData(mtext.get(), *rt.scale(name)).get());
  };
  ZaDbAnnotationScaleCollection* scales = zadbAnnotationScales(rt.db.get());
  ASSERT_EQ(scales->setCurrentContext(rt.scale(L"1:2").get()), eOk);
  EXPECT_THROW(mtext->setColumnCount(2), ZaError);  // no columns at 1:2 yet
  mtext->setStaticColumns(4.0, 1.0, 3);
  mtext->setColumnGutterWidth(0.5);
  mtext->setColumnFlowReversed(true);
  EXPECT_EQ(mtext->getColumnType(), ZaDbMText::kStaticColumns);
  EXPECT_EQ(mtext->getColumnCount(), 3);
  EXPECT_EQ(mtext->getColumnGutterWidth(), 0.5);
  EXPECT_EQ(data(L"1:2")->columnWidth(), 4.0);
  EXPECT_TRUE(data(L"1:2")->columnFlowReversed());
  EXPECT_EQ(static_cast<ZaDbMTextImpl*>(ZaDbSystemInternals::getImpl(mtext.get()))->columns.type, ZaDbMText::kNoColumns);
  EXPECT_EQ(data(L"1:1")->columnType(), ZaDbMText::kNoColumns);

  ASSERT_EQ(scales->setCurrentContext(rt.scale(L"1:1").get()), eOk);
  EXPECT_EQ(mtext->getColumnType(), ZaDbMText::kNoColumns);
  mtext->setDynamicColumns(2.0, 0.25, true);
  EXPECT_EQ(static_cast<ZaDbMTextImpl*>(ZaDbSystemInternals::getImpl(mtext.get()))->columns.type, ZaDbMText::kDynamicColumns);
  EXPECT_EQ(data(L"1:1")->columnType(), ZaDbMText::kDynamicColumns);
  EXPECT_EQ(data(L"1:1")->columnGutter(), 0.25);
  EXPECT_EQ(data(L"1:2")->columnType(), ZaDbMText::kStaticColumns);
}

// A copy takes every scale's data as a store of its own: the copy's data
// has the scale and values of the original's, and changing it leaves the
// original alone. Catches a copy without per-scale data, or one sharing it.
TEST(ZaDbTextAnnotation, CopyKeepsItsOwnScaleData) {
  AnnotationRuntime rt;
  ZaSmartPtr<ZaDbText> text = makeEnt<ZaDbText>();
  ZaSmartPtr<ZaDbMText> mtext = makeEnt<ZaDbMText>();
  for (ZaDbEntity* e : {static_cast<ZaDbEntity*>(text.get()), static_cast<ZaDbEntity*>(mtext.get())})
    for (const wchar_t* name : {L"1:1", L"1:2"}) ASSERT_EQ(rt.protocol(e)->addContext(e, *rt.scale(name)), eOk);
  auto textData = [&](ZaDbText* t) {
    return ZaDbTextObjectContextData::cast(rt.protocol(t)->getContextData(t, *rt.scale(L"1:2")).get());
  };
  auto mtextData = [&](ZaDbMText* m) {
    return ZaDbMTextObjectContextData::cast(rt.protocol(m)->getContextData(m, *rt.scale(L"1:2")).get());
  };
  textData(text.get())->setRotation(1.25);
  mtextData(mtext.get())->setLocation(ZaGePoint3d(7, 0, 0));

  ZaSmartPtr<ZaDbText> textCopy = ZaDbText::cast(text->clone().get());
  ZaSmartPtr<ZaDbMText> mtextCopy = ZaDbMText::cast(mtext->clone().get());
  ASSERT_TRUE(textCopy && mtextCopy);
  ASSERT_TRUE(textData(textCopy.get()));
  ASSERT_TRUE(mtextData(mtextCopy.get()));
  EXPECT_EQ(textData(textCopy.get())->rotation(), 1.25);
  EXPECT_EQ(mtextData(mtextCopy.get())->location(), ZaGePoint3d(7, 0, 0));
  EXPECT_FALSE(textData(textCopy.get())->isDefaultContextData());
  EXPECT_TRUE(rt.protocol(textCopy.get())->getContextData(textCopy.get(), *rt.scale(L"1:1"))->isDefaultContextData());

  textData(textCopy.get())->setRotation(0.5);
  mtextData(mtextCopy.get())->setLocation(ZaGePoint3d(1, 0, 0));
  EXPECT_EQ(textData(text.get())->rotation(), 1.25);
  EXPECT_EQ(mtextData(mtext.get())->location(), ZaGePoint3d(7, 0, 0));
}

// An undo state written before a scale is removed brings the scale's data
// back when it is read in; a state without scales empties the store.
TEST(ZaDbTextAnnotation, UndoStateRestoresScaleData) {
  AnnotationRuntime rt;
  ZaSmartPtr<ZaDbText> text = makeEnt<ZaDbText>();
  ZaSmartPtr<ZaDbObjectContextPE> pe = rt.protocol(text.get());
  TestDwgFiler bare;
  bare.type = ZaDb::kUndoFiler;
  bare.ctrl = &rt.ctrl;
  ASSERT_EQ(text->dwgOutFields(&bare), eOk);
  for (const wchar_t* name : {L"1:1", L"1:2"}) ASSERT_EQ(pe->addContext(text.get(), *rt.scale(name)), eOk);
  ZaDbTextObjectContextData::cast(pe->getContextData(text.get(), *rt.scale(L"1:2")).get())->setRotation(1.25);
  TestDwgFiler state;
  state.type = ZaDb::kUndoFiler;
  state.ctrl = &rt.ctrl;
  ASSERT_EQ(text->dwgOutFields(&state), eOk);

  ASSERT_EQ(pe->removeContext(text.get(), *rt.scale(L"1:2")), eOk);
  ASSERT_FALSE(pe->getContextData(text.get(), *rt.scale(L"1:2")));
  ASSERT_EQ(text->dwgInFields(&state), eOk);
  ZaSmartPtr<ZaDbTextObjectContextData> back =
      ZaDbTextObjectContextData::cast(pe->getContextData(text.get(), *rt.scale(L"1:2")).get());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->rotation(), 1.25);
  EXPECT_EQ(state.pos, state.bytes.size());

  ASSERT_EQ(text->dwgInFields(&bare), eOk);
  EXPECT_FALSE(pe->getContextData(text.get(), *rt.scale(L"1:1")));
}

// An annotative dimension draws the block of the current scale's data; the
// first scale's data keeps the dimension's block, a later one starts
// without and draws the dimension's until it has its own. Catches one block
// drawn for every scale and a second scale copying the first one's block.
TEST(ZaDbDimensionAnnotation, DrawsTheBlockOfTheCurrentScale) {
  DimAnnotationRuntime rt;
  const ZaDbObjectId own = rt.lineBlock(L"*D1", 1.0), half = rt.lineBlock(L"*D2", 2.0);
  ZaSmartPtr<ZaDbRotatedDimension> dim(new ZaDbRotatedDimension, kZaRxObjAttach);
  dim->setDimBlockId(own);
  const ZaDbObjectId id = rt.db->append(rt.db->modelSpaceId(), dim.detach());
  dim = ZaDbRotatedDimension::cast(id.openObject(ZaDb::kForWrite).get());
  ZaSmartPtr<ZaDbObjectContextPE> pe = rt.protocol(dim.get());
  ASSERT_TRUE(pe);
  for (const wchar_t* name : {L"1:1", L"1:2"}) ASSERT_EQ(pe->addContext(dim.get(), *rt.scale(name)), eOk);
  auto data = [&](const wchar_t* name) {
    return ZaDbAlignedDimensionObjectContextData::cast(pe->getContextData(dim.get(), *rt.scale(name)).get());
  };
  ASSERT_TRUE(data(L"1:1") && data(L"1:2"));
  EXPECT_EQ(data(L"1:1")->blockIndex(), own);
  EXPECT_TRUE(data(L"1:2")->blockIndex().isNull());
  ZaDbAnnotationScaleCollection* scales = zadbAnnotationScales(rt.db.get());
  ASSERT_EQ(scales->setCurrentContext(rt.scale(L"1:2").get()), eOk);
  std::vector<std::string> lines = drawnLines(dim.get());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("(0,1,0) (1,1,0)"), std::string::npos) << lines[0];

  data(L"1:2")->setBlockIndex(half);
  lines = drawnLines(dim.get());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("(0,2,0) (1,2,0)"), std::string::npos) << lines[0];
  ASSERT_EQ(scales->setCurrentContext(rt.scale(L"1:1").get()), eOk);
  lines = drawnLines(dim.get());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("(0,1,0) (1,1,0)"), std::string::npos) << lines[0];
}

// Under a scale other than the default the text placement, rotation and
// arrow flips are read from and written to that scale's data; under the
// default scale the dimension and its default data change together.
TEST(ZaDbDimensionAnnotation, AccessorsFollowTheCurrentScale) {
  DimAnnotationRuntime rt;
  ZaSmartPtr<ZaDbRotatedDimension> dim(new ZaDbRotatedDimension, kZaRxObjAttach);
  dim->setTextPosition(ZaGePoint3d(1, 2, 0));
  const ZaDbObjectId id = rt.db->append(rt.db->modelSpaceId(), dim.detach());
  dim = ZaDbRotatedDimension::cast(id.openObject(ZaDb::kForWrite).get());
  ZaSmartPtr<ZaDbObjectContextPE> pe = rt.protocol(dim.get());
  for (const wchar_t* name : {L"1:1", L"1:2"}) ASSERT_EQ(pe->addContext(dim.get(), *rt.scale(name)), eOk);
  auto data = [&](const wchar_t* name) {
    return ZaDbDimensionObjectContextData::cast(pe->getContextData(dim.get(), *rt.scale(name)).get());
  };
  ZaDbAnnotationScaleCollection* scales = zadbAnnotationScales(rt.db.get());
  ASSERT_EQ(scales->setCurrentContext(rt.scale(L"1:2").get()), eOk);
  dim->setTextPosition(ZaGePoint3d(5, 6, 0));
  dim->setTextRotation(0.5);
  dim->useSetTextPosition();
  dim->setArrowSecondIsFlipped(true);
  EXPECT_EQ(dim->textPosition(), ZaGePoint3d(5, 6, 0));
  EXPECT_EQ(dim->textRotation(), 0.5);
  EXPECT_FALSE(dim->isUsingDefaultTextPosition());
  EXPECT_TRUE(dim->arrowSecondIsFlipped());
  EXPECT_EQ(data(L"1:2")->textLocation(), ZaGePoint2d(5, 6));

  ASSERT_EQ(scales->setCurrentContext(rt.scale(L"1:1").get()), eOk);
  EXPECT_EQ(dim->textPosition(), ZaGePoint3d(1, 2, 0));
  EXPECT_EQ(dim->textRotation(), 0.0);
  EXPECT_TRUE(dim->isUsingDefaultTextPosition());
  EXPECT_FALSE(dim->arrowSecondIsFlipped());
  dim->setTextRotation(0.25);
  EXPECT_EQ(data(L"1:1")->textRotation(), 0.25);
  EXPECT_EQ(data(L"1:2")->textRotation(), 0.5);
  EXPECT_EQ(static_cast<ZaDbDimensionImpl*>(ZaDbSystemInternals::getImpl(dim.get()))->m_textRotation, 0.25);
}

// The five fit variables a scale may override: set under a non-default
// scale they go to that scale's data with its override bit and leave the
// dimension's overrides alone; the dimension shows them only under that
// scale; an out-of-range DIMATFIT is refused before anything changes.
TEST(ZaDbDimensionAnnotation, FitVariablesPerScale) {
  DimAnnotationRuntime rt;
  ZaSmartPtr<ZaDbRotatedDimension> dim(new ZaDbRotatedDimension, kZaRxObjAttach);
  const ZaDbObjectId id = rt.db->append(rt.db->modelSpaceId(), dim.detach());
  dim = ZaDbRotatedDimension::cast(id.openObject(ZaDb::kForWrite).get());
  ZaSmartPtr<ZaDbObjectContextPE> pe = rt.protocol(dim.get());
  for (const wchar_t* name : {L"1:1", L"1:2"}) ASSERT_EQ(pe->addContext(dim.get(), *rt.scale(name)), eOk);
  auto half = ZaDbDimensionObjectContextData::cast(pe->getContextData(dim.get(), *rt.scale(L"1:2")).get());
  ZaDbAnnotationScaleCollection* scales = zadbAnnotationScales(rt.db.get());
  const int before = dim->dimVar(289).i;
  ASSERT_EQ(scales->setCurrentContext(rt.scale(L"1:2").get()), eOk);
  ZaDbDimVarValue v;
  v.i = 2;
  ASSERT_EQ(dim->setDimVarOverride(289, v), eOk);  // DIMATFIT
  EXPECT_TRUE(half->hasOverride(ZaDbDimensionObjectContextData::kDimatfit));
  EXPECT_EQ(half->dimatfit(), 2);
  EXPECT_EQ(dim->dimVar(289).i, 2);
  EXPECT_TRUE(dim->dimVarOverrides().empty());
  v.i = 7;
  EXPECT_EQ(dim->setDimVarOverride(289, v), eInvalidInput);
  EXPECT_EQ(half->dimatfit(), 2);
  ASSERT_EQ(scales->setCurrentContext(rt.scale(L"1:1").get()), eOk);
  EXPECT_EQ(dim->dimVar(289).i, before);
}

// Removing the default scale loads the next scale's values into the
// dimension: its text rotation, user-placed text and the fit variable it
// overrides (as an override of the dimension).
TEST(ZaDbDimensionAnnotation, RemovingTheDefaultScaleLoadsTheNext) {
  DimAnnotationRuntime rt;
  ZaSmartPtr<ZaDbRotatedDimension> dim(new ZaDbRotatedDimension, kZaRxObjAttach);
  const ZaDbObjectId id = rt.db->append(rt.db->modelSpaceId(), dim.detach());
  dim = ZaDbRotatedDimension::cast(id.openObject(ZaDb::kForWrite).get());
  ZaSmartPtr<ZaDbObjectContextPE> pe = rt.protocol(dim.get());
  for (const wchar_t* name : {L"1:1", L"1:2"}) ASSERT_EQ(pe->addContext(dim.get(), *rt.scale(name)), eOk);
  auto half = ZaDbDimensionObjectContextData::cast(pe->getContextData(dim.get(), *rt.scale(L"1:2")).get());
  half->setTextRotation(1.25);
  half->setDefTextLocation(false);
  half->setOverride(ZaDbDimensionObjectContextData::kDimtix, true);
  half->setDimtix(true);
  ZaDbAlignedDimensionObjectContextData::cast(half.get())->setDimLinePoint(ZaGePoint3d(5, 5, 0));
  ASSERT_EQ(pe->removeContext(dim.get(), *rt.scale(L"1:1")), eOk);
  EXPECT_PT_NEAR(dim->kindImpl()->m_defPoint, ZaGePoint3d(5, 5, 0), 0.0);  // the kind's point comes along
  EXPECT_EQ(dim->textRotation(), 1.25);
  EXPECT_FALSE(dim->isUsingDefaultTextPosition());
  const std::vector<ZaDbDimOverride> overrides = dim->dimVarOverrides();
  ASSERT_EQ(overrides.size(), 1u);
  EXPECT_EQ(overrides[0].var->code, 174);
  EXPECT_EQ(overrides[0].value.i, 1);
}

// The text turned a quarter about its centred alignment point (10,0):
// insertion (10,-2), so drawn unrotated about (10,0) it starts at (8,0).
// Catches paper-oriented text drawn at its turned insertion point, and the
// mark honoured outside the annotative draw of a viewport.
TEST(ZaDbTextAnnotation, PaperOrientedTextDrawsUnrotated) {
  AnnotationRuntime rt;
  rt.db->addRegApp(L"AcadAnnoPO");
  ZaSmartPtr<ZaDbText> text = makeEnt<ZaDbText>();
  text->setTextString(L"T");
  text->setHeight(1.0);
  text->setHorizontalMode(ZaDb::kTextCenter);
  text->setAlignmentPoint(ZaGePoint3d(10, 0, 0));
  text->setRotation(kTestPi / 2);
  const ZaDbObjectId id = rt.db->append(rt.db->modelSpaceId(), text.detach());
  text = ZaDbText::cast(id.openObject(ZaDb::kForWrite).get());
  text->setPosition(ZaGePoint3d(10, -2, 0));  // set while open: closing would place it again
  ZaSmartPtr<ZaResBuf> app = ZaResBuf::newRb(1001);
  app->setString(L"AcadAnnoPO");
  ZaSmartPtr<ZaResBuf> flag = ZaResBuf::newRb(1070);
  flag->setInt16(1);
  app->setNext(flag.get());
  text->setXData(app.get());
  const std::vector<ZaGePoint3d> plain = textPositions(text.get());
  ASSERT_EQ(plain.size(), 1u);
  EXPECT_PT_NEAR(plain[0], ZaGePoint3d(10, -2, 0), 1e-6);  // not annotative: as stored
  ASSERT_EQ(rt.protocol(text.get())->addContext(text.get(), *rt.scale(L"1:1")), eOk);
  const std::vector<ZaGePoint3d> faced = textPositions(text.get());
  ASSERT_EQ(faced.size(), 1u);
  EXPECT_PT_NEAR(faced[0], ZaGePoint3d(8, 0, 0), 1e-6);
}

// Left/top text of height 2 sits its height below its alignment point.
// Catches a change that re-aligns only the text's own values, and scales
// placed at the text's height rather than their own (4 at 1:2).
TEST(ZaDbTextAnnotation, ClosingReAlignsEveryScale) {
  AnnotationRuntime rt;
  ZaSmartPtr<ZaDbText> text = makeEnt<ZaDbText>();
  text->setTextString(L"T");
  text->setHeight(2.0);
  text->setVerticalMode(ZaDb::kTextTop);
  text->setAlignmentPoint(ZaGePoint3d(10, 10, 0));
  text->setPosition(ZaGePoint3d(10, 8, 0));
  const ZaDbObjectId id = rt.db->append(rt.db->modelSpaceId(), text.detach());
  text = ZaDbText::cast(id.openObject(ZaDb::kForWrite).get());
  ZaSmartPtr<ZaDbObjectContextPE> pe = rt.protocol(text.get());
  for (const wchar_t* name : {L"1:1", L"1:2"}) ASSERT_EQ(pe->addContext(text.get(), *rt.scale(name)), eOk);
  ZaDbTextObjectContextData::cast(pe->getContextData(text.get(), *rt.scale(L"1:2")).get())
      ->setAlignmentPointInEcs(ZaGePoint2d(20, 10));
  text = nullptr;  // closing after the change re-aligns
  text = ZaDbText::cast(id.openObject(ZaDb::kForRead).get());
  const ZaSmartPtr<ZaDbTextObjectContextData> half =
      ZaDbTextObjectContextData::cast(pe->getContextData(text.get(), *rt.scale(L"1:2")).get());
  const ZaSmartPtr<ZaDbTextObjectContextData> full =
      ZaDbTextObjectContextData::cast(pe->getContextData(text.get(), *rt.scale(L"1:1")).get());
  ASSERT_TRUE(half && full);
  EXPECT_PT_NEAR(ZaGePoint3d(half->positionInEcs().x, half->positionInEcs().y, 0), ZaGePoint3d(20, 6, 0), 1e-9);
  EXPECT_PT_NEAR(ZaGePoint3d(full->positionInEcs().x, full->positionInEcs().y, 0), ZaGePoint3d(10, 8, 0), 1e-9);
  EXPECT_DOUBLE_EQ(text->height(), 2.0);
}

// Catches per-scale data left behind when an attribute becomes text, data
// copied without its scale or default mark, and own values taken from the
// current scale instead of the attribute's own.
TEST(ZaDbTextAnnotation, TextFromAnAttributeKeepsItsScales) {
  AnnotationRuntime rt;
  ZaSmartPtr<ZaDbAttribute> attr = makeEnt<ZaDbAttribute>();
  attr->setTextString(L"V");
  attr->setHeight(2.5);
  attr->setPosition(ZaGePoint3d(1, 2, 0));
  attr->setRotation(0.5);
  attr->setColorIndex(3);
  // An attribute stands in no block's list: its owner is model space alone.
  const ZaDbObjectId id = rt.db->addZaDbObject(attr.get(), rt.db->modelSpaceId());
  attr = nullptr;
  attr = ZaDbAttribute::cast(id.openObject(ZaDb::kForWrite).get());
  ZaSmartPtr<ZaDbObjectContextPE> pe = rt.protocol(attr.get());
  for (const wchar_t* name : {L"1:1", L"1:2"}) ASSERT_EQ(pe->addContext(attr.get(), *rt.scale(name)), eOk);
  ZaDbTextObjectContextData::cast(pe->getContextData(attr.get(), *rt.scale(L"1:2")).get())
      ->setPositionInEcs(ZaGePoint2d(40, 0));
  ASSERT_EQ(zadbAnnotationScales(rt.db.get())->setCurrentContext(rt.scale(L"1:2").get()), eOk);

  ZaSmartPtr<ZaDbText> text = makeEnt<ZaDbText>();
  text->copyFromAttribute(attr.get());
  ZaDbTextImpl* own = ZaDbTextImpl::getImpl(text.get());
  EXPECT_EQ(ZaString(own->getString()), ZaString(L"V"));
  EXPECT_DOUBLE_EQ(own->m_height, 2.5);
  EXPECT_DOUBLE_EQ(own->m_rotation, 0.5);
  EXPECT_PT_NEAR(own->position(), ZaGePoint3d(1, 2, 0), 1e-12);
  EXPECT_EQ(text->colorIndex(), 3);
  ZaDbContextDataSubManager* store =
      own->contextDataManager()->getSubManager(ZaDbFileLiterals::kAnnotationScalesCollection);
  ASSERT_TRUE(store);
  ASSERT_EQ(store->getDataCount(), 2);
  const ZaSmartPtr<ZaDbTextObjectContextData> half =
      ZaDbTextObjectContextData::cast(store->getContextData(*rt.scale(L"1:2")).get());
  ASSERT_TRUE(half);
  EXPECT_FALSE(half->isDefaultContextData());
  EXPECT_DOUBLE_EQ(half->positionInEcs().x, 40.0);
  EXPECT_DOUBLE_EQ(half->rotation(), 0.5);
  const ZaSmartPtr<ZaDbObjectContextData> first = store->getDefaultContextData();
  ASSERT_TRUE(first && first->context());
  EXPECT_EQ(first->context()->getName(), ZaString(L"1:1"));
}

namespace zatest_ZaDbTextAnnotationTest {
/// The scale list with feature control frames and their per-scale data.
struct FcfAnnotationRuntime : AnnotationRuntime {
  ScopedRxClass<ZaDbDimStyleTableRecord> dimStyle;
  ScopedRxClass<ZaDbFcf> fcf;
  ScopedRxClass<ZaDbFcfObjectContextData> fcfData;
  FcfAnnotationRuntime() { ZaDbDimensionContextPEAttachment::rxInit(); }
  ~FcfAnnotationRuntime() {
    db = nullptr;
    ZaDbDimensionContextPEAttachment::rxUninit();
  }
};

/// The points of the polylines of a draw of `d`.
std::vector<ZaGePoint3d> polylinePoints(const ZaGiDrawable* d) {
  std::vector<ZaGePoint3d> out;
  for (const std::string& line : drawnLines(d)) {
    if (line.rfind("polyline ", 0) != 0) continue;
    for (std::size_t at = line.find('('); at != std::string::npos; at = line.find('(', at + 1)) {
      double x = 0, y = 0, z = 0;
      if (std::sscanf(line.c_str() + at, "(%lf,%lf,%lf)", &x, &y, &z) == 3) out.emplace_back(x, y, z);
    }
  }
  return out;
}
}  // namespace zatest_ZaDbTextAnnotationTest

// A frame at (0,0,0) whose 1:2 data puts it at (50,0,0): drawn under 1:2
// it is the 1:1 frame twice the size about (50,0,0). Catches frames drawn
// at their own location or size under every scale.
TEST(ZaDbDimensionAnnotation, FramesDrawAtTheirScalesLocation) {
  FcfAnnotationRuntime rt;
  ZaSmartPtr<ZaDbFcf> fcf(new ZaDbFcf, kZaRxObjAttach);
  fcf->setText(L"A%%vB");
  const ZaDbObjectId id = rt.db->append(rt.db->modelSpaceId(), fcf.detach());
  fcf = ZaDbFcf::cast(id.openObject(ZaDb::kForWrite).get());
  ZaSmartPtr<ZaDbObjectContextPE> pe = rt.protocol(fcf.get());
  ASSERT_TRUE(pe);
  for (const wchar_t* name : {L"1:1", L"1:2"}) ASSERT_EQ(pe->addContext(fcf.get(), *rt.scale(name)), eOk);
  ZaSmartPtr<ZaDbFcfObjectContextData> half =
      ZaDbFcfObjectContextData::cast(pe->getContextData(fcf.get(), *rt.scale(L"1:2")).get());
  ASSERT_TRUE(half);
  half->setLocation(ZaGePoint3d(50, 0, 0));
  const std::vector<ZaGePoint3d> atFull = polylinePoints(fcf.get());
  ASSERT_FALSE(atFull.empty());
  ASSERT_EQ(zadbAnnotationScales(rt.db.get())->setCurrentContext(rt.scale(L"1:2").get()), eOk);
  const std::vector<ZaGePoint3d> atHalf = polylinePoints(fcf.get());
  ASSERT_EQ(atHalf.size(), atFull.size());
  for (std::size_t i = 0; i < atFull.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_PT_NEAR(atHalf[i], ZaGePoint3d(50, 0, 0) + atFull[i].asVector() * 2.0, 1e-4);  // the log keeps 6 digits
  }
  // Each scale keeps its own laid-out frame: drawing under one scale again
  // gives what it gave before, and a new text is laid out anew.
  ASSERT_EQ(zadbAnnotationScales(rt.db.get())->setCurrentContext(rt.scale(L"1:1").get()), eOk);
  EXPECT_EQ(polylinePoints(fcf.get()), atFull);
  ASSERT_EQ(zadbAnnotationScales(rt.db.get())->setCurrentContext(rt.scale(L"1:2").get()), eOk);
  EXPECT_EQ(polylinePoints(fcf.get()), atHalf);
  fcf->setText(L"A%%vB%%vC");
  EXPECT_GT(polylinePoints(fcf.get()).size(), atHalf.size());
}

// MText running up the page (direction +Y) whose lines therefore follow
// each other to the right; paper-oriented, it reads along X and its
// second line sits below the first. Catches the mark ignored by MText.
TEST(ZaDbMTextAnnotation, PaperOrientedMTextFacesTheSheet) {
  AnnotationRuntime rt;
  rt.db->addRegApp(L"AcadAnnoPO");
  ZaSmartPtr<ZaDbMText> mtext = makeEnt<ZaDbMText>();
  mtext->setContents(L"A\\PB");
  mtext->setTextHeight(1.0);
  mtext->setDirection(ZaGeVector3d(0, 1, 0));
  const ZaDbObjectId id = rt.db->append(rt.db->modelSpaceId(), mtext.detach());
  mtext = ZaDbMText::cast(id.openObject(ZaDb::kForWrite).get());
  ASSERT_EQ(rt.protocol(mtext.get())->addContext(mtext.get(), *rt.scale(L"1:1")), eOk);
  const std::vector<ZaGePoint3d> turned = textPositions(mtext.get());
  ASSERT_EQ(turned.size(), 2u);
  EXPECT_GT(turned[1].x - turned[0].x, 0.5);
  ZaSmartPtr<ZaResBuf> app = ZaResBuf::newRb(1001);
  app->setString(L"AcadAnnoPO");
  ZaSmartPtr<ZaResBuf> flag = ZaResBuf::newRb(1070);
  flag->setInt16(1);
  app->setNext(flag.get());
  mtext->setXData(app.get());
  const std::vector<ZaGePoint3d> faced = textPositions(mtext.get());
  ASSERT_EQ(faced.size(), 2u);
  EXPECT_NEAR(faced[1].x, faced[0].x, 1e-6);
  EXPECT_LT(faced[1].y - faced[0].y, -0.5);
}

// Catches a kind's point read from the dimension under a scale with data
// of its own, written into the dimension from such a scale, or left out of
// the default data when the dimension's own value changes.
TEST(ZaDbDimensionAnnotation, KindPointsFollowTheCurrentScale) {
  DimAnnotationRuntime rt;
  ZaSmartPtr<ZaDbRotatedDimension> dim(new ZaDbRotatedDimension, kZaRxObjAttach);
  dim->kindImpl()->m_defPoint = ZaGePoint3d(1, 1, 0);
  const ZaDbObjectId id = rt.db->append(rt.db->modelSpaceId(), dim.detach());
  dim = ZaDbRotatedDimension::cast(id.openObject(ZaDb::kForWrite).get());
  ZaSmartPtr<ZaDbObjectContextPE> pe = rt.protocol(dim.get());
  for (const wchar_t* name : {L"1:1", L"1:2"}) ASSERT_EQ(pe->addContext(dim.get(), *rt.scale(name)), eOk);
  auto data = [&](const wchar_t* name) {
    return ZaDbAlignedDimensionObjectContextData::cast(pe->getContextData(dim.get(), *rt.scale(name)).get());
  };
  ZaDbAnnotationScaleCollection* scales = zadbAnnotationScales(rt.db.get());
  ASSERT_EQ(scales->setCurrentContext(rt.scale(L"1:2").get()), eOk);
  dim->setDimLinePoint(ZaGePoint3d(5, 5, 0));
  EXPECT_PT_NEAR(dim->dimLinePoint(), ZaGePoint3d(5, 5, 0), 0.0);
  EXPECT_PT_NEAR(data(L"1:2")->dimLinePoint(), ZaGePoint3d(5, 5, 0), 0.0);
  EXPECT_PT_NEAR(dim->kindImpl()->m_defPoint, ZaGePoint3d(1, 1, 0), 0.0);
  ASSERT_EQ(scales->setCurrentContext(rt.scale(L"1:1").get()), eOk);
  EXPECT_PT_NEAR(dim->dimLinePoint(), ZaGePoint3d(1, 1, 0), 0.0);
  dim->setDimLinePoint(ZaGePoint3d(2, 2, 0));
  EXPECT_PT_NEAR(dim->kindImpl()->m_defPoint, ZaGePoint3d(2, 2, 0), 0.0);
  EXPECT_PT_NEAR(data(L"1:1")->dimLinePoint(), ZaGePoint3d(2, 2, 0), 0.0);
  EXPECT_PT_NEAR(data(L"1:2")->dimLinePoint(), ZaGePoint3d(5, 5, 0), 0.0);
}

namespace zatest_ZaDbTextAnnotationTest {
/// Marks `object` annotative in the extended data of the annotative
/// application (flags 1 and 1).
void markAnnotativeByXData(ZaDbObject* object) {
  std::vector<ZaSmartPtr<ZaResBuf>> items;
  auto add = [&items](int code, const wchar_t* text, std::int16_t value) {
    items.push_back(ZaResBuf::newRb(code));
    if (text) items.back()->setString(text);
    else items.back()->setInt16(value);
    if (items.size() > 1) items[items.size() - 2]->setNext(items.back().get());
  };
  add(1001, ZaDbFileLiterals::kAnnotativeApp, 0);
  add(1000, L"AnnotativeData", 0);
  add(1002, L"{", 0);
  add(1070, nullptr, 1);
  add(1070, nullptr, 1);
  add(1002, L"}", 0);
  object->setXData(items.front().get());
}
}  // namespace zatest_ZaDbTextAnnotationTest

// Catches an annotative multiline attribute of an R2018 record written
// without its annotative data block (readers then lose the fields after
// it) and an application id left null on reading when the record names
// none.
TEST(ZaDbTextAnnotation, MultilineAttributeRecordCarriesAnnotativeData) {
  AnnotationRuntime rt;
  const ZaDbObjectId app = rt.db->addRegApp(ZaDbFileLiterals::kAnnotativeApp);
  ZaSmartPtr<ZaDbAttribute> attribute = makeEnt<ZaDbAttribute>();
  attribute->setTag(L"TAG");
  attribute->setTextString(L"V");
  attribute->convertIntoMTextAttribute(true);
  // An attribute stands in no block's list: its owner is model space alone.
  const ZaDbObjectId id = rt.db->addZaDbObject(attribute.get(), rt.db->modelSpaceId());
  attribute = nullptr;
  attribute = ZaDbAttribute::cast(id.openObject(ZaDb::kForWrite).get());
  ASSERT_EQ(rt.protocol(attribute.get())->addContext(attribute.get(), *rt.scale(L"1:1")), eOk);
  markAnnotativeByXData(attribute.get());

  // The block: 1000 "AnnotativeData", then {, 1070 1, 1070 1, } in the
  // binary extended-data form, 41 bytes after its 16-bit size.
  std::vector<std::uint8_t> block = {41, 0, 0x00, 14, 0};
  for (char c : std::string("AnnotativeData")) block.insert(block.end(), {std::uint8_t(c), 0});
  block.insert(block.end(), {0x02, 0x00, 0x46, 0x01, 0x00, 0x46, 0x01, 0x00, 0x02, 0x01});
  ASSERT_EQ(block.size(), 43u);
  TestController ctrl;
  ctrl.version = ZaDb::kDHL_1032;
  ctrl.db = rt.db.get();
  TestDwgFiler filer;
  filer.ctrl = &ctrl;
  ASSERT_EQ(attribute->dwgOutFields(&filer), eOk);
  EXPECT_NE(std::search(filer.bytes.begin(), filer.bytes.end(), block.begin(), block.end()), filer.bytes.end());
  ZaSmartPtr<ZaDbAttribute> back = makeEnt<ZaDbAttribute>();
  ASSERT_EQ(back->dwgInFields(&filer), eOk);
  EXPECT_EQ(filer.pos, filer.bytes.size());
  EXPECT_EQ(back->tag(), ZaString(L"TAG"));
  ASSERT_TRUE(back->isMTextAttribute());
  EXPECT_EQ(ZaDbAttributeImpl::getImpl(back.get())->m_annotativeAppId, app);
}

namespace zatest_ZaDbTextAnnotationTest {
/// The drawing interface's classes, which explode draws through.
struct AnnotationGiScope {
  AnnotationGiScope() { zagiInitialize(); }
  ~AnnotationGiScope() { zagiUninitialize(); }
  AnnotationGiScope(const AnnotationGiScope&) = delete;
  AnnotationGiScope& operator=(const AnnotationGiScope&) = delete;
};
}  // namespace zatest_ZaDbTextAnnotationTest

// Catches a block reference's attribute exploded into text that drops the
// data of its annotation scales (the text then shows the default scale's
// placement at every scale).
TEST(ZaDbTextAnnotation, ExplodedAttributeKeepsItsScales) {
  AnnotationRuntime rt;
  ScopedRxClass<ZaDbMaterial> material;
  AnnotationGiScope gi;
  const ZaDbObjectId block = rt.db->addBlock(L"B");
  rt.db->append(block, new ZaDbLine(ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 0, 0)));
  ZaSmartPtr<ZaDbBlockReference> ref = makeEnt<ZaDbBlockReference>();
  ref->setBlockTableRecord(block);
  const ZaDbObjectId refId = rt.db->append(rt.db->modelSpaceId(), ref.detach());
  ZaSmartPtr<ZaDbAttribute> attr = makeEnt<ZaDbAttribute>();
  attr->setTextString(L"V");
  const ZaDbObjectId attrId = rt.write<ZaDbBlockReference>(refId)->appendAttribute(attr.get());
  attr = rt.write<ZaDbAttribute>(attrId);
  ZaSmartPtr<ZaDbObjectContextPE> pe = rt.protocol(attr.get());
  for (const wchar_t* name : {L"1:1", L"1:2"}) ASSERT_EQ(pe->addContext(attr.get(), *rt.scale(name)), eOk);
  ZaDbTextObjectContextData::cast(pe->getContextData(attr.get(), *rt.scale(L"1:2")).get())
      ->setPositionInEcs(ZaGePoint2d(40, 0));
  attr = nullptr;

  ZaArray<ZaRxObjectPtr> pieces;
  ASSERT_EQ(exExplodeBlockRefGeometry(rt.read<ZaDbBlockReference>(refId).get(), pieces), eOk);
  ASSERT_EQ(pieces.length(), 2u);  // the line, then the attribute
  ZaDbText* text = dynamic_cast<ZaDbText*>(pieces[1].get());
  ASSERT_TRUE(text);
  EXPECT_EQ(ZaString(text->textString()), ZaString(L"V"));
  ZaDbContextDataSubManager* store = ZaDbTextImpl::getImpl(text)->contextDataManager()->getSubManager(
      ZaDbFileLiterals::kAnnotationScalesCollection);
  ASSERT_TRUE(store);
  ASSERT_EQ(store->getDataCount(), 2);
  const ZaSmartPtr<ZaDbTextObjectContextData> half =
      ZaDbTextObjectContextData::cast(store->getContextData(*rt.scale(L"1:2")).get());
  ASSERT_TRUE(half);
  EXPECT_DOUBLE_EQ(half->positionInEcs().x, 40.0);
}

namespace zatest_ZaDbTextAnnotationTest {
/// Every character advances half the height above the base line.
class HalfAdvanceFont : public ZaFont {
 public:
  ZaResult initialize(ZaStreamBuf*) override { return eOk; }
  ZaResult drawCharacter(wchar_t, ZaGePoint2d& a, ZaGiCommonDraw*, ZaTextProperties&) override {
    return a.set(0.5, 0.0), eOk;
  }
  ZaResult drawCharacter(wchar_t, ZaGePoint2d& a, ZaGiConveyorGeometry*, ZaTextProperties&) override {
    return a.set(0.5, 0.0), eOk;
  }
  void getScore(wchar_t, ZaGePoint2d& a, ZaGePoint3d*, ZaGePoint3d*, const ZaTextProperties&) override {
    a.set(0.5, 0.0);
  }
  double getAbove() const override { return 1.0; }
  double getBelow() const override { return 0.2; }
  int getAvailableChars(ZaArray<wchar_t, ZaMemoryAllocator<wchar_t>>&) override { return 0; }
  bool hasCharacter(wchar_t) const override { return true; }
};

/// A text style whose font advances half the height for each character.
ZaDbObjectId halfAdvanceStyle(AnnotationRuntime& rt) {
  ZaSmartPtr<ZaFont> font = ZaRxObjectImpl<HalfAdvanceFont, ZaFont>::createObject();
  ZaSmartPtr<ZaDbTextStyleTableRecord> style(new ZaDbTextStyleTableRecord, kZaRxObjAttach);
  auto* styleImpl = static_cast<ZaDbTextStyleTableRecordImpl*>(ZaDbSystemInternals::getImpl(style.get()));
  styleImpl->m_style.setFontObjects(font.get(), nullptr);
  styleImpl->m_style.setPreLoaded(true);
  return rt.db->addZaDbObject(style.get());
}
/// Annotative MText 1 high in that style in model space, open for write,
/// with data at 1:1 (the default) and 1:2.
ZaSmartPtr<ZaDbMText> annotativeMText(AnnotationRuntime& rt, const wchar_t* contents) {
  ZaSmartPtr<ZaDbMText> mtext = makeEnt<ZaDbMText>();
  mtext->setContents(contents);
  mtext->setTextHeight(1.0);
  mtext->setTextStyle(halfAdvanceStyle(rt));
  markAnnotativeByXData(mtext.get());
  const ZaDbObjectId id = rt.db->append(rt.db->modelSpaceId(), mtext.detach());
  mtext = ZaDbMText::cast(id.openObject(ZaDb::kForWrite).get());
  for (const wchar_t* name : {L"1:1", L"1:2"})
    EXPECT_EQ(rt.protocol(mtext.get())->addContext(mtext.get(), *rt.scale(name)), eOk);
  return mtext;
}

// Catches an entity get of MText that shows the entity's own placement
// and sizes while another annotation scale is current: a modify of the
// list would then write the own values into that scale.
TEST(ZaDbMTextAnnotation, EntityGetShowsTheCurrentScale) {
  AnnotationRuntime rt;
  ScopedRxClass<ZaDbTextStyleTableRecord> styleClass;
  ZaSmartPtr<ZaDbMText> mtext = annotativeMText(rt, L"abcd");
  mtext->setLocation(ZaGePoint3d(1, 0, 0));
  ASSERT_EQ(zadbAnnotationScales(rt.db.get())->setCurrentContext(rt.scale(L"1:2").get()), eOk);
  mtext->setLocation(ZaGePoint3d(100, 0, 0));
  mtext->setAttachment(ZaDbMText::kMiddleCenter);
  const struct {
    const char* name;
    ZaDb::FilerType type;
    ZaGePoint3d location;
    double height, laidOutWidth;
    int attachment;
  } rows[] = {
      {"entity get", ZaDb::kBagFiler, ZaGePoint3d(100, 0, 0), 2.0, 4.0, ZaDbMText::kMiddleCenter},
      {"file", ZaDb::kFileFiler, ZaGePoint3d(1, 0, 0), 1.0, -1.0, ZaDbMText::kTopLeft},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TestDxfFiler out;
    out.type = row.type;
    ASSERT_EQ(mtext->dxfOutFields(&out), eOk);
    EXPECT_EQ(groupOf(out, 10)->getPoint3d(), row.location);
    EXPECT_DOUBLE_EQ(groupOf(out, 40)->getDouble(), row.height);
    EXPECT_EQ(groupOf(out, 71)->getInt16(), row.attachment);
    const ZaResBuf* width = groupOf(out, 42);
    EXPECT_NEAR(width ? width->getDouble() : -1.0, row.laidOutWidth, 1e-9);
  }
}

// Catches laid-out sizes of the entity's own scale reported while another
// annotation scale, which shows the text larger, is current.
TEST(ZaDbMTextAnnotation, LaidOutSizesOfTheCurrentScale) {
  AnnotationRuntime rt;
  ScopedRxClass<ZaDbTextStyleTableRecord> styleClass;
  ZaSmartPtr<ZaDbMText> mtext = annotativeMText(rt, L"abcd");
  ZaDbAnnotationScaleCollection* scales = zadbAnnotationScales(rt.db.get());
  // Four characters of half the text height each: 2 wide at 1:1, where the
  // text is 1 high, and 4 at 1:2, where it shows 2 high.
  ASSERT_EQ(scales->setCurrentContext(rt.scale(L"1:1").get()), eOk);
  EXPECT_NEAR(mtext->actualWidth(), 2.0, 1e-9);
  const double h = mtext->actualHeight();
  ASSERT_GT(h, 0.0);
  ASSERT_EQ(scales->setCurrentContext(rt.scale(L"1:2").get()), eOk);
  EXPECT_NEAR(mtext->actualWidth(), 4.0, 1e-9);
  EXPECT_NEAR(mtext->actualHeight(), 2 * h, 1e-9);
  // The entity's own layout stays its own.
  EXPECT_NEAR(static_cast<ZaDbMTextImpl*>(ZaDbSystemInternals::getImpl(mtext.get()))->renderData.actualWidth, 2.0, 1e-9);
}
}  // namespace zatest_ZaDbTextAnnotationTest

namespace zatest_ZaDbTextAnnotationTest {
/// The annotation runtime with the annotative extension on text and MText.
struct AnnotativeRuntime : AnnotationRuntime {
  ScopedRxClass<ZaDbAnnotativeObjectPE> annotativeBase;
  AnnotativeRuntime() { ZaDbTextAnnotativePEAttachment::rxInit(); }
  ~AnnotativeRuntime() {
    db = nullptr;
    ZaDbTextAnnotativePEAttachment::rxUninit();
  }
  ZaSmartPtr<ZaDbAnnotativeObjectPE> annotative(const ZaDbObject* object) {
    ZaRxObjectPtr x(object->queryX(ZaDbAnnotativeObjectPE::desc()), kZaRxObjAttach);
    return ZaSmartPtr<ZaDbAnnotativeObjectPE>(dynamic_cast<ZaDbAnnotativeObjectPE*>(x.get()));
  }
  /// Makes `name` the current annotation scale of the drawing.
  void useScale(const wchar_t* name) {
    ASSERT_EQ(zadbAnnotationScales(db.get())->setCurrentContext(scale(name).get()), eOk);
    db->setCANNOSCALE(ZaDbAnnotationScale::cast(scale(name).get()));
  }
  /// The entity made resident, owned by model space; an attribute stands in
  /// no block's list, so it is only owned there.
  template <class T>
  ZaSmartPtr<T> inModelSpace(ZaSmartPtr<T> entity) {
    const bool listed = !ZaDbAttribute::cast(entity.get());
    const ZaDbObjectId id = listed ? db->append(db->modelSpaceId(), entity.detach())
                                   : db->addZaDbObject(entity.get(), db->modelSpaceId());
    entity = nullptr;
    return T::cast(id.openObject(ZaDb::kForWrite).get());
  }
  static ZaDbContextDataSubManager* scaleStore(const ZaDbObject* object) {
    ZaDbObjectContextDataManager* manager = ZaDbSystemInternals::getImpl(object)->contextDataManager();
    return manager ? manager->getSubManager(ZaDbFileLiterals::kAnnotationScalesCollection) : nullptr;
  }
  std::size_t scaleCount(const ZaDbObject* object) {
    ZaDbContextDataSubManager* store = scaleStore(object);
    return store ? store->getDataCount() : 0;
  }
};

using XItems = std::vector<std::pair<int, std::wstring>>;

/// The chain as (group code, value) pairs; 1070 values as numbers.
XItems itemsOf(const ZaResBuf* rb) {
  XItems out;
  for (; rb; rb = rb->next().get())
    out.emplace_back(rb->restype(), rb->restype() == 1070 ? std::to_wstring(rb->getInt16()) : std::wstring(rb->getString().c_str()));
  return out;
}

ZaSmartPtr<ZaResBuf> chainOf(const XItems& items) {
  ZaSmartPtr<ZaResBuf> head = ZaResBuf::newRb(1001), last = head;
  head->setString(ZaDbFileLiterals::kAnnotativeApp);
  for (const auto& [code, value] : items) {
    ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(code);
    if (code == 1070) rb->setInt16(std::int16_t(std::stoi(value)));
    else rb->setString(value.c_str());
    last->setNext(rb.get());
    last = rb;
  }
  return head;
}
}  // namespace zatest_ZaDbTextAnnotationTest

// Catches a rebuilt annotative chain that keeps foreign items, keeps a
// version other than 1 (readers would skip it), loses the optional
// all-visible flag of a well-formed chain, or leaves the application
// unregistered in the drawing.
TEST(ZaDbAnnotativeObjectPEImpl, WritesTheAnnotativeChain) {
  AnnotativeRuntime rt;
  const std::wstring app = ZaDbFileLiterals::kAnnotativeApp;
  struct Row {
    XItems before;
    bool flag;
    XItems after;
  };
  const XItems good = {{1000, L"AnnotativeData"}, {1002, L"{"}, {1070, L"1"}, {1070, L"1"}, {1002, L"}"}};
  const Row rows[] = {
      {{}, true, good},
      {{{1000, L"Other"}, {1002, L"{"}, {1070, L"1"}, {1070, L"0"}, {1002, L"}"}}, true, good},
      {{{1000, L"AnnotativeData"}, {1002, L"{"}, {1070, L"2"}, {1070, L"1"}, {1070, L"1"}, {1002, L"}"}},
       false,
       {{1000, L"AnnotativeData"}, {1002, L"{"}, {1070, L"1"}, {1070, L"0"}, {1002, L"}"}}},
      {{{1000, L"AnnotativeData"}, {1002, L"{"}, {1070, L"1"}, {1070, L"1"}, {1070, L"1"}, {1002, L"}"}},
       false,
       {{1000, L"AnnotativeData"}, {1002, L"{"}, {1070, L"1"}, {1070, L"0"}, {1070, L"1"}, {1002, L"}"}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(tableRow(rows, row));
    ZaSmartPtr<ZaDbText> text = rt.inModelSpace(makeEnt<ZaDbText>());
    if (!row.before.empty()) text->setXData(chainOf(row.before).get());
    zadbSetAnnoXData(text.get(), row.flag);
    XItems expected = row.after;
    expected.insert(expected.begin(), {1001, app});
    EXPECT_EQ(itemsOf(text->xData(app.c_str()).get()), expected);
    EXPECT_EQ(ZaDbSystemInternals::getImpl(text.get())->isAnnotativeByXdata(), row.flag);
  }
  EXPECT_FALSE(rt.db->regAppIdOf(app.c_str()).isNull());

  // The all-visible flag: a text without the chain becomes annotative by it.
  ZaSmartPtr<ZaDbText> text = rt.inModelSpace(makeEnt<ZaDbText>());
  ZaSmartPtr<ZaDbAnnotativeObjectPE> pe = rt.annotative(text.get());
  ASSERT_TRUE(pe);
  EXPECT_FALSE(pe->forceAnnoAllVisible(text.get()));
  EXPECT_EQ(pe->setForceAnnoAllVisible(text.get(), true), eOk);
  EXPECT_TRUE(pe->forceAnnoAllVisible(text.get()));
  EXPECT_TRUE(ZaDbSystemInternals::getImpl(text.get())->isAnnotativeByXdata());
  EXPECT_EQ(pe->setForceAnnoAllVisible(text.get(), false), eOk);
  EXPECT_FALSE(pe->forceAnnoAllVisible(text.get()));
}

// Catches setting annotative that adds a second data for the same scale,
// clearing that leaves data behind or drops the chain, and changes made to
// objects outside a drawing or to block references.
TEST(ZaDbAnnotativeObjectPEImpl, SetsAndClearsAnnotativeText) {
  AnnotativeRuntime rt;
  rt.useScale(L"1:2");
  ZaSmartPtr<ZaDbText> text = makeEnt<ZaDbText>();
  ZaSmartPtr<ZaDbAnnotativeObjectPE> pe = rt.annotative(text.get());
  ASSERT_TRUE(pe);
  EXPECT_EQ(pe->setAnnotative(text.get(), true), eNoDatabase);
  EXPECT_TRUE(text->xData(ZaDbFileLiterals::kAnnotativeApp).isNull());

  text = rt.inModelSpace(text);
  EXPECT_FALSE(pe->annotative(text.get()));
  for (int i = 0; i < 2; ++i) ASSERT_EQ(pe->setAnnotative(text.get(), true), eOk);
  EXPECT_TRUE(pe->annotative(text.get()));
  ASSERT_EQ(rt.scaleCount(text.get()), 1u);
  EXPECT_TRUE(rt.protocol(text.get())->getContextData(text.get(), *rt.scale(L"1:2")));

  ASSERT_EQ(pe->setAnnotative(text.get(), false), eOk);
  EXPECT_FALSE(pe->annotative(text.get()));
  EXPECT_EQ(rt.scaleCount(text.get()), 0u);
  EXPECT_FALSE(text->xData(ZaDbFileLiterals::kAnnotativeApp).isNull());

  ZaSmartPtr<ZaDbMText> mtext = rt.inModelSpace(makeEnt<ZaDbMText>());
  ASSERT_EQ(rt.annotative(mtext.get()).get(), pe.get());
  ASSERT_EQ(pe->setAnnotative(mtext.get(), true), eOk);
  EXPECT_TRUE(ZaDbSystemInternals::getImpl(mtext.get())->isAnnotative());

  ZaSmartPtr<ZaDbBlockReference> ref = rt.inModelSpace(makeEnt<ZaDbBlockReference>());
  EXPECT_EQ(pe->setAnnotative(ref.get(), true), eNotApplicable);
  EXPECT_TRUE(ref->xData(ZaDbFileLiterals::kAnnotativeApp).isNull());
}

// Catches an object counted again each time it is marked: a load counts
// the annotative text it reads and then marks it through the extension
// when it composes its scales; the drawing holds one annotative object.
TEST(ZaDbAnnotativeObjectPEImpl, CountsEachObjectOnce) {
  AnnotativeRuntime rt;
  ZaDbDatabaseImpl* counts = ZaDbDatabaseImpl::getImpl(rt.db.get());
  ZaSmartPtr<ZaDbMText> mtext = rt.inModelSpace(makeEnt<ZaDbMText>());
  ZaSmartPtr<ZaDbAnnotativeObjectPE> pe = rt.annotative(mtext.get());
  const struct {
    const char* step;
    bool annotative;
    int count;
  } steps[] = {{"marked", true, 1}, {"marked again", true, 1}, {"cleared", false, 0}, {"cleared again", false, 0}};
  for (const auto& row : steps) {
    SCOPED_TRACE(row.step);
    ASSERT_EQ(pe->setAnnotative(mtext.get(), row.annotative), eOk);
    EXPECT_EQ(counts->annotativeObjectCount(), row.count);
  }
  ASSERT_EQ(pe->setAnnotative(mtext.get(), true), eOk);
  rt.protocol(mtext.get())->compose(mtext.get());  // what a load does after counting it
  EXPECT_TRUE(ZaDbSystemInternals::getImpl(mtext.get())->isAnnotative());
  EXPECT_EQ(counts->annotativeObjectCount(), 1);
}

// Catches scale data that keeps stale values after a reset, or a reset
// that loses which data is the default.
TEST(ZaDbAnnotativeObjectPEImpl, ResetRemakesEveryScale) {
  AnnotativeRuntime rt;
  ZaSmartPtr<ZaDbText> text = rt.inModelSpace(makeEnt<ZaDbText>());
  ZaSmartPtr<ZaDbAnnotativeObjectPE> pe = rt.annotative(text.get());
  EXPECT_EQ(pe->resetScaleDependentProperties(text.get()), eOk);  // nothing to remake
  ASSERT_EQ(pe->setAnnotative(text.get(), true), eOk);
  ASSERT_EQ(rt.protocol(text.get())->addContext(text.get(), *rt.scale(L"1:2")), eOk);
  for (ZaDbObjectContextData* d : {rt.protocol(text.get())->getContextData(text.get(), *rt.scale(L"1:1")).get(),
                                   rt.protocol(text.get())->getContextData(text.get(), *rt.scale(L"1:2")).get()})
    ZaDbTextObjectContextData::cast(d)->setRotation(0.25);
  ZaDbTextImpl::getImpl(text.get())->m_rotation = 1.0;
  ASSERT_EQ(pe->resetScaleDependentProperties(text.get()), eOk);
  for (const wchar_t* name : {L"1:1", L"1:2"}) {
    SCOPED_TRACE(name);
    ZaSmartPtr<ZaDbTextObjectContextData> d =
        ZaDbTextObjectContextData::cast(rt.protocol(text.get())->getContextData(text.get(), *rt.scale(name)).get());
    ASSERT_TRUE(d);
    EXPECT_DOUBLE_EQ(d->rotation(), 1.0);
    EXPECT_EQ(d->isDefaultContextData(), std::wstring(name) == L"1:1");
  }
}

// Catches an attribute from an annotative definition left plain, or at
// the definition's height rather than that of the scale in force (twice
// as high at 1:2); one from a plain definition in a plain block staying
// annotative; and one from a plain definition in an annotative block
// left plain (unless constant).
TEST(ZaDbTextAnnotation, AttributeFromAnnotativeDefinition) {
  AnnotativeRuntime rt;
  ZaSmartPtr<ZaDbAttributeDefinition> def = makeEnt<ZaDbAttributeDefinition>();
  def->setTag(L"T");
  def->setHeight(2.0);
  def = rt.inModelSpace(def);
  ZaSmartPtr<ZaDbAnnotativeObjectPE> pe = rt.annotative(def.get());
  ASSERT_TRUE(pe);
  ASSERT_EQ(pe->setAnnotative(def.get(), true), eOk);  // at 1:1
  rt.useScale(L"1:2");

  ZaSmartPtr<ZaDbAttribute> a = makeEnt<ZaDbAttribute>();
  a->setDatabaseDefaults(rt.db.get());
  a->setAttributeFromBlock(def.get(), ZaGeMatrix3d::kIdentity);
  EXPECT_TRUE(pe->annotative(a.get()));
  EXPECT_TRUE(rt.protocol(a.get())->getContextData(a.get(), *rt.scale(L"1:2")));
  EXPECT_DOUBLE_EQ(a->height(), 4.0);

  ZaSmartPtr<ZaDbAttributeDefinition> plain = rt.inModelSpace(makeEnt<ZaDbAttributeDefinition>());
  a->setAttributeFromBlock(plain.get(), ZaGeMatrix3d::kIdentity);
  EXPECT_FALSE(pe->annotative(a.get()));

  ZaSmartPtr<ZaDbBlockTableRecord> space =
      ZaDbBlockTableRecord::cast(rt.db->modelSpaceId().openObject(ZaDb::kForWrite).get());
  zadbSetAnnoXData(space.get(), true);
  space = nullptr;
  for (bool constant : {false, true}) {
    SCOPED_TRACE(constant ? "constant" : "not constant");
    plain->setConstant(constant);
    ZaSmartPtr<ZaDbAttribute> b = makeEnt<ZaDbAttribute>();
    b->setDatabaseDefaults(rt.db.get());
    b->setAttributeFromBlock(plain.get(), ZaGeMatrix3d::kIdentity);
    EXPECT_EQ(pe->annotative(b.get()), !constant);
  }
}

// Catches a multiline attribute whose MText does not follow it into
// annotation: an MText made for an annotative attribute, and the copy of an
// annotative definition's MText, must be annotative and hold the MText data
// of the attribute's scales.
TEST(ZaDbTextAnnotation, MultilineAttributeMTextFollowsAnnotation) {
  AnnotativeRuntime rt;
  ZaSmartPtr<ZaDbAttributeDefinition> def = makeEnt<ZaDbAttributeDefinition>();
  def->setTag(L"T");
  def->setHeight(1.0);
  def = rt.inModelSpace(def);
  ZaSmartPtr<ZaDbAnnotativeObjectPE> pe = rt.annotative(def.get());
  ASSERT_EQ(pe->setAnnotative(def.get(), true), eOk);
  def->convertIntoMTextAttributeDefinition(true);
  ASSERT_TRUE(def->isMTextAttributeDefinition());
  EXPECT_TRUE(pe->annotative(def->getMTextAttributeDefinition().get()));

  rt.useScale(L"1:2");
  ZaSmartPtr<ZaDbAttribute> a = makeEnt<ZaDbAttribute>();
  a->setDatabaseDefaults(rt.db.get());
  a->setAttributeFromBlock(def.get(), ZaGeMatrix3d::kIdentity);
  ASSERT_TRUE(a->isMTextAttribute());
  ZaSmartPtr<ZaDbMText> m = a->getMTextAttribute();
  EXPECT_TRUE(pe->annotative(m.get()));
  ASSERT_EQ(rt.scaleCount(m.get()), 1u);
  ZaSmartPtr<ZaDbMTextAttributeObjectContextData> data = ZaDbMTextAttributeObjectContextData::cast(
      rt.protocol(a.get())->getContextData(a.get(), *rt.scale(L"1:2")).get());
  ASSERT_TRUE(data && data->getMTextObjectContextData());
  EXPECT_EQ(rt.scaleStore(m.get())->getContextData(*rt.scale(L"1:2")).get(),
            static_cast<ZaDbObjectContextData*>(data->getMTextObjectContextData().get()));

  ZaSmartPtr<ZaDbAttribute> single = rt.inModelSpace(makeEnt<ZaDbAttribute>());
  single->setTextString(L"V");
  ASSERT_EQ(pe->setAnnotative(single.get(), true), eOk);
  single->convertIntoMTextAttribute(true);
  EXPECT_TRUE(pe->annotative(single->getMTextAttribute().get()));
}
