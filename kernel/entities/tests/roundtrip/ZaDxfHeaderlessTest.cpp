// DXF files that do not name their version (no HEADER section, or a
// header without $ACADVER) are read by their content.
#include <gtest/gtest.h>

#include <string>

#include "DxfEntityTestSupport.h"
#include "dwgio/testsupport/DxfTestSupport.h"
#include "entities/curves/ZaDbLine.h"
#include "entities/text/ZaDbMText.h"
#include "entities/polylines/ZaDbPolyline.h"

namespace zatest_ZaDxfHeaderlessTest {

// Feeds short in-memory DXF texts that give no version to the loader and checks which release it
// settles on and what it reads. Each text goes through readDrawing into a fresh database, and
// modelEntities then lists model space in file order for comparison with the expected pairs. Texts
// with group 100 subclass markers must come out later than R12, and a text without them as exactly
// R12. Each test creates its DxfEntityRuntime before any database.
const char* kMarkedEntities =
    "  0\nSECTION\n  2\nENTITIES\n"
    "  0\nLINE\n100\nAcDbEntity\n  8\n0\n100\nAcDbLine\n 10\n0\n 20\n0\n 30\n0\n 11\n4\n 21\n3\n 31\n0\n"
    "  0\nLWPOLYLINE\n100\nAcDbEntity\n  8\n0\n100\nAcDbPolyline\n 90\n3\n 70\n1\n"
    " 10\n0\n 20\n0\n 10\n2\n 20\n0\n 10\n2\n 20\n1\n"
    "  0\nMTEXT\n100\nAcDbEntity\n  8\n0\n100\nAcDbMText\n 10\n1\n 20\n1\n 30\n0\n 40\n2.5\n  1\nHello\n"
    "  0\nENDSEC\n  0\nEOF\n";

/// The model-space entities of `db`: record name of each, and whether the
/// entity was read by its own class (not kept as an unread record).
std::vector<std::pair<std::string, bool>> modelEntities(ZaDbDatabase* db) {
  std::vector<std::pair<std::string, bool>> out;
  ZaSmartPtr<ZaDbBlockTableRecord> space =
      ZaDbBlockTableRecord::cast(db->modelSpaceId().openObject(ZaDb::kForRead).get());
  // An empty list makes the caller's comparison fail instead of dereferencing a null record.
  if (!space) return out;
  for (auto it = space->newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbEntity> entity = it->entity(ZaDb::kForRead);
    if (entity) out.push_back({dxfRecordNameOf(entity.get()), zadbDxfRecordDataOf(entity.get()) == nullptr});
  }
  return out;
}

}  // namespace zatest_ZaDxfHeaderlessTest
namespace zatest_ZaDxfHeaderlessTest {

TEST(DxfHeaderless, SubclassMarkersMeanALaterRelease) {
  DxfEntityRuntime rt;
  // The section is present but sets only $INSUNITS, so the loader meets a header and still gets no
  // version from it.
  const std::string header = "  0\nSECTION\n  2\nHEADER\n  9\n$INSUNITS\n 70\n4\n  0\nENDSEC\n";
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {{"no header", kMarkedEntities}, {"header without $ACADVER", header + kMarkedEntities}};
  const std::vector<std::pair<std::string, bool>> expected = {{"LINE", true}, {"LWPOLYLINE", true}, {"MTEXT", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    ZaSmartPtr<ZaDbDxfLoader> loader = readDrawing(db.get(), c.bytes);
    EXPECT_GT(loader->getDwgVer(nullptr), ZaDb::kDHL_1009);
    // A fatal check, because the code below steps the iterator and uses the cast results
    // unchecked, relying on exactly these three entities in this order.
    ASSERT_EQ(modelEntities(db.get()), expected);
    ZaSmartPtr<ZaDbBlockTableRecord> space =
        ZaDbBlockTableRecord::cast(db->modelSpaceId().openObject(ZaDb::kForRead).get());
    auto it = space->newIterator();
    ZaSmartPtr<ZaDbLine> line = ZaDbLine::cast(it->entity(ZaDb::kForRead).get());
    EXPECT_EQ(line->endPoint(), ZaGePoint3d(4, 3, 0));
    it->step();
    ZaSmartPtr<ZaDbPolyline> pline = ZaDbPolyline::cast(it->entity(ZaDb::kForRead).get());
    // Group 90 announces 3 vertices and three 10/20 pairs follow; bit 1 of group 70 closes the
    // outline.
    EXPECT_EQ(pline->numVerts(), 3u);
    EXPECT_TRUE(pline->isClosed());
    it->step();
    ZaSmartPtr<ZaDbMText> text = ZaDbMText::cast(it->entity(ZaDb::kForRead).get());
    EXPECT_EQ(text->contents(), ZaString(L"Hello"));
  }
}

// Without markers a file stays an R12 one, as before.
TEST(DxfHeaderless, NoMarkersMeanR12) {
  DxfEntityRuntime rt;
  const std::string bytes =
      "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n 11\n4\n 21\n3\n 31\n0\n"
      "  0\nENDSEC\n  0\nEOF\n";
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaDbDxfLoader> loader = readDrawing(db.get(), bytes);
  EXPECT_EQ(loader->getDwgVer(nullptr), ZaDb::kDHL_1009);
  // The extra parentheses keep the commas of the type and the braces from splitting the macro's
  // arguments.
  EXPECT_EQ(modelEntities(db.get()), (std::vector<std::pair<std::string, bool>>{{"LINE", true}}));
}

}  // namespace zatest_ZaDxfHeaderlessTest
