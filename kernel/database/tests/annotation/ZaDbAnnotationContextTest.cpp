// The annotation scale an annotative object draws at, its context data
// with the scale ratio, and the paper-orientation mark.
#include <gtest/gtest.h>

#include "database/testsupport/GiDrawRecorder.h"
#include "database/annotation/ZaDbAnnotationContext.h"
#include "database/annotation/ZaDbAnnotationScale.h"
#include "database/annotation/ZaDbAnnotationScaleCollection.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/annotation/ZaDbObjectContextData.h"
#include "database/annotation/ZaDbObjectContextPE.h"
#include "database/annotation/ZaDbScaleRuntime.h"
#include "database/testsupport/ZaDbSysVarTestSupport.h"
#include "database/annotation/ZaDbAnnotativeObjectPE.h"
#include "database/gicontext/ZaGiContextForDbDatabase.h"
#include "database/object/ZaResBuf.h"

namespace zatest_ZaDbAnnotationContextTest {
using namespace zatest_sysvar_support;

/// Makes block reference data for a scale.
struct AnnoContextPE : ZaDbObjectContextPE {
  ZaSmartPtr<ZaDbObjectContextData> createContextData(const ZaDbObject*, const ZaDbObjectContext& context,
                                                      const ZaDbObjectContext&) const override {
    // The default context passed as the third argument is ignored, so new data for a scale starts
    // at the class defaults (origin, rotation 0, factors 1), whatever the object's other scales
    // hold.
    ZaSmartPtr<ZaDbBlkRefObjectContextData> made(new ZaDbBlkRefObjectContextData, kZaRxObjAttach);
    made->setContext(context);
    return ZaSmartPtr<ZaDbObjectContextData>(made.get());
  }
};

/// A metric drawing with CANNOSCALE 1:5, a block reference with data for
/// 1:1 (default) and 1:2, and a recorder whose context is the drawing's.
struct AnnoFixture {
  ZaStaticRxObject<AnnoContextPE> ext;  // outlives the classes it extends
  // Members are built in this order and destroyed in reverse: the runtime comes before the classes
  // and the drawing made from its host, and the reference and drawing go before the classes they
  // are instances of.
  SysVarRuntime rt;
  ScopedRxClass<ZaDbObjectContextData> data;
  ScopedRxClass<ZaDbAnnotScaleObjectContextData> scaleData;
  ScopedRxClass<ZaDbBlkRefObjectContextData> blkRefData;
  ScopedRxClass<ZaDbBlockReference> blockReference;
  ScopedRxClass<ZaDbObjectContextInterface> iface;
  ScopedRxClass<ZaDbObjectContextDefaultPE> defaultPE;
  ScopedRxClass<ZaDbObjectContextPE> pe;
  ScopedRxClass<ZaGiContextForDbDatabase> contextClass;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true, ZaDb::kMetric);
  ZaSmartPtr<ZaGiContextForDbDatabase> context = ZaGiContextForDbDatabase::createObject();
  ZaSmartPtr<ZaDbBlockReference> ref{new ZaDbBlockReference, kZaRxObjAttach};
  GiDrawRecorder rec;

