// A block reference exploded through the entities module: the block's
// entities placed by the block transform, uneven scales that a piece
// cannot take refused, blocks that may not be exploded left alone.
#include <gtest/gtest.h>

#include <numbers>

#include "EntCurveTestSupport.h"
#include "gi/vectorizer/GiModule.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "entities/dimensions/ZaDbDimensionKinds.h"
#include "database/objects/ZaDbMaterial.h"
#include "entities/text/ZaDbAttribute.h"
#include "entities/text/ZaDbAttributeDefinition.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/filing/ZaDbCloneFilers.h"
#include "entities/module/ZaDbEntitiesModule.h"
#include "database/object/ZaDbIdMapping.h"
#include "database/object/ZaDbObjectOverrule.h"

namespace zatest_ZaDbBlockRefExplodeTest {
/// The entities module's services without its class registration (the
/// fixture registers the classes).
struct ExplodeOnlyModule : ZaDbEntitiesModule {
  void initApp() override {}
  void uninitApp() override {}
};

/// Block "B" with a line (0,0)-(1,0) and a circle at (1,1) of radius 1,
/// referenced from model space at (10,0) turned a quarter.
struct ExplodeFixture : CurveFixture {
  ZaDbObjectId block, ref;
  ExplodeFixture() {
    zagiInitialize();
    zarxDynamicLinker()->loadModuleObj(ZaRxStaticModule<ExplodeOnlyModule>::createModule(L"KV_DbEntities.qx"), false);
    block = db->addBlock(L"B");
    ZaSmartPtr<ZaDbLine> line = makeEnt<ZaDbLine>();
    line->setEndPoint(ZaGePoint3d(1, 0, 0));
    db->append(block, line.detach());
    ZaSmartPtr<ZaDbCircle> circle = makeEnt<ZaDbCircle>();
    circle->setCenter(ZaGePoint3d(1, 1, 0));
    circle->setRadius(1);
    db->append(block, circle.detach());
    ZaSmartPtr<ZaDbBlockReference> r = makeEnt<ZaDbBlockReference>();
    r->setBlockTableRecord(block);
    r->setPosition(ZaGePoint3d(10, 0, 0));
    r->setRotation(std::numbers::pi / 2);
    ref = db->append(db->modelSpaceId(), r.detach());
  }
  ~ExplodeFixture() {
    db = ZaSmartPtr<EntityTestDb>();
    zagiUninitialize();
  }
};
}  // namespace zatest_ZaDbBlockRefExplodeTest
namespace zatest_ZaDbBlockRefExplodeTest {

// Catches pieces left in block coordinates, scaled about the wrong point or
// turned the wrong way.
TEST(ZaDbBlockRefExplode, PiecesPlacedByTheBlockTransform) {
  ExplodeFixture f;
  f.write<ZaDbBlockReference>(f.ref)->setScaleFactors(ZaGeScale3d(2, 2, 2));
  ZaArray<ZaRxObjectPtr> pieces;
  ASSERT_EQ(f.read<ZaDbBlockReference>(f.ref)->explode(pieces), eOk);
  ASSERT_EQ(pieces.length(), 2u);
  ZaSmartPtr<ZaDbLine> line = ZaDbLine::cast(pieces[0].get());
  ZaSmartPtr<ZaDbCircle> circle = ZaDbCircle::cast(pieces[1].get());
  ASSERT_TRUE(line && circle);
  EXPECT_TRUE(line->startPoint().isEqualTo(ZaGePoint3d(10, 0, 0)));
  EXPECT_TRUE(line->endPoint().isEqualTo(ZaGePoint3d(10, 2, 0)));
  EXPECT_TRUE(circle->center().isEqualTo(ZaGePoint3d(8, 2, 0)));
  EXPECT_NEAR(circle->radius(), 2.0, 1e-12);
}

// Catches pieces half made when a nested reference can neither take an
// uneven scale nor be exploded (its block may not be), and a block that may
// not be exploded exploded anyway.
TEST(ZaDbBlockRefExplode, RefusalsLeaveNoPieces) {
  ExplodeFixture f;
  const ZaDbObjectId locked = f.db->addBlock(L"N");
  f.db->append(locked, makeEnt<ZaDbLine>().detach());
  f.write<ZaDbBlockTableRecord>(locked)->setExplodable(false);
  ZaSmartPtr<ZaDbBlockReference> nested = makeEnt<ZaDbBlockReference>();
  nested->setBlockTableRecord(locked);
  f.db->append(f.block, nested.detach());

  const struct {
    const char* name;
    ZaGeScale3d scale;
    bool blockExplodable;
    ZaResult result;
    unsigned pieces;
  } rows[] = {
      {"uniform", ZaGeScale3d(2, 2, 2), true, eOk, 3},
      {"uneven", ZaGeScale3d(1, 2, 1), true, eCannotScaleNonUniformly, 0},
      {"block not explodable", ZaGeScale3d(1, 1, 1), false, eCannotExplodeEntity, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    f.write<ZaDbBlockReference>(f.ref)->setScaleFactors(row.scale);
    f.write<ZaDbBlockTableRecord>(f.block)->setExplodable(row.blockExplodable);
    ZaArray<ZaRxObjectPtr> pieces;
    EXPECT_EQ(f.read<ZaDbBlockReference>(f.ref)->explode(pieces), row.result);
    EXPECT_EQ(pieces.length(), row.pieces);
  }
}

// A block that holds a reference to itself, exploded under an uneven scale
// (so that every level explodes the next), stops.
TEST(ZaDbBlockRefExplode, SelfNestedBlockStops) {
  ExplodeFixture f;
  ZaSmartPtr<ZaDbBlockReference> inner = makeEnt<ZaDbBlockReference>();
  inner->setBlockTableRecord(f.block);
  f.db->append(f.block, inner.detach());
  f.write<ZaDbBlockReference>(f.ref)->setScaleFactors(ZaGeScale3d(1, 2, 1));
  ZaArray<ZaRxObjectPtr> pieces;
  EXPECT_NE(f.read<ZaDbBlockReference>(f.ref)->explode(pieces), eOk);
  EXPECT_TRUE(pieces.isEmpty());
}

// Catches the geometry explode leaving by-block colours that then show in
// the colour of the space (or the plain explode resolving them, which
// must keep the block's entities as they are), and a hidden reference's
// geometry shown.
TEST(ZaDbBlockRefExplode, GeometryExplodeResolvesByBlockProperties) {
  ExplodeFixture f;
  // The by-block and by-layer materials live in the named objects.
  ScopedRxClass<ZaDbDictionary> dictionaryClass;
  ScopedRxClass<ZaDbMaterial> materialClass;
  ZaSmartPtr<ZaDbDictionary> nod(new ZaDbDictionary, kZaRxObjAttach);
  ZaDbDatabaseImpl::getImpl(f.db.get())->dbIds().namedObjectsDict = f.db->addZaDbObject(nod.get());
  ZaSmartPtr<ZaDbBlockTableRecord> block = f.read<ZaDbBlockTableRecord>(f.block);
  ZaSmartPtr<ZaDbObjectIterator> it = block->newIterator();
  ZaCmColor byBlock;
  byBlock.setColorMethod(ZaCmEntityColor::kByBlock);
  f.write<ZaDbEntity>(it->objectId())->setColor(byBlock);
  ZaCmColor red;
  red.setColorIndex(1);
  f.write<ZaDbBlockReference>(f.ref)->setColor(red);
  for (bool geometry : {true, false}) {
    SCOPED_TRACE(geometry);
    ZaSmartPtr<ZaDbBlockReference> ref = f.read<ZaDbBlockReference>(f.ref);
    ZaArray<ZaRxObjectPtr> pieces;
    ASSERT_EQ(geometry ? ref->explodeGeometry(pieces) : ref->explode(pieces), eOk);
    ASSERT_EQ(pieces.length(), 2u);
    ZaSmartPtr<ZaDbLine> line = ZaDbLine::cast(pieces[0].get());
    ASSERT_TRUE(line);
    EXPECT_EQ(line->color().isByBlock(), !geometry);
    if (geometry) {
      EXPECT_EQ(line->colorIndex(), 1);
    }
    EXPECT_TRUE(line->endPoint().isEqualTo(ZaGePoint3d(10, 1, 0)));
  }
  f.write<ZaDbBlockReference>(f.ref)->setVisibility(ZaDb::kInvisible);
  ZaArray<ZaRxObjectPtr> pieces;
  ASSERT_EQ(f.read<ZaDbBlockReference>(f.ref)->explodeGeometry(pieces), eOk);
  for (const ZaRxObjectPtr& p : pieces) EXPECT_EQ(ZaDbEntity::cast(p.get())->visibility(), ZaDb::kInvisible);
}

// Catches a dimension copied out of a block scaled by 2 that keeps its
// DIMSCALE (arrows and text half the size of the scaled geometry) or its
// DIMLFAC (measured text doubled).
TEST(ZaDbBlockRefExplode, GeometryExplodeScalesDimensionVariables) {
  ExplodeFixture f;
  ScopedRxClass<ZaDbDictionary> dictionaryClass;
  ScopedRxClass<ZaDbMaterial> materialClass;
  ScopedRxClass<ZaDbDimStyleTableRecord> dimStyleClass;
  ScopedRxClass<ZaDbDimension> dimensionClass;
  ScopedRxClass<ZaDbRotatedDimension> rotatedClass;
  ZaSmartPtr<ZaDbDictionary> nod(new ZaDbDictionary, kZaRxObjAttach);
  ZaDbDatabaseImpl::getImpl(f.db.get())->dbIds().namedObjectsDict = f.db->addZaDbObject(nod.get());
  ZaSmartPtr<ZaDbDimStyleTableRecord> style(new ZaDbDimStyleTableRecord, kZaRxObjAttach);
  style->setName(L"Plain");
  const ZaDbObjectId styleId = f.db->addZaDbObject(style.get());
  style = nullptr;
  ZaSmartPtr<ZaDbRotatedDimension> dim = makeEnt<ZaDbRotatedDimension>();
  dim->setDimensionStyle(styleId);
  f.db->append(f.block, dim.detach());
  f.write<ZaDbBlockReference>(f.ref)->setScaleFactors(ZaGeScale3d(2, 2, 2));
  ZaArray<ZaRxObjectPtr> pieces;
  ASSERT_EQ(f.read<ZaDbBlockReference>(f.ref)->explodeGeometry(pieces), eOk);
  const ZaDbDimension* copy = nullptr;
  for (const ZaRxObjectPtr& p : pieces)
    if (const ZaDbDimension* d = dynamic_cast<const ZaDbDimension*>(p.get())) copy = d;
  ASSERT_TRUE(copy);
  EXPECT_DOUBLE_EQ(copy->dimVar(40).d, 2.0);  // DIMSCALE
  EXPECT_DOUBLE_EQ(copy->dimVar(144).d, 0.5);  // DIMLFAC
}

// Catches a nested reference whose extension dictionary is lost through a
// geometry explode, its entries shared with the source instead of cloned,
// and fields carried over with them.
TEST(ZaDbBlockRefExplode, NestedReferencesKeepTheirExtensionDictionaries) {
  ExplodeFixture f;
  ScopedRxClass<ZaDbDictionary> dictionaryClass;
  ScopedRxClass<ZaDbIdMapping> mappingClass;
  ScopedRxClass<ZaDbIdMappingImpl> mappingImplClass;
  ScopedRxClass<ZaDbDeepCloneFiler> deepFilerClass;
  ScopedRxClass<ZaDbWblockCloneFiler> wblockFilerClass;
  ScopedRxClass<ZaDbObjectOverrule> overruleClass;
  ScopedRxClass<ZaDbMaterial> materialClass;
  ZaSmartPtr<ZaDbDictionary> nod(new ZaDbDictionary, kZaRxObjAttach);  // the by-block and by-layer materials
  ZaDbDatabaseImpl::getImpl(f.db.get())->dbIds().namedObjectsDict = f.db->addZaDbObject(nod.get());
  const ZaDbObjectId outer = f.db->addBlock(L"O");
  ZaSmartPtr<ZaDbBlockReference> nested = makeEnt<ZaDbBlockReference>();
  nested->setBlockTableRecord(f.block);
  const ZaDbObjectId nestedId = f.db->append(outer, nested.detach());
  ZaDbObjectId mine;
  {
    ZaSmartPtr<ZaDbBlockReference> source = f.write<ZaDbBlockReference>(nestedId);
    source->createExtensionDictionary();
    ZaSmartPtr<ZaDbDictionary> ext = f.write<ZaDbDictionary>(source->extensionDictionary());
    for (const wchar_t* key : {L"MINE", L"ACAD_FIELD"}) {
      ZaSmartPtr<ZaDbDictionary> entry(new ZaDbDictionary, kZaRxObjAttach);
      f.db->addZaDbObject(entry.get(), ext->objectId());
      const ZaDbObjectId id = ext->setAt(key, entry.get());
      if (key[0] == L'M') mine = id;
    }
  }
  f.write<ZaDbBlockReference>(f.ref)->setBlockTableRecord(outer);
  ZaArray<ZaRxObjectPtr> pieces;
  ASSERT_EQ(f.read<ZaDbBlockReference>(f.ref)->explodeGeometry(pieces), eOk);
  ASSERT_EQ(pieces.length(), 1u);
  ZaSmartPtr<ZaDbBlockReference> copy = ZaDbBlockReference::cast(pieces[0].get());
  ASSERT_TRUE(copy);
  ASSERT_FALSE(copy->extensionDictionary().isNull());
  ZaSmartPtr<ZaDbDictionary> ext = f.read<ZaDbDictionary>(copy->extensionDictionary());
  EXPECT_TRUE(ext->has(L"MINE"));
  EXPECT_NE(ext->getAt(L"MINE"), mine);
  EXPECT_FALSE(ext->has(L"ACAD_FIELD"));
}

/// The explode fixture with the text and attribute classes.
struct AttributeExplodeFixture : ExplodeFixture {
  ScopedRxClass<ZaDbText> text;
  ScopedRxClass<ZaDbAttribute> attribute;
  ScopedRxClass<ZaDbAttributeDefinition> definition;
  ~AttributeExplodeFixture() { db = ZaSmartPtr<EntityTestDb>(); }  // its objects go while their classes live

  /// A reference at (10,0) to `block`, with one attribute of value
  /// `value` at (2,3) unless `value` is null.
  ZaDbObjectId addRef(const ZaDbObjectId& block, const wchar_t* value) {
    ZaSmartPtr<ZaDbBlockReference> r = makeEnt<ZaDbBlockReference>();
    r->setBlockTableRecord(block);
    r->setPosition(ZaGePoint3d(10, 0, 0));
    const ZaDbObjectId id = db->append(db->modelSpaceId(), r.detach());
    if (!value) return id;
    ZaSmartPtr<ZaDbAttribute> a = makeEnt<ZaDbAttribute>();
    a->setTag(L"T");
    a->setTextString(value);
    a->setPosition(ZaGePoint3d(2, 3, 0));
    write<ZaDbBlockReference>(id)->appendAttribute(a.get());
    return id;
  }
};

// Catches a reference to a block that draws nothing (empty, or holding
// only attribute definitions) losing its attributes when exploded, and
// such a reference without attributes reported as exploded.
TEST(ZaDbBlockRefExplode, BlockThatDrawsNothingStillGivesItsAttributes) {
  AttributeExplodeFixture f;
  const ZaDbObjectId empty = f.db->addBlock(L"E");
  const ZaDbObjectId onlyDefinition = f.db->addBlock(L"D");
  ZaSmartPtr<ZaDbAttributeDefinition> def = makeEnt<ZaDbAttributeDefinition>();
  def->setTag(L"T");
  f.db->append(onlyDefinition, def.detach());
  for (const ZaDbObjectId& block : {empty, onlyDefinition}) {
    SCOPED_TRACE(block == empty ? "empty block" : "attribute definition only");
    ZaArray<ZaRxObjectPtr> pieces;
    ASSERT_EQ(f.read<ZaDbBlockReference>(f.addRef(block, L"V"))->explodeGeometry(pieces), eOk);
    ASSERT_EQ(pieces.length(), 1u);
    ZaSmartPtr<ZaDbText> text = ZaDbText::cast(pieces[0].get());
    ASSERT_TRUE(text);
    EXPECT_EQ(ZaString(text->textString()), ZaString(L"V"));
    EXPECT_TRUE(text->position().isEqualTo(ZaGePoint3d(2, 3, 0)));

    ZaArray<ZaRxObjectPtr> none;
    EXPECT_NE(f.read<ZaDbBlockReference>(f.addRef(block, nullptr))->explodeGeometry(none), eOk);
    EXPECT_TRUE(none.isEmpty());
  }
}

}  // namespace zatest_ZaDbBlockRefExplodeTest
