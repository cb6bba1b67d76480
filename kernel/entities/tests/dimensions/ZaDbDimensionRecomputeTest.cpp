// Dimension blocks kept current through the recompute extension: a changed
// dimension recomputes when it closes, its measurement is taken on demand,
// an association's update recomputes its dimension, and without an
// extension everything stays as stored.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EntCurveTestSupport.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbDictionaryWithDefault.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/testsupport/ZaDbTableTestClasses.h"
#include "database/objects/ZaDbXrecord.h"
#include "entities/dimensions/ZaDbDimAssoc.h"
#include "entities/dimensions/ZaDbDimensionKinds.h"
#include "entities/dimensions/ZaDbDimensionRecomputePE.h"

namespace zatest_ZaDbDimensionRecomputeTest {
/// Rebuilds a rotated dimension's block as one line from the origin to
/// its first extension line point, and measures that point's distance
/// from the origin.
class LineRecomputer : public ZaDbDimensionRecomputePE {
 public:
  EntityTestDb* db = nullptr;
  int blocks = 0, measures = 0;
  void recomputeDimMeasurement(ZaDbDimension* dim) override {
    ++measures;
    setMeasurementValue(dim, ZaDbRotatedDimension::cast(dim)->dimLinePoint().asVector().length());
  }
  void recomputeDimBlock(ZaDbDimension* dim, ZaDbDimensionObjectContextData*) override {
    ++blocks;
    const ZaDbObjectId block = db->addBlock(ZaString((L"*D" + std::to_wstring(100 + blocks)).c_str()));
    db->append(block, new ZaDbLine(ZaGePoint3d::kOrigin, ZaDbRotatedDimension::cast(dim)->dimLinePoint()));
    dim->setDimBlockId(block);
  }
  void formatMeasurement(ZaDbDimension*, ZaString& out, double value, const ZaString& format) override {
    out = format + ZaString(std::to_wstring(int(value)).c_str());
  }
};

struct RecomputeFixture : CurveFixture {
  ScopedRxClass<ZaDbDictionary> dictionary;
  ScopedRxClass<ZaDbDimStyleTableRecord> dimStyle;
  ScopedRxClass<ZaDbDimension> dim;
  ScopedRxClass<ZaDbRotatedDimension> rotated;
  ScopedRxClass<ZaDbPointRef> pointRef;
  ScopedRxClass<ZaDbOsnapPointRef> osnapRef;
  ScopedRxClass<ZaDbDimAssoc> assoc;
  ScopedRxClass<ZaDbDimensionRecomputePE> recomputeClass;
  ZaStaticRxObject<LineRecomputer> recomputer;

  RecomputeFixture() { recomputer.db = db.get(); }
  ~RecomputeFixture() {
    detach();
    db = nullptr;  // its objects go while their classes are registered
  }
  void attach() { ZaDbRotatedDimension::desc()->addX(ZaDbDimensionRecomputePE::desc(), &recomputer); }
  void detach() { ZaDbRotatedDimension::desc()->delX(ZaDbDimensionRecomputePE::desc()); }

