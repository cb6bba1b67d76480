// Dimensions through the DXF loader and writer: the kinds of the corpus
// drawings (by subclass markers, by kind code in R12 files) load as their
// classes, draw their blocks, and come back the same after a write and a
// read of the same version, R12 included.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "dwgio/testsupport/DxfTestSupport.h"
#include "EntCurveTestSupport.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "entities/dimensions/ZaDbDimensionKinds.h"
#include "entities/dimensions/ZaDbFcf.h"
#include "entities/text/ZaDbMText.h"
#include "entities/curves/ZaDbPoint.h"
#include "entities/text/ZaDbText.h"

namespace zatest_ZaDbDimensionLoaderTest {
namespace fs = std::filesystem;

struct DimLoaderRuntime : DxfRuntime {
  ScopedRxClass<ZaDbCurve> curve;
  ScopedRxClass<ZaDbText> text;
  ScopedRxClass<ZaDbMText> mtext;
  ScopedRxClass<ZaDbPoint> point;
  ScopedRxClass<ZaDbDimension> dim;
  ScopedRxClass<ZaDbOrdinateDimension> ordinate;
  ScopedRxClass<ZaDbRotatedDimension> rotated;
  ScopedRxClass<ZaDbAlignedDimension> aligned;
  ScopedRxClass<ZaDb3PointAngularDimension> angular3;
  ScopedRxClass<ZaDb2LineAngularDimension> angular2;
  ScopedRxClass<ZaDbRadialDimension> radial;
  ScopedRxClass<ZaDbDiametricDimension> diametric;
  ScopedRxClass<ZaDbArcDimension> arc;
  ScopedRxClass<ZaDbRadialDimensionLarge> jogged;
  ScopedRxClass<ZaDbFcf> fcf;
};

std::string dimLoaderName(const ZaRxClass* cls) {
  const ZaString name = cls->name();
  std::string out;
  for (const wchar_t* c = name.c_str(); *c; ++c) out += char(*c);
  return out;
}

/// The model-space dimensions of the drawing, in order.
std::vector<ZaSmartPtr<ZaDbDimension>> dimLoaderDims(ZaDbDatabase* db) {
  std::vector<ZaSmartPtr<ZaDbDimension>> out;
  ZaSmartPtr<ZaDbObject> space;
  if (db->modelSpaceId().openObject(space, ZaDb::kForRead) != eOk) return out;
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(space.get());
  for (auto it = block->newIterator(); !it->done(); it->step())
    if (ZaSmartPtr<ZaDbDimension> d = ZaDbDimension::cast(it->entity().get())) out.push_back(d);
  return out;
}

std::map<std::string, int> dimLoaderCensus(const std::vector<ZaSmartPtr<ZaDbDimension>>& dims) {
  std::map<std::string, int> counts;
  for (const auto& d : dims) ++counts[dimLoaderName(d->isA())];
  return counts;
}

std::string dimLoaderRead(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Catches a rotated dimension read as an aligned one (its markers name
// the aligned class first), R12 dimensions left as stand-ins, and an R12
// writer that drops or moves a kind's points.
TEST(ZaDbDimensionLoader, CorpusKindsLoadDrawAndRoundTrip) {
  if (!fs::is_directory(ZA_CORPUS_DIR)) GTEST_SKIP() << "no corpus";
  DimLoaderRuntime rt;
  // The same drawing in every version: counts from its records' own kind
  // codes (group 70) and last subclass markers.
  const std::map<std::string, int> expected = {{"AcDbRotatedDimension", 4},
                                               {"AcDbOrdinateDimension", 3},
                                               {"AcDbAlignedDimension", 1},
                                               {"AcDb2LineAngularDimension", 1}};
  for (const char* file : {"example_r12.dxf", "example_2000.dxf", "example_2018.dxf"}) {
    SCOPED_TRACE(file);
    const fs::path path = fs::path(ZA_CORPUS_DIR) / "dwg" / file;
    if (!fs::exists(path)) continue;
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    ZaSmartPtr<ZaDbDxfLoader> loader = readDrawing(db.get(), dimLoaderRead(path));
    const std::vector<ZaSmartPtr<ZaDbDimension>> dims = dimLoaderDims(db.get());
    std::map<std::string, int> kinds = expected;
    if (std::string(file) != "example_r12.dxf") kinds["AcDbArcDimension"] = 1;  // no R12 form
    EXPECT_EQ(dimLoaderCensus(dims), kinds);
    for (const auto& d : dims) {
      GiDrawRecorder rec;
      rec.drawTop(d.get());
      EXPECT_FALSE(rec.geometryLines().empty()) << dimLoaderName(d->isA());
    }

    ZaSmartPtr<ZaDbDatabase> again = ZaDbDatabase::createObject();
    readDrawing(again.get(), writeBack(db.get(), *loader, ZaDb::kDxf));
    const std::vector<ZaSmartPtr<ZaDbDimension>> back = dimLoaderDims(again.get());
    ASSERT_EQ(back.size(), dims.size());
    for (std::size_t i = 0; i < dims.size(); ++i) {
      SCOPED_TRACE(i);
      TestDxfFiler a, b;
      ASSERT_EQ(dims[i]->dxfOutFields(&a), eOk);
      ASSERT_EQ(back[i]->dxfOutFields(&b), eOk);
      ASSERT_EQ(a.items.size(), b.items.size());
      for (std::size_t k = 0; k < a.items.size(); ++k) {
        if (a.items[k]->restype() == 330) continue;  // R12 records take new handles on each read
        SCOPED_TRACE(a.items[k]->restype());
        EXPECT_TRUE(zadbCompareRbChains(a.items[k].get(), b.items[k].get()));
      }
    }
  }
}

// A text of one space (the measurement left out) is kept as it stands
// through a write and a read, in R12 files as in later ones.
TEST(ZaDbDimensionLoader, OneSpaceTextSurvivesTheFile) {
  if (!fs::is_directory(ZA_CORPUS_DIR)) GTEST_SKIP() << "no corpus";
  DimLoaderRuntime rt;
  for (const char* file : {"example_r12.dxf", "example_2000.dxf"}) {
    SCOPED_TRACE(file);
    const fs::path path = fs::path(ZA_CORPUS_DIR) / "dwg" / file;
    if (!fs::exists(path)) continue;
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    ZaSmartPtr<ZaDbDxfLoader> loader = readDrawing(db.get(), dimLoaderRead(path));
    ZaDbObjectId first;
    {
      const std::vector<ZaSmartPtr<ZaDbDimension>> dims = dimLoaderDims(db.get());
      ASSERT_FALSE(dims.empty());
      first = dims[0]->objectId();
    }
    ZaSmartPtr<ZaDbObject> open;
    ASSERT_EQ(first.openObject(open, ZaDb::kForWrite), eOk);
    ZaDbDimension::cast(open.get())->setDimensionText(L" ");
    open = nullptr;
    ZaSmartPtr<ZaDbDatabase> again = ZaDbDatabase::createObject();
    try {
      readDrawing(again.get(), writeBack(db.get(), *loader, ZaDb::kDxf));
    } catch (const ZaError& e) {
      FAIL() << "error " << int(e.code());
    }
    const std::vector<ZaSmartPtr<ZaDbDimension>> back = dimLoaderDims(again.get());
    ASSERT_FALSE(back.empty());
    EXPECT_EQ(back[0]->dimensionText(), ZaString(L" "));
  }
}

// The frame of the corpus ("{\Fgdt;r}%%v1%%v2%%v%%v%%v", a line feed, "10"):
// a row of three boxes (four upright lines, top and bottom) over a row of
// one (two upright lines, top and bottom).
TEST(ZaDbDimensionLoader, CorpusToleranceDrawsItsBoxes) {
  if (!fs::is_directory(ZA_CORPUS_DIR)) GTEST_SKIP() << "no corpus";
  DimLoaderRuntime rt;
  const fs::path path = fs::path(ZA_CORPUS_DIR) / "dwg" / "example_2000.dxf";
  if (!fs::exists(path)) GTEST_SKIP() << "no example_2000.dxf";
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  readDrawing(db.get(), dimLoaderRead(path));
  ZaSmartPtr<ZaDbObject> space;
  ASSERT_EQ(db->modelSpaceId().openObject(space, ZaDb::kForRead), eOk);
  int frames = 0;
  for (auto it = ZaDbBlockTableRecord::cast(space.get())->newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbFcf> fcf = ZaDbFcf::cast(it->entity().get());
    if (fcf.isNull()) continue;
    ++frames;
    GiDrawRecorder rec;
    rec.drawTop(fcf.get());
    const std::vector<std::string> lines = rec.geometryLines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("polyline", 0) == 0; }),
              10);
    EXPECT_GE(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("text", 0) == 0; }), 3);
  }
  EXPECT_EQ(frames, 1);
}

}  // namespace zatest_ZaDbDimensionLoaderTest
