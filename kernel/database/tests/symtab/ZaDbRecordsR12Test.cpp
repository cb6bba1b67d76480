// R12 DXF forms of table records (layer, UCS, view): groups written, read
// back up to the extended data; the view record's lens audit and its
// camera link.
#include <gtest/gtest.h>

#include "database/root/ZaAuditInfo.h"
#include "database/testsupport/ZaDbCoreTestObjects.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/symtab/ZaDbLinetypeTableRecord.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/testsupport/ZaDbTableTestClasses.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "database/symtab/ZaDbUCSTableRecord.h"
#include "database/symtab/ZaDbViewTableRecord.h"
#include "database/object/ZaResBuf.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbRecordsR12Test {

struct R12Runtime : CoreRuntime {
  ScopedRxClass<ZaDbDictionary> dictionary;
  ScopedRxClass<ZaDbDictionaryIterator> dictIterator;
  ScopedRxClass<ZaDbXrecord> xrecord;
  ScopedRxClass<ZaDbFiler> filer;
  ScopedRxClass<ZaDbDwgFiler> dwgFiler;
  ScopedRxClass<ZaDbDxfFiler> dxfFiler;
  ScopedRxClass<ZaResBuf> resBuf;
  ScopedRxClass<ZaDbBaseHostAppServices> base;
  ScopedRxClass<ZaDbHostAppServices> hostClass;
  ScopedRxClass<ZaDbEntity> entity;
  ScopedRxClass<ZaDbSymbolTable> table;
  ScopedRxClass<ZaDbSymbolTableRecord> record;
  ScopedRxClass<ZaDbSymbolTableIterator> iterator;
  ScopedRxClass<ZaDbViewTableRecord> view;
  ScopedRxClass<ZaDbUCSTableRecord> ucs;
  StandardTableClasses tables;
  ZaStaticRxObject<ZaDbHostAppServices> host;
};

/// Writes `record` in R12 form, then an extended-data item that the reader
/// must leave alone; returns the filer rewound.
void writeR12(const ZaDbObject* record, TestDxfFiler& filer) {
  record->dxfOutFields_R12(&filer);
  filer.add(1001).setString(L"APP");
  filer.pos = 0;
}

// Each record writes its R12 groups in the file order and reads them back
// without passing its extended data.
TEST(ZaDbRecordsR12, GroupsAndRoundTrip) {
  R12Runtime rt;
  ZaSmartPtr<ZaDbLayerTableRecord> layer = ZaDbLayerTableRecord::createObject();
  layer->setName(L"Walls");
  ZaCmColor green;
  green.setColorIndex(3);
  layer->setColor(green);
  layer->setIsOff(true);
  layer->setIsLocked(true);
  ZaSmartPtr<ZaDbUCSTableRecord> ucs = ZaDbUCSTableRecord::createObject();
  ucs->setName(L"Tilted");
  ucs->setOrigin(ZaGePoint3d(1, 2, 3));
  ucs->setXAxis(ZaGeVector3d(0, 1, 0));
  ucs->setYAxis(ZaGeVector3d(-1, 0, 0));
  ZaSmartPtr<ZaDbViewTableRecord> view = ZaDbViewTableRecord::createObject();
  view->setName(L"Plan");
  view->setCenterPoint(ZaGePoint2d(5, 6));
  view->setHeight(20);
  view->setWidth(30);
  view->setTarget(ZaGePoint3d(1, 1, 0));
  view->setLensLength(35);

  TestDxfFiler layerOut, ucsOut, viewOut;
  writeR12(layer.get(), layerOut);
  writeR12(ucs.get(), ucsOut);
  writeR12(view.get(), viewOut);
  EXPECT_EQ(layerOut.codes(), (std::vector<int>{2, 70, 62, 6, 1001}));
  EXPECT_EQ(layerOut.items[2]->getInt16(), -3);  // off: negative colour
  EXPECT_EQ(ucsOut.codes(), (std::vector<int>{2, 70, 10, 11, 12, 1001}));
  EXPECT_EQ(viewOut.codes(), (std::vector<int>{2, 70, 40, 10, 41, 11, 12, 42, 43, 44, 50, 71, 1001}));

  ZaSmartPtr<ZaDbLayerTableRecord> layerIn = ZaDbLayerTableRecord::createObject();
  ZaSmartPtr<ZaDbUCSTableRecord> ucsIn = ZaDbUCSTableRecord::createObject();
  ZaSmartPtr<ZaDbViewTableRecord> viewIn = ZaDbViewTableRecord::createObject();
  ASSERT_EQ(layerIn->dxfInFields_R12(&layerOut), eOk);
  ASSERT_EQ(ucsIn->dxfInFields_R12(&ucsOut), eOk);
  ASSERT_EQ(viewIn->dxfInFields_R12(&viewOut), eOk);
  for (TestDxfFiler* f : {&layerOut, &ucsOut, &viewOut}) EXPECT_EQ(f->items[f->pos]->restype(), 1001);
  EXPECT_EQ(layerIn->getName(), L"Walls");
  EXPECT_EQ(layerIn->color().colorIndex(), 3);
  EXPECT_TRUE(layerIn->isOff());
  EXPECT_TRUE(layerIn->isLocked());
  EXPECT_EQ(ucsIn->getName(), L"Tilted");
  EXPECT_EQ(ucsIn->origin(), ZaGePoint3d(1, 2, 3));
  EXPECT_EQ(ucsIn->xAxis(), ZaGeVector3d(0, 1, 0));
  EXPECT_EQ(ucsIn->yAxis(), ZaGeVector3d(-1, 0, 0));
  EXPECT_EQ(viewIn->getName(), L"Plan");
  EXPECT_EQ(viewIn->centerPoint(), ZaGePoint2d(5, 6));
  EXPECT_EQ(viewIn->height(), 20.0);
  EXPECT_EQ(viewIn->width(), 30.0);
  EXPECT_EQ(viewIn->target(), ZaGePoint3d(1, 1, 0));
  EXPECT_EQ(viewIn->lensLength(), 35.0);
}

