// Per-viewport layer overrides: values per viewport with the layer's own as
// fallback, the entries in the override xrecords, removal of one viewport's
// entry, the cached presence that decides the viewport draw, and the
// reconciled flag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/testsupport/GiDrawRecorder.h"
#include "database/testsupport/ZaDbCoreTestObjects.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/testsupport/ZaDbTableTestClasses.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/object/ZaResBuf.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbLayerOverridesTest {

std::string narrow(const ZaString& text) {
  std::string out;
  for (int i = 0; i < text.getLength(); ++i) out += char(text.getAt(i));
  return out;
}

struct OverridesRuntime : CoreRuntime {
  ScopedRxClass<ZaDbDictionary> dictionary;
  ScopedRxClass<ZaDbDictionaryIterator> dictIterator;
  ScopedRxClass<ZaDbXrecord> xrecord;
  ScopedRxClass<ZaResBuf> resBuf;
  ScopedRxClass<ZaDbBaseHostAppServices> base;
  ScopedRxClass<ZaDbHostAppServices> hostClass;
  ScopedRxClass<ZaDbEntity> entity;
  ScopedRxClass<ZaDbSymbolTable> table;
  ScopedRxClass<ZaDbSymbolTableRecord> record;
  ScopedRxClass<ZaDbSymbolTableIterator> iterator;
  StandardTableClasses tables;
  ZaStaticRxObject<ZaDbHostAppServices> host;
};

/// A layer "Walls" (red, lineweight 25) in its table, two stand-ins for
/// viewport entities and two linetypes.
struct OverridesFixture {
  OverridesRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(false);
  ZaSmartPtr<ZaDbLayerTable> table = ZaDbLayerTable::createObject();
  ZaDbObjectId layerId, vp1, vp2, dashed, dotted;
  OverridesFixture() {
    db->addZaDbObject(table.get());
    ZaSmartPtr<ZaDbLayerTableRecord> layer = ZaDbLayerTableRecord::createObject();
    layer->setName(L"Walls");
    ZaCmColor red;
    red.setColorIndex(1);
    layer->setColor(red);
    layer->setLineWeight(ZaDb::kLnWt025);
    layerId = table->add(layer.get());
    vp1 = add();
    vp2 = add();
    dashed = add();
    dotted = add();
  }
  ZaDbObjectId add() {
    ZaSmartPtr<ZaDbObject> object(new CoreTestObject, kZaRxObjAttach);
    return db->addZaDbObject(object.get());
  }
  ZaSmartPtr<ZaDbLayerTableRecord> layer() {
    return ZaDbLayerTableRecord::cast(layerId.safeOpenObject(ZaDb::kForWrite).get());
  }
  /// The override xrecord's items as text, one per item.
  std::vector<std::string> items(const wchar_t* name) {
    std::vector<std::string> out;
    ZaSmartPtr<ZaDbLayerTableRecord> l = layer();
    ZaSmartPtr<ZaDbObject> dictObject = l->extensionDictionary().openObject(ZaDb::kForRead);
    ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(dictObject.get());
    if (!dict) return out;
    ZaSmartPtr<ZaDbObject> opened = dict->getAt(name).openObject(ZaDb::kForRead);
    ZaSmartPtr<ZaDbXrecord> xrec = ZaDbXrecord::cast(opened.get());
    if (!xrec) return out;
    for (ZaSmartPtr<ZaResBuf> rb = xrec->rbChain(); rb; rb = rb->next()) {
      std::string text = std::to_string(rb->restype()) + " ";
      if (rb->restype() == 102)
        text += narrow(rb->getString());
      else if (rb->restype() == 335)
        text += narrow(rb->getHandle().ascii());
      else
        text += std::to_string(rb->getInt32());
      out.push_back(text);
    }
    return out;
  }
  std::string handleOf(const ZaDbObjectId& id) { return narrow(id.getHandle().ascii()); }
};