  AnnoFixture() {
    // The extension is attached to the class, not to this one reference, so the destructor has to
    // take it off again.
    ZaDbBlockReference::desc()->addX(ZaDbObjectContextInterface::desc(), &ext);
    context->setDatabase(db.get(), false);
    rec.giContext = context.get();
    db->addZaDbObject(ref.get());
    // The manager is the store that addContext fills, so it must exist before the two calls below.
    static_cast<ZaDbEntityImpl*>(ZaDbSystemInternals::getImpl(ref.get()))->createContextDataManager();
    // The first scale added becomes the default, so swapping these two calls would make 1:2 the
    // default and change the ratios the tests expect.
    ext.addContext(ref.get(), *scale(L"1:1"));
    ext.addContext(ref.get(), *scale(L"1:2"));
    // The reference has no data for 1:5, so a test has to choose another current scale to reach
    // the 1:2 data.
    db->setCannoscale(scale(L"1:5").get());
  }
  ~AnnoFixture() {
    // The reference is let go while its class still has the extension. After that delX drops the
    // class's link to ext, which dies with this fixture.
    ref = nullptr;
    ZaDbBlockReference::desc()->delX(ZaDbObjectContextInterface::desc());
  }
  ZaSmartPtr<ZaDbAnnotationScale> scale(const wchar_t* name) {
    return ZaDbAnnotationScale::cast(zadbAnnotationScales(db.get())->getContext(name).get());
  }
  // TILEMODE is on in model space, hence the negation.
  void setLayout(bool layout) { ZaDbDatabaseImpl::getImpl(db.get())->setTILEMODE(!layout); }
  ZaString currentName(const ZaGiCommonDraw& draw) {
    ZaSmartPtr<ZaDbAnnotationScale> current = zadbGetCurrentContext(&draw, ref.get());
    // A null scale becomes a name, so a mismatch is reported as text instead of dereferencing
    // null.
    return current ? current->getName() : ZaString(L"none");
  }
};
}  // namespace zatest_ZaDbAnnotationContextTest
namespace zatest_ZaDbAnnotationContextTest {

// Catches the viewport's scale taken in model space or for proxy graphics,
// or ignored on a layout.
TEST(ZaDbAnnotationContext, ViewportScaleAppliesOnLayoutsOnly) {
  AnnoFixture f;
  // Set once and kept for all rows, so a row that expects 1:5 proves that the viewport's scale was
  // there and was passed over.
  f.rec.annotationScaleId = reinterpret_cast<ZaDbStub*>(f.scale(L"1:2")->uniqueIdentifier());
  // The first row meets all three conditions: a layout, a viewport draw and a regeneration that is
  // not for proxy graphics. Each other row breaks exactly one of them and falls back to
  // CANNOSCALE, 1:5.
  const struct {
    const char* name;
    bool layout, viewportDraw;
    ZaGiRegenType regen;
    const wchar_t* expected;
  } rows[] = {
      {"layout viewport", true, true, kZaGiStandardDisplay, L"1:2"},
      {"model viewport", false, true, kZaGiStandardDisplay, L"1:5"},
      {"layout proxy graphics", true, true, kZaGiSaveWorldDrawForProxy, L"1:5"},
      {"layout world draw", true, false, kZaGiStandardDisplay, L"1:5"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    f.setLayout(row.layout);
    f.rec.regenType = row.regen;
    // The two draws have different types, so both are cast to the common base for the conditional
    // to yield a reference to the recorder's own object.
    const ZaGiCommonDraw& draw = row.viewportDraw ? static_cast<const ZaGiCommonDraw&>(f.rec.viewportDraw())
                                                  : static_cast<const ZaGiCommonDraw&>(f.rec.worldDraw());
    EXPECT_EQ(f.currentName(draw), ZaString(row.expected));
  }
}

// Catches a wrong ratio (default over used), default data given when not
// all annotation is visible, and a ratio reported for default data.
TEST(ZaDbAnnotationContext, DataAndScaleRatio) {
  AnnoFixture f;
  ZaSmartPtr<ZaDbAnnotScaleObjectContextData> data;
  double ratio = 0;
  f.db->setCannoscale(f.scale(L"1:2").get());
  ASSERT_TRUE(zadbGetContextDataAndScale(&f.rec.worldDraw(), f.ref.get(), data, &ratio));
  EXPECT_FALSE(data->isDefaultContextData());
  // The default 1:1 has factor 1 and the current 1:2 has 0.5, so 1 / 0.5 = 2. The inverse would
  // give 0.5.
  EXPECT_DOUBLE_EQ(ratio, 2.0);

  f.db->setCannoscale(f.scale(L"1:5").get());  // no data for 1:5
  // With ANNOALLVISIBLE off, an object without data for the current scale yields nothing; with it
  // on, the default data stands in.
  ZaDbDatabaseImpl::getImpl(f.db.get())->setANNOALLVISIBLE(false);
  EXPECT_FALSE(zadbGetContextDataAndScale(&f.rec.worldDraw(), f.ref.get(), data, &ratio));
  ZaDbDatabaseImpl::getImpl(f.db.get())->setANNOALLVISIBLE(true);
  // Cleared so that the 1.0 below must come from this call and not from an earlier one.
  ratio = 0;
  ASSERT_TRUE(zadbGetContextDataAndScale(&f.rec.worldDraw(), f.ref.get(), data, &ratio));
  EXPECT_TRUE(data->isDefaultContextData());
  // Default data is reported as 1 although the current scale is 1:5; dividing the factors would
  // give 1 / 0.2 = 5.
  EXPECT_DOUBLE_EQ(ratio, 1.0);
}

constexpr double kAnnoHalfPi = 1.5707963267948966;

/// An annotative extension that shows its objects at every scale.
struct ForcedVisiblePE : ZaDbAnnotativeObjectPE {
  bool annotative(const ZaDbObject*) const override { return true; }
  ZaResult setAnnotative(ZaDbObject*, bool) override { return eOk; }
  ZaResult setFromStyle(ZaDbObject*, bool&) override { return eOk; }
  bool forceAnnoAllVisible(const ZaDbObject*) const override { return true; }
};

// Catches an object whose extension forces it visible at every scale left
// out at a scale it has no data for, and the base extension's answers.
TEST(ZaDbAnnotationContext, ExtensionForcesAllVisible) {
  // Declared before the fixture so that it is destroyed after the classes it gets attached to.
  ZaStaticRxObject<ForcedVisiblePE> forced;
  AnnoFixture f;
  ScopedRxClass<ZaDbAnnotativeObjectPE> annotativePE;
  ScopedRxClass<ZaDbPaperOrientationPE> orientationPE;
  f.db->setCannoscale(f.scale(L"1:5").get());  // no data for 1:5
  ZaDbDatabaseImpl::getImpl(f.db.get())->setANNOALLVISIBLE(false);
  ZaSmartPtr<ZaDbAnnotScaleObjectContextData> data;
  // The baseline without the extension: the object is left out. ANNOALLVISIBLE stays off from here
  // on, so the changed answer below can come from the extension alone. The null ratio pointer asks
  // for the data without the ratio.
  EXPECT_FALSE(zadbGetContextDataAndScale(&f.rec.worldDraw(), f.ref.get(), data, nullptr));
  ZaDbBlockReference::desc()->addX(ZaDbAnnotativeObjectPE::desc(), &forced);
  EXPECT_TRUE(zadbGetContextDataAndScale(&f.rec.worldDraw(), f.ref.get(), data, nullptr));
  EXPECT_TRUE(data && data->isDefaultContextData());
  ZaDbBlockReference::desc()->delX(ZaDbAnnotativeObjectPE::desc());
  // ForcedVisiblePE overrides neither this method nor decompose, so both calls reach the base
  // class.
  EXPECT_EQ(forced.setForceAnnoAllVisible(f.ref.get(), true), eNotImplementedYet);
  EXPECT_EQ(forced.decompose(f.ref.get(), ZaDb::kDwg, ZaDb::kDHL_1015), eOk);
}

// Catches per-scale placements left behind when the reference moves.
TEST(ZaDbAnnotationContext, ScalePlacementsFollowTransforms) {
  AnnoFixture f;
  auto placement = [&](const ZaDbBlockReference* ref) {
    ZaDbObjectContextPE* pe = ZaDbObjectContextPE::cast(ref->queryX(ZaDbObjectContextInterface::desc()));
    // This looks up the 1:2 entry, which is not the default, so the test sees whether the
    // transform reaches data beyond the default scale's.
    return ZaDbBlkRefObjectContextData::cast(pe->getContextData(ref, *f.scale(L"1:2")).get());
  };
  placement(f.ref.get())->setPositionInEcs(ZaGePoint3d(1, 0, 0));
  // The right-hand factor applies first: (1, 0, 0) turns to (0, 1, 0), then moves to (10, 1, 0).
  // The opposite order would end at (0, 11, 0).
  const ZaGeMatrix3d m = ZaGeMatrix3d::translation(ZaGeVector3d(10, 0, 0)) *
                         ZaGeMatrix3d::rotation(kAnnoHalfPi, ZaGeVector3d::kZAxis, ZaGePoint3d::kOrigin);
  ASSERT_EQ(f.ref->transformBy(m), eOk);
  // Fetched again after the transform, so the check reads what the reference holds now.
  ZaSmartPtr<ZaDbBlkRefObjectContextData> data = placement(f.ref.get());
  ASSERT_TRUE(data);
  EXPECT_TRUE(data->positionInEcs().isEqualTo(ZaGePoint3d(10, 1, 0)));
  EXPECT_NEAR(data->rotation(), kAnnoHalfPi, 1e-12);
}

TEST(ZaDbAnnotationContext, PaperOrientationMark) {
  AnnoFixture f;
  // Extended data is filed under a registered application name, so the name is added before
  // setXData uses it.
  f.db->addRegApp(L"AcadAnnoPO");
  EXPECT_FALSE(zadbIsPaperOriented(nullptr));
  EXPECT_FALSE(zadbIsPaperOriented(f.ref.get()));
  // The second pass replaces the 1 with a 0 under the same application, which shows that the value
  // decides and not the mere presence of the mark.
  for (std::int16_t value : {1, 0}) {
    SCOPED_TRACE(value);
    // The chain is a 1001 item naming the application, followed by a 1070 item with the 16-bit
    // flag.
    ZaSmartPtr<ZaResBuf> app = ZaResBuf::newRb(1001);
    app->setString(L"AcadAnnoPO");
    ZaSmartPtr<ZaResBuf> flag = ZaResBuf::newRb(1070);
    flag->setInt16(value);
    app->setNext(flag.get());
    f.ref->setXData(app.get());
    EXPECT_EQ(zadbIsPaperOriented(f.ref.get()), value == 1);
  }
}

}  // namespace zatest_ZaDbAnnotationContextTest
