// Entities turned into proxies for a file version and back into entities of
// their class: the class's own data, its texts per version, references,
// graphics; failed conversions of built-in and custom classes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "DxfEntityTestSupport.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "gi/vectorizer/GiModule.h"
#include "gi/simplifier/GiPolyline.h"
#include "entities/polylines/ZaDbPolyline.h"
#include "dwgio/proxy/ZaGiProxyGraphics.h"
#include "dwgio/proxy/ZaGiProxyGraphicsRecorder.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/object/ZaDbIdMapping.h"
#include "runtime/testsupport/ZaTestSupport.h"
#include "dwgio/proxy/ZaDbProxyEntityData.h"
#include "entities/curves/ZaDbLine.h"
#include "entities/text/ZaDbText.h"
#include "dwgio/proxy/ZaProxyConversion.h"
#include "dwgio/proxy/ZaProxyClass.h"
#include "dwgio/proxy/ZaProxyDxfFiler.h"
#include "database/database/ZaDbDatabaseConvert.h"
#include "dwgio/roundtrip/ZaDbHeaderRoundTrip.h"
#include "dwgio/module/ZaDbIOModuleImpl.h"
#include "database/database/ZaDbDatabaseImpl.h"

namespace zatest_ZaProxyConversionTest {

struct ConversionRuntime : DxfEntityRuntime {
  ScopedRxClass<ZaDbProxyObject> proxyObject;
  ScopedRxClass<ZaDbProxyEntity> proxyEntity;
  ConversionRuntime() { zagiInitialize(); }
  ~ConversionRuntime() { zagiUninitialize(); }
};

/// A drawing with one text in model space.
struct TextDrawing {
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaDbObjectId textId;
  TextDrawing() {
    db->initialize();
    ZaSmartPtr<ZaDbBlockTableRecord> space =
        ZaDbBlockTableRecord::cast(db->modelSpaceId().safeOpenObject(ZaDb::kForWrite).get());
    ZaSmartPtr<ZaDbText> text(new ZaDbText, kZaRxObjAttach);
    text->setPosition(ZaGePoint3d(1, 2, 0));
    text->setTextString(L"caf\u00e9 42");
    text->setHeight(2.5);
    textId = space->appendZaDbEntity(text.get());
  }
  /// Puts a proxy of the text for `version` in the text's place.
  ZaSmartPtr<ZaDbProxyEntity> replaceByProxy(ZaDb::DwgVersion version) {
    ZaSmartPtr<ZaDbObject> text = textId.safeOpenObject(ZaDb::kForWrite);
    ZaSmartPtr<ZaDbProxyEntity> proxy =
        zaEntityToProxy(ZaDbEntity::cast(text.get()).get(), version, ZaDb::MaintReleaseVer(0));
    text->handOverTo(proxy.get());
    return proxy;
  }
};

}  // namespace zatest_ZaProxyConversionTest
namespace zatest_ZaProxyConversionTest {

// A text through a proxy of each string layout comes back with its data;
// the proxy keeps the texts apart only above version 25.
TEST(ZaProxyConversion, EntityThroughProxyAndBack) {
  ConversionRuntime rt;
  for (ZaDb::DwgVersion version : {ZaDb::kDHL_1015, ZaDb::kDHL_1800, ZaDb::kDHL_1021, ZaDb::kDHL_1032}) {
    SCOPED_TRACE(int(version));
    TextDrawing d;
    ZaSmartPtr<ZaDbProxyEntity> proxy = d.replaceByProxy(version);
    const ZaProxyStuff& stuff = proxy->proxyStuff();
    EXPECT_EQ(stuff.m_pClass.get(), ZaDbText::desc());
    EXPECT_EQ(stuff.m_dataVersion, int(version));
    EXPECT_FALSE(stuff.m_bDxfFormat);
    EXPECT_GT(stuff.m_dataBitCount, 0u);
    EXPECT_EQ(stuff.m_stringBitCount != 0, version > 25);
    EXPECT_EQ(proxy->layer(), ZaString(L"0"));
    EXPECT_FALSE(proxy->proxyStuff().getEntityImpl()->grData().isEmpty());

    ZaSmartPtr<ZaDbObject> resident = d.textId.safeOpenObject(ZaDb::kForWrite);
    ASSERT_EQ(resident.get(), static_cast<ZaDbObject*>(proxy.get()));
    EXPECT_EQ(turnToOriginalObject(resident.get(), nullptr), eOk);
    resident.release();
    proxy.release();
    ZaSmartPtr<ZaDbText> back = ZaDbText::cast(d.textId.safeOpenObject(ZaDb::kForRead).get());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->textString(), ZaString(L"caf\u00e9 42"));
    EXPECT_EQ(back->position(), ZaGePoint3d(1, 2, 0));
    EXPECT_EQ(back->height(), 2.5);
  }
}

