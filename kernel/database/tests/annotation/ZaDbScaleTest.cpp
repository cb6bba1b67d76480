// Scale list entries: defaults and the scale, DWG and DXF filing with the
// temporary flag, the default lists, free names, and older file versions.
#include <gtest/gtest.h>

#include "database/testsupport/DbEntityTestSupport.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/annotation/ZaDbAnnotationScale.h"
#include "database/annotation/ZaDbAnnotationScaleCollection.h"
#include "database/annotation/ZaDbScale.h"
#include "database/viewport/ZaDbViewport.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbScaleTest {
struct ScaleFixture : EntityFixture {
  ScopedRxClass<ZaDbDictionary> dictionaryClass;
  ScopedRxClass<ZaDbScale> scaleClass;
  TestController ctrl;
  ScaleFixture() {
    ctrl.db = db.get();
    // The entity test database starts without a named objects dictionary.
    ZaSmartPtr<ZaDbDictionary> nod(new ZaDbDictionary, kZaRxObjAttach);
    ZaDbDatabaseImpl::getImpl(db.get())->dbIds().namedObjectsDict = db->addZaDbObject(nod.get());
    // An empty scale list: asked for with creation it would get the
    // default scales.
    ZaSmartPtr<ZaDbDictionary> list(new ZaDbDictionary, kZaRxObjAttach);
    db->addZaDbObject(list.get(), nod->objectId());
    nod->setAt(L"ACAD_SCALELIST", list.get());
  }
  /// A new entry in the scale list under `key`, open for write.
  ZaSmartPtr<ZaDbScale> entry(const ZaString& key, const ZaString& name) {
    ZaSmartPtr<ZaDbDictionary> list = write<ZaDbDictionary>(db->getScaleListDictionaryId(false));
    ZaSmartPtr<ZaDbScale> scale(new ZaDbScale, kZaRxObjAttach);
    scale->setScaleName(name);
    db->addZaDbObject(scale.get(), list->objectId());
    list->setAt(key, scale.get());
    return scale;
  }
  std::vector<std::wstring> names() {
    std::vector<std::wstring> out;
    ZaSmartPtr<ZaDbDictionary> list = read<ZaDbDictionary>(db->getScaleListDictionaryId(false));
    for (auto it = list->newIterator(ZaRx::kDictIdOrder); !it->done(); it->next())
      out.push_back(read<ZaDbScale>(it->objectId())->scaleName().c_str());
    return out;
  }
};
}  // namespace zatest_ZaDbScaleTest
namespace zatest_ZaDbScaleTest {

// A new entry: empty name, units 1, not temporary, not the unit scale,
// scale 1; drawing units of 0 or 1e-11 give the scale 0.
TEST(ZaDbScale, DefaultsAndScale) {
  ScaleFixture f;
  ZaSmartPtr<ZaDbScale> s(new ZaDbScale, kZaRxObjAttach);
  EXPECT_TRUE(s->scaleName().isEmpty());
  EXPECT_FALSE(s->isTemporaryScale());
  EXPECT_FALSE(s->isUnitScale());
  EXPECT_EQ(s->scale(), 1.0);
  struct Row {
    double drawing, expected;
  };
  for (const Row& row : {Row{0.0, 0.0}, Row{1e-11, 0.0}, Row{1e-9, 2e9}, Row{50.0, 0.04}}) {
    SCOPED_TRACE(row.drawing);
    s->setPaperUnits(2.0);
    s->setDrawingUnits(row.drawing);
    EXPECT_DOUBLE_EQ(s->scale(), row.expected);
  }
}

// The first DWG field is written 0 and read as the temporary flag only
// when it is 1; DXF carries name, units and unit flag and leaves the
// temporary flag alone; a record without the subclass keeps the defaults.
TEST(ZaDbScale, Filing) {
  ScaleFixture f;
  ZaSmartPtr<ZaDbScale> s = f.entry(L"A0", L"1:50");
  s->setDrawingUnits(50);
  s->setIsUnitScale(true);
  s->setIsTemporaryScale(true);
  TestDwgFiler out;
  out.type = ZaDb::kCopyFiler;
  out.ctrl = &f.ctrl;
  s->dwgOutFields(&out);
  for (std::int16_t first : {0, 1, 2}) {
    SCOPED_TRACE(first);
    TestDwgFiler in;
    in.type = ZaDb::kCopyFiler;
    in.ctrl = &f.ctrl;
    in.bytes = out.bytes;
    // The first field: 16 bits before the name "1:50" (a 16-bit count and
    // four 16-bit units), two doubles and a bool that end the record.
    std::size_t at = in.bytes.size() - (2 + 2 + 2 * 4 + 8 + 8 + 1);
    std::memcpy(in.bytes.data() + at, &first, 2);
    ZaSmartPtr<ZaDbScale> back = f.entry(ZaString(L"X") + ZaString(std::to_wstring(first).c_str()), L"");
    ASSERT_EQ(back->dwgInFields(&in), eOk);
    EXPECT_EQ(back->scaleName(), ZaString(L"1:50"));
    EXPECT_EQ(back->drawingUnits(), 50.0);
    EXPECT_TRUE(back->isUnitScale());
    EXPECT_EQ(back->isTemporaryScale(), first == 1);
  }
  TestDxfFiler dxf;
  dxf.type = ZaDb::kCopyFiler;
  dxf.ctrl = &f.ctrl;
  s->dxfOutFields(&dxf);
  std::vector<int> codes = dxf.codes();
  std::vector<int> tail(codes.end() - 6, codes.end());
  EXPECT_EQ(tail, (std::vector<int>{100, 70, 300, 140, 141, 290}));
  ZaSmartPtr<ZaDbScale> back = f.entry(L"Y", L"");
  TestDxfFiler in;
  in.type = ZaDb::kCopyFiler;
  in.ctrl = &f.ctrl;
  in.items.assign(dxf.items.end() - 6, dxf.items.end());
  ASSERT_EQ(back->dxfInFields(&in), eOk);
  EXPECT_EQ(back->scale(), 0.02);
  EXPECT_FALSE(back->isTemporaryScale());
  ZaSmartPtr<ZaDbScale> plain = f.entry(L"Z", L"");
  TestDxfFiler none;
  none.ctrl = &f.ctrl;
  none.add(70).setInt16(5);
  ASSERT_EQ(plain->dxfInFields(&none), eOk);
  EXPECT_EQ(plain->scale(), 1.0);
}

// An empty scale list gets the default list of the drawing's measurement
// (17 entries, the first the unit scale); a list with entries is kept.
TEST(ZaDbScale, DefaultLists) {
  ScaleFixture f;
  ZaDbDatabaseImpl::getImpl(f.db.get())->setMEASUREMENT(ZaDb::kEnglish);
  zadbInitializeAnnotationScales(f.db.get());
  std::vector<std::wstring> names = f.names();
  ASSERT_EQ(names.size(), 17u);
  EXPECT_EQ(names[1], L"1/128\" = 1'-0\"");
  EXPECT_EQ(names[16], L"1'-0\" = 1'-0\"");
  ZaSmartPtr<ZaDbDictionary> list = f.read<ZaDbDictionary>(f.db->getScaleListDictionaryId(true));
  EXPECT_TRUE(f.read<ZaDbScale>(list->getAt(L"A0"))->isUnitScale());
  EXPECT_TRUE(list->getAt(L"B0").isNull());
  list = nullptr;

  ScaleFixture metric;
  ZaDbDatabaseImpl::getImpl(metric.db.get())->setMEASUREMENT(ZaDb::kMetric);
  zadbInitializeAnnotationScales(metric.db.get());
  names = metric.names();
  ASSERT_EQ(names.size(), 17u);
  EXPECT_EQ(names[10], L"1:50");
  zadbInitializeAnnotationScales(metric.db.get());
  EXPECT_EQ(metric.names().size(), 17u);
}

// Free names: 1:2 taken with 1:2_1 gives 1:2_2; parenthesised with 1:2(1)
// gives 1:2(2); a free name stays and answers false.
TEST(ZaDbScale, NameExists) {
  ScaleFixture f;
  f.entry(L"K1", L"1:2");
  f.entry(L"K2", L"1:2_1");
  f.entry(L"K3", L"1:2(1)");
  ZaString fresh;
  EXPECT_TRUE(ZaDbScale::nameExists(L"1:2", false, &fresh, f.db.get()));
  EXPECT_EQ(fresh, ZaString(L"1:2_2"));
  EXPECT_TRUE(ZaDbScale::nameExists(L"1:2", true, &fresh, f.db.get()));
  EXPECT_EQ(fresh, ZaString(L"1:2(2)"));
  EXPECT_FALSE(ZaDbScale::nameExists(L"3:7", false, &fresh, f.db.get()));
  EXPECT_EQ(fresh, ZaString(L"3:7"));
  EXPECT_FALSE(ZaDbScale::nameExists(L"3:7", false, nullptr, f.db.get()));
}

// Saving to R12 drops every entry; R2000 keeps them.
TEST(ZaDbScale, OlderVersionsDropEntries) {
  ScaleFixture f;
  ZaSmartPtr<ZaDbScale> s = f.entry(L"A0", L"1:1");
  auto* impl = static_cast<ZaDbScaleImpl*>(ZaDbSystemInternals::getImpl(s.get()));
  impl->decomposeForSave(s.get(), ZaDb::kDwg, ZaDb::kDHL_1015);
  EXPECT_FALSE(s->isErased());
  impl->decomposeForSave(s.get(), ZaDb::kDwg, ZaDb::kDHL_1009);
  EXPECT_TRUE(s->isErased());
}

struct ContextFixture : ScaleFixture {
  ScopedRxClass<ZaDbObjectContext> contextClass;
  ScopedRxClass<ZaDbAnnotationScale> annoClass;
  ScopedRxClass<ZaDbAnnotationScaleView> viewClass;
};

// A new context is unbound and temporary with units 1 and 1; units of 0
// or less are refused; an unbound context divides its own units.
TEST(ZaDbAnnotationScale, UnboundContext) {
  ContextFixture f;
  ZaSmartPtr<ZaDbAnnotationScale> c = ZaDbAnnotationScale::createObject();
  ASSERT_TRUE(c);
  double scale = -1;
  EXPECT_TRUE(c->getName().isEmpty());
  EXPECT_EQ(c->getScale(scale), eOk);
  EXPECT_EQ(scale, 1.0);
  EXPECT_TRUE(c->getIsTemporaryScale());
  EXPECT_EQ(c->uniqueIdentifier(), 0);
  EXPECT_EQ(c->setDrawingUnits(0), eInvalidInput);
  EXPECT_EQ(c->setPaperUnits(-1), eInvalidInput);
  c->setDrawingUnits(2);
  c->setPaperUnits(1);
  EXPECT_EQ(c->getScale(scale), eOk);
  EXPECT_EQ(scale, 0.5);
  EXPECT_EQ(c->collectionName(), ZaString(L"ACDB_ANNOTATIONSCALES"));
  EXPECT_EQ(ZaDbAnnotationScaleView::createObject()->collectionName(),
            ZaString(L"ACDB_ANNOTATIONSCALE_VIEW_COLLECTION"));
}

// A bound context reads name and units through its entry at once, writes
// units and names into it, and a bound entry of drawing units 0 gives the
// scale 0; a copy from a context stays bound, one from an entry is not.
TEST(ZaDbAnnotationScale, BoundToAnEntry) {
  ContextFixture f;
  ZaSmartPtr<ZaDbScale> entry = f.entry(L"K1", L"1:20");
  entry->setDrawingUnits(20);
  const ZaDbObjectId id = entry->objectId();
  entry = nullptr;
  ZaSmartPtr<ZaDbAnnotationScale> c = ZaDbAnnotationScale::createObject();
  c->record().m_scaleId = id;
  EXPECT_EQ(c->getName(), ZaString(L"1:20"));
  EXPECT_EQ(c->getDrawingUnits(), 20.0);
  EXPECT_TRUE(c->matchScaleId(c->uniqueIdentifier()));
  c->setPaperUnits(2);
  EXPECT_EQ(f.read<ZaDbScale>(id)->paperUnits(), 2.0);
  c->setName(L"1:10");
  EXPECT_EQ(f.read<ZaDbScale>(id)->scaleName(), ZaString(L"1:10"));
  f.write<ZaDbScale>(id)->setDrawingUnits(0);
  double scale = -1;
  EXPECT_EQ(c->getScale(scale), eOk);
  EXPECT_EQ(scale, 0.0);
  ZaSmartPtr<ZaDbAnnotationScale> copy = ZaDbAnnotationScale::createObject();
  copy->copyFrom(c.get());
  EXPECT_EQ(copy->uniqueIdentifier(), c->uniqueIdentifier());
  ZaSmartPtr<ZaDbAnnotationScale> fromEntry = ZaDbAnnotationScale::createObject();
  fromEntry->copyFrom(f.read<ZaDbScale>(id).get());
  EXPECT_EQ(fromEntry->uniqueIdentifier(), 0);
  EXPECT_EQ(fromEntry->getName(), ZaString(L"1:10"));
  EXPECT_FALSE(fromEntry->getIsTemporaryScale());
}

struct CollectionFixture : ContextFixture {
  ScopedRxClass<ZaDbObjectContextCollection> collectionBase;
  ScopedRxClass<ZaDbObjectContextCollectionIterator> iteratorBase;
  ScopedRxClass<ZaDbAnnotationScaleCollection> collectionClass;
  ScopedRxClass<ZaDbAnnotationScaleViewCollection> viewCollectionClass;
  ScopedRxClass<ZaDbAnnotationScaleCollectionIterator> iteratorClass;
  /// An unbound context of that name and ratio.
  static ZaSmartPtr<ZaDbAnnotationScale> context(const ZaString& name, double paper, double drawing) {
    ZaSmartPtr<ZaDbAnnotationScale> c = ZaDbAnnotationScale::createObject();
    c->setName(name);
    c->setPaperUnits(paper);
    c->setDrawingUnits(drawing);
    return c;
  }
};

// Adding a new name makes one anonymous scale list entry and binds the
// context; a stored name changes nothing; the view collection refuses
// plain contexts; iteration runs in ordinal name order.
TEST(ZaDbAnnotationScaleCollection, AddAndIterate) {
  CollectionFixture f;
  ZaSmartPtr<ZaDbAnnotationScaleCollection> scales = ZaDbAnnotationScaleCollection::createObject(f.db.get());
  ASSERT_TRUE(scales);
  ZaSmartPtr<ZaDbAnnotationScale> tenth = CollectionFixture::context(L"1:10", 1, 10);
  ASSERT_EQ(scales->addContext(tenth.get()), eOk);
  EXPECT_NE(tenth->uniqueIdentifier(), 0);
  EXPECT_EQ(f.read<ZaDbScale>(tenth->record().m_scaleId)->drawingUnits(), 10.0);
  // The empty list got the default scales first.
  const std::vector<std::wstring> names = f.names();
  EXPECT_EQ(names.back(), L"1:10");
  EXPECT_EQ(scales->addContext(CollectionFixture::context(L"1:10", 1, 20).get()), eOk);
  EXPECT_EQ(f.names().size(), names.size());
  EXPECT_EQ(scales->addContext(CollectionFixture::context(L"", 1, 2).get()), eInvalidInput);
  scales->addContext(CollectionFixture::context(L"A", 1, 3).get());
  scales->addContext(CollectionFixture::context(L"1:2", 1, 2).get());
  std::vector<std::wstring> order;
  ZaSmartPtr<ZaDbObjectContextCollectionIterator> it = scales->newIterator();
  for (; !it->done(); it->next()) order.push_back(it->getContext()->getName().c_str());
  EXPECT_EQ(order, (std::vector<std::wstring>{L"1:10", L"1:2", L"A"}));
  EXPECT_FALSE(it->next());
  ZaSmartPtr<ZaDbAnnotationScaleViewCollection> views = ZaDbAnnotationScaleViewCollection::createObject(f.db.get());
  EXPECT_EQ(views->addContext(CollectionFixture::context(L"1:5", 1, 5).get()), eInvalidInput);
  ZaSmartPtr<ZaDbAnnotationScaleView> view = ZaDbAnnotationScaleView::createObject();
  view->setName(L"1:5");
  EXPECT_EQ(views->addContext(view.get()), eOk);
  EXPECT_EQ(scales->addContext(view.get()), eOk);
}

// The current context is found by name; removing it, or the unit scale,
// is refused; removing another bound name erases its entry; an unknown
// name is not found; without a current context the unit scale is current.
TEST(ZaDbAnnotationScaleCollection, CurrentAndRemove) {
  CollectionFixture f;
  ZaDbDatabaseImpl::getImpl(f.db.get())->setMEASUREMENT(ZaDb::kMetric);
  zadbInitializeAnnotationScales(f.db.get());
  ZaSmartPtr<ZaDbAnnotationScaleCollection> scales = ZaDbAnnotationScaleCollection::createObject(f.db.get());
  ZaSmartPtr<ZaDbDictionary> list = f.read<ZaDbDictionary>(f.db->getScaleListDictionaryId(true));
  for (const wchar_t* key : {L"A0", L"A1", L"B0"}) {
    ZaSmartPtr<ZaDbAnnotationScale> c = ZaDbAnnotationScale::createObject();
    c->copyFrom(f.read<ZaDbScale>(list->getAt(key)).get());
    c->record().m_scaleId = list->getAt(key);
    scales->storeContext(c.get());
  }
  const ZaDbObjectId halfId = list->getAt(L"A1");
  list = nullptr;
  EXPECT_EQ(scales->currentContext(nullptr)->getName(), ZaString(L"1:1"));
  EXPECT_EQ(scales->removeContext(L"1:1"), eObjectIsReferenced);
  EXPECT_EQ(scales->setCurrentContext(CollectionFixture::context(L"1:50", 1, 50).get()), eOk);
  EXPECT_EQ(scales->currentContext(nullptr)->getName(), ZaString(L"1:50"));
  EXPECT_EQ(scales->removeContext(L"1:50"), eObjectIsReferenced);
  EXPECT_EQ(scales->removeContext(L"1:2"), eOk);
  EXPECT_TRUE(halfId.isErased());
  EXPECT_FALSE(scales->hasContext(L"1:2"));
  EXPECT_EQ(scales->removeContext(L"7:3"), eKeyNotFound);
  EXPECT_EQ(scales->setCurrentContext(CollectionFixture::context(L"7:3", 7, 3).get()), eKeyNotFound);
  EXPECT_EQ(scales->lockContext(nullptr), eNotImplementedYet);
  ZaSmartPtr<ZaDbAnnotationScaleCollection> loose = ZaDbAnnotationScaleCollection::createObject(nullptr);
  EXPECT_ZA_ERROR(loose->currentContext(nullptr), eNoDatabase);
}

// A viewport takes the first scale list entry of the scale's name as its
// annotation scale and reads it back as a context bound to that entry; a
// name the list does not hold is refused.
TEST(ZaDbAnnotationScale, ViewportAnnotationScale) {
  CollectionFixture f;
  ScopedRxClass<ZaDbViewport> viewportClass;
  ScopedRxClass<ZaDbXrecord> xrecordClass;
  ZaDbDatabaseImpl::getImpl(f.db.get())->setMEASUREMENT(ZaDb::kMetric);
  zadbInitializeAnnotationScales(f.db.get());
  ZaSmartPtr<ZaDbViewport> vp = f.write<ZaDbViewport>(f.db->append(f.db->paperSpaceId(), new ZaDbViewport));
  EXPECT_FALSE(vp->annotationScale());
  EXPECT_EQ(vp->setAnnotationScale(CollectionFixture::context(L"3:7", 3, 7).get()), eInvalidInput);
  ASSERT_EQ(vp->setAnnotationScale(CollectionFixture::context(L"1:50", 1, 50).get()), eOk);
  ZaSmartPtr<ZaDbAnnotationScale> scale = vp->annotationScale();
  ASSERT_TRUE(scale);
  EXPECT_EQ(scale->getName(), ZaString(L"1:50"));
  double ratio = 0;
  EXPECT_EQ(scale->getScale(ratio), eOk);
  EXPECT_EQ(ratio, 0.02);
  ZaSmartPtr<ZaDbDictionary> list = f.read<ZaDbDictionary>(f.db->getScaleListDictionaryId(true));
  EXPECT_EQ(ZaDbObjectId(reinterpret_cast<ZaDbStub*>(scale->uniqueIdentifier())), list->getAt(L"B0"));
}

}  // namespace zatest_ZaDbScaleTest
