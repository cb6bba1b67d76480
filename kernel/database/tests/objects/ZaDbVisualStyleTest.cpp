// Visual style objects: the default styles of a new drawing at their
// handles, their repair, the default names, DWG and DXF filing by version,
// the style's name and refused property values.
#include <gtest/gtest.h>

#include "database/object/ZaCmColor.h"
#include "database/testsupport/ZaDbCoreTestObjects.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbDictionaryWithDefault.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/annotation/ZaDbAnnotationScale.h"
#include "database/annotation/ZaDbScale.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "database/symtab/ZaDbViewportTableRecord.h"
#include "database/objects/ZaDbVisualStyle.h"
#include "runtime/testsupport/ZaTestSupport.h"
#include "database/testsupport/ZaDbTableTestClasses.h"

namespace zatest_ZaDbVisualStyleTest {

using P = ZaGiVisualStyleProperties::Property;

// Each test that uses a database declares this fixture first, so the databases and smart pointers
// made after it are destroyed before it. Members are built in the order written and torn down in
// reverse, which is why the host stands last: it comes up after every class entry above it and
// goes away before them.
struct StyleRuntime : CoreRuntime {
  NewDrawingClasses drawing;
  ScopedRxClass<ZaDbDimStyleTableRecord> dimStyle;
  ScopedRxClass<ZaDbDimStyleTable> dimStyleTable;
  ScopedRxClass<ZaDbVisualStyle> visualStyle;
  ScopedRxClass<ZaDbFiler> filer;
  ScopedRxClass<ZaDbDwgFiler> dwgFiler;
  ScopedRxClass<ZaDbDxfFiler> dxfFiler;
  ScopedRxClass<ZaResBuf> resBuf;
  // The scale list made after the styles.
  ScopedRxClass<ZaDbScale> scale;
  ScopedRxClass<ZaDbObjectContext> context;
  ScopedRxClass<ZaDbAnnotationScale> annotationScale;
  ScopedRxClass<ZaDbAnnotationScaleView> annotationScaleView;
  ZaStaticRxObject<ZaDbHostAppServices> host;
};

// Pass kForWrite before changing the dictionary, as the default only reads. The smart pointer from
// safeOpenObject lives until the return statement ends, so the raw pointer given to cast is still
// held while the result is built.
ZaSmartPtr<ZaDbDictionary> openDict(const ZaDbObjectId& id, ZaDb::OpenMode mode = ZaDb::kForRead) {
  return ZaDbDictionary::cast(id.safeOpenObject(mode, true).get());
}

ZaSmartPtr<ZaDbVisualStyle> openStyle(const ZaDbObjectId& id, ZaDb::OpenMode mode = ZaDb::kForRead) {
  return ZaDbVisualStyle::cast(id.safeOpenObject(mode, true).get());
}

// Returns a copy of the key and id pairs, so a caller may erase styles and remove keys while
// looping over the result without disturbing a live iterator.
std::vector<std::pair<ZaString, ZaDbObjectId>> entries(ZaDbDatabase* db) {
  std::vector<std::pair<ZaString, ZaDbObjectId>> out;
  ZaSmartPtr<ZaDbDictionary> dict = openDict(db->getVisualStyleDictionaryId(false));
  // The walk goes by id and not by key, because NewDrawingDefaultsAtTheirHandles matches position
  // i of the result with row i of the table of defaults and with handle offset i.
  for (auto it = dict->newIterator(ZaRx::kDictIdOrder); !it->done(); it->next())
    out.emplace_back(it->name(), it->objectId());
  return out;
}

}  // namespace zatest_ZaDbVisualStyleTest
namespace zatest_ZaDbVisualStyleTest {

// The 24 defaults follow viewport "*Active" in creation order, one handle
// each after their dictionary, and the scale list comes after them; every
// description is its key and the type configures the style.
TEST(ZaDbVisualStyle, NewDrawingDefaultsAtTheirHandles) {
  StyleRuntime rt;
  // The measurement system must not shift any handle, so both kinds of drawing are held to the
  // same offsets.
  for (ZaDb::MeasurementValue m : {ZaDb::kEnglish, ZaDb::kMetric}) {
    SCOPED_TRACE(int(m));
    ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true, m);
    ZaSmartPtr<ZaDbSymbolTable> vports = ZaDbSymbolTable::cast(db->getViewportTableId().safeOpenObject().get());
    // Every expected handle is counted from this one, so the test holds wherever "*Active" itself
    // lands.
    const std::uint64_t active = std::uint64_t(vports->getAt(L"*Active").getHandle());
    const ZaDbObjectId dictId = db->getVisualStyleDictionaryId(false);
    EXPECT_EQ(std::uint64_t(dictId.getHandle()), active + 1);
    const auto list = entries(db.get());
    // This has to be an ASSERT: the loop indexes the defaults table by i, and the preset checks
    // below read list[4] and list[0].
    ASSERT_EQ(list.size(), 24u);
    const auto& defaults = ZaDbFileLiterals::kDefaultVisualStyles;
    for (std::size_t i = 0; i < list.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(list[i].first, ZaString(defaults[i].name));
      // The dictionary takes active + 1, so style 0 sits at active + 2 and style 23 at active +
      // 25, which leaves active + 26 for the scale list.
      EXPECT_EQ(std::uint64_t(list[i].second.getHandle()), active + 2 + i);
      ZaSmartPtr<ZaDbVisualStyle> style = openStyle(list[i].second);
      EXPECT_EQ(style->description(), list[i].first);
      EXPECT_EQ(int(style->type()), defaults[i].type);
      EXPECT_EQ(style->isInternalUseOnly(), defaults[i].internalUseOnly);
    }
    EXPECT_EQ(std::uint64_t(db->getScaleListDictionaryId(false).getHandle()), active + 26);
    // The presets: isolines for the wireframe, no edges for flat shading.
    EXPECT_EQ(int(openStyle(list[4].second)->edgeStyle().edgeModel()), 1);  // isolines
    EXPECT_EQ(int(openStyle(list[0].second)->edgeStyle().edgeModel()), 0);  // no edges
  }
}

