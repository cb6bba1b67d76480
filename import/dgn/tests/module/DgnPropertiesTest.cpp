// The importer's property dictionary (names, ids, kinds, defaults, the
// errors of wrong puts), the module and importer objects, and the result
// codes of a run.
#include "DgnImportTestSupport.h"
#include "dgn/models/ZaDgModelTable.h"
#include "runtime/rx/ZaError.h"

namespace zatest_dgnimport {

// Checks the importer's settings from the outside: the property dictionary first, then the line
// weight map kept in it, then whole import runs driven by it. The tests work on the importer and
// dictionary the fixture holds, read values through getAt and change them through putAt, which
// reports a refused value by throwing ZaError. Objects such as the line weight map are fetched
// from the dictionary and edited in place. A call to newImporter gives a test another importer
// with its own map, so a pointer kept across it needs its old dictionary held.
class DgnProperties : public ImportFixture {};

/// One property: its name, the variant type it reads back with (-1 for an
/// object) and its default as text ("null" for an unset object).
struct Row {
  const wchar_t* name;
  int kind;
  const wchar_t* value;
};

// Turns a property value into the text the table of defaults uses. A null pointer also fails the
// cast, so null and non-variant objects are told apart only after it.
std::wstring textOf(const ZaRxObjectPtr& object) {
  auto* v = dynamic_cast<ZaRxVariant*>(object.get());
  if (!v) return object.isNull() ? L"null" : L"object";
  switch (v->varType()) {
    case ZaVariant::kBool: return v->getBool() ? L"true" : L"false";
    // Widened to int so that the value prints as a number: -1 gives "-1".
    case ZaVariant::kInt8: return std::to_wstring(int(v->getInt8()));
    case ZaVariant::kString: return v->getString().c_str();
    // Whatever is not a bool, int8 or string is read as a string array and shown by its length, so
    // an empty list gives "0".
    default: return std::to_wstring(v->getStringArray().size());
  }
}

// A row's position is the property's id, so a new property needs its row at that place. The count
// of 40 here, and the first unknown id in the next test, change with it.
TEST_F(DgnProperties, FortyPropertiesInRegistrationOrderWithTheirDefaults) {
  const int b = ZaVariant::kBool, i8 = ZaVariant::kInt8, s = ZaVariant::kString, o = -1;
  const int list = ZaVariant::Type(ZaVariant::kString | ZaVariant::kArray);
  const Row rows[] = {
      {L"DgnPath", s, L""},
      {L"DgnDatabase", o, L"null"},
      {L"Database", o, L"null"},
      {L"Services", o, L"null"},
      {L"DgnServices", o, L"null"},
      {L"ImportActiveModelToModelSpace", b, L"true"},
      {L"ImportPaperSpaceModels", b, L"true"},
      {L"XRefImportMode", i8, L"2"},
      {L"ExplodeTextNodes", b, L"false"},
      {L"ImportDgTextsAsDbMTexts", b, L"false"},
      {L"RecomputeDimensionsAfterImport", b, L"false"},
      {L"MS_SYMBRSRC", list, L"0"},
      {L"DontImportInvisibleElements", b, L"false"},
      {L"ImportViewIndex", i8, L"-1"},
      {L"3dEllipseImportMode", i8, L"0"},
      {L"2dEllipseImportMode", i8, L"0"},
      {L"3dShapeImportMode", i8, L"1"},
      {L"3dObjectImportMode", i8, L"0"},
      {L"2dShapeImportMode", i8, L"0"},
      {L"3dClosedBSplineCurveImportMode", i8, L"1"},
      {L"2dClosedBSplineCurveImportMode", i8, L"0"},
      {L"shxFontsPath", s, L""},
      {L"dgnFastFont", s, L"CHAR_FAST_FONT"},
      {L"BreakDimensionAssociation", b, L"false"},
      {L"LineStyleImporter", o, L"object"},
      {L"LineWeightsMap", o, L"object"},
      {L"ConvertDgnColorIndicesToTrueColors", b, L"false"},
      {L"ConvertEmptyDataFieldsToSpaces", b, L"true"},
      {L"EraseUnusedResources", b, L"false"},
      {L"CropXRefExtraClipByExtents", b, L"true"},
      {L"EnableDgnFileMTLoading", b, L"true"},
      {L"ShowNewXRefLevels", b, L"false"},
      {L"ConvertFilledRscFonts", b, L"true"},
      {L"RscFontExchangeMap", o, L"object"},
      {L"UnderlineTextDataFields", b, L"false"},
      {L"ViewportImportMode", i8, L"1"},
      {L"SupportPriorityFor2dElements", b, L"true"},
      {L"TempPath", s, L""},
      {L"AdoptXRefLevels", b, L"false"},
      {L"UseNamedPlotStylesMode", b, L"false"},
  };
  // Stops the test on a wrong count, since the loop below indexes rows by id and would run past
  // the array if there were more entries.
  ASSERT_EQ(props->numEntries(), 40u);
  std::uint32_t id = 0;
  // Id order is what lets one counter serve as both the expected id and the row index.
  for (ZaRxDictionaryIteratorPtr it = props->newIterator(ZaRx::kDictIdOrder); !it->done(); it->next(), ++id) {
    const Row& row = rows[id];
    SCOPED_TRACE(ZaString(row.name).c_str());
    EXPECT_EQ(std::wstring(it->getKey().c_str()), row.name);
    EXPECT_EQ(it->id(), id);
    EXPECT_EQ(props->idAt(ZaString(row.name)), id);
    const ZaRxObjectPtr value = props->getAt(id);
    auto* v = dynamic_cast<ZaRxVariant*>(value.get());
    // An object that is no variant, or a null one, counts as -1, the kind its row gives.
    EXPECT_EQ(v ? int(v->varType()) : -1, row.kind);
    EXPECT_EQ(textOf(value), row.value);
  }
  EXPECT_EQ(id, 40u);
}

TEST_F(DgnProperties, WrongPutsFailAndKeepTheOldValue) {
  // Unknown names and ids, any case difference included.
  EXPECT_THROW(props->getAt(ZaString(L"dgnpath")), ZaError);
  EXPECT_THROW(props->getAt(std::uint32_t(40)), ZaError);
  // Starts at 0 so that the check below can tell that the failing put itself wrote 0xFFFFFFFF here
  // before it threw.
  std::uint32_t id = 0;
  try {
    props->putAt(ZaString(L"NoSuchProperty"), ZaRxVariantValue(true).get(), &id);
    ADD_FAILURE() << "an unknown name was taken";
  } catch (const ZaError& e) {
    EXPECT_EQ(e.code(), eInvalidInput);
  }
  EXPECT_EQ(id, 0xFFFFFFFFu);
  // Gives the error a put throws as a plain code, or eOk if it went through, so each case below
  // fits on one line.
  auto code = [&](const wchar_t* name, ZaRxObject* value) {
    try {
      props->putAt(ZaString(name), value);
    } catch (const ZaError& e) {
      return e.code();
    }
    return eOk;
  };
  // Two different refusals: a variant of the wrong type gives eInvalidResBuf, while an object that
  // is no variant at all gives eNotThatKindOfClass.
  EXPECT_EQ(code(L"ExplodeTextNodes", ZaRxVariantValue(std::uint8_t(1)).get()), eInvalidResBuf);
  EXPECT_EQ(code(L"ExplodeTextNodes", &host), eNotThatKindOfClass);
  EXPECT_EQ(get(L"ExplodeTextNodes")->getBool(), false);
  EXPECT_EQ(code(L"Database", &host), eNotThatKindOfClass);
  EXPECT_EQ(code(L"LineWeightsMap", nullptr), eNotImplementedYet);
  EXPECT_EQ(code(L"LineStyleImporter", &host), eNotThatKindOfClass);
  // Even the object already stored there is refused: the kind check passes, and the put then ends
  // in eNotImplementedYet.
  EXPECT_EQ(code(L"LineStyleImporter", props->getAt(ZaString(L"LineStyleImporter")).get()), eNotImplementedYet);
  EXPECT_EQ(code(L"RscFontExchangeMap", &host), eNotThatKindOfClass);
  // A mode takes a bool as 0 or 1; the view index reads 255 back as -1.
  EXPECT_EQ(code(L"2dShapeImportMode", ZaRxVariantValue(true).get()), eOk);
  EXPECT_EQ(get(L"2dShapeImportMode")->getUInt8(), 1);
  EXPECT_EQ(code(L"ImportViewIndex", ZaRxVariantValue(std::uint8_t(255)).get()), eOk);
  EXPECT_EQ(get(L"ImportViewIndex")->getInt8(), -1);
  EXPECT_THROW(props->remove(ZaString(L"DgnPath")), ZaError);
  // The previous value comes back from a put.
  ZaRxObjectPtr before = props->putAt(ZaString(L"XRefImportMode"), ZaRxVariantValue(std::uint8_t(1)).get());
  // 2 is the default, as nothing in this test has set the mode before.
  EXPECT_EQ(ZaRxVariantValue(before.get())->getUInt8(), 2);
}

TEST_F(DgnProperties, TheLineWeightMapHasTheDefaultTable) {
  // The raw pointer outlives the temporary smart pointer because the dictionary goes on holding
  // the map.
  auto* map = dynamic_cast<KV_DGN_IMPORT::ZaDgnImportLineWeightsMap*>(props->getAt(ZaString(L"LineWeightsMap")).get());
  ASSERT_NE(map, nullptr);
  const std::int32_t expected[] = {0, 13, 30, 40, 53, 70, 80, 100, 106, 120, 140, 158, 158, 158, 200, 211, 211};
  for (std::uint32_t i = 0; i < 17; ++i) EXPECT_EQ(map->getLineWeightByDgnIndex(i), expected[i]) << i;
  // 31 is the last plain index and shares the weight of 15 and 16; 40 lies past it and gives 0.
  EXPECT_EQ(map->getLineWeightByDgnIndex(31), 211);
  EXPECT_EQ(map->getLineWeightByDgnIndex(40), 0);
  // The two highest values are no table indices: they map to the special weights -1 (by layer) and
  // -2.
  EXPECT_EQ(map->getLineWeightByDgnIndex(0xFFFFFFFFu), -1);
  EXPECT_EQ(map->getLineWeightByDgnIndex(0xFFFFFFFEu), -2);
  EXPECT_EQ(KV_DGN_IMPORT::ZaDgnImportLineWeightsMap::getDefaultLineWeightByDgnIndex(12), ZaDb::kLnWt158);
  EXPECT_EQ(KV_DGN_IMPORT::ZaDgnImportLineWeightsMap::getDefaultLineWeightByDgnIndex(20), ZaDb::kLnWt211);
  EXPECT_EQ(KV_DGN_IMPORT::ZaDgnImportLineWeightsMap::getDefaultLineWeightByDgnIndex(40), ZaDb::kLnWt000);
}

// Catches a map that stores weights a drawing cannot hold or indices past
// 31 (by level and by cell among them), a copy that misses entries, and a
// reset that keeps a changed one.
TEST_F(DgnProperties, TheLineWeightMapRefusesAndResets) {
  auto* map = dynamic_cast<KV_DGN_IMPORT::ZaDgnImportLineWeightsMap*>(props->getAt(ZaString(L"LineWeightsMap")).get());
  ASSERT_NE(map, nullptr);
  struct Row {
    std::uint32_t index;
    std::int32_t weight;
    ZaResult result;
  };
  // 17 lies between valid weights, and -1 is refused here although the getter can return it. 32 is
  // the first index past the end. The accepted rows come last, so the checks below see their
  // values.
  const Row rows[] = {{3, 17, eInvalidIndex}, {3, -1, eInvalidIndex}, {3, -3, eInvalidIndex},
                      {32, 50, eInvalidIndex}, {0xFFFFFFFFu, 50, eInvalidIndex}, {3, 0, eOk},
                      {31, 5, eOk}};
  for (const Row& r : rows) EXPECT_EQ(map->setLineWeightForDgnIndex(r.index, ZaDb::LineWeight(r.weight)), r.result);
  // Index 3 starts at 40, so 0 shows that the accepted row was stored and not merely the default
  // read back.
  EXPECT_EQ(map->getLineWeightByDgnIndex(3), ZaDb::kLnWt000);
  EXPECT_EQ(map->getLineWeightByDgnIndex(31), ZaDb::kLnWt005);
  EXPECT_EQ(map->getLineWeightByDgnIndex(0xFFFFFFFFu), ZaDb::kLnWtByLayer);

  // Without this reference newImporter would drop the old dictionary, and map would no longer be
  // safe to read in the copy below.
  const ZaSmartPtr<ZaRxDictionary> first = props;  // keeps the first map
  newImporter();
  auto* other = dynamic_cast<KV_DGN_IMPORT::ZaDgnImportLineWeightsMap*>(props->getAt(ZaString(L"LineWeightsMap")).get());
  ASSERT_NE(other, nullptr);
  // Both maps are alive here, so different addresses prove that importers do not share one.
  ASSERT_NE(other, map);
  other->copyLineWeightsMap(map);
  // Copying from null must change nothing: the next checks still find the values copied from the
  // first map, and index 2 at its default of 30.
  other->copyLineWeightsMap(nullptr);
  EXPECT_EQ(other->getLineWeightByDgnIndex(3), ZaDb::kLnWt000);
  EXPECT_EQ(other->getLineWeightByDgnIndex(31), ZaDb::kLnWt005);
  EXPECT_EQ(other->getLineWeightByDgnIndex(2), ZaDb::kLnWt030);
  // Takes index 3 from 0 back to 40 and index 31 from 5 back to 211.
  other->resetToDefaults();
  for (std::uint32_t i : {3u, 31u, 0xFFFFFFFEu})
    EXPECT_EQ(other->getLineWeightByDgnIndex(i),
              KV_DGN_IMPORT::ZaDgnImportLineWeightsMap::getDefaultLineWeightByDgnIndex(i));
}

// The changed flag must show through a second properties() call, yet not in the clone, which
// starts from the default false and not from its source's current values.
TEST_F(DgnProperties, TheSameDictionaryEachTimeAndCloneGivesDefaults) {
  put(L"ExplodeTextNodes", true);
  EXPECT_EQ(importer->properties().get(), props.get());
  EXPECT_TRUE(ZaRxVariantValue(importer->properties()->getAt(ZaString(L"ExplodeTextNodes")).get())->getBool());
  ZaSmartPtr<KV_DGN_IMPORT::ZaDgnImport> fresh = importer->clone();
  ASSERT_FALSE(fresh.isNull());
  EXPECT_FALSE(ZaRxVariantValue(fresh->properties()->getAt(ZaString(L"ExplodeTextNodes")).get())->getBool());
}

// The steps build on each other in one importer: each run gets further because of the properties
// put before it, so their order matters.
TEST_F(DgnProperties, ResultCodesZeroOneAndThree) {
  // No host services: 1 before anything is touched.
  EXPECT_EQ(importer->import(), 1);
  // A DGN file that cannot be read, and no DGN database: 3.
  props->putAt(ZaString(L"Services"), static_cast<ZaDbHostAppServices*>(&host));
  props->putAt(ZaString(L"DgnServices"), static_cast<ZaDgHostAppServices*>(&dgnHost));
  put(L"DgnPath", ZaString(L"/nonexistent/none.dgn"));
  EXPECT_EQ(importer->import(), 3);
  // A failed run must leave the Database property unset, so a caller does not find a half-made
  // drawing there.
  EXPECT_TRUE(props->getAt(ZaString(L"Database")).isNull());
  // A readable file: 0 and a new database; no extension stays attached.
  const std::vector<std::string> files = v8Files();
  std::string plain;
  for (const std::string& f : files)
    if (f.ends_with("/Blank.dgn")) plain = f;
  // Only the success case needs a real drawing; codes 1 and 3 have been checked by now even when
  // the test is skipped.
  if (plain.empty()) GTEST_SKIP() << "no real-world drawings";
  put(L"DgnPath", ZaString(std::wstring(plain.begin(), plain.end()).c_str()));
  EXPECT_EQ(importer->import(), 0);
  EXPECT_FALSE(props->getAt(ZaString(L"Database")).isNull());
  // A database read anew is enough to find a leftover, because an extension is attached to the
  // class and not to a single object.
  ZaSmartPtr<ZaDgDatabase> dgn = readDgn(plain);
  ZaDgModelTablePtr models = dgn->getModelTable();
  ASSERT_FALSE(models.isNull());
  EXPECT_EQ(models->queryX(KV_DGN_IMPORT::ZaDgnImportPE::desc()), nullptr);
}

}  // namespace zatest_dgnimport
