// The database's base extensions of records and references, and the drawing
// resources its database extension hands the pipeline, in a new drawing
// made while the core module runs.
#include <gtest/gtest.h>

#include "database/objects/ZaDbDictionary.h"

#include "gi/linetype/GiLinetype.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "database/annotation/ZaDbAnnotationScale.h"
#include "database/annotation/ZaDbAnnotationScaleCollection.h"
#include "database/annotation/ZaDbScaleRuntime.h"
#include "database/database/ZaDbBasePEsImpl.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbCoreModule.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/database/ZaDbDatabasePE.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/layout/ZaDbLayout.h"
#include "database/symtab/ZaDbLinetypeTableRecord.h"
#include "database/annotation/ZaDbObjectContext.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/symtab/ZaDbViewTableRecord.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbBasePEsImplTest {

/// The core module and a new drawing.
struct Drawing {
  ScopedRxRuntime rt;
  ZaRxModule* core = zarxLoadDbCoreModuleInternal();
  ZaStaticRxObject<ZaDbHostAppServices> host;
  ZaSmartPtr<ZaDbDatabase> db;
  Drawing() { db = host.createDatabase(true, ZaDb::kMetric); }
  ~Drawing() {
    db = nullptr;
    zarxDynamicLinker()->unloadModule(L"KV_DbCore.dll");
  }
  ZaDbObjectId addRecord(const ZaDbObjectId& tableId, ZaDbSymbolTableRecord* record) {
    ZaSmartPtr<ZaDbSymbolTableRecord> owned(record, kZaRxObjAttach);
    ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(tableId.safeOpenObject(ZaDb::kForWrite).get());
    return table->add(record);
  }
  ZaDbDatabasePE& pe() { return *static_cast<ZaDbDatabasePE*>(ZaDbBaseDatabasePE::cast(db.get()).get()); }
};

// Pattern length 1, one dash 0.5 with shape scale 2: at annotation scale 1:2
// in tiled mode with MSLTSCALE the pipeline gets 2, 1 and 4 (the rotation
// as recorded); "ByLayer" comes undivided and flagged; no dashes give an
// empty pattern whatever the record's length.
TEST(ZaDbBasePEsImpl, LinetypesForThePipeline) {
  Drawing d;
  ASSERT_NE(d.core, nullptr);
  auto* dashed = new ZaDbLinetypeTableRecord;
  dashed->setName(L"DASHED");
  dashed->setPatternLength(1.0);
  dashed->setNumDashes(1);
  ZaGiLinetypeDash dash;
  dash.length = 0.5;
  dash.shapeScale = 2.0;
  dash.shapeRotation = 0.25;
  dashed->setDashAt(0, dash);
  const ZaDbObjectId dashedId = d.addRecord(d.db->getLinetypeTableId(), dashed);
  auto* empty = new ZaDbLinetypeTableRecord;
  empty->setName(L"EMPTY");
  empty->setPatternLength(3.0);
  const ZaDbObjectId emptyId = d.addRecord(d.db->getLinetypeTableId(), empty);

  ZaSmartPtr<ZaDbAnnotationScale> half =
      ZaDbAnnotationScale::cast(zadbAnnotationScales(d.db.get())->getContext(L"1:2").get());
  ASSERT_TRUE(half);
  d.db->setCannoscale(half.get());
  ZaDbDatabaseImpl::getImpl(d.db.get())->setMSLTSCALE(true);
  ZaDbDatabaseImpl::getImpl(d.db.get())->setTILEMODE(true);

  ZaGiLinetype lt;
  ASSERT_EQ(d.pe().getLineTypeById(d.db.get(), dashedId, lt), eOk);
  EXPECT_DOUBLE_EQ(lt.patternLength(), 2.0);
  ASSERT_EQ(lt.dashes().size(), 1u);
  EXPECT_DOUBLE_EQ(lt.dashes()[0].length, 1.0);
  EXPECT_DOUBLE_EQ(lt.dashes()[0].shapeScale, 4.0);
  EXPECT_DOUBLE_EQ(lt.dashes()[0].shapeRotation, 0.25);
  EXPECT_EQ(lt.flags() & (ZaGiLinetype::kByLayer | ZaGiLinetype::kByBlock), 0u);

  ASSERT_EQ(d.pe().getLineTypeById(d.db.get(), d.db->linetypeIdOf(L"ByLayer"), lt), eOk);
  EXPECT_NE(lt.flags() & ZaGiLinetype::kByLayer, 0u);
  ASSERT_EQ(d.pe().getLineTypeById(d.db.get(), d.db->linetypeIdOf(L"ByBlock"), lt), eOk);
  EXPECT_NE(lt.flags() & ZaGiLinetype::kByBlock, 0u);
  ASSERT_EQ(d.pe().getLineTypeById(d.db.get(), emptyId, lt), eOk);
  EXPECT_EQ(lt.patternLength(), 0.0);
  EXPECT_TRUE(lt.dashes().isEmpty());
  EXPECT_NE(d.pe().getLineTypeById(d.db.get(), nullptr, lt), eOk);

  ZaGiTextStyle style;
  EXPECT_EQ(d.pe().getTextStyleById(d.db.get(), nullptr, style), eNullObjectId);
  EXPECT_EQ(d.pe().getTextStyleById(d.db.get(), ZaDbDatabaseImpl::getImpl(d.db.get())->getTEXTSTYLE(), style), eOk);
}