// Only missing defaults are added: a changed "REALISTIC" counts as the
// default in any case and keeps its settings, "Custom" counts for nothing,
// an erased "Flat" is made again; a missing dictionary is made whole.
TEST(ZaDbVisualStyle, VerifyAddsOnlyMissingDefaults) {
  StyleRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  {
    // The write-opened dictionary lives only in this block, so it is released before the repair
    // runs.
    ZaSmartPtr<ZaDbDictionary> dict = openDict(db->getVisualStyleDictionaryId(false), ZaDb::kForWrite);
    // Looping over the copy from entries() is what allows dict->remove inside the loop.
    for (const auto& [name, id] : entries(db.get())) {
      // "Flat" keeps its entry here because it is to go missing in another way: the other 23 lose
      // both object and key, while "Flat" is only erased, further down.
      if (name == ZaString(L"Flat")) continue;
      openStyle(id, ZaDb::kForWrite)->erase();
      dict->remove(name);
    }
    ZaSmartPtr<ZaDbVisualStyle> custom = ZaDbVisualStyle::createObject();
    db->addZaDbObject(custom.get(), dict->objectId());
    dict->setAt(L"Custom", custom.get());
    ZaSmartPtr<ZaDbVisualStyle> realistic = ZaDbVisualStyle::createObject();
    realistic->setType(ZaGiVisualStyle::kRealistic);
    // The value 12.0 marks this object, so a repair that replaced or reconfigured it would show up
    // in the brightness check below.
    realistic->setTrait(ZaGiVisualStyleProperties::kDisplayBrightness, 12.0);
    db->addZaDbObject(realistic.get(), dict->objectId());
    dict->setAt(L"REALISTIC", realistic.get());
    openStyle(dict->getAt(L"Flat"), ZaDb::kForWrite)->erase();
  }
  // Taken before the repair, as the id that the remade "Flat" must differ from.
  const ZaDbObjectId oldFlat = openDict(db->getVisualStyleDictionaryId(false))->getAt(L"Flat");
  zadbVerifyDefVisualStyles(db.get());
  const auto list = entries(db.get());
  EXPECT_EQ(list.size(), 25u);  // 23 defaults beside "REALISTIC", and "Custom"
  ZaSmartPtr<ZaDbDictionary> dict = openDict(db->getVisualStyleDictionaryId(false));
  // Passes when "Realistic" is not found, and also when the lookup ignores case and both spellings
  // lead to one object. It fails only if a second style was added beside "REALISTIC".
  EXPECT_FALSE(dict->has(L"Realistic") && dict->getAt(L"Realistic") != dict->getAt(L"REALISTIC"));
  EXPECT_EQ(openStyle(dict->getAt(L"REALISTIC"))->displayStyle().brightness(), 12.0);
  EXPECT_NE(dict->getAt(L"Flat"), oldFlat);
  EXPECT_FALSE(dict->getAt(L"Flat").isErased());

  const ZaDbObjectId oldDict = db->getVisualStyleDictionaryId(false);
  oldDict.safeOpenObject(ZaDb::kForWrite)->erase();
  // The argument true asks for the dictionary to be made if it is missing; the other calls pass
  // false because they expect it to exist.
  const ZaDbObjectId fresh = db->getVisualStyleDictionaryId(true);
  EXPECT_NE(fresh, oldDict);
  // 24 and not 25: the new dictionary holds the defaults alone, and "Custom" is not carried over.
  EXPECT_EQ(entries(db.get()).size(), 24u);
}