// R12 files may give a UCS as single coordinates.
TEST(ZaDbRecordsR12, UcsSingleCoordinates) {
  R12Runtime rt;
  TestDxfFiler in;
  in.add(2).setString(L"U");
  in.add(10).setPoint3d(ZaGePoint3d(1, 0, 0));
  in.add(20).setDouble(2);
  in.add(30).setDouble(3);
  in.add(11).setVector3d(ZaGeVector3d(1, 0, 0));
  in.add(12).setVector3d(ZaGeVector3d(0, 0, 0));
  in.add(22).setDouble(1);
  ZaSmartPtr<ZaDbUCSTableRecord> ucs = ZaDbUCSTableRecord::createObject();
  ASSERT_EQ(ucs->dxfInFields_R12(&in), eOk);
  EXPECT_EQ(ucs->origin(), ZaGePoint3d(1, 2, 3));
  EXPECT_EQ(ucs->yAxis(), ZaGeVector3d(0, 1, 0));
}

struct ViewDbFixture {
  R12Runtime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(false);
  ZaDbObjectId addView(bool paper, double lens, const ZaDbObjectId& camera = ZaDbObjectId()) {
    ZaSmartPtr<ZaDbViewTableRecord> view = ZaDbViewTableRecord::createObject();
    view->setName(L"V");  // an empty name is an audit finding of its own
    view->setIsPaperspaceView(paper);
    view->setLensLength(lens);
    view->setCamera(camera);
    return db->addZaDbObject(view.get());
  }
  ZaDbObjectId addObject() {
    ZaSmartPtr<ZaDbObject> object(new CoreTestObject, kZaRxObjAttach);
    return db->addZaDbObject(object.get());
  }
  ZaSmartPtr<ZaDbViewTableRecord> open(const ZaDbObjectId& id, ZaDb::OpenMode mode = ZaDb::kForWrite) {
    ZaSmartPtr<ZaDbObject> object = id.safeOpenObject(mode, true);
    return ZaDbViewTableRecord::cast(object.get());
  }
};

// The audit reports a paper-space lens other than 50 once, and sets it to
// 50 only when fixing; model-space views may have any lens.
TEST(ZaDbRecordsR12, ViewLensAudit) {
  ViewDbFixture f;
  ZaDbObjectId paper = f.addView(true, 35), model = f.addView(false, 35);
  for (bool fix : {false, true}) {
    SCOPED_TRACE(fix);
    ZaAuditInfo info;
    info.setFixErrors(fix);
    f.open(paper)->audit(&info);
    f.open(model)->audit(&info);
    EXPECT_EQ(info.numErrors(), 1);
    EXPECT_EQ(info.numFixes(), fix ? 1 : 0);
    EXPECT_EQ(f.open(paper)->lensLength(), fix ? 50.0 : 35.0);
    EXPECT_EQ(f.open(model)->lensLength(), 35.0);
  }
}

