// Block references: placement and block transform, filing of the declared
// placement fields, drawing through the recording draw context (nested
// blocks with by-block traits, attributes, cycles in damaged data).
#include <gtest/gtest.h>

#include <cmath>

#include "database/testsupport/DbEntityTestSupport.h"
#include "database/root/ZaAuditInfo.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "geometry/basics/ZaGeExtents3d.h"

namespace zatest_ZaDbBlockReferenceTest {

constexpr double kPi = 3.141592653589793;

/// A reference in model space to `block`, open for write.
ZaSmartPtr<ZaDbBlockReference> reference(EntityFixture& f, const ZaDbObjectId& block,
                                         const ZaDbObjectId& owner = ZaDbObjectId()) {
  ZaDbBlockReference* ref = new ZaDbBlockReference;
  ref->setBlockTableRecord(block);
  ZaDbObjectId id = f.db->append(owner.isNull() ? f.db->modelSpaceId() : owner, ref);
  return f.write<ZaDbBlockReference>(id);
}

void expectPoint(const ZaGePoint3d& got, double x, double y, double z) {
  EXPECT_NEAR(got.x, x, 1e-9);
  EXPECT_NEAR(got.y, y, 1e-9);
  EXPECT_NEAR(got.z, z, 1e-9);
}

// A new reference: origin, unit scale, no rotation, normal +Z, identity
// transform when its block's base point is the origin.
TEST(ZaDbBlockReference, Defaults) {
  EntityFixture f;
  ZaSmartPtr<ZaDbBlockReference> ref = reference(f, f.db->addBlock(L"B"));
  EXPECT_EQ(ref->position(), ZaGePoint3d::kOrigin);
  EXPECT_EQ(ref->scaleFactors(), ZaGeScale3d::kIdentity);
  EXPECT_EQ(ref->rotation(), 0.0);
  EXPECT_EQ(ref->normal(), ZaGeVector3d::kZAxis);
  EXPECT_TRUE(ref->blockTransform().isEqualTo(ZaGeMatrix3d()));
}

// The block transform T(p) R(rot, n) P(n) S(s) T(-b) applied to a point,
// against values computed once with numpy (arbitrary-axis plane for P).
TEST(ZaDbBlockReference, BlockTransformTable) {
  struct Row {
    ZaGePoint3d position;
    ZaGeScale3d scale;
    double rotation;
    ZaGeVector3d normal;
    ZaGePoint3d base, in, out;
  };
  const Row rows[] = {
      {{0, 0, 0}, {1, 1, 1}, 0.0, {0, 0, 1}, {10, 0, 0}, {10, 0, 0}, {0, 0, 0}},
      {{5, 6, 7}, {2, 3, 4}, kPi / 6, {0, 0, 1}, {0, 0, 0}, {1, 1, 1}, {5.23205080756888, 9.59807621135332, 11.0}},
      {{1, 2, 3}, {1, 1, 1}, 0.0, {0, 0, -1}, {0, 0, 0}, {1, 0, 0}, {0.0, 2.0, 3.0}},
      {{1, 2, 3}, {2, 2, 2}, kPi / 2, {1, 1, 1}, {0, 0, 0}, {1, 0, 0},
       {0.183503419072274, 1.18350341907227, 4.63299316185545}},
      {{0, 0, 0}, {-1, 1, 1}, kPi, {0, 0, 1}, {1, 1, 0}, {2, 1, 0}, {1.0, 0.0, 0.0}},
      {{3, -4, 0.5}, {1, 0.5, 2}, 1.0, {0.6, 0, 0.8}, {1, 2, 3}, {0, 0, 0},
       {0.505418632540829, -3.69883132106024, -5.12906397440562}},
  };
  EntityFixture f;
  int i = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(i);
    ZaSmartPtr<ZaDbBlockReference> ref = reference(f, f.db->addBlock(ZaString().format(L"B%d", i++), r.base));
    ref->setNormal(r.normal);
    ref->setPosition(r.position);
    ref->setScaleFactors(r.scale);
    ref->setRotation(r.rotation);
    expectPoint(ref->blockTransform() * r.in, r.out.x, r.out.y, r.out.z);
  }
}