// Proxies left alone: a class not registered, a class of the other kind;
// a damaged proxy of a built-in class is erased, of a custom class kept.
TEST(ZaProxyConversion, WhatStaysAndWhatGoes) {
  ConversionRuntime rt;
  {
    TextDrawing d;
    ZaSmartPtr<ZaDbProxyEntity> proxy = d.replaceByProxy(ZaDb::kDHL_1015);
    ZaSmartPtr<ZaProxyClass> custom = ZaProxyClass::createObject();
    custom->setName(L"ZzNotLoaded");
    custom->setAnEntity(true);
    proxy->proxyStuff().m_pClass = custom.get();
    EXPECT_EQ(turnToOriginalObject(proxy.get(), nullptr), eOk);
    EXPECT_TRUE(proxy->objectId().isValid());
    proxy->proxyStuff().m_pClass = ZaDbColor::desc();  // an object class for an entity
    EXPECT_EQ(turnToOriginalObject(proxy.get(), nullptr), eOk);
    EXPECT_TRUE(proxy->objectId().isValid());
  }
  {
    // A proxy outside a database, even a damaged one of a built-in class.
    TextDrawing d;
    ZaSmartPtr<ZaDbObject> text = d.textId.safeOpenObject(ZaDb::kForRead);
    ZaSmartPtr<ZaDbProxyEntity> loose =
        zaEntityToProxy(ZaDbEntity::cast(text.get()).get(), ZaDb::kDHL_1015, ZaDb::MaintReleaseVer(0));
    loose->proxyStuff().m_dataBits.resize(1);
    loose->proxyStuff().m_dataBitCount = 3;
    EXPECT_EQ(turnToOriginalObject(loose.get(), nullptr), eOk);
  }
  {
    TextDrawing d;
    ZaSmartPtr<ZaDbProxyEntity> proxy = d.replaceByProxy(ZaDb::kDHL_1015);
    ZaProxyStuff& stuff = proxy->proxyStuff();
    stuff.m_dataBits.resize(1);
    stuff.m_dataBitCount = 3;
    EXPECT_EQ(turnToOriginalObject(proxy.get(), nullptr), eObjectToBeDeleted);
    EXPECT_TRUE(d.textId.isErased());
  }
}

// Data in DXF form is read by the class's own DXF reading.
TEST(ZaProxyConversion, DxfItemsReadByTheClass) {
  ConversionRuntime rt;
  TextDrawing d;
  ZaSmartPtr<ZaDbProxyEntity> proxy = ZaDbProxyEntity::createObject();
  ZaProxyStuff& stuff = proxy->proxyStuff();
  stuff.m_pClass = ZaDbLine::desc();
  stuff.m_dataVersion = ZaDb::kDHL_1032;
  stuff.m_bDxfFormat = true;
  {
    ZaStaticRxObject<ZaProxy2OrigDxfFiler> store;
    store.openW(d.db.get(), &stuff);
    store.wrSubclassMarker(L"AcDbLine");
    store.wrPoint3d(10, ZaGePoint3d(1, 2, 3));
    store.wrPoint3d(11, ZaGePoint3d(4, 5, 6));
    store.close();
  }
  ZaDbObjectId id;
  {
    ZaSmartPtr<ZaDbBlockTableRecord> space =
        ZaDbBlockTableRecord::cast(d.db->modelSpaceId().safeOpenObject(ZaDb::kForWrite).get());
    id = space->appendZaDbEntity(proxy.get());
  }
  EXPECT_EQ(turnToOriginalObject(proxy.get(), nullptr), eOk);
  proxy.release();
  ZaSmartPtr<ZaDbLine> line = ZaDbLine::cast(id.safeOpenObject(ZaDb::kForRead).get());
  ASSERT_TRUE(line);
  EXPECT_EQ(line->startPoint(), ZaGePoint3d(1, 2, 3));
  EXPECT_EQ(line->endPoint(), ZaGePoint3d(4, 5, 6));
}