TEST(ZaDbVisualStyle, DefaultNames) {
  // The rows show that case is ignored but the whole name must match: one letter short, one
  // character more or an accented letter is enough to fail.
  const struct {
    const wchar_t* name;
    int type;  // -1: not a default name
  } rows[] = {
      {L"Realistic", 8}, {L"rEaLiStIc", 8},     {L"SHADES OF GRAY", 23}, {L"x-ray", 25},
      {L"2DWIREFRAME", 4}, {L"Custom", -1},      {L"Transparent", -1},    {L"Realisti", -1},
      {L"Realistic2", -1}, {L"Shaded with edges", 26}, {L"Shaded with edges and more", -1},
      {L"Fl\u00e0t", -1},  {L"", -1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(ZaString(row.name).c_str());
    // Reset for each row, so a type left by an earlier match cannot make a later row pass.
    ZaGiVisualStyle::Type type = ZaGiVisualStyle::kCustom;
    EXPECT_EQ(checkDefVisualStyleName(row.name, type), row.type >= 0);
    if (row.type >= 0) {
      EXPECT_EQ(int(type), row.type);
    }
  }
}

// What each file version keeps: the brightness as an integer in old DWG
// files, operations from AC1024, properties 28 to 57 from AC1027.
TEST(ZaDbVisualStyle, FilingByVersion) {
  StyleRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  ZaSmartPtr<ZaDbDictionary> dict = openDict(db->getVisualStyleDictionaryId(false));
  ZaSmartPtr<ZaDbVisualStyle> source = openStyle(dict->getAt(L"Realistic"), ZaDb::kForWrite);
  // The fraction tells truncation from rounding: 37.9 filed as an integer must come back as 37.0,
  // whereas rounding would give 38.
  source->setTrait(ZaGiVisualStyleProperties::kDisplayBrightness, 37.9);
  // kInherit is chosen because it differs from kSet, the operation read back from versions that do
  // not file operations.
  source->setTrait(ZaGiVisualStyleProperties::kFaceLightingModel, 3, ZaGiVisualStyleOperations::kInherit);
  source->setTrait(ZaGiVisualStyleProperties::kPost2010Prop40, 7);
  ZaCmColor red;
  red.setRGB(255, 0, 0);
  source->setTrait(ZaGiVisualStyleProperties::kFaceMonoColor, &red);
  const struct {
    bool dwg;
    ZaDb::DwgVersion version;
    double brightness;
    bool opsKept, laterKept;
  } rows[] = {
      {true, ZaDb::kDHL_1800, 37.0, false, false},  {true, ZaDb::kDHL_1021, 37.0, false, false},
      {true, ZaDb::kDHL_1024, 37.9, true, false},   {true, ZaDb::kDHL_1032, 37.9, true, true},
      {false, ZaDb::kDHL_1021, 37.9, false, false}, {false, ZaDb::kDHL_1024, 37.9, true, false},
      {false, ZaDb::kDHL_1032, 37.9, true, true},
  };
  int n = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.dwg ? "DWG " : "DXF ") + std::to_string(int(row.version)));
    // One controller serves both the writing and the reading filer, so the data is read under the
    // version it was written for.
    TestController ctrl;
    ctrl.db = db.get();
    ctrl.version = row.version;
    // A fresh style for each row, so a value missing from the file shows as the default and not as
    // a leftover of the row before.
    ZaSmartPtr<ZaDbVisualStyle> back = ZaDbVisualStyle::createObject();
    db->addZaDbObject(back.get(), dict->objectId());
    // The counter gives the keys T0 to T6, so no row replaces the entry of another.
    openDict(dict->objectId(), ZaDb::kForWrite)->setAt(ZaString(L"T") + ZaString(std::to_wstring(n++).c_str()),
                                                       back.get());
    if (row.dwg) {
      TestDwgFiler out, in;
      out.ctrl = in.ctrl = &ctrl;
      source->dwgOutFields(&out);
      in.bytes = out.bytes;
      ASSERT_EQ(back->dwgInFields(&in), eOk);
      // The reader must use up exactly what was written; a field skipped or read at the wrong
      // width would leave the position off the end.
      EXPECT_EQ(in.bytes.size(), in.pos);
    } else {
      TestDxfFiler out, in;
      out.ctrl = in.ctrl = &ctrl;
      source->dxfOutFields(&out);
      in.items = out.items;
      ASSERT_EQ(back->dxfInFields(&in), eOk);
    }
    EXPECT_EQ(back->description(), ZaString(L"Realistic"));
    EXPECT_EQ(back->type(), ZaGiVisualStyle::kRealistic);
    EXPECT_EQ(back->displayStyle().brightness(), row.brightness);
    EXPECT_EQ(back->faceStyle().lightingModel(), 3);
    EXPECT_EQ(back->faceStyle().monoColor().color(), ZaCmEntityColor(255, 0, 0).color());
    ZaGiVisualStyleOperations::Operation op;
    back->trait(ZaGiVisualStyleProperties::kFaceLightingModel, &op);
    EXPECT_EQ(op, row.opsKept ? ZaGiVisualStyleOperations::kInherit : ZaGiVisualStyleOperations::kSet);
    // 7 returns only where the later properties are filed; otherwise the new style's own 0
    // remains.
    EXPECT_EQ(back->trait(ZaGiVisualStyleProperties::kPost2010Prop40)->asInt(), row.laterKept ? 7 : 0);
  }
}

