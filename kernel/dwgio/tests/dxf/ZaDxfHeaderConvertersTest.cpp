// Converters between header values and the texts older file versions keep
// for them. Expected values computed once with python3 (IEEE doubles).
#include <gtest/gtest.h>

#include <functional>

#include "dwgio/testsupport/DxfTestSupport.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "dwgio/dxf/ZaDbDxfHeaderConverters.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/symtab/ZaDbSymbolTable.h"

namespace zatest_ZaDxfHeaderConvertersTest {

// One text and the outcome of reading it. A word of 0 alone does not mean refusal, because ByLayer
// is 0 as well; the error column decides.
struct TransparencyTextRow {
  const wchar_t* text;
  std::uint32_t word;  // 0 with `error` set: refused
  ZaResult error;
};

// The top byte tells the kind and, for a percentage, the low byte is the alpha, 255 * (100 -
// percent) / 100 cut to a whole number: 10 gives 229.5, so 229 = 0xE5, and 33 gives 170.85, so 170
// = 0xAA. 90 is still taken and 91 is not. Keywords ignore case and surrounding blanks. Blank text
// is invalid input, whereas a sign, a trailing character or extra leading zeros count as out of
// range.
const TransparencyTextRow kTransparencyTexts[] = {
    {L"0", 0x020000FF, eOk},           {L"10", 0x020000E5, eOk},         {L"33", 0x020000AA, eOk},
    {L"50", 0x0200007F, eOk},          {L"90", 0x02000019, eOk},         {L"91", 0, eOutOfRange},
    {L"  byLayer ", 0x00000000, eOk},  {L"BYBLOCK", 0x01000000, eOk},    {L" . ", 0x03000000, eOk},
    {L"", 0, eInvalidInput},           {L"   ", 0, eInvalidInput},       {L"-5", 0, eOutOfRange},
    {L"50%", 0, eOutOfRange},          {L"0050", 0, eOutOfRange},
};


using StyleIdOf = ZaDbObjectId (ZaDbDatabase::*)(bool);
// What one pair of converters needs for the shared test: the database member that gives its
// dictionary id, the two directions between id and name, and the entry that empty text stands for
// under each unit system.
struct StyleConverterRow {
  const char* name;
  StyleIdOf dictionary;
  ZaString (*from)(const ZaDbObjectId&, ZaDbDatabase*);
  ZaDbObjectId (*to)(const ZaString&, ZaDbDatabase*);
  const wchar_t* imperialDefault;
  const wchar_t* metricDefault;
};

// Equal names in the last two columns mean that the default does not depend on the units; the test
// then makes a single entry for both.
const StyleConverterRow kStyleConverters[] = {
    {"table", &ZaDbDatabase::getTableStyleDictionaryId, convert_from_ZATTABLESTYLEID, convert_to_ZATTABLESTYLEID,
     L"Standard", L"Standard"},
    {"multileader", &ZaDbDatabase::getMLeaderStyleDictionaryId, convert_from_ZATMLEADERSTYLEID,
     convert_to_ZATMLEADERSTYLEID, L"Standard", L"Standard"},
    {"detail view", &ZaDbDatabase::getDetailViewStyleDictionaryId, convert_from_ZATVIEWDETAILSTYLEID,
     convert_to_ZATVIEWDETAILSTYLEID, L"Imperial24", L"Metric50"},
    {"section view", &ZaDbDatabase::getSectionViewStyleDictionaryId, convert_from_ZATVIEWSECTIONSTYLEID,
     convert_to_ZATVIEWSECTIONSTYLEID, L"Imperial24", L"Metric50"},
};

/// Puts an entry `name` into the dictionary of `id`.
ZaDbObjectId addStyleEntry(ZaDbDatabase* db, const ZaDbObjectId& dictId, const wchar_t* name) {
  // The entry joins the database with the dictionary as its owner before it is filed under its
  // name. The attach flag hands the reference from new to the smart pointer without counting it
  // twice. The id returned is what the converters are expected to find.
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(dictId.openObject(ZaDb::kForWrite).get());
  ZaSmartPtr<ZaDbXrecord> entry(new ZaDbXrecord, kZaRxObjAttach);
  db->addZaDbObject(entry.get(), dictId);
  return dict->setAt(ZaString(name), entry.get());
}

// Gives the code of a thrown ZaError, or eOk if f returns normally, so that a refusal can be
// compared in one line. Exceptions of other types pass through and fail the test.
ZaResult convertErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const ZaError& e) {
    return e.code();
  }
  return eOk;
}

}  // namespace zatest_ZaDxfHeaderConvertersTest
using namespace zatest_ZaDxfHeaderConvertersTest;