/// A graphics stream of a `pline` record with `fields`, then a circle.
std::vector<std::uint8_t> plineThenCircle(const std::vector<std::uint8_t>& fields) {
  std::vector<std::uint8_t> out(8, 0);
  auto i32 = [&out](std::int32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(std::uint32_t(v) >> (8 * i)));
  };
  auto dbl = [&out](double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    for (int i = 0; i < 8; ++i) out.push_back(std::uint8_t(bits >> (8 * i)));
  };
  i32(std::int32_t(fields.size()) + 15);
  i32(ZaGiProxyGraphics::kPline);
  i32(std::int32_t(fields.size()));
  out.insert(out.end(), fields.begin(), fields.end());
  out.insert(out.end(), 3, 0);
  i32(8 + 56);
  i32(ZaGiProxyGraphics::kCircle);
  for (double v : {5.0, 5.0, 0.0, 1.0, 0.0, 0.0, 1.0}) dbl(v);
  const std::uint32_t total = std::uint32_t(out.size());
  std::memcpy(out.data(), &total, 4);
  return out;
}

std::vector<std::string> playedLines(const std::vector<std::uint8_t>& bytes) {
  GiDrawRecorder rec;
  GrDataDrawer player(bytes.data(), bytes.size(), nullptr);
  player.worldDraw(&rec.worldDraw());
  return rec.geometryLines();
}

// A `pline` record draws the lightweight polyline its fields make, as the
// polyline draws itself; without the polyline class it is skipped.
TEST(ZaProxyConversion, PlineRecordDrawsThePolyline) {
  std::vector<std::uint8_t> fields;
  std::vector<std::string> own;
  {
    ConversionRuntime rt;
    ZaSmartPtr<ZaDbPolyline> pl = ZaDbPolyline::createObject();
    pl->addVertexAt(0, ZaGePoint2d(0, 0), 0.5);
    pl->addVertexAt(1, ZaGePoint2d(4, 0));
    pl->addVertexAt(2, ZaGePoint2d(4, 3));
    // Its own fields as they stand in a bit stream of the current version.
    ZaSmartPtr<ZaDbProxyEntity> proxy = zaEntityToProxy(pl.get(), ZaDb::kDHL_1032, ZaDb::kMReleaseCurrent);
    fields = proxy->proxyStuff().m_dataBits;
    GiDrawRecorder rec;
    pl->worldDraw(&rec.worldDraw());
    own = rec.geometryLines();
    ASSERT_FALSE(own.empty());
    std::vector<std::string> lines = playedLines(plineThenCircle(fields));
    ASSERT_EQ(lines.size(), own.size() + 1);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end() - 1), own);
    EXPECT_EQ(lines.back().rfind("circle", 0), 0u) << lines.back();
  }
  std::vector<std::string> lines = playedLines(plineThenCircle(fields));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("circle", 0), 0u) << lines[0];
}

ZaSmartPtr<ZaProxyClass> customProxyClass(bool entity, std::uint32_t flags) {
  ZaSmartPtr<ZaProxyClass> cls = ZaProxyClass::createObject();
  cls->setName(L"ZzCustom");
  cls->setAppName(L"ZzApp");
  cls->setAnEntity(entity);
  cls->setProxyFlags(flags);
  return cls;
}

/// The shapes a graphics stream draws, traits left out.
std::vector<std::string> traitlessShapes(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const std::string& l : lines) out.push_back(l.substr(0, l.find(" {")));
  return out;
}