  /// A resident rotated dimension measuring from (3,4,0), with a block of
  /// one line along y.
  ZaDbObjectId addDim() {
    const ZaDbObjectId block = db->addBlock(L"*D1");
    db->append(block, new ZaDbLine(ZaGePoint3d::kOrigin, ZaGePoint3d(0, 1, 0)));
    auto* d = new ZaDbRotatedDimension;
    d->setDimLinePoint(ZaGePoint3d(3, 4, 0));
    d->setDimBlockId(block);
    return db->append(db->modelSpaceId(), d);
  }
  std::vector<std::string> drawn(const ZaDbObjectId& id) {
    GiDrawRecorder rec;
    rec.drawTop(read<ZaDbDimension>(id).get());
    std::vector<std::string> out;
    for (const std::string& l : rec.geometryLines()) out.push_back(l.substr(0, l.find(" {")));
    return out;
  }
};
}  // namespace zatest_ZaDbDimensionRecomputeTest
namespace zatest_ZaDbDimensionRecomputeTest {

// Catches a moved dimension that keeps drawing its old block, a recompute
// run for a dimension that was only opened, and one run without an
// extension attached.
TEST(ZaDbDimensionRecompute, ChangedDimensionRecomputesWhenItCloses) {
  RecomputeFixture f;
  const ZaDbObjectId id = f.addDim();
  f.write<ZaDbRotatedDimension>(id)->setDimLinePoint(ZaGePoint3d(6, 8, 0));
  EXPECT_EQ(f.drawn(id), (std::vector<std::string>{"polyline (0,0,0) (0,1,0)"}));  // no extension: as stored

  f.attach();
  f.write<ZaDbRotatedDimension>(id);
  EXPECT_EQ(f.recomputer.blocks, 0);
  f.write<ZaDbRotatedDimension>(id)->setDimLinePoint(ZaGePoint3d(3, 4, 0));
  EXPECT_EQ(f.recomputer.blocks, 1);
  EXPECT_EQ(f.drawn(id), (std::vector<std::string>{"polyline (0,0,0) (3,4,0)"}));
}

// Catches a measurement that is not taken when none is stored, taken again
// once stored, or a format that ignores the extension.
TEST(ZaDbDimensionRecompute, MeasurementAndFormatThroughTheExtension) {
  RecomputeFixture f;
  const ZaDbObjectId id = f.addDim();
  ZaString text(L"kept");
  {
    ZaSmartPtr<ZaDbRotatedDimension> d = f.write<ZaDbRotatedDimension>(id);
    EXPECT_EQ(d->measurement(), -1.0);
    d->formatMeasurement(text, 5.0, L"x");
    EXPECT_EQ(text, ZaString(L"kept"));
  }
  f.attach();
  ZaSmartPtr<ZaDbRotatedDimension> d = f.write<ZaDbRotatedDimension>(id);
  EXPECT_EQ(d->getMeasurement(), -1.0);
  EXPECT_DOUBLE_EQ(d->measurement(), 5.0);
  EXPECT_DOUBLE_EQ(d->measurement(), 5.0);
  EXPECT_EQ(f.recomputer.measures, 1);
  d->formatMeasurement(text, 5.0, L"x=");
  EXPECT_EQ(text, ZaString(L"x=5"));
}

// Catches an association update that leaves the dimension's block as it
// was after its geometry moved, and one that reports success for a
// dimension that does not open.
TEST(ZaDbDimensionRecompute, AssociationUpdateRecomputesItsDimension) {
  RecomputeFixture f;
  const ZaDbObjectId id = f.addDim();
  ZaSmartPtr<ZaDbDimAssoc> assoc = makeEnt<ZaDbDimAssoc>();
  ZaDbObjectId assocId;
  ASSERT_EQ(assoc->post(id, assocId, true), eOk);
  assoc = nullptr;
  f.attach();
  EXPECT_EQ(f.write<ZaDbDimAssoc>(assocId)->updateDimension(true, false), eOk);
  EXPECT_GT(f.recomputer.blocks, 0);
  EXPECT_EQ(f.drawn(id), (std::vector<std::string>{"polyline (0,0,0) (3,4,0)"}));
  f.write<ZaDbDimAssoc>(assocId)->setDimObjId(ZaDbObjectId());
  EXPECT_EQ(f.write<ZaDbDimAssoc>(assocId)->updateDimension(true, false), eNullObjectPointer);
}

/// A drawing with its standard tables (the block table among them) and
/// a host, with the dimension classes.
struct TableRuntime {
  DrawingRuntimeClasses classes;
  ScopedRxClass<ZaDbXrecord> xrecord;
  ScopedRxClass<ZaDbCurve> curve;
  ScopedRxClass<ZaDbLine> line;
  ScopedRxClass<ZaDbDimStyleTableRecord> dimStyle;
  ScopedRxClass<ZaDbDimStyleTable> dimStyleTable;
  ScopedRxClass<ZaDbDimension> dim;
  ScopedRxClass<ZaDbRotatedDimension> rotated;
  ZaStaticRxObject<ZaDbHostAppServices> host;
  ZaSmartPtr<ZaDbDatabase> db = host.createDatabase(true);
  ~TableRuntime() { db = nullptr; }
};

// Catches a recompute that fills a block other dimensions share (they
// would all change), and a dimension with its own block given a new one.
TEST(ZaDbDimensionRecompute, BlockForWriteIsTheDimensionsOwn) {
  TableRuntime rt;
  ZaSmartPtr<ZaDbObject> tableObj = rt.db->getBlockTableId().safeOpenObject(ZaDb::kForWrite);
  ZaSmartPtr<ZaDbBlockTableRecord> shared(new ZaDbBlockTableRecord, kZaRxObjAttach);
  shared->setName(L"*D");
  const ZaDbObjectId own = dynamic_cast<ZaDbSymbolTable*>(tableObj.get())->add(shared.get());
  shared->appendZaDbEntity(ZaSmartPtr<ZaDbLine>(new ZaDbLine, kZaRxObjAttach).get());
  shared = nullptr;
  tableObj = nullptr;
  ZaSmartPtr<ZaDbRotatedDimension> d(new ZaDbRotatedDimension, kZaRxObjAttach);
  ZaSmartPtr<ZaDbBlockTableRecord> ms =
      ZaDbBlockTableRecord::cast(rt.db->modelSpaceId().openObject(ZaDb::kForWrite).get());
  ms->appendZaDbEntity(d.get());
  d->setDimBlockId(own, true);
  EXPECT_EQ(d->dimBlock(ZaDb::kForWrite)->objectId(), own);
  d->setDimBlockId(own, false);  // shared with another dimension
  ZaSmartPtr<ZaDbBlockTableRecord> fresh = d->dimBlock(ZaDb::kForWrite);
  ASSERT_TRUE(fresh);
  EXPECT_NE(fresh->objectId(), own);
  EXPECT_EQ(d->dimBlockId(), fresh->objectId());
  EXPECT_TRUE(d->isSingleDimBlockReference());
  EXPECT_TRUE(fresh->newIterator()->done());
  EXPECT_EQ(ZaString(fresh->getName()).left(2), ZaString(L"*D"));
  fresh = nullptr;
  ZaSmartPtr<ZaDbBlockTableRecord> kept = ZaDbBlockTableRecord::cast(own.openObject(ZaDb::kForRead).get());
  EXPECT_FALSE(kept->newIterator()->done());  // the shared block keeps its line
}

// Catches a forced recompute that runs again when the dimension closes
// (the recompute's own changes taken for a change of the dimension), and
// a change made after it that the close then leaves unrecomputed.
TEST(ZaDbDimensionRecompute, ForcedRecomputeIsNotRepeatedByTheClose) {
  RecomputeFixture f;
  const ZaDbObjectId id = f.addDim();
  f.attach();
  f.write<ZaDbRotatedDimension>(id)->recomputeDimBlock(true);
  EXPECT_EQ(f.recomputer.blocks, 1);
  {
    ZaSmartPtr<ZaDbRotatedDimension> d = f.write<ZaDbRotatedDimension>(id);
    d->recomputeDimBlock(true);
    d->setDimLinePoint(ZaGePoint3d(6, 8, 0));
  }
  EXPECT_EQ(f.recomputer.blocks, 3);
  EXPECT_EQ(f.drawn(id), (std::vector<std::string>{"polyline (0,0,0) (6,8,0)"}));
}

/// Counts block recomputes and changes nothing.
class CountingRecomputer : public ZaDbDimensionRecomputePE {
 public:
  int blocks = 0;
  void recomputeDimMeasurement(ZaDbDimension*) override {}
  void recomputeDimBlock(ZaDbDimension*, ZaDbDimensionObjectContextData*) override { ++blocks; }
  void formatMeasurement(ZaDbDimension*, ZaString&, double, const ZaString&) override {}
};

struct StyleRuntime : TableRuntime {
  ScopedRxClass<ZaDbDimensionRecomputePE> recomputeClass;
  ZaStaticRxObject<CountingRecomputer> recomputer;
  StyleRuntime() { ZaDbRotatedDimension::desc()->addX(ZaDbDimensionRecomputePE::desc(), &recomputer); }
  ~StyleRuntime() { ZaDbRotatedDimension::desc()->delX(ZaDbDimensionRecomputePE::desc()); }