TEST(DxfHeaderConverters, TransparencyPercentText) {
  for (const TransparencyTextRow& row : kTransparencyTexts) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(row.text)));
    if (row.error != eOk) {
      try {
        convert_to_ZATTRANSPARENCYDEF(row.text, nullptr);
        // Reached only if the conversion returned instead of throwing. It records the failure but
        // lets the remaining rows run.
        ADD_FAILURE() << "accepted";
      } catch (const ZaError& e) {
        EXPECT_EQ(e.code(), row.error);
      }
      continue;
    }
    // Comparing the whole word checks the kind and the alpha together.
    EXPECT_EQ(convert_to_ZATTRANSPARENCYDEF(row.text, nullptr).serializeOut(), row.word);
  }
  // Alpha to per cent: 100 - round(alpha / 255 * 100).
  const std::pair<int, const wchar_t*> written[] = {{0, L"100"}, {1, L"100"}, {25, L"90"}, {127, L"50"},
                                                    {128, L"50"}, {254, L"0"}, {255, L"0"}};
  // 25 is 9.8 per cent opaque, rounded to 10, so 90 is written. 127 and 128 are 49.8 and 50.2 per
  // cent and both give 50, which reads back as 127: the text does not keep each alpha apart.
  for (const auto& [alpha, text] : written) {
    SCOPED_TRACE(alpha);
    EXPECT_EQ(std::wstring(convert_from_ZATTRANSPARENCYDEF(ZaCmTransparency(std::uint8_t(alpha)), nullptr).c_str()),
              text);
  }
  // A default-made value is ByLayer. The keywords are written in mixed case, although the reader
  // accepts any case.
  EXPECT_EQ(std::wstring(convert_from_ZATTRANSPARENCYDEF(ZaCmTransparency(), nullptr).c_str()), L"ByLayer");
  ZaCmTransparency byBlock(ZaCmTransparency::kByBlock), invalid(ZaCmTransparency::kErrorValue);
  EXPECT_EQ(std::wstring(convert_from_ZATTRANSPARENCYDEF(byBlock, nullptr).c_str()), L"ByBlock");
  EXPECT_EQ(std::wstring(convert_from_ZATTRANSPARENCYDEF(invalid, nullptr).c_str()), L".");
}

TEST(DxfHeaderConverters, TransparencyWordText) {
  // The word is written as a signed 32-bit decimal, so one with the top bit set comes out
  // negative: 0xFF000001 is 4278190081, less 2^32 gives -16777215. Reading has to turn the
  // negative number back into the same bits.
  const std::pair<std::uint32_t, const wchar_t*> rows[] = {
      {0x020000FF, L"33554687"}, {0x03000000, L"50331648"}, {0x01000000, L"16777216"}, {0xFF000001, L"-16777215"}};
  for (const auto& [word, text] : rows) {
    SCOPED_TRACE(word);
    ZaCmTransparency value;
    value.serializeIn(word);
    EXPECT_EQ(std::wstring(convert_from_ZaCmTransparency(value, nullptr).c_str()), text);
    EXPECT_EQ(convert_to_ZaCmTransparency(text, nullptr).serializeOut(), word);
  }
  // Leading blanks and a sign taken, reading stops at the first other
  // character, no digits give 0.
  EXPECT_EQ(convert_to_ZaCmTransparency(L"  +16777216xyz", nullptr).serializeOut(), 0x01000000u);
  EXPECT_EQ(convert_to_ZaCmTransparency(L"abc", nullptr).serializeOut(), 0u);
}

TEST(DxfHeaderConverters, LayerByName) {
  DxfRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  db->initialize();
  ZaSmartPtr<ZaDbSymbolTable> layers = ZaDbSymbolTable::cast(db->getLayerTableId().openObject(ZaDb::kForRead).get());
  ASSERT_TRUE(layers);
  // A newly initialized drawing already has layer 0, and its id from the table is the reference
  // for both directions below.
  ZaDbObjectId zero = layers->getAt(L"0");
  ASSERT_FALSE(zero.isNull());
  EXPECT_EQ(std::wstring(convert_from_ZATLAYERIDDEF(zero, db.get()).c_str()), L"0");
  // A null id is written as a dot, and the dot reads back as null.
  EXPECT_EQ(std::wstring(convert_from_ZATLAYERIDDEF(ZaDbObjectId(), db.get()).c_str()), L".");
  EXPECT_EQ(convert_to_ZATLAYERIDDEF(L"0", db.get()), zero);
  EXPECT_TRUE(convert_to_ZATLAYERIDDEF(L".", db.get()).isNull());
  EXPECT_TRUE(convert_to_ZATLAYERIDDEF(L"", db.get()).isNull());
  // An unknown layer name gives a null id without an error, unlike the style converters below,
  // which throw.
  EXPECT_TRUE(convert_to_ZATLAYERIDDEF(L"NoSuchLayer", db.get()).isNull());
}