// Two views that swap ids swap cameras too, so each camera stays with its
// id; a swap with another kind of object leaves the camera with the view;
// erasing a view erases its camera.
TEST(ZaDbRecordsR12, ViewCameraLink) {
  ViewDbFixture f;
  ZaDbObjectId camA = f.addObject(), camB = f.addObject();
  ZaDbObjectId a = f.addView(false, 50, camA), b = f.addView(false, 50, camB), other = f.addObject();
  f.open(a)->swapIdWith(b);
  EXPECT_EQ(f.open(a)->camera(), camA);
  EXPECT_EQ(f.open(b)->camera(), camB);
  f.open(a)->swapIdWith(other);
  f.open(other)->erase();
  EXPECT_TRUE(camA.isErased());
  EXPECT_FALSE(camB.isErased());
}

// The view table takes view records only; the abstract view table, the
// base of view and viewport tables, takes any record; its class is
// registered once.
TEST(ZaDbRecordsR12, AbstractViewTable) {
  ViewDbFixture f;
  ScopedRxClass<ZaDbAbstractViewTable> abstractTable;
  ScopedRxClass<ZaDbViewTable> viewTable;
  EXPECT_ZA_ERROR(ZaDbAbstractViewTable::rxInit(), eExtendedError);
  ZaSmartPtr<ZaDbViewTable> views = ZaDbViewTable::createObject();
  ZaSmartPtr<ZaDbAbstractViewTable> any = ZaDbAbstractViewTable::createObject();
  f.db->addZaDbObject(views.get());
  f.db->addZaDbObject(any.get());
  ZaSmartPtr<ZaDbLayerTableRecord> layer = ZaDbLayerTableRecord::createObject();
  layer->setName(L"L");
  EXPECT_ZA_ERROR(views->add(layer.get()), eNotThatKindOfClass);
  EXPECT_FALSE(any->add(layer.get()).isNull());
  ZaSmartPtr<ZaDbViewTableRecord> view = ZaDbViewTableRecord::createObject();
  view->setName(L"V");
  EXPECT_FALSE(views->add(view.get()).isNull());
  EXPECT_EQ(views->isA()->myParent(), ZaDbSymbolTable::desc());
}

// The UCS axes check: faults found, repaired only when fixing, in the
// order X, Y, perpendicularity; sound axes pass untouched.
TEST(ZaDbRecordsR12, UcsAxesAudit) {
  R12Runtime rt;
  struct Row {
    ZaGeVector3d x, y;
    bool fix;
    int faults;
    ZaGeVector3d fixedX, fixedY;
  };
  const Row rows[] = {
      {{2, 0, 0}, {0, 3, 0}, true, 2, {1, 0, 0}, {0, 1, 0}},
      {{1, 0, 0}, {1, 1, 0}, true, 2, {1, 0, 0}, {0, 1, 0}},
      {{0, 0, 0}, {0, 1, 0}, true, 2, {1, 0, 0}, {0, 1, 0}},
      {{2, 0, 0}, {0, 3, 0}, false, 2, {2, 0, 0}, {0, 3, 0}},
      {{0, 1, 0}, {-1, 0, 0}, true, 0, {0, 1, 0}, {-1, 0, 0}},
  };
  int i = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(i++);
    ZaSmartPtr<ZaDbUCSTableRecord> ucs = ZaDbUCSTableRecord::createObject();
    ucs->ucsImpl()->m_ucsXAxis = row.x;
    ucs->ucsImpl()->m_ucsYAxis = row.y;
    ZaAuditInfo info;
    info.setFixErrors(row.fix);
    EXPECT_EQ(zaDbAuditUcsAxes(*ucs->ucsImpl(), &info, ucs.get()), row.faults == 0);
    EXPECT_EQ(info.numErrors(), row.faults);
    EXPECT_EQ(info.numFixes(), row.fix ? row.faults : 0);
    EXPECT_TRUE(ucs->xAxis().isEqualTo(row.fixedX));
    EXPECT_TRUE(ucs->yAxis().isEqualTo(row.fixedY));
  }
  // Without a report and an owner the axes are repaired silently.
  ZaUCSInfo loose;
  loose.m_ucsXAxis = ZaGeVector3d(0, 0, 4);
  EXPECT_FALSE(zaDbAuditUcsAxes(loose, nullptr, nullptr));
  EXPECT_TRUE(loose.m_ucsXAxis.isEqualTo(ZaGeVector3d(0, 0, 1)));
  EXPECT_TRUE(loose.m_ucsXAxis.isPerpendicularTo(loose.m_ucsYAxis));
}