  /// Appends `d` to model space and closes it.
  ZaDbObjectId append(ZaDbDimension* d) {
    ZaSmartPtr<ZaDbDimension> held(d, kZaRxObjAttach);
    ZaSmartPtr<ZaDbBlockTableRecord> ms =
        ZaDbBlockTableRecord::cast(db->modelSpaceId().openObject(ZaDb::kForWrite).get());
    return ms->appendZaDbEntity(d);
  }
  ZaArray<ZaDbObjectId> styleReactors(const ZaDbObjectId& style) {
    return style.openObject(ZaDb::kForRead)->getPersistentReactors();
  }
};

// Catches a new dimension left with DIMSCALE 0 (nothing would scale its
// block), a style that never learns of its dimensions (its changes would
// not reach them), and an erased dimension still told of style changes.
TEST(ZaDbDimensionRecompute, CloseFixesDimscaleAndKeepsTheStyleReactor) {
  StyleRuntime rt;
  auto* d = new ZaDbRotatedDimension;
  d->setDatabaseDefaults(rt.db.get());
  ZaDbDimVarValue zero;
  d->setDimVarOverride(40, zero);
  const ZaDbObjectId style = d->dimensionStyle();
  ASSERT_FALSE(style.isNull());
  const ZaDbObjectId id = rt.append(d);
  EXPECT_EQ(ZaDbDimension::cast(id.openObject(ZaDb::kForRead).get())->dimVar(40).d, 1.0);
  EXPECT_TRUE(rt.styleReactors(style).contains(id));

  ZaSmartPtr<ZaDbObject> opened;
  ASSERT_EQ(id.openObject(opened, ZaDb::kForWrite), eOk);
  opened->erase(true);
  opened = nullptr;
  EXPECT_FALSE(rt.styleReactors(style).contains(id));
}

// Catches a recompute of a dimension without a style that takes the
// current style but not the drawing's current variables, and one that
// overrides variables equal to the style's.
TEST(ZaDbDimensionRecompute, MissingStyleTakesTheDrawingsCurrentVariables) {
  StyleRuntime rt;
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(rt.db.get());
  impl->setDimtxsty(impl->getTEXTSTYLE());  // as the standard style has it
  impl->setDimscale(2.5);
  const ZaDbObjectId id = rt.append(new ZaDbRotatedDimension);
  ZaSmartPtr<ZaDbDimension> d = ZaDbDimension::cast(id.openObject(ZaDb::kForWrite).get());
  d->setDimensionStyle(ZaDbObjectId());
  d->recomputeDimBlock(true);
  EXPECT_EQ(d->dimensionStyle(), ZaDbDatabaseImpl::getImpl(rt.db.get())->getDIMSTYLE());
  EXPECT_EQ(d->dimVar(40).d, 2.5);
  const std::vector<ZaDbDimOverride> overrides = d->dimVarOverrides();
  std::vector<int> codes;
  for (const ZaDbDimOverride& o : overrides) codes.push_back(o.var->code);
  EXPECT_EQ(codes, std::vector<int>{40});
}

}  // namespace zatest_ZaDbDimensionRecomputeTest

namespace zatest_ZaDbDimensionRecomputeTest {
// Catches extents taken from the block the dimension had before its
// change, and extents that rebuild a block that is already current.
TEST(ZaDbDimensionRecompute, ExtentsOfAChangedDimensionComeFromItsNewBlock) {
  RecomputeFixture f;
  const ZaDbObjectId id = f.addDim();
  f.attach();
  ZaSmartPtr<ZaDbRotatedDimension> d = f.write<ZaDbRotatedDimension>(id);
  d->setDimLinePoint(ZaGePoint3d(6, 8, 0));
  ZaGeExtents3d extents;
  ASSERT_EQ(d->getGeomExtents(extents), eOk);
  EXPECT_EQ(f.recomputer.blocks, 1);
  EXPECT_PT_NEAR(extents.minPoint(), ZaGePoint3d(0, 0, 0), 1e-12);
  EXPECT_PT_NEAR(extents.maxPoint(), ZaGePoint3d(6, 8, 0), 1e-12);
  ASSERT_EQ(d->getGeomExtents(extents), eOk);
  EXPECT_EQ(f.recomputer.blocks, 1);
}
}  // namespace zatest_ZaDbDimensionRecomputeTest