// What the original class's proxy flags allow: erasing, merge styles.
TEST(ZaProxyEdits, FlagsGiveEraseAndMergeStyle) {
  ConversionRuntime rt;
  struct Row {
    std::uint32_t flags;
    ZaDb::DuplicateRecordCloning merge;
    ZaResult erase;
  };
  const Row rows[] = {{0x300, ZaDb::kDrcReplace, eNotAllowedForThisProxy},
                      {0x200, ZaDb::kDrcMangleName, eNotAllowedForThisProxy},
                      {0x80, ZaDb::kDrcIgnore, eNotAllowedForThisProxy},
                      {0x1, ZaDb::kDrcIgnore, eOk}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.flags);
    TextDrawing d;
    ZaSmartPtr<ZaDbProxyObject> proxy = ZaDbProxyObject::createObject();
    proxy->proxyStuff().m_pClass = customProxyClass(false, row.flags).get();
    d.db->addZaDbObject(proxy.get());
    EXPECT_EQ(proxy->mergeStyle(), row.merge);
    EXPECT_EQ(proxy->proxyFlags(), row.flags);
    EXPECT_EQ(proxy->erase(), row.erase);
    ZaSmartPtr<ZaDbProxyEntity> entity = d.replaceByProxy(ZaDb::kDHL_1032);
    entity->proxyStuff().m_pClass = customProxyClass(true, row.flags).get();
    EXPECT_EQ(entity->erase(), row.erase);
  }
}

// A transform allowed by the flags records the graphics again through the
// matrix and keeps the product of the transforms for the entity's return.
TEST(ZaProxyEdits, TransformMovesGraphicsAndKeepsTheMatrix) {
  ConversionRuntime rt;
  ScopedRxClass<ZaDbProxyEntityData> entityData;
  TextDrawing d;
  ZaSmartPtr<ZaDbProxyEntity> proxy = d.replaceByProxy(ZaDb::kDHL_1032);
  const ZaGeMatrix3d move = ZaGeMatrix3d::translation(ZaGeVector3d(10, 0, 0));
  proxy->proxyStuff().m_pClass = customProxyClass(true, 0).get();
  EXPECT_EQ(proxy->transformBy(move), eNotAllowedForThisProxy);
  proxy->proxyStuff().m_pClass = customProxyClass(true, 0x2).get();
  EXPECT_EQ(proxy->transformBy(ZaGeMatrix3d::scaling(ZaGeScale3d(1, 2, 1))), eCannotScaleNonUniformly);
  ASSERT_EQ(proxy->transformBy(move), eOk);
  ASSERT_EQ(proxy->transformBy(move), eOk);

  ZaSmartPtr<ZaDbText> moved(new ZaDbText, kZaRxObjAttach);
  moved->setPosition(ZaGePoint3d(21, 2, 0));
  moved->setTextString(L"caf\u00e9 42");
  moved->setHeight(2.5);
  GiDrawRecorder own;
  moved->worldDraw(&own.worldDraw());
  const ZaBinaryData& graphics = proxy->proxyStuff().getEntityImpl()->grData();
  std::vector<std::uint8_t> bytes(graphics.begin(), graphics.end());
  EXPECT_EQ(traitlessShapes(playedLines(bytes)), traitlessShapes(own.geometryLines()));

  ZaSmartPtr<ZaDbDictionary> dict =
      ZaDbDictionary::cast(proxy->extensionDictionary().safeOpenObject(ZaDb::kForRead).get());
  ASSERT_TRUE(dict);
  ZaSmartPtr<ZaDbProxyEntityData> kept =
      ZaDbProxyEntityData::cast(dict->getAt(L"ACAD_PROXY_DATA").safeOpenObject(ZaDb::kForRead).get());
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->getMatrix(), ZaGeMatrix3d::translation(ZaGeVector3d(20, 0, 0)));
}