/// The codes of the named xrecord of the view's extension dictionary.
std::vector<int> xrecordCodes(const ZaDbViewTableRecord* view, const wchar_t* name) {
  std::vector<int> codes;
  ZaSmartPtr<ZaDbObject> extObject = view->extensionDictionary().openObject(ZaDb::kForRead);
  ZaSmartPtr<ZaDbDictionary> ext = ZaDbDictionary::cast(extObject.get());
  if (!ext) return codes;
  ZaSmartPtr<ZaDbObject> opened = ext->getAt(name).openObject(ZaDb::kForRead);
  ZaSmartPtr<ZaDbXrecord> xrec = ZaDbXrecord::cast(opened.get());
  for (ZaSmartPtr<ZaResBuf> rb = xrec ? xrec->rbChain() : nullptr; rb; rb = rb->next()) codes.push_back(rb->restype());
  return codes;
}

// View information slots: placeholders until set, set back by empty values;
// the thumbnail in chunks of 127 bytes.
TEST(ZaDbRecordsR12, ViewInformationAndThumbnail) {
  ViewDbFixture f;
  const ZaDbObjectId id = f.addView(false, 50), layout = f.addObject();
  ZaSmartPtr<ZaDbViewTableRecord> view = f.open(id);
  EXPECT_EQ(view->getCategoryName(), L"");
  view->setCategoryName(L"Plans");
  view->setLayerState(L"Walls only");
  view->setLayout(layout);
  view->setViewAssociatedToViewport(true);
  EXPECT_EQ(view->getCategoryName(), L"Plans");
  EXPECT_EQ(view->getLayerState(), L"Walls only");
  EXPECT_EQ(view->getLayout(), layout);
  EXPECT_TRUE(view->isViewAssociatedToViewport());
  EXPECT_EQ(xrecordCodes(view.get(), L"ADSK_XREC_VTRVIEWINFO"), (std::vector<int>{300, 302, 330, 294}));
  view->setLayerState(L"");
  view->setLayout(ZaDbObjectId());
  EXPECT_EQ(view->getLayerState(), L"");
  EXPECT_TRUE(view->getLayout().isNull());
  EXPECT_EQ(xrecordCodes(view.get(), L"ADSK_XREC_VTRVIEWINFO"), (std::vector<int>{300, 292, 293, 294}));

  ZaBinaryData bytes, back;
  for (int i = 0; i < 300; ++i) bytes.append(std::uint8_t(i));
  view->setThumbnail(bytes);
  EXPECT_EQ(xrecordCodes(view.get(), L"ADSK_XREC_VTRTHUMBNAIL"), (std::vector<int>{310, 310, 310}));
  view->getThumbnail(back);
  EXPECT_TRUE(back == bytes);
  view->setThumbnail(ZaBinaryData());
  view->getThumbnail(back);
  EXPECT_TRUE(back.isEmpty());
}

