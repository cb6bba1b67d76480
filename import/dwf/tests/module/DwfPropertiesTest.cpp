// The importer's nineteen properties: names in registration order, value
// kinds, defaults, the combined SkipGlobalScale, the bit-for-bit
// Background and the refusals of unknown names and wrong kinds.
#include <gtest/gtest.h>

#include <fstream>

#include "DwfTestSupport.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "runtime/io/ZaMemoryStream.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "runtime/testsupport/ZaTestSupport.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_DwfPropertiesTest {

using zatest_dwf::ImportFixture;

class DwfProps : public ImportFixture {};

enum Kind { kString, kDouble, kObject, kUInt32, kBool, kInt32, kInt64, kStrings };

// Catches a property missing, misnamed, out of order, of the wrong value
// kind or with another default than the table.
TEST_F(DwfProps, NamesKindsAndDefaults) {
  props->putAt(ZaString(L"Database"), nullptr);
  const struct {
    const wchar_t* name;
    Kind kind;
    double number;  // default of numbers and bools
  } table[] = {
      {L"DwfPath", kString, 0},          {L"Password", kString, 0},
      {L"PaperWidth", kDouble, 297.0},   {L"PaperHeight", kDouble, 210.0},
      {L"Database", kObject, 0},         {L"Background", kUInt32, 4294967295.0},
      {L"PreserveColorIndices", kBool, 0}, {L"LayoutNumber", kInt32, -1},
      {L"ImportW3d", kBool, 1},          {L"Stream", kObject, 0},
      {L"UseStableImageNames", kBool, 1}, {L"ProcessGradients", kBool, 1},
      {L"DwgPalette", kInt64, 0},        {L"ModelToLayout", kBool, 0},
      {L"MarkupFrozen", kBool, 1},       {L"SkipGlobalScale", kBool, 0},
      {L"EmbeddedFontsTempPath", kString, 0}, {L"EmbeddedFontsFileList", kStrings, 0},
      {L"HasInvalidEmbeddedFonts", kBool, 0},
  };
  ASSERT_EQ(props->numEntries(), 19u);
  for (const auto& row : table) {
    SCOPED_TRACE(tableRow(table, row));
    const std::uint32_t i = std::uint32_t(&row - table);
    EXPECT_EQ(props->keyAt(i), ZaString(row.name));
    EXPECT_TRUE(props->has(ZaString(row.name)));
    ZaRxObjectPtr value = props->getAt(ZaString(row.name));
    if (row.kind == kObject) {
      EXPECT_TRUE(value.isNull());
      continue;
    }
    ZaRxVariantValue v(value.get());
    switch (row.kind) {
      case kString: EXPECT_TRUE(v->getString().isEmpty()); break;
      case kDouble: EXPECT_EQ(v->getDouble(), row.number); break;
      case kUInt32: EXPECT_EQ(v->getUInt32(), std::uint32_t(row.number)); break;
      case kBool: EXPECT_EQ(v->getBool(), row.number != 0); break;
      case kInt32: EXPECT_EQ(v->getInt32(), std::int32_t(row.number)); break;
      case kInt64: EXPECT_EQ(v->getInt64(), 0); break;
      case kStrings: EXPECT_EQ(v->getStringArray().size(), 0u); break;
      default: break;
    }
  }
}

// Catches SkipGlobalScale read without MarkupFrozen, Background stored
// through a conversion, and a list appended to instead of replaced.
TEST_F(DwfProps, WritesAsTheDescriptorsSay) {
  put(L"MarkupFrozen", false);
  put(L"SkipGlobalScale", true);
  EXPECT_FALSE(get(L"SkipGlobalScale")->getBool());
  put(L"MarkupFrozen", true);
  EXPECT_TRUE(get(L"SkipGlobalScale")->getBool());

  put(L"Background", std::int32_t(-1));
  EXPECT_EQ(get(L"Background")->getUInt32(), 0xFFFFFFFFu);

  ZaSmartPtr<ZaRxVariant> list = ZaRxObjectImpl<ZaRxVariant>::createObject();
  ZaStringArray three;
  for (const wchar_t* s : {L"x", L"y", L"z"}) three.push_back(ZaString(s));
  list->setStringArray(three);
  props->putAt(ZaString(L"EmbeddedFontsFileList"), list.get());
  ZaStringArray two;
  two.push_back(ZaString(L"a"));
  two.push_back(ZaString(L"b"));
  list->setStringArray(two);
  props->putAt(ZaString(L"EmbeddedFontsFileList"), list.get());
  const ZaStringArray got = get(L"EmbeddedFontsFileList")->getStringArray();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0], ZaString(L"a"));
  EXPECT_EQ(got[1], ZaString(L"b"));

  // putAt answers the value before.
  ZaRxVariantValue before(props->putAt(ZaString(L"PaperWidth"), ZaRxVariantValue(100.0).get()).get());
  EXPECT_EQ(before->getDouble(), 297.0);
  EXPECT_EQ(get(L"PaperWidth")->getDouble(), 100.0);
}

// Catches an unknown name that adds an entry, and values of the wrong kind
// (or null for a scalar) that are stored anyway.
TEST_F(DwfProps, RefusalsChangeNothing) {
  EXPECT_ZA_ERROR(props->putAt(ZaString(L"NoSuchProperty"), ZaRxVariantValue(true).get()), eInvalidInput);
  EXPECT_ZA_ERROR(props->getAt(ZaString(L"NoSuchProperty")), eInvalidInput);
  EXPECT_EQ(props->numEntries(), 19u);
  EXPECT_ZA_ERROR(props->putAt(ZaString(L"Database"), ZaRxVariantValue(true).get()), eNotThatKindOfClass);
  EXPECT_FALSE(props->getAt(ZaString(L"Database")).isNull());
  EXPECT_ZA_ERROR(props->putAt(ZaString(L"Stream"), db.get()), eNotThatKindOfClass);
  EXPECT_ZA_ERROR(props->putAt(ZaString(L"PaperWidth"), db.get()), eNotThatKindOfClass);
  EXPECT_ZA_ERROR(props->putAt(ZaString(L"ImportW3d"), nullptr), eNotThatKindOfClass);
  EXPECT_TRUE(get(L"ImportW3d")->getBool());
  EXPECT_ZA_ERROR(props->remove(ZaString(L"DwfPath")), eNotApplicable);
}