// Each property answers its override for the viewport that has one and the
// layer's own value (found false) for any other, a null or erased one.
TEST(ZaDbLayerOverrides, ValuesPerViewport) {
  OverridesFixture f;
  ZaSmartPtr<ZaDbLayerTableRecord> l = f.layer();
  ZaCmColor blue;
  blue.setColorIndex(5);
  const ZaCmTransparency half(0.5);
  l->setColor(blue, f.vp1);
  l->setLinetypeObjectId(f.dashed, f.vp1);
  l->setLineWeight(ZaDb::kLnWt050, f.vp1);
  l->setPlotStyleName(f.dotted, f.vp1);
  l->setTransparency(half, f.vp1);
  bool found = false;
  EXPECT_EQ(l->color(f.vp1, &found).colorIndex(), 5);
  EXPECT_TRUE(found);
  EXPECT_EQ(l->linetypeObjectId(f.vp1), f.dashed);
  EXPECT_EQ(l->lineWeight(f.vp1), ZaDb::kLnWt050);
  EXPECT_EQ(l->plotStyleNameId(f.vp1), f.dotted);
  EXPECT_EQ(l->transparency(f.vp1), half);
  ZaDbObjectId erasedVp = f.add();
  f.db->getZaDbObjectId(erasedVp.getHandle()).openObject(ZaDb::kForWrite)->erase();
  for (const ZaDbObjectId& other : {f.vp2, ZaDbObjectId(), erasedVp}) {
    found = true;
    EXPECT_EQ(l->color(other, &found).colorIndex(), 1);
    EXPECT_FALSE(found);
    EXPECT_EQ(l->lineWeight(other), ZaDb::kLnWt025);
    EXPECT_EQ(l->linetypeObjectId(other), l->linetypeObjectId());
    EXPECT_FALSE(l->hasOverrides(other));
  }
  EXPECT_TRUE(l->hasOverrides(f.vp1));
  ZaCmColor byLayer;
  byLayer.setColorMethod(ZaCmEntityColor::kByLayer);
  EXPECT_ZA_ERROR(l->setColor(byLayer, f.vp2), eInvalidInput);
  EXPECT_FALSE(l->hasOverrides(f.vp2));
}

// The entries as files carry them; a second value for a viewport replaces
// its entry, another viewport appends one, removing keeps the others and
// the last removal takes the xrecord away.
TEST(ZaDbLayerOverrides, EntriesAndRemoval) {
  OverridesFixture f;
  ZaSmartPtr<ZaDbLayerTableRecord> l = f.layer();
  l->setLineWeight(ZaDb::kLnWt050, f.vp1);
  l->setLineWeight(ZaDb::kLnWt070, f.vp1);
  l->setLineWeight(ZaDb::kLnWt013, f.vp2);
  l = ZaSmartPtr<ZaDbLayerTableRecord>();
  const std::string h1 = f.handleOf(f.vp1), h2 = f.handleOf(f.vp2);
  using Items = std::vector<std::string>;
  EXPECT_EQ(f.items(L"ADSK_XREC_LAYER_LINEWT_OVR"),
            (Items{"102 {ADSK_LYR_LINEWT_OVERRIDE", "335 " + h1, "91 70", "102 }", "102 {ADSK_LYR_LINEWT_OVERRIDE",
                   "335 " + h2, "91 13", "102 }"}));
  f.layer()->removeLineWeightOverride(f.vp1);
  EXPECT_EQ(f.items(L"ADSK_XREC_LAYER_LINEWT_OVR"),
            (Items{"102 {ADSK_LYR_LINEWT_OVERRIDE", "335 " + h2, "91 13", "102 }"}));
  EXPECT_TRUE(f.layer()->hasAnyOverrides());
  f.layer()->removeViewportOverrides(f.vp2);
  EXPECT_TRUE(f.items(L"ADSK_XREC_LAYER_LINEWT_OVR").empty());
  EXPECT_FALSE(f.layer()->hasAnyOverrides());
  f.layer()->setLineWeight(ZaDb::kLnWt013, f.vp2);
  f.layer()->setIsReconciled(true);
  f.layer()->removeAllOverrides();
  EXPECT_FALSE(f.layer()->hasAnyOverrides());
  EXPECT_TRUE(f.layer()->isReconciled());  // not an override
}

// The layer draws alike in every viewport until it has an override; then
// the viewport pass hands each viewport's values to the traits.
TEST(ZaDbLayerOverrides, ViewportDraw) {
  OverridesFixture f;
  GiDrawRecorder rec;
  EXPECT_TRUE(f.layer()->worldDraw(&rec.worldDraw()));
  ZaCmColor blue;
  blue.setColorIndex(5);
  f.layer()->setColor(blue, f.vp1);
  f.layer()->setLinetypeObjectId(f.dashed, f.vp1);
  EXPECT_FALSE(f.layer()->worldDraw(&rec.worldDraw()));
  rec.viewportId = f.vp1;
  f.layer()->viewportDraw(&rec.viewportDraw());
  EXPECT_EQ(rec.traits.v.color.colorIndex(), 5);
  EXPECT_EQ(rec.traits.v.linetype, static_cast<ZaDbStub*>(f.dashed));
  EXPECT_EQ(rec.traits.v.lineWeight, std::int32_t(ZaDb::kLnWt025));
  rec.viewportId = f.vp2;
  f.layer()->viewportDraw(&rec.viewportDraw());
  EXPECT_EQ(rec.traits.v.color.colorIndex(), 1);
  EXPECT_FALSE(f.layer()->isReconciled());
}

}  // namespace zatest_ZaDbLayerOverridesTest