// A DWG save of R14 keeps what the file cannot hold in the round-trip
// record; loading takes it back and leaves no record behind.
TEST(ZaDbRecordsR12, ViewRoundTripForOlderFiles) {
  ViewDbFixture f;
  const ZaDbObjectId id = f.addView(false, 50), section = f.addObject(), style = f.addObject();
  {
    ZaSmartPtr<ZaDbViewTableRecord> view = f.open(id);
    view->setIsCameraPlottable(true);
    view->setLiveSection(section);
    ZaDbViewTableRecordImpl* impl = view->namedViewImpl();
    impl->m_view.m_visualStyleId = style;
    impl->m_ucsSavedWithViewport = true;
    impl->m_view.m_ucsElevation = 5;
    impl->m_view.m_ucsXAxis = ZaGeVector3d(0, 1, 0);
    impl->m_view.m_renderMode = 3;
    view->convertForSave(ZaDb::kDHL_1014, ZaDb::kDwg);
    EXPECT_EQ(xrecordCodes(view.get(), L"ACAD_XREC_ROUNDTRIP"),
              (std::vector<int>{102, 70, 102, 330, 102, 340, 102, 72, 10, 10, 10, 146, 79, 102, 281}));
    view->setIsCameraPlottable(false);
    view->setLiveSection(ZaDbObjectId());
    impl->m_view = ZaViInfo();
    impl->m_ucsSavedWithViewport = false;
  }
  static_cast<ZaDbStub*>(id)->setFlag(ZaDbStub::kStubComposed, false);
  f.open(id)->composeForLoad(ZaDb::kDwg, ZaDb::kDHL_1014, nullptr);
  ZaSmartPtr<ZaDbViewTableRecord> view = f.open(id);
  EXPECT_TRUE(view->isCameraPlottable());
  EXPECT_EQ(view->liveSection(), section);
  EXPECT_EQ(view->namedViewImpl()->m_view.m_visualStyleId, style);
  EXPECT_TRUE(view->isUcsAssociatedToView());
  EXPECT_EQ(view->namedViewImpl()->m_view.m_ucsElevation, 5.0);
  EXPECT_EQ(view->namedViewImpl()->m_view.m_ucsXAxis, ZaGeVector3d(0, 1, 0));
  EXPECT_EQ(view->namedViewImpl()->m_view.m_renderMode, 3);
  EXPECT_TRUE(view->extensionDictionary().isNull());
}

// Text styles and linetypes in R12 DXF: the groups of the later form
// without markers; linetype dashes sized by group 73, lengths only.
TEST(ZaDbRecordsR12, TextStyleAndLinetype) {
  R12Runtime rt;
  ZaSmartPtr<ZaDbTextStyleTableRecord> style = ZaDbTextStyleTableRecord::createObject();
  style->setName(L"Notes");
  style->styleImpl()->m_style.setTextSize(2.5);
  style->styleImpl()->m_style.setBigFontFileName(L"big.shx");
  TestDxfFiler styleOut;
  writeR12(style.get(), styleOut);
  EXPECT_EQ(styleOut.codes(), (std::vector<int>{2, 70, 40, 41, 50, 71, 42, 3, 4, 1001}));
  ZaSmartPtr<ZaDbTextStyleTableRecord> styleIn = ZaDbTextStyleTableRecord::createObject();
  ASSERT_EQ(styleIn->dxfInFields_R12(&styleOut), eOk);
  EXPECT_EQ(styleIn->getName(), L"Notes");
  EXPECT_EQ(styleIn->styleImpl()->m_style.textSize(), 2.5);
  EXPECT_EQ(styleIn->styleImpl()->m_style.bigFontFileName(), L"big.shx");

  TestDxfFiler ltIn;
  ltIn.add(2).setString(L"DASHED");
  ltIn.add(73).setInt16(4);
  ltIn.add(49).setDouble(0.5);
  ltIn.add(49).setDouble(-0.25);
  ZaSmartPtr<ZaDbLinetypeTableRecord> lt = ZaDbLinetypeTableRecord::createObject();
  ASSERT_EQ(lt->dxfInFields_R12(&ltIn), eOk);
  ASSERT_EQ(lt->linetypeImpl()->m_dashes.size(), 2u);
  EXPECT_EQ(lt->linetypeImpl()->m_dashes[1].length, -0.25);
  TestDxfFiler ltOut;
  writeR12(lt.get(), ltOut);
  EXPECT_EQ(ltOut.codes(), (std::vector<int>{2, 70, 3, 72, 73, 40, 49, 49, 1001}));
  TestDxfFiler tooMany;
  tooMany.add(73).setInt16(2);
  for (int i = 0; i < 3; ++i) tooMany.add(49).setDouble(1);
  EXPECT_ZA_ERROR(ZaDbLinetypeTableRecord::createObject()->dxfInFields_R12(&tooMany), eInvalidIndex);
}

}  // namespace zatest_ZaDbRecordsR12Test