// Rotations are kept in [0, 2pi]; scales must lie strictly between 1e-15
// and 1e99 in magnitude.
TEST(ZaDbBlockReference, RotationAndScaleValidation) {
  EntityFixture f;
  ZaSmartPtr<ZaDbBlockReference> ref = reference(f, f.db->addBlock(L"B"));
  struct Rot {
    double in, stored;
  };
  for (Rot r : {Rot{-kPi / 2, 3 * kPi / 2}, Rot{7.0, 7.0 - 2 * kPi}, Rot{2 * kPi, 2 * kPi}, Rot{1e16, 0.0},
                Rot{-4 * kPi, 2 * kPi}}) {
    SCOPED_TRACE(r.in);
    ref->setRotation(r.in);
    EXPECT_NEAR(ref->rotation(), r.stored, 1e-12);
  }
  EXPECT_ZA_ERROR(ref->setScaleFactors(ZaGeScale3d(0, 1, 1)), eInvalidInput);
  EXPECT_ZA_ERROR(ref->setScaleFactors(ZaGeScale3d(1e99, 1, 1)), eInvalidInput);
  EXPECT_ZA_ERROR(ref->setScaleFactors(ZaGeScale3d(1e-15, 1, 1)), eInvalidInput);
  ref->setScaleFactors(ZaGeScale3d(2e-15, 1, 1));
  EXPECT_EQ(ref->scaleFactors().sx, 2e-15);
  // A block that demands uniform scaling refuses a non-uniform scale.
  ZaDbObjectId uniform = f.db->addBlock(L"U");
  f.write<ZaDbBlockTableRecord>(uniform)->setBlockScaling(1);
  ZaSmartPtr<ZaDbBlockReference> u = reference(f, uniform);
  EXPECT_ZA_ERROR(u->setScaleFactors(ZaGeScale3d(1, 2, 1)), eCannotScaleNonUniformly);
  EXPECT_EQ(u->setBlockTransform(ZaGeMatrix3d::scaling(ZaGeScale3d(1, 2, 1))), eCannotScaleNonUniformly);
}

// setNormal keeps the object coordinates of the insertion point; a shear
// is no block transform; a transform splits back into the same placement.
TEST(ZaDbBlockReference, NormalAndTransformDecomposition) {
  EntityFixture f;
  ZaSmartPtr<ZaDbBlockReference> ref = reference(f, f.db->addBlock(L"B", ZaGePoint3d(1, 2, 0)));
  ref->setPosition(ZaGePoint3d(3, -4, 0.5));
  ref->setNormal(ZaGeVector3d(0.6, 0, 0.8));
  // (3, -4, 0.5) read as object coordinates of the new normal.
  expectPoint(ZaGeMatrix3d::worldToPlane(ref->normal()) * ref->position(), 3, -4, 0.5);

  ZaGeMatrix3d shear;
  shear[0][1] = 0.5;
  ZaGeMatrix3d before = ref->blockTransform();
  EXPECT_EQ(ref->setBlockTransform(shear), eInvalidInput);
  EXPECT_TRUE(ref->blockTransform().isEqualTo(before));

  ref->setScaleFactors(ZaGeScale3d(2, -3, 4));
  ref->setRotation(kPi / 6);
  ZaGeMatrix3d m = ref->blockTransform();
  ZaSmartPtr<ZaDbBlockReference> other = reference(f, ref->blockTableRecord());
  ASSERT_EQ(other->setBlockTransform(m), eOk);
  EXPECT_TRUE(other->blockTransform().isEqualTo(m, ZaGeTol(1e-9)));
  EXPECT_TRUE(other->position().isEqualTo(ref->position(), ZaGeTol(1e-9)));
  EXPECT_TRUE(other->normal().isEqualTo(ref->normal(), ZaGeTol(1e-9)));
}

