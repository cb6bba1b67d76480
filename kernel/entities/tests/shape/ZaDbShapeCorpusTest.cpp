// The shapes of the corpus: every SHAPE record of the DXF drawings and of
// the DWG drawings reads as a shape (never a stand-in), and DXF and DWG
// twins place them alike. The corpus lacks the shape file its shapes name,
// so a DXF shape (filed by name) keeps number 0 and the name it has.
// Skipped when the corpus is absent.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "DxfEntityTestSupport.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "dwgio/dwg/ZaDbDwgStandIn.h"
#include "dwgio/testsupport/DwgTestSupport.h"
#include "dwgio/testsupport/DxfTestSupport.h"
#include "entities/shape/ZaDbShape.h"

namespace zatest_ZaDbShapeCorpusTest {
namespace fs = std::filesystem;

struct ShapeRuntime : DwgLoaderRuntime<DxfEntityRuntime> {
  ScopedRxClass<ZaDbShape> shape;
};

std::vector<double> placement(const ZaDbShape* s) {
  const ZaGePoint3d p = s->position();
  const ZaGeVector3d n = s->normal();
  return {p.x, p.y, p.z, s->size(), s->rotation(), s->widthFactor(), s->oblique(), s->thickness(), n.x, n.y, n.z};
}

std::string trimmed(const std::string& s) {
  const std::size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

/// Handle and group-2 name of each SHAPE record, by a plain scan.
std::vector<std::pair<std::string, std::string>> shapeRecords(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::pair<std::string, std::string>> out;
  bool inShape = false;
  for (std::string code, value; std::getline(in, code) && std::getline(in, value);) {
    const std::string c = trimmed(code), v = trimmed(value);
    if (c == "0") {
      inShape = v == "SHAPE";
      if (inShape) out.emplace_back();
    } else if (inShape && c == "5") {
      out.back().first = v;
    } else if (inShape && c == "2") {
      out.back().second = v;
    }
  }
  return out;
}

}  // namespace zatest_ZaDbShapeCorpusTest
namespace zatest_ZaDbShapeCorpusTest {

TEST(ZaDbShapeCorpus, RecordsReadAsShapesAndTwinsAgree) {
  ShapeRuntime rt;
  int read = 0, compared = 0;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(ZA_CORPUS_DIR, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (it->path().extension() != ".dxf") continue;
    std::ifstream in(it->path(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    const auto records = shapeRecords(text);
    if (records.empty()) continue;
    SCOPED_TRACE(it->path().string());
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    try {
      readDrawing(db.get(), text);
    } catch (const ZaError& e) {
      ADD_FAILURE() << "read error " << int(e.code());
      continue;
    }
    // Every record, with or without a handle, is a shape of its space.
    int inSpaces = 0;
    for (const ZaDbObjectId& spaceId : {db->modelSpaceId(), db->paperSpaceId()}) {
      ZaSmartPtr<ZaDbBlockTableRecord> space = ZaDbBlockTableRecord::cast(spaceId.openObject(ZaDb::kForRead).get());
      for (ZaSmartPtr<ZaDbObjectIterator> e = space ? space->newIterator() : nullptr; e && !e->done(); e->step())
        if (ZaDbShape::cast(e->objectId().openObject(ZaDb::kForRead).get())) ++inSpaces;
    }
    EXPECT_EQ(inSpaces, int(records.size()));
    read += inSpaces;
    fs::path twinPath = it->path();
    twinPath.replace_extension(".dwg");
    std::unique_ptr<DwgDrawing> twin;
    // Twins of releases the DWG reader does not read are left out.
    try {
      if (fs::exists(twinPath)) twin = std::make_unique<DwgDrawing>(dwgFileBytes(twinPath));
    } catch (const ZaError&) {
      twin.reset();
    }
    for (const auto& [handle, name] : records) {
      // Files before handles (R11 and older without $HANDLING) have none to look up.
      if (handle.empty()) continue;
      const ZaDbHandle h{ZaString(handle.c_str())};
      ZaSmartPtr<ZaDbShape> s = ZaDbShape::cast(db->getZaDbObjectId(h).openObject(ZaDb::kForRead).get());
      ASSERT_TRUE(s) << handle;
      EXPECT_EQ(std::string(static_cast<const char*>(s->name())), name) << handle;
      if (!twin || !twin->loader()) continue;
      ZaSmartPtr<ZaDbObject> object = twin->db->getZaDbObjectId(h).openObject(ZaDb::kForRead);
      EXPECT_FALSE(dynamic_cast<ZaDbDwgStandIn*>(object.get())) << "twin " << handle;
      ZaSmartPtr<ZaDbShape> t = ZaDbShape::cast(object.get());
      ASSERT_TRUE(t) << "twin " << handle;
      EXPECT_NE(t->shapeNumber(), 0) << handle;
      EXPECT_FALSE(t->styleId().isNull()) << handle;
      const std::vector<double> a = placement(s.get()), b = placement(t.get());
      for (std::size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], b[i], 1e-9) << handle << " value " << i;
      ++compared;
    }
  }
  if (read == 0) GTEST_SKIP() << "no shapes in " ZA_CORPUS_DIR;
  std::cout << read << " DXF shapes, " << compared << " compared with their DWG twins\n";
}

}  // namespace zatest_ZaDbShapeCorpusTest