// Which clone contexts take proxies whose class does not allow cloning.
TEST(ZaProxyEdits, CloneContextsForProxiesThatMayNotBeCloned) {
  ConversionRuntime rt;
  using M = ZaDbIdMappingImpl;
  struct Row {
    ZaDb::DeepCloneType context;
    M::ProxyCloningOverride override;
    bool any, skips;
  };
  const Row rows[] = {{ZaDb::kCloneXrefBind, M::kProxyCloneDefault, true, true},
                      {ZaDb::kCloneInsert, M::kProxyCloneDefault, true, true},
                      {ZaDb::kCloneInsertCopy, M::kProxyCloneDefault, true, true},
                      {ZaDb::kCloneObjects, M::kProxyCloneDefault, false, false},
                      {ZaDb::kCloneWblock, M::kProxyCloneAny, true, false},
                      {ZaDb::kCloneWblock, M::kProxyCloneSkipDisabled, false, true},
                      {ZaDb::kCloneWblock, M::kProxyCloneDefault, false, false}};
  TextDrawing d;
  ZaSmartPtr<ZaDbProxyObject> proxy = ZaDbProxyObject::createObject();
  proxy->proxyStuff().m_pClass = customProxyClass(false, 0).get();
  d.db->addZaDbObject(proxy.get());
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << int(row.context) << " " << int(row.override));
    ZaStaticRxObject<M> mapping(d.db.get(), d.db.get(), row.context, ZaDb::kDrcIgnore, row.override);
    EXPECT_EQ(cloningContextAllowsAnyProxy(mapping), row.any);
    EXPECT_EQ(cloningSkipsDisabledProxies(mapping), row.skips);
    if (row.any) continue;
    if (row.skips) {
      EXPECT_FALSE(proxy->subWblockClone(mapping, nullptr, true));
    } else {
      EXPECT_ZA_ERROR(proxy->subWblockClone(mapping, nullptr, true), eNotAllowedForThisProxy);
    }
  }
  // Deep clone: no clone for explode and plain copies, refused elsewhere.
  for (ZaDb::DeepCloneType context : {ZaDb::kCloneExplode, ZaDb::kCloneObjects}) {
    ZaStaticRxObject<M> mapping(d.db.get(), d.db.get(), context, ZaDb::kDrcIgnore, M::kProxyCloneDefault);
    EXPECT_FALSE(proxy->subDeepClone(mapping, nullptr, true));
  }
  ZaStaticRxObject<M> insert(d.db.get(), d.db.get(), ZaDb::kCloneInsert, ZaDb::kDrcIgnore, M::kProxyCloneDefault);
  try {
    proxy->subDeepClone(insert, nullptr, true);
    ADD_FAILURE() << "cloned";
  } catch (const ZaError& e) {
    EXPECT_EQ(e.code(), eNotAllowedForThisProxy);
    EXPECT_EQ(e.description(), ZaString(L"ZzApp - \"ZzCustom\""));
  }
}

/// The opcodes of a graphics stream's records.
std::vector<std::int32_t> opcodesOf(const std::vector<std::uint8_t>& bytes) {
  std::vector<std::int32_t> out;
  auto at = [&bytes](std::size_t pos) {
    std::int32_t v;
    std::memcpy(&v, bytes.data() + pos, 4);
    return v;
  };
  for (std::size_t pos = 8; pos + 8 <= bytes.size() && at(pos) >= 8; pos += std::size_t(at(pos)))
    out.push_back(at(pos + 4));
  return out;
}

/// A polyline interface that only names its database polyline.
class NamedPolyline : public ZaGiPolyline {
 public:
  explicit NamedPolyline(ZaDbPolyline* pl) : m_pl(pl) {}
  std::uint32_t numVerts() const override { return 0; }
  bool isClosed() const override { return false; }
  ZaGeVector3d normal() const override { return ZaGeVector3d::kZAxis; }
  double thickness() const override { return 0.0; }
  double getConstantWidth() const override { return 0.0; }
  bool hasWidth() const override { return false; }
  bool hasPlinegen() const override { return false; }
  double elevation() const override { return 0.0; }
  SegType segType(std::uint32_t) const override { return kLine; }
  void getLineSegAt(std::uint32_t, ZaGeLineSeg2d&) const override {}
  void getLineSegAt(std::uint32_t, ZaGeLineSeg3d&) const override {}
  void getArcSegAt(std::uint32_t, ZaGeCircArc2d&) const override {}
  void getArcSegAt(std::uint32_t, ZaGeCircArc3d&) const override {}
  void getPointAt(std::uint32_t, ZaGePoint2d&) const override {}
  double getBulgeAt(std::uint32_t) const override { return 0.0; }
  void getWidthsAt(std::uint32_t, double&, double&) const override {}
  ZaRxObjectPtr getDbPolyline() const override { return ZaRxObjectPtr(m_pl); }

 private:
  ZaDbPolyline* m_pl;
};