// DXF out: a default placement leaves out 41-43, 50 and 210; the bag
// filer writes them all with the array groups; the insertion point goes
// out in object coordinates.
TEST(ZaDbBlockReference, DxfPlacementGroups) {
  EntityFixture f;
  ZaSmartPtr<ZaDbBlockReference> ref = reference(f, f.db->addBlock(L"Door"));
  auto tail = [](const TestDxfFiler& out) {
    std::vector<int> codes = out.codes();
    auto marker = std::find(codes.begin(), codes.end(), 66) != codes.end() ? 66 : 2;
    return std::vector<int>(std::find(codes.begin(), codes.end(), marker), codes.end());
  };
  TestDxfFiler plain;
  plain.type = ZaDb::kCopyFiler;
  ref->dxfOutFields(&plain);
  EXPECT_EQ(tail(plain), (std::vector<int>{2, 10}));
  EXPECT_EQ(plain.items[plain.items.size() - 2]->getString(), ZaString(L"Door"));
  TestDxfFiler bag;
  bag.type = ZaDb::kBagFiler;
  ref->dxfOutFields(&bag);
  EXPECT_EQ(tail(bag), (std::vector<int>{2, 10, 41, 42, 43, 50, 70, 71, 44, 45, 210}));

  ref->setPosition(ZaGePoint3d(3, -4, 0.5));
  ref->setNormal(ZaGeVector3d(0.6, 0, 0.8));
  ref->setPosition(ZaGePoint3d(3, -4, 0.5));
  ref->setScaleFactors(ZaGeScale3d(2, 1, 1));
  TestDxfFiler moved;
  moved.type = ZaDb::kCopyFiler;
  ref->dxfOutFields(&moved);
  EXPECT_EQ(tail(moved), (std::vector<int>{2, 10, 41, 210}));
  // (3, -4, 0.5) in the object coordinates of (0.6, 0, 0.8), from numpy.
  ZaGePoint3d ocs = moved.items[moved.items.size() - 3]->getPoint3d();
  expectPoint(ocs, -4.0, -2.1, 2.2);
}

// DXF in reads what DXF out wrote; the placement comes back in world
// coordinates and the block by name. An empty block name cannot go to a
// DXF file.
TEST(ZaDbBlockReference, DxfRoundTripAndEmptyName) {
  EntityFixture f;
  ZaDbObjectId door = f.db->addBlock(L"Door");
  ZaSmartPtr<ZaDbBlockReference> ref = reference(f, door);
  ref->setNormal(ZaGeVector3d(0.6, 0, 0.8));
  ref->setPosition(ZaGePoint3d(3, -4, 0.5));
  ref->setScaleFactors(ZaGeScale3d(2, 3, 4));
  ref->setRotation(1.25);
  TestController ctrl;
  ctrl.db = f.db.get();
  TestDxfFiler out;
  out.type = ZaDb::kCopyFiler;
  out.ctrl = &ctrl;
  ref->dxfOutFields(&out);
  std::vector<ZaSmartPtr<ZaResBuf>> items(std::find_if(out.items.begin(), out.items.end(),
                                                       [](const ZaSmartPtr<ZaResBuf>& rb) {
                                                         return rb->restype() == 100 &&
                                                                rb->getString() == ZaString(L"AcDbEntity");
                                                       }),
                                          out.items.end());
  ZaSmartPtr<ZaDbBlockReference> back = reference(f, ZaDbObjectId());
  TestDxfFiler in;
  in.type = ZaDb::kCopyFiler;
  in.ctrl = &ctrl;
  in.items = items;
  ASSERT_EQ(back->dxfInFields(&in), eOk);
  EXPECT_EQ(back->blockTableRecord(), door);
  EXPECT_TRUE(back->position().isEqualTo(ref->position(), ZaGeTol(1e-9)));
  EXPECT_TRUE(back->blockTransform().isEqualTo(ref->blockTransform(), ZaGeTol(1e-9)));

  ZaSmartPtr<ZaDbBlockReference> nameless = reference(f, ZaDbObjectId());
  TestDxfFiler file;
  file.ctrl = &ctrl;
  EXPECT_ZA_ERROR(nameless->dxfOutFields(&file), eEmptyRecordName);
}