// Catches an import that runs without a database, or that reads an input
// of no known kind.
TEST_F(DwfProps, ImportResultCodes) {
  props->putAt(ZaString(L"Database"), nullptr);
  EXPECT_EQ(importFile("/nonexistent.dwf"), 4);
  props->putAt(ZaString(L"Database"), db.get());
  EXPECT_EQ(importFile("/nonexistent.dwf"), 3);
  const std::string junk = zatest_dwf::scratch("junk.dwf");
  FILE* f = std::fopen(junk.c_str(), "wb");
  std::fputs("AC1032 not a package at all", f);
  std::fclose(f);
  EXPECT_EQ(importFile(junk), 3);
  std::remove(junk.c_str());
}

// Catches the Stream property ignored in favour of the path.
TEST_F(DwfProps, StreamIsReadInsteadOfThePath) {
  const std::string text = "(W2D V06.00)L 0,0 10,10 (EndOfDWF)";
  ZaSmartPtr<ZaMemoryStream> stream = ZaMemoryStream::createNew(1024);
  stream->putBytes(text.data(), std::uint32_t(text.size()));
  stream->rewind();
  props->putAt(ZaString(L"Stream"), stream.get());
  EXPECT_EQ(importFile("/nonexistent.dwf"), 0);
  props->putAt(ZaString(L"Stream"), nullptr);
  EXPECT_EQ(importFile("/nonexistent.dwf"), 3);
}

// Catches a plain stream drawn off its paper or refused, a fit that
// counts what its viewport hides, and a corrupt one taken for drawing.
TEST_F(DwfProps, PlainStreamFitsThePaper) {
  const std::string path = zatest_dwf::scratch("plain.w2d");
  std::ofstream(path, std::ios::binary) << "(W2D V06.00)(Viewport '' (Contour 1 4 0,0 4000,0 4000,4000 0,4000))"
                                           "L 1000,1000 3000,2000 L 1000,2000 3000,1000 L 5000,1000 9000,1000 (EndOfDWF)";
  put(L"PaperWidth", 200.0);
  put(L"PaperHeight", 100.0);
  ASSERT_EQ(importFile(path), 0);
  ZaSmartPtr<ZaDbObject> o;
  ASSERT_EQ(db->getActiveLayoutBTRId().openObject(o, ZaDb::kForRead), eOk);
  ZaGeExtents3d ink;
  int n = 0;
  for (auto it = dynamic_cast<ZaDbBlockTableRecord&>(*o).newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbEntity> e = it->entity();
    ZaGeExtents3d box;
    if (e && e->getGeomExtents(box) == eOk) ink.addExt(box), ++n;
  }
  o = ZaSmartPtr<ZaDbObject>();
  EXPECT_EQ(n, 2);
  EXPECT_NEAR(ink.minPoint().x, 0.0, 1e-9);
  EXPECT_NEAR(ink.maxPoint().x, 200.0, 1e-9);
  EXPECT_NEAR(ink.minPoint().y, 0.0, 1e-9);
  EXPECT_NEAR(ink.maxPoint().y, 100.0, 1e-9);

  // With a palette and PreserveColorIndices a colour of the palette comes
  // as its index (the highest where the palette repeats it); others stay.
  std::uint32_t palette[256] = {};
  for (int i = 0; i < 256; ++i) palette[i] = 0x123456;
  palette[7] = palette[250] = 0x000000;
  palette[1] = 0x0000FF;  // red, in the low byte
  db = host.createDatabase(true, ZaDb::kEnglish);
  newImporter();
  put(L"PreserveColorIndices", true);
  ZaSmartPtr<ZaRxVariant> address = ZaRxObjectImpl<ZaRxVariant>::createObject();
  address->setIntPtr(reinterpret_cast<std::intptr_t>(palette));
  props->putAt(ZaString(L"DwgPalette"), address.get());
  std::ofstream(path, std::ios::binary) << "(W2D V06.00)L 1000,1000 3000,2000 (Color 255,0,0,255)L 1,1 2,2 "
                                           "(Color 1,2,3,255)L 5,5 6,6 (EndOfDWF)";
  ASSERT_EQ(importFile(path), 0);
  std::vector<std::string> colours;
  ASSERT_EQ(db->getActiveLayoutBTRId().openObject(o, ZaDb::kForRead), eOk);
  for (auto it = dynamic_cast<ZaDbBlockTableRecord&>(*o).newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbEntity> e = it->entity();
    const ZaCmColor c = e->color();
    colours.push_back(c.isByACI() ? "index " + std::to_string(c.colorIndex()) : "rgb " + std::to_string(c.red()));
  }
  o = ZaSmartPtr<ZaDbObject>();
  EXPECT_EQ(colours, (std::vector<std::string>{"index 250", "index 1", "rgb 1"}));

  std::ofstream(path, std::ios::binary) << "(W2D V06.00)L 1000,1000 \x01";
  ZaString errors(L"earlier");
  EXPECT_EQ(importFile(path, &errors), 3);
  EXPECT_EQ(errors, ZaString(L"Invalid format of DWF file"));
  std::remove(path.c_str());
}

}  // namespace zatest_DwfPropertiesTest
