// Entity properties older DWG versions cannot hold: kept in the extended
// data of "ACAD" by a save, put back and removed by the next load; the
// reactor lists of associative boundaries; the extended data an exploded
// piece takes over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/entity/ZaDbBlockReference.h"
#include "database/objects/ZaDbColor.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/entity/ZaDbEntity.h"
#include "database/objects/ZaDbMaterial.h"
#include "database/root/ZaDbStub.h"
#include "database/testsupport/ZaDbSysVarTestSupport.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/object/ZaResBuf.h"

namespace zatest_ZaDbEntityRoundTripTest {
using namespace zatest_sysvar_support;

/// Host services that keep the warnings they are given.
struct WarningHost : ZaDbHostAppServices {
  std::vector<ZaResult> warnings;
  void warning(ZaResult code, const ZaDbObjectId&) override { warnings.push_back(code); }
};

struct RoundTripRuntime : SysVarRuntime {
  ScopedRxClass<ZaDbXrecord> xrecordClass;
  ScopedRxClass<ZaDbBlockReference> blockReference;
  ScopedRxClass<ZaDbColor> colorClass;
  ScopedRxClass<ZaDbMaterial> materialClass;
  ZaStaticRxObject<WarningHost> warnHost;
  ZaSmartPtr<ZaDbDatabase> db = warnHost.createDatabase(true, ZaDb::kMetric);
  ZaSmartPtr<ZaDbEntity> entity;
  RoundTripRuntime() {
    db->addRegApp(L"ACAD");
    db->addRegApp(L"AcadAnnotative");
    ZaSmartPtr<ZaDbBlockReference> ref(new ZaDbBlockReference, kZaRxObjAttach);
    db->addZaDbObject(ref.get());
    entity = ref;
  }
  ZaDbEntityImpl* impl() const { return static_cast<ZaDbEntityImpl*>(ZaDbSystemInternals::getImpl(entity.get())); }
  /// An object of the drawing whose id stands for a material or style.
  ZaDbObjectId anyObject() {
    ZaSmartPtr<ZaDbXrecord> xrec(new ZaDbXrecord, kZaRxObjAttach);
    return db->addZaDbObject(xrec.get());
  }
  void decompose(ZaDb::SaveType type, ZaDb::DwgVersion version) {
    static_cast<ZaDbStub*>(entity->objectId())->setFlag(ZaDbStub::kStubSaveReached, false);
    impl()->decomposeForSave(entity.get(), type, version);
  }
};

/// The "ACAD" items after the application, as text: tags by name, other
/// values as code=value.
std::vector<std::string> acadItems(const ZaDbEntity* entity) {
  std::vector<std::string> out;
  ZaSmartPtr<ZaResBuf> head = entity->xData(L"ACAD");
  for (ZaSmartPtr<ZaResBuf> rb = head ? head->next() : nullptr; rb; rb = rb->next()) {
    const int code = rb->restype();
    std::string value;
    if (code == 1000 || code == 1002) value = narrow(rb->getString());
    else if (code == 1070) value = std::to_string(rb->getInt16());
    else if (code == 1071) value = std::to_string(rb->getInt32());
    else value = "h";
    out.push_back(std::to_string(code) + "=" + value);
  }
  return out;
}

/// Stores `items` (pairs of code and text or number) as the "ACAD" data.
void setAcad(ZaDbEntity* entity, std::initializer_list<std::pair<int, std::wstring>> items) {
  ZaSmartPtr<ZaResBuf> head = ZaResBuf::newRb(1001);
  head->setString(L"ACAD");
  ZaSmartPtr<ZaResBuf> last = head;
  for (const auto& [code, text] : items) {
    ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(code);
    if (code == 1070) rb->setInt16(std::int16_t(std::stoi(text)));
    else if (code == 1071) rb->setInt32(std::stoi(text));
    else if (code == 1005) rb->setHandle(ZaDbHandle(text.c_str()));
    else rb->setString(text.c_str());
    last->setNext(rb.get());
    last = rb;
  }
  entity->setXData(head.get());
}

// The fields of an object reach R2000 and older files only with
// SAVEROUNDTRIP; later versions keep them either way.
TEST(ZaDbEntityRoundTrip, FieldsKeptByRoundTripSetting) {
  struct Row {
    ZaDb::DwgVersion version;
    bool roundTrip, kept;
  };
  const Row rows[] = {{ZaDb::kDHL_1015, false, false}, {ZaDb::kDHL_1015, true, true}, {ZaDb::kDHL_1800, false, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "version " << int(row.version) << " round trip " << row.roundTrip);
    RoundTripRuntime rt;
    rt.warnHost.setSAVEROUNDTRIP(row.roundTrip);
    rt.entity->createExtensionDictionary();
    ZaSmartPtr<ZaDbDictionary> ext =
        ZaDbDictionary::cast(rt.entity->extensionDictionary().safeOpenObject(ZaDb::kForWrite).get());
    ZaSmartPtr<ZaDbDictionary> fields(new ZaDbDictionary, kZaRxObjAttach);
    rt.db->addZaDbObject(fields.get(), ext->objectId());
    ext->setAt(L"ACAD_FIELD", fields.get());
    fields = nullptr;
    ext = nullptr;
    rt.decompose(ZaDb::kDwg, row.version);
    ext = ZaDbDictionary::cast(rt.entity->extensionDictionary().safeOpenObject().get());
    EXPECT_EQ(ext->has(ZaString(L"ACAD_FIELD")), row.kept);
  }
}

}  // namespace zatest_ZaDbEntityRoundTripTest
namespace zatest_ZaDbEntityRoundTripTest {

// An entity with every property an R13 file lacks: the entries go to the
// front of its "ACAD" data in reverse writing order, with the values the
// file forms expect; a load of the older file's entity (index colour, no
// material, shadows or styles) takes each back and leaves only the data
// that was there before. Catches lost, misordered or mis-biased entries
// and entries left behind after the load.
TEST(ZaDbEntityRoundTrip, SaveAsR13AndLoadBack) {
  RoundTripRuntime rt;
  ZaDbEntityImpl* r = rt.impl();
  const ZaDbObjectId material = rt.anyObject(), full = rt.anyObject(), face = rt.anyObject(), edge = rt.anyObject();
  r->m_lineWeightIndex = 5;
  r->m_color.setRGB(255, 0, 0);
  ASSERT_EQ(rt.entity->setMaterial(material, false), eOk);
  rt.entity->setCastShadows(false);
  rt.entity->setReceiveShadows(false);
  for (auto [id, kind] : {std::pair{full, ZaDbEntity::kFullVisualStyle}, {face, ZaDbEntity::kFaceVisualStyle},
                          {edge, ZaDbEntity::kEdgeVisualStyle}})
    rt.entity->setVisualStyle(id, kind, false);
  setAcad(rt.entity.get(), {{1000, L"keep"}});

  rt.decompose(ZaDb::kDwg, ZaDb::kDHL_1012);
  const std::uint32_t word = r->m_color.color();
  EXPECT_EQ(acadItems(rt.entity.get()),
            (std::vector<std::string>{"1000=RTEdgeStyle", "1005=h", "1000=RTFaceStyle", "1005=h",
                                      "1000=RTVisualStyle", "1005=h", "1000=RTShadowFlags", "1070=3",
                                      "1000=RTMaterial", "1005=h", "1000=RTTcAl",
                                      "1070=" + std::to_string(std::int16_t(0x9201)),  // red is index 1
                                      "1071=" + std::to_string(std::int32_t(word)), "1000=$$NoName$$",
                                      "1000=RTLwPs", "1070=133", "1000=keep"}));

  // What the R13 file gives back: the nearest index and nothing else.
  r->m_lineWeightIndex = ZaDbEntityImpl::kLineWeightByLayerIndex;
  r->m_color.setColorIndex(1);
  ASSERT_EQ(rt.entity->setMaterial(ZaDbObjectId(), false), eOk);
  rt.entity->setCastShadows(true);
  rt.entity->setReceiveShadows(true);
  for (int i = 0; i < 3; ++i) rt.entity->setVisualStyle(ZaDbObjectId(), ZaDbEntity::VisualStyleType(i), false);
  r->composeRoundTrip(rt.entity.get());

  EXPECT_EQ(r->m_lineWeightIndex, 5);
  EXPECT_EQ(r->m_color.color(), word);
  EXPECT_EQ(rt.entity->materialId(), material);
  EXPECT_FALSE(rt.entity->castShadows());
  EXPECT_FALSE(rt.entity->receiveShadows());
  EXPECT_EQ(rt.entity->visualStyleId(ZaDbEntity::kFullVisualStyle), full);
  EXPECT_EQ(rt.entity->visualStyleId(ZaDbEntity::kFaceVisualStyle), face);
  EXPECT_EQ(rt.entity->visualStyleId(ZaDbEntity::kEdgeVisualStyle), edge);
  EXPECT_EQ(acadItems(rt.entity.get()), (std::vector<std::string>{"1000=keep"}));
  EXPECT_TRUE(rt.warnHost.warnings.empty());
}

// Which entries each save writes: the version gates of every property,
// and saves that write none (DXF, R12, SAVEROUNDTRIP off, current
// versions). Catches gates off by one version and entries in files that
// hold the property themselves.
TEST(ZaDbEntityRoundTrip, EntriesByVersionAndSaveType) {
  struct Row {
    ZaDb::SaveType type;
    ZaDb::DwgVersion version;
    bool roundTrip;
    std::vector<std::string> tags;
  };
  const std::vector<Row> rows = {
      {ZaDb::kDwg, ZaDb::kDHL_1014, true, {"RTVisualStyle", "RTShadowFlags", "RTMaterial", "RTTcAl", "RTLwPs"}},
      {ZaDb::kDwg, ZaDb::kDHL_1015, true, {"RTVisualStyle", "RTShadowFlags", "RTMaterial", "RTTcAl"}},
      {ZaDb::kDwg, ZaDb::kDHL_1800, true, {"RTVisualStyle", "RTShadowFlags", "RTMaterial"}},
      {ZaDb::kDwg, ZaDb::kDHL_1021, true, {"RTVisualStyle"}},
      {ZaDb::kDwg, ZaDb::kDHL_1024, true, {}},
      {ZaDb::kDwg, ZaDb::kDHL_1009, true, {}},
      {ZaDb::kDxf, ZaDb::kDHL_1014, true, {}},
      {ZaDb::kDwg, ZaDb::kDHL_1014, false, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "type " << int(row.type) << " version " << int(row.version));
    RoundTripRuntime rt;
    rt.warnHost.setSAVEROUNDTRIP(row.roundTrip);
    ZaDbEntityImpl* r = rt.impl();
    r->m_lineWeightIndex = 5;
    r->m_color.setRGB(10, 20, 30);
    rt.entity->setMaterial(rt.anyObject(), false);
    rt.entity->setCastShadows(false);
    rt.entity->setVisualStyle(rt.anyObject(), ZaDbEntity::kFullVisualStyle, false);
    rt.decompose(row.type, row.version);
    std::vector<std::string> tags;
    ZaSmartPtr<ZaResBuf> head = rt.entity->xData(L"ACAD");
    for (ZaSmartPtr<ZaResBuf> rb = head ? head->next() : nullptr; rb; rb = rb->next())
      if (rb->restype() == 1000 && ZaString(rb->getString()).left(2) == L"RT") tags.push_back(narrow(rb->getString()));
    EXPECT_EQ(tags, row.tags);
  }
}

// Entries a load cannot take: a true colour saved for another index stays
// unused but goes; a lineweight tag without its 1070 is reported once and
// stays. Associative boundaries become reactors, except in the data of a
// hatch. Catches a stale colour overwriting the file's, malformed entries
// dropped silently, and hatch data taken apart.
TEST(ZaDbEntityRoundTrip, LoadEdgeCases) {
  RoundTripRuntime rt;
  ZaDbEntityImpl* r = rt.impl();
  r->m_color.setColorIndex(3);
  setAcad(rt.entity.get(), {{1000, L"RTTcAl"}, {1070, std::to_wstring(0x9201 - 0x10000)}, {1071, L"-1040187393"},
                            {1000, L"$$NoName$$"}, {1000, L"RTLwPs"}, {1000, L"x"}});
  r->composeRoundTrip(rt.entity.get());
  EXPECT_EQ(r->m_color.colorIndex(), 3);
  EXPECT_EQ(acadItems(rt.entity.get()), (std::vector<std::string>{"1000=RTLwPs", "1000=x"}));
  EXPECT_EQ(rt.warnHost.warnings, std::vector<ZaResult>{eInvalidResBuf});

  const ZaDbObjectId hatch = rt.anyObject();
  const std::wstring h = hatch.getHandle().ascii().c_str();
  setAcad(rt.entity.get(), {{1000, L"ASC_BOUNDS"}, {1070, L"1"}, {1002, L"{"}, {1005, h}, {1005, L"FFFFF"},
                            {1002, L"}"}, {1000, L"after"}});
  r->composeRoundTrip(rt.entity.get());
  EXPECT_EQ(r->persistentReactors().length(), 1);
  EXPECT_EQ(acadItems(rt.entity.get()), (std::vector<std::string>{"1000=after"}));

  setAcad(rt.entity.get(), {{1000, L"HATCH"}, {1000, L"ASC_BOUNDS"}, {1070, L"1"}, {1005, h}});
  r->composeRoundTrip(rt.entity.get());
  EXPECT_EQ(acadItems(rt.entity.get()).size(), 4u);
  EXPECT_EQ(r->persistentReactors().length(), 1);
}

// A piece of an explode takes the source's data; marked annotative there,
// it is marked not annotative. Catches the flag kept (the piece would be
// drawn per scale) and other items touched.
TEST(ZaDbEntityRoundTrip, ExplodedPieceIsNotAnnotative) {
  RoundTripRuntime rt;
  ZaSmartPtr<ZaResBuf> chain = ZaResBuf::newRb(1001);
  chain->setString(L"AcadAnnotative");
  ZaSmartPtr<ZaResBuf> last = chain;
  for (auto [code, value] : {std::pair{1000, 0}, {1002, 0}, {1070, 1}, {1070, 1}, {1002, 0}}) {
    ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(code);
    if (code == 1070) rb->setInt16(std::int16_t(value));
    else rb->setString(code == 1000 ? L"AnnotativeData" : (last == chain->next() ? L"{" : L"}"));
    last->setNext(rb.get());
    last = rb;
  }
  rt.impl()->copyXDataDuringExplode(rt.entity.get(), chain.get());
  std::vector<int> flags;
  for (ZaSmartPtr<ZaResBuf> rb = rt.entity->xData(L"AcadAnnotative"); rb; rb = rb->next())
    if (rb->restype() == 1070) flags.push_back(rb->getInt16());
  EXPECT_EQ(flags, (std::vector<int>{1, 0}));
}

// An entity on an object marked as a per-scale layer that stands for no
// scale and is no layer record goes to layer "0"; on a plain layer it
// stays. Catches entities left on a record that is no layer.
TEST(ZaDbEntityRoundTrip, RestoreFromALayerOfNoScale) {
  RoundTripRuntime rt;
  rt.db->addRegApp(L"AcadAnnotativeDecomposition");
  const ZaDbObjectId plain = rt.db->layerIdOf(L"0");
  const ZaDbObjectId marked = rt.anyObject();
  {
    ZaSmartPtr<ZaDbObject> record = marked.openObject(ZaDb::kForWrite);
    ZaSmartPtr<ZaResBuf> head = ZaResBuf::newRb(1001);
    head->setString(L"AcadAnnotativeDecomposition");
    ZaSmartPtr<ZaResBuf> value = ZaResBuf::newRb(1070);
    value->setInt16(1);
    head->setNext(value.get());
    record->setXData(head.get());
  }
  ZaDbEntityImpl* r = rt.impl();
  r->m_layerId = marked;
  r->restoreAnnotativeLayer(rt.entity.get(), false);
  EXPECT_EQ(r->m_layerId, plain);
  r->restoreAnnotativeLayer(rt.entity.get(), false);
  EXPECT_EQ(r->m_layerId, plain);
}

}  // namespace zatest_ZaDbEntityRoundTripTest
