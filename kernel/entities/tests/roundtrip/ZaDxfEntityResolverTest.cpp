// Layers a DXF file names without defining them, and named colours,
// settled once the whole file is read.
#include <gtest/gtest.h>

#include "DxfEntityTestSupport.h"
#include "database/objects/ZaDbDictionary.h"

namespace zatest_ZaDxfEntityResolverTest {
/// An R2000 drawing without a colour dictionary whose lines sit on the
/// undefined layer "Ghost": the first with a true colour of a colour book,
/// the second with an index colour of a book.
const char* kResolverDrawing =
    "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  9\n$HANDSEED\n  5\n80\n  0\nENDSEC\n"
    "  0\nSECTION\n  2\nENTITIES\n"
    "  0\nLINE\n  5\n30\n330\n1F\n100\nAcDbEntity\n  8\nGhost\n 62\n1\n420\n16711680\n430\nRAL$RED\n"
    "100\nAcDbLine\n 10\n0\n 20\n0\n 30\n0\n 11\n1\n 21\n0\n 31\n0\n"
    "  0\nLINE\n  5\n31\n330\n1F\n100\nAcDbEntity\n  8\nGhost\n 62\n3\n430\nRAL$GREEN\n"
    "100\nAcDbLine\n 10\n0\n 20\n0\n 30\n0\n 11\n0\n 21\n1\n 31\n0\n"
    "  0\nENDSEC\n"
    "  0\nSECTION\n  2\nOBJECTS\n  0\nDICTIONARY\n  5\nC\n330\n0\n100\nAcDbDictionary\n  0\nENDSEC\n  0\nEOF\n";

ZaSmartPtr<ZaDbLine> lineAt(ZaDbDatabase* db, std::uint64_t handle) {
  return ZaDbLine::cast(db->getZaDbObjectId(ZaDbHandle(handle)).openObject(ZaDb::kForRead).get());
}
}  // namespace zatest_ZaDxfEntityResolverTest
namespace zatest_ZaDxfEntityResolverTest {

TEST(DxfEntityResolvers, UndefinedLayerIsMadeOnceForEveryEntityNamingIt) {
  DxfEntityRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  readDrawing(db.get(), kResolverDrawing);
  ZaDbObjectId ghost = db->layerIdOf(ZaString(L"Ghost"));
  ASSERT_FALSE(ghost.isNull());
  ZaSmartPtr<ZaDbLine> first = lineAt(db.get(), 0x30), second = lineAt(db.get(), 0x31);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->layerId(), ghost);
  EXPECT_EQ(second->layerId(), ghost);
  EXPECT_EQ(first->layer(), ZaString(L"Ghost"));
}

TEST(DxfEntityResolvers, BookColourGetsItsColourObjectOnlyForTrueColours) {
  DxfEntityRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  readDrawing(db.get(), kResolverDrawing);
  ZaSmartPtr<ZaDbDictionary> colours =
      ZaDbDictionary::cast(db->getColorDictionaryId(false).openObject(ZaDb::kForRead).get());
  ASSERT_TRUE(colours);
  EXPECT_EQ(colours->numEntries(), 1u);
  ZaDbObjectId red = colours->getAt(ZaString(L"RAL$RED"));
  ASSERT_FALSE(red.isNull());
  ZaSmartPtr<ZaDbColor> entry = ZaDbColor::cast(red.openObject(ZaDb::kForRead).get());
  ASSERT_TRUE(entry);
  EXPECT_TRUE(entry->cmColor().isByColor());
  EXPECT_EQ(entry->cmColor().red(), 255);
  EXPECT_EQ(entry->cmColor().colorName(), ZaString(L"RED"));
  EXPECT_EQ(entry->cmColor().bookName(), ZaString(L"RAL"));
  EXPECT_EQ(lineAt(db.get(), 0x30)->colorId(), red);
  EXPECT_TRUE(lineAt(db.get(), 0x31)->colorId().isNull());
}

}  // namespace zatest_ZaDxfEntityResolverTest
