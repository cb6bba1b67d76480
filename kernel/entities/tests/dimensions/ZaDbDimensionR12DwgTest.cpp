// Dimensions of R12 drawings through the R12 drawing file: read from an R12
// DWG as their classes, written into an R12 DWG by their R12 form and read
// back with the same values, block and style.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "dwgio/testsupport/DxfTestSupport.h"
#include "EntCurveTestSupport.h"
#include "entities/dimensions/ZaDbDimensionKinds.h"
#include "entities/text/ZaDbMText.h"
#include "entities/curves/ZaDbPoint.h"
#include "entities/text/ZaDbText.h"
#include "database/symtab/ZaDbUCSTableRecord.h"
#include "database/symtab/ZaDbViewTableRecord.h"
#include "dwgio/dwg/r12/ZaDwgR12FileWriter.h"
#include "dwgio/dwg/r12/ZaDwgR12Loader.h"

namespace zatest_ZaDbDimensionR12DwgTest {
namespace fs = std::filesystem;

struct DimR12Runtime : DxfRuntime {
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
  ScopedRxClass<ZaDbViewTableRecord> view;
  ScopedRxClass<ZaDbViewTable> viewTable;
  ScopedRxClass<ZaDbUCSTableRecord> ucs;
  ScopedRxClass<ZaDbUCSTable> ucsTable;
  ScopedRxClass<ZaDwgR12Loader> r12;
};

/// A drawing read from DXF or DWG bytes, with the DXF loader of the read.
struct DimR12Drawing {
  std::string bytes;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaDbFilerControllerImpl> controller;
  explicit DimR12Drawing(std::string data) : bytes(std::move(data)) {
    ZaSmartPtr<ZaFlatMemStream> s = ZaFlatMemStream::createNew(bytes.data(), bytes.size());
    controller = zadbReadDrawing(db.get(), s.get(), nullptr);
  }
  const ZaDbDxfLoader* dxf() const {
    if (auto* r12 = dynamic_cast<ZaDwgR12Loader*>(controller.get())) return r12->dxfLoader();
    return controller->castToDxfLoader();
  }
  std::string savedAsR12Dwg() const {
    std::vector<std::uint8_t> out;
    zadwgSaveAsR12(db.get(), &dxf()->contents(), out);
    return std::string(out.begin(), out.end());
  }
};

/// The model-space dimensions of the drawing, in order.
std::vector<ZaSmartPtr<ZaDbDimension>> dimR12Dims(ZaDbDatabase* db) {
  std::vector<ZaSmartPtr<ZaDbDimension>> out;
  ZaSmartPtr<ZaDbBlockTableRecord> space =
      ZaDbBlockTableRecord::cast(db->modelSpaceId().openObject(ZaDb::kForRead).get());
  for (auto it = space->newIterator(); !it->done(); it->step())
    if (ZaSmartPtr<ZaDbDimension> d = ZaDbDimension::cast(it->entity().get())) out.push_back(d);
  return out;
}

bool dimR12Near(double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b)); }

/// Equal items, reals and points to 1e-9 (the R12 file is written from
/// the DXF text of the drawing).
bool dimR12Same(const ZaResBuf& a, const ZaResBuf& b) {
  if (a.restype() != b.restype()) return false;
  if (a == b) return true;
  try {
    return dimR12Near(a.getDouble(), b.getDouble());
  } catch (const ZaError&) {
  }
  try {
    const ZaGePoint3d &p = a.getPoint3d(), &q = b.getPoint3d();
    return dimR12Near(p.x, q.x) && dimR12Near(p.y, q.y) && dimR12Near(p.z, q.z);
  } catch (const ZaError&) {
  }
  return false;
}

void dimR12ExpectSame(const ZaDbDimension& a, const ZaDbDimension& b) {
  EXPECT_EQ(a.isA(), b.isA());
  TestDxfFiler x, y;
  ASSERT_EQ(a.dxfOutFields(&x), eOk);
  ASSERT_EQ(b.dxfOutFields(&y), eOk);
  ASSERT_EQ(x.codes(), y.codes());
  for (std::size_t k = 0; k < x.items.size(); ++k) {
    if (x.items[k]->restype() == 330 || x.items[k]->restype() == 5) continue;  // new handles on each read
    EXPECT_TRUE(dimR12Same(*x.items[k], *y.items[k])) << "group " << x.items[k]->restype();
  }
}

std::string dimR12Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

}  // namespace zatest_ZaDbDimensionR12DwgTest
namespace zatest_ZaDbDimensionR12DwgTest {

// Catches R12 dimensions that an R12 DWG read leaves as stand-ins, and an
// R12 DWG write that drops a dimension or changes its points, flags, text,
// block or style.
TEST(ZaDbDimensionR12Dwg, CorpusDimensionsThroughTheR12File) {
  if (!fs::is_directory(ZA_CORPUS_DIR)) GTEST_SKIP() << "no corpus";
  DimR12Runtime rt;
  for (const char* file : {"example_r12.dxf", "r11/entities-2d.dwg", "r11/entities-2d.dxf", "r10/entities.dwg",
                           "r10/entities.dxf"}) {
    SCOPED_TRACE(file);
    const fs::path path = fs::path(ZA_CORPUS_DIR) / "dwg" / file;
    if (!fs::exists(path)) continue;
    DimR12Drawing first(dimR12Read(path));
    const std::vector<ZaSmartPtr<ZaDbDimension>> dims = dimR12Dims(first.db.get());
    EXPECT_FALSE(dims.empty());
    DimR12Drawing second(first.savedAsR12Dwg());
    const std::vector<ZaSmartPtr<ZaDbDimension>> back = dimR12Dims(second.db.get());
    ASSERT_EQ(back.size(), dims.size());
    for (std::size_t i = 0; i < dims.size(); ++i) {
      SCOPED_TRACE(i);
      dimR12ExpectSame(*dims[i], *back[i]);
    }
  }
}

}  // namespace zatest_ZaDbDimensionR12DwgTest