// Style ids kept by name: a drawing without the style dictionary gets an
// empty one; empty text reads as the default entry (by MEASUREMENT for the
// view styles), null while it is missing; unknown names are refused.
TEST(DxfHeaderConverters, StylesByName) {
  DxfRuntime rt;
  for (const StyleConverterRow& row : kStyleConverters) {
    SCOPED_TRACE(row.name);
    // Each row needs its own drawing, because the first conversion adds the dictionary and the
    // test starts from its absence.
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    db->initialize();
    ASSERT_TRUE(((*db).*row.dictionary)(false).isNull());
    // This call has two effects to check: a null id gives empty text, and the missing dictionary
    // is created. The id must therefore be fetched after it, not before.
    EXPECT_TRUE(row.from(ZaDbObjectId(), db.get()).isEmpty());
    const ZaDbObjectId dictId = ((*db).*row.dictionary)(false);
    ASSERT_FALSE(dictId.isNull());
    // The dictionary exists by now but has no default entry, so empty text gives null and does not
    // throw.
    EXPECT_TRUE(row.to(L"", db.get()).isNull());
    const ZaDbObjectId mine = addStyleEntry(db.get(), dictId, L"Mine");
    const ZaDbObjectId imperial = addStyleEntry(db.get(), dictId, row.imperialDefault);
    const bool oneDefault = std::wstring(row.imperialDefault) == row.metricDefault;
    // With one name for both unit systems the first entry serves twice; adding it again would put
    // a second object under a name already in use.
    const ZaDbObjectId metric = oneDefault ? imperial : addStyleEntry(db.get(), dictId, row.metricDefault);
    EXPECT_EQ(std::wstring(row.from(mine, db.get()).c_str()), L"Mine");
    EXPECT_EQ(row.to(L"Mine", db.get()), mine);
    // MEASUREMENT is still as the new drawing set it, which selects the imperial entry, so this
    // check has to come before the switch to metric.
    EXPECT_EQ(row.to(L"", db.get()), imperial);
    ZaDbDatabaseImpl::getImpl(db.get())->setMEASUREMENT(ZaDb::kMetric);
    // The same empty text now finds the other entry for the view styles; for table and multileader
    // styles both ids are the same.
    EXPECT_EQ(row.to(L"", db.get()), metric);
    EXPECT_EQ(convertErrorOf([&] { row.to(L"Nope", db.get()); }), eInvalidInput);
  }
}

// Colours as texts: the written forms read back, "." is none; "NONE" is
// written but not read.
TEST(DxfHeaderConverters, ColourText) {
  DxfRuntime rt;
  // The number is compared only for RGB and index colours; for the two BY rows, 256 and 0 are not
  // checked.
  struct Row {
    const wchar_t* text;
    ZaCmEntityColor::ColorMethod method;
    std::uint32_t rgbOrIndex;
  };
  const Row rows[] = {{L"BYLAYER", ZaCmEntityColor::kByLayer, 256},
                      {L"BYBLOCK", ZaCmEntityColor::kByBlock, 0},
                      {L"RGB:10,20,30", ZaCmEntityColor::kByColor, 0x0A141E},
                      {L"5", ZaCmEntityColor::kByACI, 5}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(row.text)));
    ZaCmColor color = convert_to_ZATCOLORDEF(row.text, nullptr);
    EXPECT_EQ(color.colorMethod(), row.method);
    if (row.method == ZaCmEntityColor::kByColor) {
      // 10, 20 and 30 are 0A, 14 and 1E in hex, packed with red highest to 0x0A141E.
      EXPECT_EQ(std::uint32_t(color.red() << 16 | color.green() << 8 | color.blue()), row.rgbOrIndex);
    }
    if (row.method == ZaCmEntityColor::kByACI) {
      EXPECT_EQ(std::uint32_t(color.colorIndex()), row.rgbOrIndex);
    }
    // The text must come back letter for letter, so the rows have to hold the form the writer
    // uses: capitals, and no blanks after the commas.
    EXPECT_EQ(std::wstring(convert_from_ZATCOLORDEF(color, nullptr).c_str()), std::wstring(row.text));
  }
  ZaCmColor none = convert_to_ZATCOLORDEF(L".", nullptr);
  EXPECT_EQ(none.colorMethod(), ZaCmEntityColor::kNone);
  EXPECT_EQ(std::wstring(convert_from_ZATCOLORDEF(none, nullptr).c_str()), L"NONE");
  EXPECT_EQ(convertErrorOf([] { convert_to_ZATCOLORDEF(L"NONE", nullptr); }), eInvalidInput);
}
