// The sheet loader's Gouraud shapes: shaded from colour to colour in small
// pieces, or in their mean colour when gradients are not processed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "DwfTestSupport.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "entities/curves/ZaDbTrace.h"
#include "module/DwfSheetLoader.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_DwfSheetLoaderTest {

using namespace KV_DWF_IMPORT;

class DwfSheetLoader : public zatest_dwf::ImportFixture {};

std::string i16(int v) { return {char(v & 0xFF), char((v >> 8) & 0xFF)}; }
std::string rgba(int grey) { return {char(grey), char(grey), char(grey), char(255)}; }

// Catches a gradient drawn in one colour, pieces whose colours do not run
// from one corner's to the other's, and the mean colour lost without it.
TEST_F(DwfSheetLoader, GouraudTrianglesAreShaded) {
  // One triangle, black at two corners and white at the second.
  const std::string s = "(W2D V06.00)\x07\x03" + i16(0) + i16(0) + rgba(0) + i16(800) + i16(0) + rgba(255) + i16(-800) +
                        i16(800) + rgba(0) + "(EndOfDWF)";
  const std::array<double, 16> identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  for (const bool gradients : {true, false}) {
    SCOPED_TRACE(gradients ? "shaded" : "mean colour");
    db = host.createDatabase(true, ZaDb::kEnglish);
    loadW2dIntoBlock(db.get(), db->modelSpaceId(), reinterpret_cast<const std::uint8_t*>(s.data()), s.size(), identity,
                     true, nullptr, ZaString(L"DwfImage"), gradients);
    ZaSmartPtr<ZaDbObject> o;
    ASSERT_EQ(db->modelSpaceId().openObject(o, ZaDb::kForRead), eOk);
    int solids = 0, lo = 255, hi = 0;
    for (auto it = dynamic_cast<ZaDbBlockTableRecord&>(*o).newIterator(); !it->done(); it->step()) {
      const ZaSmartPtr<ZaDbEntity> e = it->entity();
      if (!dynamic_cast<ZaDbSolid*>(e.get())) continue;
      ++solids;
      lo = std::min(lo, int(e->color().red())), hi = std::max(hi, int(e->color().red()));
    }
    if (gradients) {
      // 8 x 8 pieces, each in the colour at its centre: the white corner's
      // weight there runs from 1/24 to 22/24.
      EXPECT_EQ(solids, 64);
      EXPECT_EQ(lo, 11);
      EXPECT_EQ(hi, 234);
    } else {
      EXPECT_EQ(solids, 1);
      EXPECT_EQ(lo, 85);
    }
  }
}

std::string bytes(std::initializer_list<int> v) {
  std::string s;
  for (int c : v) s.push_back(char(c));
  return s;
}
std::string i32(long v) {
  std::string s;
  for (int i = 0; i < 4; ++i) s.push_back(char((v >> (8 * i)) & 0xFF));
  return s;
}

// Catches a throw out of the sheet for a font name no text style may carry
// (the style takes the name with those characters as '_'), and for
// numbers at the edge of the stream's range.
TEST_F(DwfSheetLoader, HostileNamesAndNumbersStayInTheSheet) {
  const std::string h = "(W2D V06.00)", e = "(EndOfDWF)";
  const std::string cases[] = {
      h + bytes({6, 1, 0}) + "'a<b>|c'" + "x" + i32(0) + i32(0) + "'hi'" + e,
      h + bytes({0x92}) + i32(0) + i32(0) + i32(0x7fffffff) + bytes({5, 0, 5, 0}) + e,
      h + "e" + i32(0) + i32(0) + i32(0x7fffffff) + i32(1) + bytes({5, 0, 7, 0, 0, 0}) + e,
      h + "F P 3 0,0 0,0 0,0 " + e,
  };
  const std::array<double, 16> identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  for (const std::string& s : cases) {
    SCOPED_TRACE(tableRow(cases, s));
    EXPECT_NO_THROW(loadW2dIntoBlock(db.get(), db->modelSpaceId(), reinterpret_cast<const std::uint8_t*>(s.data()),
                                     s.size(), identity, true));
  }
  ZaSmartPtr<ZaDbObject> table;
  ASSERT_EQ(db->getTextStyleTableId().openObject(table, ZaDb::kForRead), eOk);
  EXPECT_FALSE(dynamic_cast<ZaDbSymbolTable&>(*table).getAt(ZaString(L"a_b__c")).isNull());
}

}  // namespace zatest_DwfSheetLoaderTest
