// Converters between header values and the texts older file versions keep
// for them. Expected values computed once with python3 (IEEE doubles).
#include <gtest/gtest.h>

#include "DxfTestSupport.h"
#include "ZaDbDxfHeaderConverters.h"
#include "ZaDbLayerTableRecord.h"
#include "ZaDbSymbolTable.h"

namespace zatest_ZaDxfHeaderConvertersTest {

// Pairs a text with either the word it must read as or the error it must raise. The test looks at
// `word` only when `error` is eOk, so refused rows just leave it 0.
struct TransparencyTextRow {
  const wchar_t* text;
  std::uint32_t word;  // 0 with `error` set: refused
  ZaResult error;
};

// The top byte of a word tells its kind and the low byte holds alpha, cut down rather than
// rounded: 10 per cent gives 255 * 90 / 100 = 229.5, kept as 229 or 0xE5. The keyword rows vary
// letter case and outer blanks on purpose. "0050" is refused although its number alone would fit,
// and blank text has an error code of its own.
const TransparencyTextRow kTransparencyTexts[] = {
    {L"0", 0x020000FF, eOk},           {L"10", 0x020000E5, eOk},         {L"33", 0x020000AA, eOk},
    {L"50", 0x0200007F, eOk},          {L"90", 0x02000019, eOk},         {L"91", 0, eOutOfRange},
    {L"  byLayer ", 0x00000000, eOk},  {L"BYBLOCK", 0x01000000, eOk},    {L" . ", 0x03000000, eOk},
    {L"", 0, eInvalidInput},           {L"   ", 0, eInvalidInput},       {L"-5", 0, eOutOfRange},
    {L"50%", 0, eOutOfRange},          {L"0050", 0, eOutOfRange},
};

}  // namespace zatest_ZaDxfHeaderConvertersTest
using namespace zatest_ZaDxfHeaderConvertersTest;

TEST(DxfHeaderConverters, TransparencyPercentText) {
  for (const TransparencyTextRow& row : kTransparencyTexts) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(row.text)));
    if (row.error != eOk) {
      try {
        convert_to_ZATTRANSPARENCYDEF(row.text, nullptr);
        // Reached only when the conversion did not throw. ADD_FAILURE is not fatal, so the
        // remaining rows still run.
        ADD_FAILURE() << "accepted";
      } catch (const ZaError& e) {
        EXPECT_EQ(e.code(), row.error);
      }
      continue;
    }
    EXPECT_EQ(convert_to_ZATTRANSPARENCYDEF(row.text, nullptr).serializeOut(), row.word);
  }
  // Alpha to per cent: 100 - round(alpha / 255 * 100).
  const std::pair<int, const wchar_t*> written[] = {{0, L"100"}, {1, L"100"}, {25, L"90"}, {127, L"50"},
                                                    {128, L"50"}, {254, L"0"}, {255, L"0"}};
  // Neighbouring alphas can share a text: 127 gives 49.8 and 128 gives 50.2, and both round to 50.
  // A value written as text and read again may therefore come back with a slightly different
  // alpha.
  for (const auto& [alpha, text] : written) {
    SCOPED_TRACE(alpha);
    EXPECT_EQ(std::wstring(convert_from_ZATTRANSPARENCYDEF(ZaCmTransparency(std::uint8_t(alpha)), nullptr).c_str()),
              text);
  }
  EXPECT_EQ(std::wstring(convert_from_ZATTRANSPARENCYDEF(ZaCmTransparency(), nullptr).c_str()), L"ByLayer");
  ZaCmTransparency byBlock(ZaCmTransparency::kByBlock), invalid(ZaCmTransparency::kErrorValue);
  EXPECT_EQ(std::wstring(convert_from_ZATTRANSPARENCYDEF(byBlock, nullptr).c_str()), L"ByBlock");
  EXPECT_EQ(std::wstring(convert_from_ZATTRANSPARENCYDEF(invalid, nullptr).c_str()), L".");
}

TEST(DxfHeaderConverters, TransparencyWordText) {
  const std::pair<std::uint32_t, const wchar_t*> rows[] = {
      {0x020000FF, L"33554687"}, {0x03000000, L"50331648"}, {0x01000000, L"16777216"}, {0xFF000001, L"-16777215"}};
  for (const auto& [word, text] : rows) {
    SCOPED_TRACE(word);
    ZaCmTransparency value;
    value.serializeIn(word);
    // The word is written as a signed 32-bit decimal: 0xFF000001 is 4278190081, and less
    // 4294967296 that is -16777215.
    EXPECT_EQ(std::wstring(convert_from_ZaCmTransparency(value, nullptr).c_str()), text);
    EXPECT_EQ(convert_to_ZaCmTransparency(text, nullptr).serializeOut(), word);
  }
  // Leading blanks and a sign taken, reading stops at the first other
  // character, no digits give 0.
  EXPECT_EQ(convert_to_ZaCmTransparency(L"  +16777216xyz", nullptr).serializeOut(), 0x01000000u);
  // Word 0 is also what "ByLayer" reads as in the percentage table.
  EXPECT_EQ(convert_to_ZaCmTransparency(L"abc", nullptr).serializeOut(), 0u);
}

TEST(DxfHeaderConverters, LayerByName) {
  // Declared before the database so that it is destroyed after it.
  DxfRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  db->initialize();
  ZaSmartPtr<ZaDbSymbolTable> layers = ZaDbSymbolTable::cast(db->getLayerTableId().openObject(ZaDb::kForRead).get());
  ASSERT_TRUE(layers);
  ZaDbObjectId zero = layers->getAt(L"0");
  ASSERT_FALSE(zero.isNull());
  EXPECT_EQ(std::wstring(convert_from_ZATLAYERIDDEF(zero, db.get()).c_str()), L"0");
  EXPECT_EQ(std::wstring(convert_from_ZATLAYERIDDEF(ZaDbObjectId(), db.get()).c_str()), L".");
  EXPECT_EQ(convert_to_ZATLAYERIDDEF(L"0", db.get()), zero);
  EXPECT_TRUE(convert_to_ZATLAYERIDDEF(L".", db.get()).isNull());
  EXPECT_TRUE(convert_to_ZATLAYERIDDEF(L"", db.get()).isNull());
  // An unknown name gives the same null id as "." and empty text, and raises no error.
  EXPECT_TRUE(convert_to_ZATLAYERIDDEF(L"NoSuchLayer", db.get()).isNull());
}