// The extensions reach their records: a layer opened for read is left so
// after a change; another class's object gives an empty linetype name; the
// global material is a default one; model space names its layout; a plain
// reference is basic and generic.
TEST(ZaDbBasePEsImpl, RecordsAndReferences) {
  Drawing d;
  ASSERT_NE(d.core, nullptr);
  ZaSmartPtr<ZaDbLayerTableRecord> zero =
      ZaDbLayerTableRecord::cast(d.db->layerIdOf(L"0").safeOpenObject(ZaDb::kForRead).get());
  ZaSmartPtr<ZaDbBaseLayerPE> layerPE = ZaDbBaseLayerPE::cast(zero.get());
  ASSERT_TRUE(layerPE);
  EXPECT_EQ(layerPE->name(zero.get()), ZaString(L"0"));
  layerPE->setIsOff(zero.get(), true);
  EXPECT_TRUE(layerPE->isOff(zero.get()));
  EXPECT_FALSE(zero->isWriteEnabled());
  ZaGiLinetype lt;
  lt.setPatternLength(5.0);
  layerPE->getLineType(zero.get(), lt);
  EXPECT_EQ(lt.patternLength(), 0.0);
  EXPECT_ZA_ERROR(layerPE->name(d.db.get()), eNotThatKindOfClass);

  ZaSmartPtr<ZaDbObject> continuous = d.db->linetypeIdOf(L"Continuous").safeOpenObject(ZaDb::kForRead);
  ZaSmartPtr<ZaDbBaseLinetypePE> linetypePE = ZaDbBaseLinetypePE::cast(continuous.get());
  ASSERT_TRUE(linetypePE);
  EXPECT_EQ(linetypePE->name(continuous.get()), ZaString(L"Continuous"));
  EXPECT_EQ(linetypePE->name(zero.get()), ZaString());

  ZaSmartPtr<ZaDbObject> global = d.db->globalMaterialId().safeOpenObject(ZaDb::kForRead);
  ZaSmartPtr<ZaDbBaseMaterialPE> materialPE = ZaDbBaseMaterialPE::cast(global.get());
  ASSERT_TRUE(materialPE);
  EXPECT_TRUE(materialPE->isDefault(global.get()));
  EXPECT_FALSE(materialPE->isDefault(nullptr));

  ZaSmartPtr<ZaDbBlockTableRecord> model =
      ZaDbBlockTableRecord::cast(d.db->modelSpaceId().safeOpenObject(ZaDb::kForWrite).get());
  ZaSmartPtr<ZaDbBaseBlockPE> blockPE = ZaDbBaseBlockPE::cast(model.get());
  ASSERT_TRUE(blockPE);
  // The model layout as the layout dictionary names it.
  ZaSmartPtr<ZaDbDictionary> layouts =
      ZaDbDictionary::cast(d.db->getLayoutDictionaryId(false).safeOpenObject(ZaDb::kForRead).get());
  ASSERT_TRUE(layouts);
  const ZaDbObjectId modelLayout = layouts->getAt(ZaDbFileLiterals::kModelLayoutName);
  ASSERT_FALSE(modelLayout.isNull());
  EXPECT_EQ(ZaDbObjectId(blockPE->getLayoutId(model.get())), modelLayout);
  // A block that is no layout's has none.
  auto* plain = new ZaDbBlockTableRecord;
  plain->setName(L"PLAIN");
  const ZaDbObjectId plainId = d.addRecord(d.db->getBlockTableId(), plain);
  EXPECT_EQ(blockPE->getLayoutId(ZaDbBlockTableRecord::cast(plainId.safeOpenObject().get()).get()), nullptr);
  EXPECT_FALSE(blockPE->isFromExternalReference(model.get()));
  EXPECT_EQ(blockPE->xrefDatabase(model.get()), nullptr);

  ZaSmartPtr<ZaDbBlockReference> ref(new ZaDbBlockReference, kZaRxObjAttach);
  ZaSmartPtr<ZaDbBaseBlockRefPE> refPE = ZaDbBaseBlockRefPE::cast(ref.get());
  ASSERT_TRUE(refPE);
  EXPECT_TRUE(refPE->isBasic(ref.get()));
  EXPECT_TRUE(refPE->isGeneric(ref.get()));
  EXPECT_FALSE(refPE->isMInsert(ref.get()));
  EXPECT_FALSE(refPE->isAttribute(ref.get()));
  ZaRxIteratorPtr attributes = refPE->newAttribIterator(ref.get(), true);
  EXPECT_TRUE(attributes->done());
}

