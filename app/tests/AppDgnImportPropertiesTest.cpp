// The importer properties the converter puts on the DGN road: names, value
// kinds, values and order, recorded by a dictionary that keeps every put.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/CVXCadCommon.h"
#include "app/ExDgnHostAppServices.h"
#include "app/ZaAppDrawingAccess.h"
#include "runtime/rx/RxVariant.h"

namespace zatest_AppDgnImportPropertiesTest {

/// What one put carried: the name, the variant type (-1 for an object) and
/// the value as text.
struct Put {
  std::wstring name;
  int kind;
  std::wstring value;
  bool operator==(const Put&) const = default;
};

// Lookups come back empty and only puts by name are kept, in call order, so the test sees exactly
// what the converter sent. A put under a numeric id leaves no trace, and would show up as a
// missing entry in the count check.
class RecordingDictionary : public ZaRxDictionary {
 public:
  ZaRxObjectPtr getAt(const ZaString&) const override { return {}; }
  ZaRxObjectPtr getAt(std::uint32_t) const override { return {}; }
  // Returns empty and leaves the id argument unwritten, so the caller gets no stored object back.
  // The cast yields null both for a non-variant object and for a null pointer; the else branch
  // tells these two apart.
  ZaRxObjectPtr putAt(const ZaString& key, ZaRxObject* object, std::uint32_t* = nullptr) override {
    Put put{key.c_str(), -1, L""};
    if (auto* v = dynamic_cast<ZaRxVariant*>(object)) {
      put.kind = int(v->varType());
      // Only these three variant types get a text. Any other type still records its kind but keeps
      // an empty value, so a new kind of property needs a branch here before its value can be
      // compared.
      if (v->varType() == ZaVariant::kBool) put.value = v->getBool() ? L"true" : L"false";
      else if (v->varType() == ZaVariant::kInt8) put.value = std::to_wstring(v->getUInt8());
      else if (v->varType() == ZaVariant::kString) put.value = v->getString().c_str();
    } else {
      put.value = object ? L"object" : L"null";
    }
    puts.push_back(put);
    return {};
  }
  ZaRxObjectPtr putAt(std::uint32_t, ZaRxObject*) override { return {}; }
  bool resetKey(std::uint32_t, const ZaString&) override { return false; }
  ZaRxObjectPtr remove(const ZaString&) override { return {}; }
  ZaRxObjectPtr remove(std::uint32_t) override { return {}; }
  bool has(const ZaString&) const override { return false; }
  bool has(std::uint32_t) const override { return false; }
  std::uint32_t idAt(const ZaString&) const override { return kNoId; }
  ZaString keyAt(std::uint32_t) const override { return {}; }
  std::uint32_t numEntries() const override { return 0; }
  ZaRxDictionaryIteratorPtr newIterator(ZaRx::DictIterType) override { return {}; }
  bool isCaseSensitive() const override { return true; }
  // The dictionary lives on the test's stack, so reference counting must do nothing; a release
  // that deleted the object would free stack memory.
  void addRef() override {}
  void release() override {}
  std::vector<Put> puts;
};

TEST(AppDgnImportProperties, TheConverterPutsItsPropertiesInOrderWithTheirKindsAndValues) {
  CVXPdfExport services;
  CVXDgnImport dgn;
  services.tempFontPath = "/tmp/fonts/";
  services.tempPath = "/tmp/job/";
  services.tempPrefix = "pre_";
  RecordingDictionary dictionary;
  ZaAppDgnOptions options;
  // The one option changed from its default, so UnderlineTextDataFields must come out true while
  // the neighbouring ConvertEmptyDataFieldsToSpaces stays false.
  options.underlineTextDataFields = true;
  // Any object stands for the DGN database here.
  zaAppPutDgnImportProperties(dictionary, services, static_cast<ZaDgHostAppServices*>(&dgn), dgn, false, options);
  const int b = ZaVariant::kBool, u8 = ZaVariant::kInt8, s = ZaVariant::kString, o = -1;
  // Order matters, since rows are matched by index. Object rows prove only that something non-null
  // was put, not which object it was. TempPath is the directory and the prefix joined without a
  // separator: "/tmp/job/" and "pre_" give "/tmp/job/pre_".
  const std::vector<Put> expected = {
      {L"Services", o, L"object"},
      {L"DgnDatabase", o, L"object"},
      {L"DgnServices", o, L"object"},
      {L"XRefImportMode", u8, L"2"},
      {L"AdoptXRefLevels", b, L"false"},
      {L"ImportActiveModelToModelSpace", b, L"true"},
      {L"ImportPaperSpaceModels", b, L"true"},
      {L"ExplodeTextNodes", b, L"false"},
      {L"RecomputeDimensionsAfterImport", b, L"true"},
      {L"DontImportInvisibleElements", b, L"false"},
      {L"ImportViewIndex", u8, L"255"},
      {L"3dEllipseImportMode", u8, L"0"},
      {L"2dEllipseImportMode", u8, L"0"},
      {L"3dShapeImportMode", u8, L"1"},
      {L"2dShapeImportMode", u8, L"0"},
      {L"3dClosedBSplineCurveImportMode", u8, L"1"},
      {L"2dClosedBSplineCurveImportMode", u8, L"0"},
      {L"shxFontsPath", s, L"/tmp/fonts/"},
      {L"TempPath", s, L"/tmp/job/pre_"},
      {L"BreakDimensionAssociation", b, L"false"},
      {L"ConvertEmptyDataFieldsToSpaces", b, L"false"},
      {L"UnderlineTextDataFields", b, L"true"},
      {L"3dObjectImportMode", u8, L"1"},
  };
  // An assertion, because the loop below indexes both lists by the expected size and would run
  // past the end of a shorter recording.
  ASSERT_EQ(dictionary.puts.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(dictionary.puts[i].name, expected[i].name) << i;
    EXPECT_EQ(dictionary.puts[i].kind, expected[i].kind) << i;
    EXPECT_EQ(dictionary.puts[i].value, expected[i].value) << i;
  }
}

// The steps build on each other through one services object, so their order is part of the test.
// Mode 0 reads as on only while no other mode is, and a mode that is off reports one thread.
TEST(AppDgnHostServices, MultiThreadedModesAndThreadCounts) {
  CVXDgnImport dgn;
  dgn.setMtMode(0);
  EXPECT_TRUE(dgn.getMtModeOf(0));
  EXPECT_FALSE(dgn.getMtModeOf(1));
  EXPECT_EQ(dgn.numThreads(1), 1);  // the mode is off
  // Turning on mode 2 is enough to make mode 0 read false; nothing switches mode 0 off explicitly.
  dgn.setMtModeOf(2, true);
  EXPECT_TRUE(dgn.getMtModeOf(2));
  EXPECT_FALSE(dgn.getMtModeOf(0));
  dgn.setNumThreads(2, 6);
  EXPECT_EQ(dgn.numThreads(2), 6);
  EXPECT_EQ(dgn.numThreads(3), 1);  // not a mode with a count
  // The count of 6 set above no longer shows once the mode is off: the answer falls back to 1.
  dgn.setMtModeOf(2, false);
  EXPECT_EQ(dgn.numThreads(2), 1);
  dgn.setMtModeOf(1, true);
  dgn.setMtModeOf(0, true);  // mode 0 on clears every mode
  EXPECT_TRUE(dgn.getMtModeOf(0));
  // Two calls must give the same meter, so callers share one instead of each getting their own.
  EXPECT_EQ(dgn.newProgressMeter(), dgn.newProgressMeter());
}

}  // namespace zatest_AppDgnImportPropertiesTest
