// Real drawings: the associativity objects of the corpus drawings, DXF and
// DWG, load as their class under their dimensions' extension dictionaries,
// name their dimension and geometry that opens, and read back the same
// after a DXF write.
#include <gtest/gtest.h>

#include <filesystem>

#include "dwgio/testsupport/DwgTestSupport.h"
#include "EntCurveTestSupport.h"
#include "database/objects/ZaDbDictionary.h"
#include "entities/dimensions/ZaDbDimAssoc.h"
#include "entities/dimensions/ZaDbDimensionKinds.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/text/ZaDbMText.h"
#include "entities/curves/ZaDbPoint.h"
#include "entities/text/ZaDbText.h"

namespace zatest_ZaDbDimAssocCorpusTest {
namespace fs = std::filesystem;

struct AssocCorpusRuntime : DwgLoaderRuntime<DxfRuntime> {
  ScopedRxClass<ZaDbCurve> curve;
  ScopedRxClass<ZaDbLine> line;
  ScopedRxClass<ZaDbArc> arc;
  ScopedRxClass<ZaDbCircle> circle;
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
  ScopedRxClass<ZaDbArcDimension> arcDim;
  ScopedRxClass<ZaDbRadialDimensionLarge> jogged;
  ScopedRxClass<ZaDbPointRef> pointRef;
  ScopedRxClass<ZaDbOsnapPointRef> osnapRef;
  ScopedRxClass<ZaDbDimAssoc> assoc;
};

/// The associativity objects reached from the dimensions of model and
/// paper space, each checked against its dimension.
std::vector<ZaSmartPtr<ZaDbDimAssoc>> assocCorpusObjects(ZaDbDatabase* db) {
  std::vector<ZaSmartPtr<ZaDbDimAssoc>> out;
  for (const ZaDbObjectId& spaceId : {db->modelSpaceId(), db->paperSpaceId()}) {
    ZaSmartPtr<ZaDbObject> space;
    if (spaceId.openObject(space, ZaDb::kForRead) != eOk) continue;
    ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(space.get());
    for (auto it = block->newIterator(); !it->done(); it->step()) {
      ZaSmartPtr<ZaDbDimension> dim = ZaDbDimension::cast(it->entity().get());
      if (!dim || dim->extensionDictionary().isNull()) continue;
      ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(dim->extensionDictionary().safeOpenObject().get());
      ZaSmartPtr<ZaDbObject> found = dict ? dict->getAt(ZaDbFileLiterals::kDimAssocDictKey, ZaDb::kForRead) : nullptr;
      if (!found) continue;
      ZaSmartPtr<ZaDbDimAssoc> assoc = ZaDbDimAssoc::cast(found.get());
      EXPECT_TRUE(assoc) << "stand-in of class " << ZaString(found->isA()->name()).c_str();
      if (!assoc) continue;
      EXPECT_EQ(assoc->dimObjId(), dim->objectId());
      EXPECT_NE(assoc->assocFlag(), 0);
      EXPECT_FALSE(assoc->isAllGeomErased());
      out.push_back(assoc);
    }
  }
  return out;
}

// Catches DIMASSOC records left as stand-ins, point records read into the
// wrong slots (their ids would not open) and a writer that loses them.
TEST(ZaDbDimAssocCorpus, ObjectsLoadAndRoundTrip) {
  const fs::path dir = fs::path(ZA_CORPUS_DIR) / "dwg";
  if (!fs::is_directory(dir)) GTEST_SKIP() << "no corpus";
  AssocCorpusRuntime rt;
  for (const char* name : {"example_2000", "example_2004", "example_2007", "example_2010", "example_2018"}) {
    for (const char* ext : {".dxf", ".dwg"}) {
      const fs::path path = dir / (std::string(name) + ext);
      SCOPED_TRACE(path.string());
      if (!fs::exists(path)) continue;
      DwgDrawing drawing(dwgFileBytes(path));
      // Each of these drawings holds eight DIMASSOC records.
      EXPECT_EQ(assocCorpusObjects(drawing.db.get()).size(), 8u);
      ZaDbDxfLoader* dxf = drawing.controller->castToDxfLoader();
      if (!dxf) continue;
      ZaSmartPtr<ZaDbDatabase> again = ZaDbDatabase::createObject();
      readDrawing(again.get(), writeBack(drawing.db.get(), *dxf, ZaDb::kDxf));
      EXPECT_EQ(assocCorpusObjects(again.get()).size(), 8u);
    }
  }
}

}  // namespace zatest_ZaDbDimAssocCorpusTest