// Named views of the model layout: a model view is listed with the corners
// target ± half the field; a paper view is not.
TEST(ZaDbBasePEsImpl, NamedViewsOfALayout) {
  Drawing d;
  ASSERT_NE(d.core, nullptr);
  for (bool paper : {false, true}) {
    auto* view = new ZaDbViewTableRecord;
    view->setName(paper ? L"SHEET" : L"PLAN");
    view->setTarget(ZaGePoint3d(10, 20, 0));
    view->setWidth(8);
    view->setHeight(4);
    view->setIsPaperspaceView(paper);
    d.addRecord(d.db->getViewTableId(), view);
  }
  ZaSmartPtr<ZaDbBlockTableRecord> model =
      ZaDbBlockTableRecord::cast(d.db->modelSpaceId().safeOpenObject(ZaDb::kForRead).get());
  ZaArray<ZaString> names;
  ZaArray<ZaGePoint3d> corners;
  d.pe().putNamedViewInfo(d.db.get(), model->getLayoutId(), names, corners, nullptr);
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0], ZaString(L"PLAN"));
  ASSERT_EQ(corners.size(), 2u);
  EXPECT_EQ(corners[0], ZaGePoint3d(14, 22, 0));
  EXPECT_EQ(corners[1], ZaGePoint3d(6, 18, 0));
}

// Catches the layout extension missing from layouts, the model layout not
// told apart, model extents read from the layout instead of the header,
// and a setter that leaves a layout open for read unchanged.
TEST(ZaDbBasePEsImpl, LayoutsAndPageSetupChanges) {
  Drawing d;
  ASSERT_NE(d.core, nullptr);
  auto model = ZaDbLayout::cast(d.db->findLayoutNamed(L"Model").safeOpenObject().get());
  auto sheet = ZaDbLayout::cast(d.db->findLayoutNamed(L"Layout1").safeOpenObject().get());
  ZaSmartPtr<ZaDbBaseLayoutPE> pe = ZaDbBaseLayoutPE::cast(sheet.get());
  ASSERT_FALSE(pe.isNull());
  EXPECT_EQ(pe->name(sheet.get()), ZaString(L"Layout1"));
  EXPECT_TRUE(pe->isModelLayout(model.get()));
  EXPECT_FALSE(pe->isModelLayout(sheet.get()));
  EXPECT_EQ(pe->getBlockId(model.get()), static_cast<ZaDbStub*>(d.db->modelSpaceId()));
  EXPECT_TRUE(pe->isOverallVPortErased(sheet.get()));  // never made current: no overall viewport

  ZaDbDatabaseImpl* header = ZaDbDatabaseImpl::getImpl(d.db.get());
  header->setEXTMIN(ZaGePoint3d(5, 0, 0));
  header->setEXTMAX(ZaGePoint3d(1, 2, 3));
  ZaGePoint3d lo, hi;
  EXPECT_FALSE(pe->getApproxExtents(model.get(), lo, hi));
  EXPECT_EQ(lo, ZaGePoint3d(5, 0, 0));
  EXPECT_EQ(hi, ZaGePoint3d(1, 2, 3));
  header->setEXTMIN(ZaGePoint3d(0, 0, 0));
  EXPECT_TRUE(pe->getApproxExtents(model.get(), lo, hi));

  ZaSmartPtr<ZaDbSetBasePlotSettingsPE> set = ZaDbSetBasePlotSettingsPE::cast(sheet.get());
  ASSERT_FALSE(set.isNull());
  ASSERT_FALSE(sheet->isWriteEnabled());
  EXPECT_EQ(set->setPlotRotation(sheet.get(), ZaDbBaseLayoutPE::k90degrees), eOk);
  EXPECT_TRUE(sheet->isWriteEnabled());
  EXPECT_EQ(pe->plotRotation(sheet.get()), ZaDbBaseLayoutPE::k90degrees);
  EXPECT_EQ(set->setStdScaleType(sheet.get(), ZaDbBaseLayoutPE::k1_1), eOk);
  ZaDbBaseLayoutPE::StdScaleType type = ZaDbBaseLayoutPE::kScaleToFit;
  EXPECT_EQ(pe->getStdScaleType(sheet.get(), type), eOk);
  EXPECT_EQ(type, ZaDbBaseLayoutPE::k1_1);
  EXPECT_EQ(thrownCode([&] { pe->name(d.db.get()); }), eNotThatKindOfClass);
}

}  // namespace zatest_ZaDbBasePEsImplTest