// The in-memory DWG form carries the declared placement fields, the block
// and the attribute list with its sequence end; a normal (0, 0, -5) is
// read as (0, 0, -1).
TEST(ZaDbBlockReference, DwgMemoryRoundTrip) {
  EntityFixture f;
  ZaDbObjectId block = f.db->addBlock(L"B");
  ZaSmartPtr<ZaDbBlockReference> ref = reference(f, block);
  ref->setPosition(ZaGePoint3d(1, 2, 3));
  ref->setScaleFactors(ZaGeScale3d(2, 2, 5));
  ref->setRotation(0.75);
  EntTestAttribute* attribute = new EntTestAttribute;
  ZaDbObjectId attributeId = ref->appendAttribute(attribute);
  attribute->release();
  auto* impl = static_cast<ZaDbBlockReferenceImpl*>(
      static_cast<ZaDbEntityImpl*>(ZaDbSystemInternals::getImpl(ref.get())));
  impl->addSeqEndIfNotPresent();
  TestController ctrl;
  ctrl.db = f.db.get();
  TestDwgFiler out;
  out.type = ZaDb::kDeepCloneFiler;
  out.ctrl = &ctrl;
  ref->dwgOutFields(&out);

  ZaSmartPtr<ZaDbBlockReference> back = reference(f, ZaDbObjectId());
  TestDwgFiler in;
  in.type = ZaDb::kDeepCloneFiler;
  in.ctrl = &ctrl;
  in.bytes = out.bytes;
  back->dwgInFields(&in);
  EXPECT_EQ(in.pos, in.bytes.size());
  auto* backImpl = static_cast<ZaDbBlockReferenceImpl*>(
      static_cast<ZaDbEntityImpl*>(ZaDbSystemInternals::getImpl(back.get())));
  auto fields = [](const ZaDbBlockPlacement& p, ZaDbFieldDumper& d) { ZaDbBlockPlacement::placementFields(p, d); };
  EXPECT_TRUE(zaDbFieldDifferences<ZaDbBlockPlacement>(*impl, *backImpl, fields).empty());
  EXPECT_EQ(back->blockTableRecord(), block);
  EXPECT_EQ(backImpl->firstSubEntId(), attributeId);
  EXPECT_EQ(backImpl->getSeqEndId(), impl->getSeqEndId());

  TestDwgFiler flipped;
  flipped.wrVector3d(ZaGeVector3d(0, 0, -5));
  EXPECT_EQ(ZaDb::rdR13Extrusion(&flipped), ZaGeVector3d(0, 0, -1));
}