// Recorded for versions above 23 a lightweight polyline is one `pline`
// record that plays back as the polyline draws itself; older versions get
// its pieces through the simplifier.
TEST(ZaProxyConversion, RecorderKeepsLightweightPolylinesWhole) {
  ConversionRuntime rt;
  ZaSmartPtr<ZaDbPolyline> pl = ZaDbPolyline::createObject();
  pl->addVertexAt(0, ZaGePoint2d(0, 0), 0.5);
  pl->addVertexAt(1, ZaGePoint2d(4, 0));
  pl->addVertexAt(2, ZaGePoint2d(4, 3));
  GiDrawRecorder own;
  pl->worldDraw(&own.worldDraw());
  ZaStaticRxObject<NamedPolyline> named(pl.get());
  for (ZaDb::DwgVersion version : {ZaDb::kDHL_1015, ZaDb::kDHL_1800, ZaDb::kDHL_1032}) {
    SCOPED_TRACE(int(version));
    ZaStaticRxObject<ZaGrDataSaver> saver;
    saver.init(nullptr, version);
    saver.pline(named);
    const std::vector<std::uint8_t> bytes = saver.stream();
    const std::vector<std::int32_t> ops = opcodesOf(bytes);
    const bool whole = std::find(ops.begin(), ops.end(), ZaGiProxyGraphics::kPline) != ops.end();
    EXPECT_EQ(whole, version > 23);
    if (whole) {
      EXPECT_EQ(traitlessShapes(playedLines(bytes)), traitlessShapes(own.geometryLines()));
    }
  }
}

