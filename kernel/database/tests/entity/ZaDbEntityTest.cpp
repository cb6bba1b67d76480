// The entity base: defaults, setters and their marks, database defaults,
// common DXF groups in and out, the in-memory and file DWG forms, traits
// and the default geometric behaviour.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "database/testsupport/DbEntityTestSupport.h"
#include "database/root/ZaAuditInfo.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "geometry/basics/ZaGeMatrix3d.h"

namespace zatest_ZaDbEntityTest {

/// A line resident in model space of `db`.
ZaSmartPtr<EntTestLine> residentLine(EntityFixture& f) {
  ZaDbObjectId id = f.db->append(f.db->modelSpaceId(), new EntTestLine);
  return f.write<EntTestLine>(id);
}

/// Logs the 16- and 32-bit integers written.
class CallLogDwgFilerBase : public TestDwgFilerBase {
 public:
  std::vector<std::int64_t> calls;
  void wrInt16(std::int16_t v) override {
    calls.push_back(std::uint16_t(v));
    TestDwgFilerBase::wrInt16(v);
  }
  void wrInt32(std::int32_t v) override {
    calls.push_back(std::uint32_t(v));
    TestDwgFilerBase::wrInt32(v);
  }
};
using CallLogDwgFiler = ZaStaticRxObject<CallLogDwgFilerBase>;

const ZaResBuf* groupOf(const TestDxfFiler& filer, int code) {
  for (const auto& rb : filer.items)
    if (rb->restype() == code) return rb.get();
  return nullptr;
}

// A new entity has no layer or linetype until it has a database; resident,
// it reads layer "0" and linetype "ByLayer" and every other default.
TEST(ZaDbEntity, DefaultsBeforeAndAfterJoiningADatabase) {
  EntityFixture f;
  ZaSmartPtr<EntTestLine> loose(new EntTestLine, kZaRxObjAttach);
  EXPECT_TRUE(loose->layerId().isNull());
  EXPECT_TRUE(loose->linetypeId().isNull());
  ZaSmartPtr<EntTestLine> line = residentLine(f);
  EXPECT_EQ(line->layer(), ZaString(L"0"));
  EXPECT_EQ(line->linetype(), ZaString(L"ByLayer"));
  EXPECT_EQ(line->linetypeScale(), 1.0);
  EXPECT_EQ(line->lineWeight(), ZaDb::kLnWtByLayer);
  EXPECT_TRUE(line->entityColor().isByLayer());
  EXPECT_TRUE(line->transparency().isByLayer());
  EXPECT_EQ(line->visibility(), ZaDb::kVisible);
  EXPECT_TRUE(line->castShadows());
  EXPECT_TRUE(line->receiveShadows());
}

// Index 257 (none) is not marked as set, so database defaults replace it;
// an index above 257 is refused and leaves the colour as it was.
TEST(ZaDbEntity, ColorIndexMarksAndLimits) {
  EntityFixture f;
  ZaSmartPtr<EntTestLine> line = residentLine(f);
  line->setColorIndex(257);
  EXPECT_TRUE(line->entityColor().isNone());
  line->setDatabaseDefaults();
  EXPECT_TRUE(line->entityColor().isByLayer());
  line->setColorIndex(3);
  EXPECT_ZA_ERROR(line->setColorIndex(300), eInvalidInput);
  EXPECT_EQ(line->colorIndex(), 3);
  line->setColorIndex(5);
  line->setDatabaseDefaults();
  EXPECT_EQ(line->colorIndex(), 5);
}

// The file lineweight table both ways: indexes 24 to 27 read as 0, 28 and
// 29 as by layer, anything outside as by layer; by layer is written as 29
// and a weight outside the table has no index.
TEST(ZaDbEntity, LineWeightTable) {
  struct ByIndex {
    int index, weight;
  };
  for (ByIndex r : {ByIndex{0, 0}, ByIndex{7, 25}, ByIndex{23, 211}, ByIndex{25, 0}, ByIndex{28, -1},
                    ByIndex{29, -1}, ByIndex{30, -2}, ByIndex{31, -3}, ByIndex{32, -1}, ByIndex{-1, -1}}) {
    SCOPED_TRACE(r.index);
    EXPECT_EQ(ZaDbUtils::lineWeightByIndex(std::int8_t(r.index)), r.weight);
  }
  struct ToIndex {
    int weight, index;
  };
  for (ToIndex r : {ToIndex{211, 23}, ToIndex{0, 0}, ToIndex{-1, 29}, ToIndex{-2, 30}, ToIndex{-3, 31},
                    ToIndex{53, 12}, ToIndex{7, 0xFFFF}}) {
    SCOPED_TRACE(r.weight);
    EXPECT_EQ(ZaDbUtils::lineWeightIndex(ZaDb::LineWeight(r.weight)), r.index);
  }
  EntityFixture f;
  ZaSmartPtr<EntTestLine> line = residentLine(f);
  line->setLineWeight(ZaDb::LineWeight(7));
  EXPECT_EQ(line->lineWeight(), ZaDb::kLnWtByLayer);
}

// Appending to the "ACAD" extended data starts the block when there is
// none and adds after its last item otherwise.
TEST(ZaDbEntity, AppendAcadXData) {
  EntityFixture f;
  f.db->addRegApp(L"ACAD");
  ZaSmartPtr<EntTestLine> line = residentLine(f);
  ZaSmartPtr<ZaResBuf> one = ZaResBuf::newRb(1070);
  one->setInt16(1);
  ZaDbUtils::appendZevuXData(line.get(), one.get());
  ZaSmartPtr<ZaResBuf> two = ZaResBuf::newRb(1000);
  two->setString(L"two");
  ZaDbUtils::appendZevuXData(line.get(), two.get());
  ZaSmartPtr<ZaResBuf> data = line->xData(L"ACAD");
  ASSERT_TRUE(data);
  EXPECT_EQ(data->restype(), 1001);
  EXPECT_EQ(data->getString(), ZaString(L"ACAD"));
  ASSERT_TRUE(data->next() && data->next()->next());
  EXPECT_EQ(data->next()->getInt16(), 1);
  EXPECT_EQ(data->next()->next()->getString(), ZaString(L"two"));
  EXPECT_TRUE(ZaDbUtils::objectIdsArrayToStubPtrArray(ZaArray<ZaDbObjectId>()).isEmpty());
}

// Database defaults: a wrong or missing database is refused before any
// change; an entity read from a file keeps its marked properties but turns
// visible and takes a null layer.
TEST(ZaDbEntity, DatabaseDefaults) {
  EntityFixture f;
  ZaSmartPtr<EntTestLine> loose(new EntTestLine, kZaRxObjAttach);
  EXPECT_ZA_ERROR(loose->setDatabaseDefaults(nullptr), eNoDatabase);
  ZaSmartPtr<EntityTestDb> other(new EntityTestDb, kZaRxObjAttach);
  ZaSmartPtr<EntTestLine> line = residentLine(f);
  EXPECT_ZA_ERROR(line->setDatabaseDefaults(other.get()), eWrongDatabase);

  auto* r = static_cast<ZaDbEntityImpl*>(ZaDbSystemInternals::getImpl(line.get()));
  r->m_color.setColorIndex(4);
  r->m_lineWeightIndex = 7;
  r->m_linetypeScale = 3.0;
  r->setInvisible(true);
  r->m_layerId.setNull();
  r->m_propertySet = ZaDbEntityImpl::kAllFromFile;
  line->setDatabaseDefaults();
  EXPECT_EQ(line->colorIndex(), 4);
  EXPECT_EQ(line->lineWeight(), ZaDb::kLnWt025);
  EXPECT_EQ(line->linetypeScale(), 3.0);
  EXPECT_EQ(line->visibility(), ZaDb::kVisible);
  EXPECT_EQ(line->layerId(), f.db->layerIdOf(L"0"));

  ZaSmartPtr<EntTestLine> fresh(new EntTestLine, kZaRxObjAttach);
  fresh->setLinetypeScale(2.0);
  fresh->setDatabaseDefaults(f.db.get());
  EXPECT_EQ(fresh->linetypeScale(), 2.0);
  EXPECT_EQ(fresh->layerId(), f.db->layerIdOf(L"0"));
}

// Copying properties carries the marks (a copied colour counts as set) but
// not the visual styles.
TEST(ZaDbEntity, PropertiesFromCopiesMarksNotVisualStyles) {
  EntityFixture f;
  ZaSmartPtr<EntTestLine> source = residentLine(f);
  source->setColorIndex(6);
  source->setLayer(f.db->addLayer(L"Walls"));
  source->setVisualStyle(f.db->layerIdOf(L"0"));
  ZaSmartPtr<EntTestLine> target(new EntTestLine, kZaRxObjAttach);
  target->setPropertiesFrom(source.get());
  EXPECT_EQ(target->colorIndex(), 6);
  EXPECT_EQ(target->layer(), ZaString(L"Walls"));
  EXPECT_TRUE(target->visualStyleId(ZaDbEntity::kFullVisualStyle).isNull());
  target->setDatabaseDefaults(f.db.get());
  EXPECT_EQ(target->colorIndex(), 6);
}

// Visual style types are 0 to 2; setters by name report what they lack.
TEST(ZaDbEntity, SetterErrors) {
  EntityFixture f;
  ZaSmartPtr<EntTestLine> line = residentLine(f);
  EXPECT_THROW(line->visualStyleId(ZaDbEntity::VisualStyleType(3)), ZaError_InvalidIndex);
  EXPECT_EQ(line->setVisualStyle(ZaDbObjectId(), ZaDbEntity::VisualStyleType(3)), eInvalidIndex);
  EXPECT_EQ(line->setLayer(ZaString(L"Nope")), eKeyNotFound);
  EXPECT_ZA_ERROR(line->setLinetype(ZaString(L"Nope")), eInvalidSymbolTableName);
  ZaSmartPtr<EntTestLine> loose(new EntTestLine, kZaRxObjAttach);
  EXPECT_EQ(loose->setLayer(ZaString(L"0")), eNoDatabase);
  EXPECT_ZA_ERROR(loose->setLinetype(ZaString(L"ByLayer")), eNoDatabase);
  // A colour id must name a colour object.
  EXPECT_THROW(line->setColorId(f.db->layerIdOf(L"0")), ZaError);
}

// The common DXF groups out: layer, linetype, colour (index and true
// colour), transparency, invisibility, linetype scale and lineweight; the
// by-layer defaults are left out unless the filer asks for defaults.
TEST(ZaDbEntity, DxfGroupsOut) {
  EntityFixture f;
  ZaSmartPtr<EntTestLine> line = residentLine(f);
  {
    TestDxfFiler out;
    out.type = ZaDb::kCopyFiler;
    line->dxfOutFields(&out);
    std::vector<int> codes = out.codes();
    for (int absent : {62, 6, 370, 48, 440, 60, 67}) EXPECT_EQ(groupOf(out, absent), nullptr) << absent;
    EXPECT_EQ(groupOf(out, 8)->getString(), ZaString(L"0"));
  }
  line->setLayer(f.db->addLayer(L"Walls"));
  line->setLinetype(f.db->addLinetype(L"Dashed"));
  ZaCmColor tc;
  tc.setRGB(10, 20, 30);
  line->setColor(tc);
  line->setTransparency(ZaCmTransparency(std::uint8_t(127)));
  line->setVisibility(ZaDb::kInvisible);
  line->setLinetypeScale(2.5);
  line->setLineWeight(ZaDb::kLnWt050);
  TestDxfFiler out;
  out.type = ZaDb::kCopyFiler;
  line->dxfOutFields(&out);
  EXPECT_EQ(groupOf(out, 100) ? groupOf(out, 100)->getString() : ZaString(), ZaString(L"AcDbEntity"));
  EXPECT_EQ(groupOf(out, 8)->getString(), ZaString(L"Walls"));
  EXPECT_EQ(groupOf(out, 6)->getString(), ZaString(L"Dashed"));
  ASSERT_NE(groupOf(out, 420), nullptr);
  EXPECT_EQ(groupOf(out, 420)->getInt32(), (10 << 16) | (20 << 8) | 30);
  EXPECT_EQ(std::uint32_t(groupOf(out, 440)->getInt32()), 0x0200007Fu);
  EXPECT_EQ(groupOf(out, 60)->getInt16(), 1);
  EXPECT_EQ(groupOf(out, 48)->getDouble(), 2.5);
  EXPECT_EQ(groupOf(out, 370)->getInt16(), 50);
}

// Before R2000 the by-block and continuous linetypes are written in upper
// case, and no lineweight is written.
TEST(ZaDbEntity, DxfLinetypeNamesBeforeR2000) {
  EntityFixture f;
  ZaSmartPtr<EntTestLine> line = residentLine(f);
  line->setLinetype(f.db->linetypeIdOf(L"Continuous"));
  line->setLineWeight(ZaDb::kLnWt050);
  TestController ctrl;
  ctrl.db = f.db.get();
  ctrl.version = ZaDb::kDHL_1014;
  TestDxfFiler out;
  out.ctrl = &ctrl;
  line->dxfOutFields(&out);
  EXPECT_EQ(groupOf(out, 6)->getString(), ZaString(L"CONTINUOUS"));
  EXPECT_EQ(groupOf(out, 370), nullptr);
}

// The common DXF groups in, through a file filer: every property lands,
// the layer name is found again with its blanks trimmed, group 62 with
// 257 gives by layer, and every property counts as set.
TEST(ZaDbEntity, DxfGroupsIn) {
  EntityFixture f;
  ZaDbObjectId walls = f.db->addLayer(L"Walls");
  ZaDbObjectId dashed = f.db->addLinetype(L"Dashed");
  ZaSmartPtr<EntTestLine> line = residentLine(f);
  TestController ctrl;
  ctrl.db = f.db.get();
  TestDxfFiler in;
  in.ctrl = &ctrl;
  in.add(100).setString(L"AcDbEntity");
  in.add(8).setString(L" Walls ");
  in.add(6).setString(L"Dashed");
  in.add(62).setInt16(1);
  in.add(370).setInt16(35);
  in.add(440).setInt32(0x02000040);
  in.add(48).setDouble(4.0);
  in.add(60).setInt16(1);
  in.add(284).setInt8(3);
  ASSERT_EQ(line->dxfInFields(&in), eOk);
  EXPECT_EQ(line->layerId(), walls);
  EXPECT_EQ(line->linetypeId(), dashed);
  EXPECT_EQ(line->colorIndex(), 1);
  EXPECT_EQ(line->lineWeight(), ZaDb::kLnWt035);
  EXPECT_EQ(line->transparency().alpha(), 0x40);
  EXPECT_EQ(line->linetypeScale(), 4.0);
  EXPECT_EQ(line->visibility(), ZaDb::kInvisible);
  EXPECT_FALSE(line->castShadows());
  EXPECT_EQ(static_cast<ZaDbEntityImpl*>(ZaDbSystemInternals::getImpl(line.get()))->m_propertySet,
            ZaDbEntityImpl::kAllFromFile);

  TestDxfFiler none;
  none.ctrl = &ctrl;
  none.add(100).setString(L"AcDbEntity");
  none.add(62).setInt16(257);
  line->dxfInFields(&none);
  EXPECT_TRUE(line->entityColor().isByLayer());
}

// Group 67 decides the space: a file entity whose owner is paper space
// lands in model space without it, and moves back with 67 = 1.
TEST(ZaDbEntity, DxfSpaceGroup) {
  EntityFixture f;
  ZaDbObjectId id = f.db->append(f.db->paperSpaceId(), new EntTestLine);
  ZaSmartPtr<EntTestLine> line = f.write<EntTestLine>(id);
  TestController ctrl;
  ctrl.db = f.db.get();
  TestDxfFiler in;
  in.ctrl = &ctrl;
  in.add(100).setString(L"AcDbEntity");
  line->dxfInFields(&in);
  EXPECT_EQ(line->ownerId(), f.db->modelSpaceId());
  TestDxfFiler paper;
  paper.ctrl = &ctrl;
  paper.add(100).setString(L"AcDbEntity");
  paper.add(67).setInt16(1);
  line->dxfInFields(&paper);
  EXPECT_EQ(line->ownerId(), f.db->paperSpaceId());
}

// The in-memory form carries every field of the declared list, the marks
// and the graphics data; the cache bits of the entity flags come back
// cleared.
TEST(ZaDbEntity, MemoryFormRoundTrip) {
  EntityFixture f;
  ZaSmartPtr<EntTestLine> line = residentLine(f);
  line->setLayer(f.db->addLayer(L"Walls"));
  line->setColorIndex(2);
  line->setTransparency(ZaCmTransparency(std::uint8_t(9)));
  line->setLinetypeScale(0.5);
  line->setLineWeight(ZaDb::kLnWt018);
  line->setPlotStyleName(ZaDb::kPlotStyleNameById, f.db->layerIdOf(L"0"));
  line->setCastShadows(false);
  auto* r = static_cast<ZaDbEntityImpl*>(ZaDbSystemInternals::getImpl(line.get()));
  r->m_entityFlags |= 0x20;  // a cache bit
  std::uint8_t* gr = r->getGrDataBuffer(3);
  gr[0] = 1, gr[1] = 2, gr[2] = 3;

  TestController ctrl;
  ctrl.db = f.db.get();
  TestDwgFiler out;
  out.type = ZaDb::kCopyFiler;
  out.ctrl = &ctrl;
  line->dwgOutFields(&out);

  ZaDbObjectId copyId = f.db->append(f.db->modelSpaceId(), new EntTestLine);
  ZaSmartPtr<EntTestLine> copy = f.write<EntTestLine>(copyId);
  TestDwgFiler in;
  in.type = ZaDb::kCopyFiler;
  in.ctrl = &ctrl;
  in.bytes = out.bytes;
  copy->dwgInFields(&in);
  EXPECT_EQ(in.pos, in.bytes.size());
  auto* c = static_cast<ZaDbEntityImpl*>(ZaDbSystemInternals::getImpl(copy.get()));
  auto fields = [](const ZaDbEntityImpl& rec, ZaDbFieldDumper& d) { ZaDbEntityImpl::memoryFields(rec, d); };
  r->m_entityFlags &= ZaDbEntityImpl::kPersistentFlags;
  EXPECT_TRUE(zaDbFieldDifferences(*r, *c, fields).empty());
  EXPECT_EQ(c->m_entityFlags, r->m_entityFlags);
  ASSERT_EQ(c->grData().length(), 3);
  EXPECT_EQ(c->grData()[2], 3);
}

// A graphics size beyond the bytes left is refused before anything is
// allocated.
TEST(ZaDbEntity, MemoryFormRefusesOversizedGraphics) {
  EntityFixture f;
  ZaSmartPtr<EntTestLine> line = residentLine(f);
  TestController ctrl;
  ctrl.db = f.db.get();
  TestDwgFiler out;
  out.type = ZaDb::kCopyFiler;
  out.ctrl = &ctrl;
  line->dwgOutFields(&out);
  // The graphics size is the int32 before the trailing context bool.
  std::int32_t huge = 0x7FFFFFF0;
  std::memcpy(out.bytes.data() + out.bytes.size() - 5, &huge, 4);
  TestDwgFiler in;
  in.type = ZaDb::kCopyFiler;
  in.ctrl = &ctrl;
  in.bytes = out.bytes;
  EXPECT_THROW(line->dwgInFields(&in), ZaError);
}

// The file form by version: R2004 and later pack flags into the colour
// word (0x8000 true colour, 0x2000 transparency), R13 carries neither
// lineweight nor plot style, and every form reads back what it wrote.
TEST(ZaDbEntity, FileFormByVersion) {
  struct Case {
    ZaDb::DwgVersion version;
    bool keepsLineWeight;
  };
  for (Case c : {Case{ZaDb::kDHL_1012, false}, Case{ZaDb::kDHL_1015, true}, Case{ZaDb::kDHL_1800, true},
                 Case{ZaDb::kDHL_1032, true}}) {
    SCOPED_TRACE(c.version);
    EntityFixture f;
    ZaSmartPtr<EntTestLine> line = residentLine(f);
    ZaCmColor tc;
    tc.setRGB(200, 100, 50);
    line->setColor(tc);
    line->setTransparency(ZaCmTransparency(std::uint8_t(10)));
    line->setLineWeight(ZaDb::kLnWt070);
    line->setLinetype(f.db->addLinetype(L"Dashed"));
    TestController ctrl;
    ctrl.db = f.db.get();
    ctrl.version = c.version;
    TestDwgFiler out;
    out.ctrl = &ctrl;
    line->dwgOutFields(&out);

    ZaSmartPtr<EntTestLine> back = f.write<EntTestLine>(f.db->append(f.db->modelSpaceId(), new EntTestLine));
    TestDwgFiler in;
    in.ctrl = &ctrl;
    in.bytes = out.bytes;
    back->dwgInFields(&in);
    EXPECT_EQ(in.pos, in.bytes.size());
    EXPECT_EQ(back->ownerId(), f.db->modelSpaceId());
    EXPECT_EQ(back->linetype(), ZaString(L"Dashed"));
    EXPECT_EQ(back->lineWeight(), c.keepsLineWeight ? ZaDb::kLnWt070 : ZaDb::kLnWtByLayer);
    bool full = c.version >= ZaDb::kDHL_1800a;
    if (full) EXPECT_EQ(back->entityColor().color(), tc.color());
    else EXPECT_EQ(back->colorIndex(), ZaCmEntityColor::lookUpACI(200, 100, 50));
    EXPECT_EQ(back->transparency().isByAlpha(), full);
  }
}

// The R2004 colour word: true colour and transparency give 0xA000 plus the
// nearest index, then the colour word, then the transparency word.
TEST(ZaDbEntity, FileColorWordR2004) {
  EntityFixture f;
  ZaSmartPtr<EntTestLine> line = residentLine(f);
  ZaCmColor tc;
  tc.setRGB(255, 0, 0);
  line->setColor(tc);
  line->setTransparency(ZaCmTransparency(std::uint8_t(10)));
  TestController ctrl;
  ctrl.db = f.db.get();
  ctrl.version = ZaDb::kDHL_1800;
  CallLogDwgFiler out;
  out.ctrl = &ctrl;
  line->dwgOutFields(&out);
  std::vector<std::int64_t> expected = {0xA001, std::int64_t(tc.color()), 0x0200000A};
  auto it = std::search(out.calls.begin(), out.calls.end(), expected.begin(), expected.end());
  EXPECT_NE(it, out.calls.end());
}

// Traits: the stored colour word, layer and linetype with their fallbacks,
// lineweight, scale and transparency; temporary invisibility flags the
// drawable invisible while the stored bit stays clear.
TEST(ZaDbEntity, TraitsAndTemporaryInvisibility) {
  EntityFixture f;
  ZaSmartPtr<EntTestLine> line = residentLine(f);
  line->setColorIndex(3);
  line->setLineWeight(ZaDb::kLnWt030);
  GiRecorderTraits traits;
  std::uint32_t flags = line->setAttributes(&traits);
  EXPECT_EQ(flags, 0x01u);
  EXPECT_EQ(traits.v.color.colorIndex(), 3);
  EXPECT_EQ(traits.v.layer, static_cast<ZaDbStub*>(f.db->layerIdOf(L"0")));
  EXPECT_EQ(traits.v.linetype, static_cast<ZaDbStub*>(f.db->linetypeIdOf(L"ByLayer")));
  EXPECT_EQ(traits.v.lineWeight, 30);
  line->setTempVisibility(ZaDb::kInvisible);
  EXPECT_EQ(line->visibility(), ZaDb::kInvisible);
  EXPECT_EQ(line->setAttributes(&traits) & 0x10u, 0x10u);
  EXPECT_FALSE(static_cast<ZaDbEntityImpl*>(ZaDbSystemInternals::getImpl(line.get()))->isInvisible());
}

// Without its own transform an entity refuses: eNotApplicable for a
// similarity, eCannotScaleNonUniformly otherwise; the transformed copy is
// then null.
TEST(ZaDbEntity, DefaultTransformBehaviour) {
  EntityFixture f;
  ZaSmartPtr<ZaDbSequenceEnd> end = ZaDbSequenceEnd::createObject();
  ZaGeMatrix3d rotation = ZaGeMatrix3d::rotation(0.5, ZaGeVector3d::kZAxis);
  ZaGeMatrix3d stretch = ZaGeMatrix3d::scaling(ZaGeScale3d(2, 1, 1));
  EXPECT_EQ(end->ZaDbEntity::subTransformBy(rotation), eNotApplicable);
  EXPECT_EQ(end->ZaDbEntity::subTransformBy(stretch), eCannotScaleNonUniformly);
  ZaSmartPtr<ZaDbEntity> copy;
  EXPECT_EQ(end->getTransformedCopy(rotation, copy), eNotApplicable);
  EXPECT_FALSE(copy);
  ZaSmartPtr<EntTestLine> line = residentLine(f);
  EXPECT_EQ(line->getTransformedCopy(ZaGeMatrix3d::translation(ZaGeVector3d(0, 5, 0)), copy), eOk);
  ASSERT_TRUE(copy);
  EXPECT_EQ(static_cast<EntTestLine*>(copy.get())->start, ZaGePoint3d(0, 5, 0));
}

// Identity hand-over moves the entity's list links to its replacement;
// entity updates refuse objects that are not entities; the base defaults.
TEST(ZaDbEntity, HandOverAndDefaults) {
  EntityFixture f;
  ZaSmartPtr<EntTestLine> line = residentLine(f);
  ZaDbObjectId neighbour = f.db->layerIdOf(L"0");
  static_cast<ZaDbEntityImpl*>(ZaDbSystemInternals::getImpl(line.get()))->attachEntityStub(ZaDbObjectId(), neighbour);
  ZaSmartPtr<EntTestLine> replacement(new EntTestLine, kZaRxObjAttach);
  ZaDbObjectId id = line->objectId();
  line->handOverTo(replacement.get());
  EXPECT_EQ(replacement->objectId(), id);
  EXPECT_EQ(ZaDbEntityImpl::getNextEntId(replacement.get()), neighbour);
  EXPECT_TRUE(ZaDbEntityImpl::getNextEntId(line.get()).isNull());

  EXPECT_EQ(zadbEntUpd(f.db->layerIdOf(L"0")), eNotAnEntity);
  EXPECT_EQ(zadbEntUpd(id), eOk);
  EXPECT_FALSE(replacement->isPlanar());
  EXPECT_EQ(replacement->collisionType(), 1);
  EXPECT_TRUE(replacement->getEcs().isEqualTo(ZaGeMatrix3d()));
  replacement->recordGraphicsModified(false);
  EXPECT_FALSE(ZaDbSystemInternals::getImpl(replacement.get())->hasFlag(ZaDbObjectImpl::kModifiedGraphics));
}

// Normals: a unit normal passes (also one just above 1 by rounding, which
// comes back pre-scaled), a long one is divided by its length, one too
// short to use becomes +Z, huge components do not overflow.
TEST(ZaDbEntity, CheckNormal) {
  struct Row {
    ZaGeVector3d in, out;
  };
  const Row rows[] = {
      {{0, 0, 3}, {0, 0, 1}},          {{0, 0, 1e-9}, {0, 0, 1}},    {{0.6, 0.8, 0}, {0.6, 0.8, 0}},
      {{0, 0, 1 + 5e-9}, {0, 0, 1}},   {{1e300, 0, 0}, {1, 0, 0}},   {{0, -2, 0}, {0, -1, 0}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.in.z);
    ZaGeVector3d n = checkNormal(r.in, nullptr, ZaDbObjectId());
    EXPECT_NEAR(n.x, r.out.x, 1e-15);
    EXPECT_NEAR(n.y, r.out.y, 1e-15);
    EXPECT_NEAR(n.z, r.out.z, 1e-15);
  }
}

// The entity audit counts every broken check once at its end and, when
// fixing, resets the linetype scale and a layer that does not open.
TEST(ZaDbEntity, AuditRepairsCommonData) {
  EntityFixture f;
  ZaSmartPtr<EntTestLine> line = residentLine(f);
  ZaDbObjectId gone = f.db->addLayer(L"Gone");
  line->setLayer(gone);
  f.write<EntTestRecord>(gone)->erase();
  auto* r = static_cast<ZaDbEntityImpl*>(ZaDbSystemInternals::getImpl(line.get()));
  r->m_linetypeScale = -2.0;
  ZaAuditInfo keep;
  r->audit(&keep);
  EXPECT_EQ(keep.numErrors(), 2);
  EXPECT_EQ(r->m_linetypeScale, -2.0);
  ZaAuditInfo fix;
  fix.setFixErrors(true);
  r->audit(&fix);
  EXPECT_EQ(fix.numFixes(), 2);
  EXPECT_EQ(r->m_linetypeScale, 1.0);
  EXPECT_EQ(line->layerId(), f.db->layerIdOf(L"0"));
  r->m_linetypeScale = 0.0;
  ZaAuditInfo clean;
  r->audit(&clean);
  EXPECT_EQ(clean.numErrors(), 0);
}

// The object part of every audit: a persistent reactor that opens to
// nothing is reported and removed when fixing, an erased one is kept; an
// extension dictionary that is no dictionary is cleared.
TEST(ZaDbEntity, ObjectAuditOfReactorsAndExtensionDictionary) {
  EntityFixture f;
  ZaSmartPtr<EntTestLine> line = residentLine(f);
  ZaDbObjectId erased = f.db->addLayer(L"Erased");
  f.write<EntTestRecord>(erased)->erase();
  ZaDbObjectId dangling = f.db->getZaDbObjectId(ZaDbHandle(0x7777), true);
  line->addPersistentReactor(erased);
  line->addPersistentReactor(dangling);
  ZaDbSystemInternals::getImpl(line.get())->setExtDictionaryId(f.db->layerIdOf(L"0"));
  ZaAuditInfo info;
  info.setFixErrors(true);
  line->audit(&info);
  EXPECT_EQ(info.numErrors(), 2);
  EXPECT_EQ(line->getPersistentReactors().size(), 1u);
  EXPECT_TRUE(line->hasPersistentReactor(erased));
  EXPECT_TRUE(ZaDbSystemInternals::getImpl(line.get())->extDictionaryId().isNull());
}

// Marking an entity modified drops its cached state (entity flags 0xE0)
// and marks its graphics modified.
TEST(ZaDbEntity, ModifiedDropsCaches) {
  EntityFixture f;
  ZaSmartPtr<EntTestLine> line = residentLine(f);
  auto* r = static_cast<ZaDbEntityImpl*>(ZaDbSystemInternals::getImpl(line.get()));
  r->m_entityFlags = 0xE0 | ZaDbEntityImpl::kInvisible;
  r->setModified(false);
  EXPECT_FALSE(r->hasFlag(ZaDbObjectImpl::kModifiedGraphics));
  r->setModified(true);
  EXPECT_EQ(r->m_entityFlags, ZaDbEntityImpl::kInvisible);
  EXPECT_TRUE(r->hasFlag(ZaDbObjectImpl::kModifiedGraphics));
}

}  // namespace zatest_ZaDbEntityTest