// Catches an id-translated read that drops the reference from its block's
// list although the translated block lists it (a clone's block), or keeps
// it where the block does not; a copy always drops it.
TEST(ZaDbBlockReference, TranslatedBlockKeepsTheListedMark) {
  const struct {
    ZaDb::FilerType type;
    bool listedInNewBlock;
    bool markAfter;
  } rows[] = {{ZaDb::kIdXlateFiler, true, true}, {ZaDb::kIdXlateFiler, false, false}, {ZaDb::kCopyFiler, true, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(int(row.type) * 10 + int(row.listedInNewBlock));
    EntityFixture f;
    const ZaDbObjectId first = f.db->addBlock(L"A"), second = f.db->addBlock(L"B");
    ZaSmartPtr<ZaDbBlockReference> ref = reference(f, first);
    auto* impl = static_cast<ZaDbBlockReferenceImpl*>(
        static_cast<ZaDbEntityImpl*>(ZaDbSystemInternals::getImpl(ref.get())));
    impl->m_inBlockReferenceList = true;
    if (row.listedInNewBlock) ZaDbBlockTableRecordImpl::verifyReferenceId(second, ref->objectId(), true);
    ZaSmartPtr<ZaDbBlockReference> source = reference(f, second);
    TestController ctrl;
    ctrl.db = f.db.get();
    TestDwgFiler out;
    out.type = row.type;
    out.ctrl = &ctrl;
    source->dwgOutFields(&out);
    TestDwgFiler in;
    in.type = row.type;
    in.ctrl = &ctrl;
    in.bytes = out.bytes;
    ref->dwgInFields(&in);
    EXPECT_EQ(ref->blockTableRecord(), second);
    EXPECT_EQ(impl->m_inBlockReferenceList, row.markAfter);
  }
}

// A reference draws its block's entities transformed; by-block colour,
// linetype and lineweight take the values of the reference that draws
// them, through two levels of nesting; a sibling with its own values does
// not inherit, and nothing leaks to the next sibling.
TEST(ZaDbBlockReference, DrawsNestedBlocksWithByBlockTraits) {
  EntityFixture f;
  ZaDbObjectId dashed = f.db->addLinetype(L"Dashed");
  ZaDbObjectId inner = f.db->addBlock(L"Inner");
  EntTestLine* byBlock = new EntTestLine;
  byBlock->setColorIndex(0);
  byBlock->setLinetype(f.db->linetypeIdOf(L"ByBlock"));
  byBlock->setLineWeight(ZaDb::kLnWtByBlock);
  f.db->append(inner, byBlock);
  EntTestLine* own = new EntTestLine;
  own->start = ZaGePoint3d(0, 1, 0);
  own->end = ZaGePoint3d(0, 2, 0);
  own->setColorIndex(5);
  f.db->append(inner, own);

  ZaDbObjectId outer = f.db->addBlock(L"Outer");
  ZaSmartPtr<ZaDbBlockReference> nested = reference(f, inner, outer);
  nested->setPosition(ZaGePoint3d(10, 0, 0));
  nested->setColorIndex(0);  // by block again: takes the outer reference's
  nested->setLinetype(f.db->linetypeIdOf(L"ByBlock"));
  nested->setLineWeight(ZaDb::kLnWtByBlock);
  nested = nullptr;

  ZaSmartPtr<ZaDbBlockReference> top = reference(f, outer);
  top->setPosition(ZaGePoint3d(0, 100, 0));
  top->setScaleFactors(ZaGeScale3d(2, 2, 2));
  top->setColorIndex(1);
  top->setLinetype(dashed);
  top->setLineWeight(ZaDb::kLnWt050);
  ZaSmartPtr<EntTestLine> sibling = f.write<EntTestLine>(f.db->append(f.db->modelSpaceId(), new EntTestLine));
  top->downgradeOpen();
  sibling->downgradeOpen();

  GiDrawRecorder rec;
  f.name(rec);
  rec.drawTop(top.get());
  rec.drawTop(sibling.get());
  std::vector<std::string> expected = {
      "polyline (20,100,0) (22,100,0) {c=1 l=0 lt=Dashed lw=50 ts=1 tr=0}",
      "polyline (20,102,0) (20,104,0) {c=5 l=0 lt=ByLayer lw=-1 ts=1 tr=0}",
      "polyline (0,0,0) (1,0,0) {c=ByLayer l=0 lt=ByLayer lw=-1 ts=1 tr=0}",
  };
  EXPECT_EQ(rec.geometryLines(), expected);
  EXPECT_EQ(rec.log.front(), "draw AcDbBlockReference");
}

// Attributes are drawn after the block, in world coordinates, behind the
// attribute segment; an explode pass leaves them out; draw flags report
// the compound object and its attributes.
TEST(ZaDbBlockReference, AttributesAndDrawFlags) {
  EntityFixture f;
  ZaDbObjectId block = f.db->addBlock(L"Tag");
  f.db->append(block, new EntTestLine);
  ZaSmartPtr<ZaDbBlockReference> ref = reference(f, block);
  ref->setPosition(ZaGePoint3d(5, 0, 0));
  GiRecorderTraits traits;
  EXPECT_EQ(ref->setAttributes(&traits), 0x05u);
  EntTestAttribute* attribute = new EntTestAttribute;
  attribute->at = ZaGePoint3d(7, 7, 0);
  ref->appendAttribute(attribute);
  attribute->release();
  EXPECT_EQ(ref->setAttributes(&traits), 0x25u);
  ZaSmartPtr<EntTestLine> notAnAttribute(new EntTestLine, kZaRxObjAttach);
  EXPECT_ZA_ERROR(ref->appendAttribute(notAnAttribute.get()), eIllegalEntityType);

  GiDrawRecorder rec;
  f.name(rec);
  rec.drawTop(ref.get());
  std::vector<std::string> expected = {
      "polyline (5,0,0) (6,0,0) {c=ByLayer l=0 lt=ByLayer lw=-1 ts=1 tr=0}",
      "startAttributesSegment",
      "text (7,7,0) h=1 \"A\" {c=ByLayer l=0 lt=ByLayer lw=-1 ts=1 tr=0}",
  };
  EXPECT_EQ(rec.geometryLines(), expected);
  GiDrawRecorder explode;
  f.name(explode);
  explode.regenType = kZaGiForExplode;
  explode.drawTop(ref.get());
  EXPECT_EQ(explode.geometryLines().size(), 1u);
}

// Damaged data: a block that holds a reference to itself, directly or
// through another block, is drawn once along each path and the draw ends.
TEST(ZaDbBlockReference, SelfReferencingBlocksEndTheDraw) {
  EntityFixture f;
  ZaDbObjectId a = f.db->addBlock(L"A");
  ZaDbObjectId b = f.db->addBlock(L"B");
  f.db->append(a, new EntTestLine);
  reference(f, b, a) = nullptr;
  reference(f, a, b) = nullptr;
  reference(f, a, a) = nullptr;
  ZaSmartPtr<ZaDbBlockReference> top = reference(f, a);
  GiDrawRecorder rec;
  f.name(rec);
  rec.drawTop(top.get());
  EXPECT_EQ(rec.geometryLines().size(), 1u);
}

// A block whose external reference could not be loaded shows its first
// entity in display passes only.
TEST(ZaDbBlockReference, UnresolvedExternalReference) {
  EntityFixture f;
  ZaDbObjectId block = f.db->addBlock(L"X");
  f.db->append(block, new EntTestLine);
  EntTestLine* second = new EntTestLine;
  second->start = ZaGePoint3d(0, 3, 0);
  f.db->append(block, second);
  f.write<ZaDbBlockTableRecord>(block)->setXrefStatus(5);
  ZaSmartPtr<ZaDbBlockReference> ref = reference(f, block);
  GiRecorderTraits traits;
  EXPECT_EQ(ref->setAttributes(&traits) & 0x2000u, 0x2000u);
  struct Pass {
    ZaGiRegenType type;
    std::size_t lines;
  };
  for (Pass p : {Pass{kZaGiStandardDisplay, 1}, Pass{kZaGiForExtents, 1}, Pass{kZaGiForExplode, 0},
                 Pass{kZaGiSaveWorldDrawForProxy, 0}}) {
    SCOPED_TRACE(p.type);
    GiDrawRecorder rec;
    rec.regenType = p.type;
    rec.drawTop(ref.get());
    EXPECT_EQ(rec.geometryLines().size(), p.lines);
  }
}

// Transforming a reference changes its placement: mirrors become a
// negative X scale (rotation 0 about the YZ plane, pi about the XZ plane),
// a uniform scale multiplies the scale, and a non-uniform one is refused
// without change. The transformed copy has the product transform.
TEST(ZaDbBlockReference, TransformChangesThePlacement) {
  EntityFixture f;
  struct Row {
    const char* name;
    ZaGeMatrix3d m;
    ZaGeScale3d scale;
    double rotation;
    ZaGePoint3d position;
  };
  ZaGeMatrix3d mirrorYZ, mirrorXZ;
  mirrorYZ[0][0] = -1;
  mirrorXZ[1][1] = -1;
  const Row rows[] = {
      {"mirror YZ", mirrorYZ, {-1, 1, 1}, 0.0, {-1, 2, 0}},
      {"mirror XZ", mirrorXZ, {-1, 1, 1}, kPi, {1, -2, 0}},
      {"scale 2", ZaGeMatrix3d::scaling(2.0), {2, 2, 2}, 0.0, {2, 4, 0}},
      {"rotate", ZaGeMatrix3d::rotation(kPi / 2, ZaGeVector3d::kZAxis), {1, 1, 1}, kPi / 2, {-2, 1, 0}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ZaSmartPtr<ZaDbBlockReference> ref = reference(f, f.db->addBlock(ZaString(r.name)));
    ref->setPosition(ZaGePoint3d(1, 2, 0));
    ZaGeMatrix3d expected = r.m * ref->blockTransform();
    ASSERT_EQ(ref->transformBy(r.m), eOk);
    EXPECT_TRUE(ref->scaleFactors().isEqualTo(r.scale));
    EXPECT_NEAR(ref->rotation(), r.rotation, 1e-12);
    expectPoint(ref->position(), r.position.x, r.position.y, r.position.z);
    EXPECT_TRUE(ref->normal().isEqualTo(ZaGeVector3d::kZAxis));
    EXPECT_TRUE(ref->blockTransform().isEqualTo(expected, ZaGeTol(1e-9)));
  }
  ZaSmartPtr<ZaDbBlockReference> ref = reference(f, f.db->addBlock(L"N"));
  ZaGeMatrix3d stretch = ZaGeMatrix3d::scaling(ZaGeScale3d(2, 3, 1));
  EXPECT_EQ(ref->transformBy(stretch), eCannotScaleNonUniformly);
  EXPECT_EQ(ref->scaleFactors(), ZaGeScale3d::kIdentity);
  ZaSmartPtr<ZaDbEntity> copy;
  EXPECT_EQ(ref->getTransformedCopy(stretch, copy), eCannotScaleNonUniformly);
  EXPECT_FALSE(copy);
  ZaGeMatrix3d shear;
  shear[0][1] = 1;
  EXPECT_EQ(ref->getTransformedCopy(shear, copy), eInvalidInput);
  ASSERT_EQ(ref->getTransformedCopy(mirrorYZ, copy), eOk);
  ZaSmartPtr<ZaDbBlockReference> mirrored = ZaDbBlockReference::cast(copy.get());
  ASSERT_TRUE(mirrored);
  EXPECT_TRUE(mirrored->blockTransform().isEqualTo(mirrorYZ * ref->blockTransform(), ZaGeTol(1e-9)));
  EXPECT_EQ(mirrored->blockTableRecord(), ref->blockTableRecord());
}

// The reference is in its block's list of references once; changing the
// block moves it; a block that does not open leaves it out of every list.
TEST(ZaDbBlockReference, BlockReferenceLists) {
  EntityFixture f;
  ZaDbObjectId a = f.db->addBlock(L"A"), b = f.db->addBlock(L"B");
  ZaSmartPtr<ZaDbBlockReference> ref = reference(f, a);
  ZaDbObjectId refId = ref->objectId();
  ref = nullptr;
  EXPECT_EQ(f.read<ZaDbBlockTableRecord>(a)->getBlockReferenceIds(), std::vector<ZaDbObjectId>{refId});
  f.write<ZaDbBlockReference>(refId)->setRotation(1.0);  // closing again adds nothing
  EXPECT_EQ(f.read<ZaDbBlockTableRecord>(a)->getBlockReferenceIds().size(), 1u);
  f.write<ZaDbBlockReference>(refId)->setBlockTableRecord(b);
  EXPECT_TRUE(f.read<ZaDbBlockTableRecord>(a)->getBlockReferenceIds().empty());
  EXPECT_EQ(f.read<ZaDbBlockTableRecord>(b)->getBlockReferenceIds(), std::vector<ZaDbObjectId>{refId});
  f.write<ZaDbBlockReference>(refId)->setBlockTableRecord(f.db->layerIdOf(L"0"));
  EXPECT_TRUE(f.read<ZaDbBlockTableRecord>(b)->getBlockReferenceIds().empty());
}

// Copying between references of one class copies everything; from
// another class it throws.
TEST(ZaDbBlockReference, CopyFrom) {
  EntityFixture f;
  ZaSmartPtr<ZaDbBlockReference> source = reference(f, f.db->addBlock(L"S"));
  source->setPosition(ZaGePoint3d(4, 5, 6));
  source->setColorIndex(3);
  ZaSmartPtr<ZaDbBlockReference> target(new ZaDbBlockReference, kZaRxObjAttach);
  target->copyFrom(source.get());
  EXPECT_EQ(target->position(), ZaGePoint3d(4, 5, 6));
  EXPECT_EQ(target->colorIndex(), 3);
  EXPECT_EQ(target->blockTableRecord(), source->blockTableRecord());
  ZaSmartPtr<EntTestLine> line(new EntTestLine, kZaRxObjAttach);
  EXPECT_ZA_ERROR(target->copyFrom(line.get()), eWrongObjectType);
}

// Reading repairs unusable scale components to 1 with one report; the
// audit unerases an erased block record when fixing.
TEST(ZaDbBlockReference, ScaleRepairAndAudit) {
  EntityFixture f;
  ZaDbObjectId block = f.db->addBlock(L"B");
  ZaSmartPtr<ZaDbBlockReference> ref = reference(f, block);
  TestController ctrl;
  ctrl.db = f.db.get();
  ZaAuditInfo info;
  ctrl.audit = &info;
  TestDxfFiler in;
  in.ctrl = &ctrl;
  in.add(100).setString(L"AcDbEntity");
  in.add(100).setString(L"AcDbBlockReference");
  in.add(41).setDouble(0.0);
  in.add(42).setDouble(2.0);
  in.add(43).setDouble(1e100);
  ASSERT_EQ(ref->dxfInFields(&in), eOk);
  EXPECT_EQ(ref->scaleFactors(), ZaGeScale3d(1, 2, 1));
  EXPECT_EQ(info.numErrors(), 1);

  ZaDbObjectId refId = ref->objectId();
  ref = nullptr;
  f.write<ZaDbBlockTableRecord>(block)->erase();
  ZaSmartPtr<ZaDbBlockReference> open = f.write<ZaDbBlockReference>(refId);
  auto* impl = static_cast<ZaDbBlockReferenceImpl*>(static_cast<ZaDbEntityImpl*>(ZaDbSystemInternals::getImpl(open.get())));
  ZaAuditInfo keep;
  impl->audit(&keep);
  EXPECT_EQ(keep.numErrors(), 1);
  EXPECT_TRUE(block.isErased());
  ZaAuditInfo fix;
  fix.setFixErrors(true);
  impl->audit(&fix);
  EXPECT_FALSE(block.isErased());
  EXPECT_EQ(fix.numFixes(), 1);
}

// Damaged data may nest blocks without end: drawing stops at 256 levels,
// so a chain of 300 distinct blocks draws only the lines within reach.
TEST(ZaDbBlockReference, NestingIsBounded) {
  EntityFixture f;
  std::vector<ZaDbObjectId> blocks;
  for (int i = 0; i < 300; ++i) blocks.push_back(f.db->addBlock(ZaString().format(L"N%d", i)));
  for (int i = 0; i < 300; ++i) {
    f.db->append(blocks[std::size_t(i)], new EntTestLine);
    if (i + 1 < 300) reference(f, blocks[std::size_t(i) + 1], blocks[std::size_t(i)]) = nullptr;
  }
  ZaSmartPtr<ZaDbBlockReference> top = reference(f, blocks[0]);
  GiDrawRecorder rec;
  rec.drawTop(top.get());
  EXPECT_EQ(rec.geometryLines().size(), 256u);
}

// Extents: the block's entities under the block transform (base point
// included); a block without extents gives none.
TEST(ZaDbBlockReference, Extents) {
  EntityFixture f;
  ZaDbObjectId block = f.db->addBlock(L"B", ZaGePoint3d(10, 0, 0));
  EntTestLine* line = new EntTestLine;
  line->start = ZaGePoint3d(10, 0, 0);
  line->end = ZaGePoint3d(11, 1, 0);
  f.db->append(block, line);
  ZaSmartPtr<ZaDbBlockReference> ref = reference(f, block);
  ref->setPosition(ZaGePoint3d(0, 5, 0));
  ref->setScaleFactors(ZaGeScale3d(2.0));
  ZaGeExtents3d ext;
  ASSERT_EQ(ref->getGeomExtents(ext), eOk);
  EXPECT_TRUE(ext.minPoint().isEqualTo(ZaGePoint3d(0, 5, 0)));
  EXPECT_TRUE(ext.maxPoint().isEqualTo(ZaGePoint3d(2, 7, 0)));
  ZaSmartPtr<ZaDbBlockReference> bare = reference(f, f.db->addBlock(L"Empty"));
  ZaGeExtents3d none;
  EXPECT_EQ(bare->getGeomExtents(none), eInvalidExtents);
}

}  // namespace zatest_ZaDbBlockReferenceTest