// Property changes of a proxy entity, each allowed by its own flag.
TEST(ZaProxyEdits, PropertyChangesFollowTheirFlags) {
  ConversionRuntime rt;
  TextDrawing d;
  ZaSmartPtr<ZaDbProxyEntity> proxy = d.replaceByProxy(ZaDb::kDHL_1032);
  struct Row {
    const char* name;
    std::uint32_t flag;
    std::function<ZaResult(ZaDbEntity&)> change;
  };
  const Row rows[] = {
      {"colour", 0x4, [](ZaDbEntity& e) { return e.setColorIndex(3); }},
      {"layer", 0x8, [](ZaDbEntity& e) { return e.setLayer(L"0"); }},
      {"linetype scale", 0x20, [](ZaDbEntity& e) { return e.setLinetypeScale(2.0); }},
      {"visibility", 0x40, [](ZaDbEntity& e) { return e.setVisibility(ZaDb::kInvisible); }},
      {"lineweight", 0x100, [](ZaDbEntity& e) { return e.setLineWeight(ZaDb::kLnWt050); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    proxy->proxyStuff().m_pClass = customProxyClass(true, ~row.flag).get();
    EXPECT_EQ(row.change(*proxy), eNotAllowedForThisProxy);
    proxy->proxyStuff().m_pClass = customProxyClass(true, row.flag).get();
    EXPECT_EQ(row.change(*proxy), eOk);
  }
  EXPECT_EQ(proxy->colorIndex(), 3);
  EXPECT_EQ(proxy->linetypeScale(), 2.0);
  EXPECT_EQ(proxy->visibility(), ZaDb::kInvisible);
}

/// The I/O module's conversion steps attached for the test's life.
struct ScopedConvertSteps {
  ScopedConvertSteps() { ZaDbHeaderRoundTripRegistration::rxInit(); }
  ~ScopedConvertSteps() { ZaDbHeaderRoundTripRegistration::rxUninit(); }
};

// The composition after a load turns a proxy of a class the program has
// back into an object of that class, under the proxy's id; a proxy whose
// class is unknown stays.
TEST(ZaProxyConversion, LoadCompositionTurnsProxiesBack) {
  ConversionRuntime rt;
  ScopedConvertSteps steps;
  TextDrawing d;
  d.replaceByProxy(ZaDb::kDHL_1032);
  zadbComposeForLoad(d.db.get(), ZaDb::kDHL_1032, ZaDb::kDwg);
  ZaSmartPtr<ZaDbText> back = ZaDbText::cast(d.textId.safeOpenObject(ZaDb::kForRead).get());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->textString(), ZaString(L"caf\u00e9 42"));
  back = ZaSmartPtr<ZaDbText>();
  // Asked for one object: the same.
  d.replaceByProxy(ZaDb::kDHL_1032);
  EXPECT_EQ(zadbResurrectMeNow(d.textId), eOk);
  EXPECT_TRUE(ZaDbText::cast(d.textId.safeOpenObject(ZaDb::kForRead).get()));

  TextDrawing other;
  other.replaceByProxy(ZaDb::kDHL_1032);
  {
    ZaSmartPtr<ZaDbProxyEntity> proxy = ZaDbProxyEntity::cast(other.textId.safeOpenObject(ZaDb::kForWrite).get());
    proxy->proxyStuff().m_pClass = ZaSmartPtr<ZaRxClass>();
  }
  EXPECT_NO_THROW(zadbComposeForLoad(other.db.get(), ZaDb::kDHL_1032, ZaDb::kDwg));
  EXPECT_TRUE(ZaDbProxyEntity::cast(other.textId.safeOpenObject(ZaDb::kForRead).get()));
}

// The I/O module's slots hand out proxies that carry the object's own data
// and references: an entity's with its graphics, a dictionary's with its
// entries.
TEST(ZaProxyConversion, ModuleSlotsMakeProxies) {
  ConversionRuntime rt;
  TextDrawing d;
  ZaRxModule* module = zarxCreateModuleObject_For_ZaDbIOModuleImpl(L"KV_DbIO");
  ZaDbIOModule* io = dynamic_cast<ZaDbIOModule*>(module);
  ASSERT_NE(io, nullptr);
  ZaSmartPtr<ZaDbObject> text = d.textId.safeOpenObject(ZaDb::kForRead);
  ZaSmartPtr<ZaDbProxyEntity> entity =
      ZaDbProxyEntity::cast(io->EntityToProxy(ZaDbEntity::cast(text.get()).get(), ZaDb::kDHL_1015,
                                              ZaDb::MaintReleaseVer(0)).get());
  ASSERT_TRUE(entity);
  EXPECT_EQ(entity->proxyStuff().m_pClass.get(), ZaDbText::desc());
  EXPECT_GT(entity->proxyStuff().m_dataBitCount, 0u);

  ZaSmartPtr<ZaDbObject> dict = d.db->getNamedObjectsDictionaryId().safeOpenObject(ZaDb::kForRead);
  const std::uint32_t entries = ZaDbDictionary::cast(dict.get())->numEntries();
  ASSERT_GT(entries, 0u);
  ZaSmartPtr<ZaDbProxyObject> object =
      ZaDbProxyObject::cast(io->ObjectToProxy(dict.get(), ZaDb::kDHL_1015, ZaDb::MaintReleaseVer(0)).get());
  ASSERT_TRUE(object);
  EXPECT_EQ(object->proxyStuff().m_pClass.get(), ZaDbDictionary::desc());
  // One reference per entry, none of the common object fields.
  EXPECT_EQ(object->proxyStuff().m_references.size(), std::size_t(entries));
  module->deleteModule();
}

// Graphics read with a proxy tell what they hold: nothing up to an empty
// stream, the box alone where the drawing saves no proxy graphics, else
// full graphics; graphics a conversion made leave the type alone.
TEST(ZaProxyConversion, GraphicsMetafileTypeOfReadGraphics) {
  ConversionRuntime rt;
  const struct {
    std::size_t size;
    std::int16_t proxyGraphics;
    bool fromFile;
    std::uint32_t type;
  } rows[] = {{0, 1, true, 0}, {8, 1, true, 0}, {9, 1, true, 2}, {9, 0, true, 1}, {9, 1, false, 0}};
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.size) + " " + std::to_string(row.proxyGraphics) + " " +
                 std::to_string(row.fromFile));
    TextDrawing d;
    ZaDbDatabaseImpl::getImpl(d.db.get())->setPROXYGRAPHICS(row.proxyGraphics);
    ZaSmartPtr<ZaDbProxyEntity> proxy = d.replaceByProxy(ZaDb::kDHL_1015);
    EXPECT_EQ(proxy->graphicsMetafileType(), 0u);
    zadbDwgSetProxyGraphics(proxy.get(), std::vector<std::uint8_t>(row.size, 0), row.fromFile);
    EXPECT_EQ(proxy->graphicsMetafileType(), row.type);
  }
}

}  // namespace zatest_ZaProxyConversionTest