// A property chain whose count is outside 1 to 58 is refused.
TEST(ZaDbVisualStyle, BadChainCount) {
  StyleRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  ZaSmartPtr<ZaDbDictionary> dict = openDict(db->getVisualStyleDictionaryId(false));
  ZaSmartPtr<ZaDbVisualStyle> style = openStyle(dict->getAt(L"Basic"), ZaDb::kForWrite);
  TestController ctrl;
  ctrl.db = db.get();
  // The nearest values on either side of the allowed range.
  for (int count : {0, 59}) {
    SCOPED_TRACE(count);
    TestDxfFiler in;
    in.ctrl = &ctrl;
    in.add(100).setString(ZaDbFileLiterals::kVisualStyleClassName);
    in.add(177).setInt16(3);
    // The items end with the count, so the chain has no properties to read.
    in.add(70).setInt16(std::int16_t(count));
    EXPECT_EQ(thrownCode([&] { style->dxfInFields(&in); }), eDwgObjectImproperlyRead);
  }
}

// The name is the dictionary key; a style without an owner has none; a
// value of the wrong kind or a null colour is refused.
TEST(ZaDbVisualStyle, NameAndRefusedValues) {
  StyleRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  ZaSmartPtr<ZaDbDictionary> dict = openDict(db->getVisualStyleDictionaryId(false));
  ZaString name;
  openStyle(dict->getAt(L"Hidden"))->name(name);
  EXPECT_EQ(name, ZaString(L"Hidden"));
  // Never added to a database or dictionary, so it has no owner in which to look up a key.
  ZaSmartPtr<ZaDbVisualStyle> loose = ZaDbVisualStyle::createObject();
  EXPECT_EQ(thrownCode([&] { loose->name(name); }), eInvalidOwnerObject);
  EXPECT_EQ(thrownCode([&] { loose->setTrait(ZaGiVisualStyleProperties::kEdgeHidePrecision, 1.0); }), eInvalidInput);
  // The cast selects the colour overload, the one that &red reaches in FilingByVersion.
  EXPECT_EQ(thrownCode([&] { loose->setTrait(ZaGiVisualStyleProperties::kFaceMonoColor, (const ZaCmColor*)nullptr); }),
            eInvalidInput);
  // A refused value must leave the property as it was, here still the white of a new style.
  EXPECT_EQ(loose->faceStyle().monoColor().color(), ZaCmEntityColor(255, 255, 255).color());
}

}  // namespace zatest_ZaDbVisualStyleTest
