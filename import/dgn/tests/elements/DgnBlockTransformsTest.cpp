// Cell transformations squared for block references, block definitions
// scaled whole, and the master unit scale of a model. Expected matrices
// are worked by hand from the axes.
#include <cmath>

#include "DgnImportTestSupport.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "elements/DgnBlockTransforms.h"
#include "entities/curves/ZaDbLine.h"

namespace zatest_dgnimport {

namespace ki = KV_DGN_IMPORT;

class DgnBlockTransforms : public ImportFixture {};

ZaGeMatrix3d axes(const ZaGeVector3d& x, const ZaGeVector3d& y, const ZaGeVector3d& z) {
  ZaGeMatrix3d m;
  m.setCoordSystem(ZaGePoint3d(5, 6, 7), x, y, z);
  return m;
}

// Catches a skew left in (or the lengths lost when it is taken out), a
// uniform request that keeps unequal lengths, and a degenerate matrix
// changed although it is refused.
TEST_F(DgnBlockTransforms, SkewedCellMatricesAreSquaredKeepingTheirLengths) {
  struct Case {
    const char* what;
    bool uniform;
    ZaGeMatrix3d in;
    bool ok;
    ZaGeMatrix3d out;
  };
  // X along (2, 0, 0), Y leaning towards X by (1, 3, 0)/√10·3, Z off square.
  const double k = 3 / std::sqrt(10.0);
  const ZaGeMatrix3d skewed = axes({2, 0, 0}, ZaGeVector3d(1, 3, 0) * k, {0, 1, 4});
  const ZaGeVector3d sz(0, 1, 4);
  const Case cases[] = {
      {"free lengths", false, skewed, true, axes({2, 0, 0}, {0, 3, 0}, {0, 0, sz.length()})},
      {"uniform", true, skewed, true, axes({2, 0, 0}, {0, 2, 0}, {0, 0, 2})},
      {"already square", false, axes({0, 2, 0}, {-3, 0, 0}, {0, 0, 4}), true, axes({0, 2, 0}, {-3, 0, 0}, {0, 0, 4})},
      {"no X", false, axes({0, 0, 0}, {0, 3, 0}, {0, 0, 4}), false, axes({0, 0, 0}, {0, 3, 0}, {0, 0, 4})},
      {"X along Y", true, axes({1, 0, 0}, {2, 0, 0}, {0, 0, 1}), false, axes({1, 0, 0}, {2, 0, 0}, {0, 0, 1})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ZaGeMatrix3d m = c.in;
    EXPECT_EQ(ki::prepareMatrixToBlockTransform(m, c.uniform), c.ok);
    EXPECT_TRUE(m.isEqualTo(c.out, ZaGeTol(1e-9)));
  }
}

// Catches a scale of almost 1 applied, and entities left unscaled.
TEST_F(DgnBlockTransforms, BlockDefinitionsScaleAboutTheOrigin) {
  ZaSmartPtr<ZaDbDatabase> db = host.createDatabase(true, ZaDb::kEnglish);
  auto space = ZaDbBlockTableRecord::cast(db->modelSpaceId().openObject(ZaDb::kForWrite).get());
  ZaSmartPtr<ZaDbLine> line = ZaDbLine::createObject();
  line->setStartPoint(ZaGePoint3d(1, 2, 3));
  line->setEndPoint(ZaGePoint3d(-1, 0, 0));
  const ZaDbObjectId id = space->appendZaDbEntity(line.get());
  line = ZaSmartPtr<ZaDbLine>();
  const auto start = [&] { return ZaDbLine::cast(id.openObject(ZaDb::kForRead).get())->startPoint(); };
  ki::scaleBlockDefinition(space.get(), 1.00000000005);
  EXPECT_EQ(start().x, 1.0);
  ki::scaleBlockDefinition(space.get(), 2);
  EXPECT_LE(start().distanceTo(ZaGePoint3d(2, 4, 6)), 1e-12);
  EXPECT_LE(ZaDbLine::cast(id.openObject(ZaDb::kForRead).get())->endPoint().distanceTo(ZaGePoint3d(-2, 0, 0)), 1e-12);
  ki::scaleBlockDefinition(nullptr, 2);
}

// Catches the unit scale of a model taken upside down, and a scale given
// for a drawing without units.
TEST_F(DgnBlockTransforms, MasterUnitsToInsertionUnits) {
  ZaSmartPtr<ZaDbDatabase> db = host.createDatabase(true, ZaDb::kEnglish);
  EXPECT_DOUBLE_EQ(ki::getUnitConversionScale(nullptr, db.get()), 1.0);
  std::size_t checked = 0;
  for (const std::string& path : v8Files()) {
    if (isEncryptedName(path) || checked) continue;
    ZaSmartPtr<ZaDgDatabase> dgn = readDgn(path);
    if (dgn.isNull()) continue;
    auto model = ZaDgModel::cast(dgn->getActiveModelId().openObject(ZaDg::kForRead).get());
    if (model.isNull()) continue;
    const Dgn8::MeasureUnit master = model->getMasterUnit();
    if (!(master.numerator > 0)) continue;
    SCOPED_TRACE(path);
    // Master units per metre are denominator / numerator; a metre is
    // 1000 millimetres.
    db->setINSUNITS(ZaDb::kUnitsMillimeters);
    EXPECT_NEAR(ki::getUnitConversionScale(model.get(), db.get()), master.denominator / master.numerator * 1000,
                1e-9 * master.denominator / master.numerator * 1000);
    db->setINSUNITS(ZaDb::kUnitsUndefined);
    EXPECT_DOUBLE_EQ(ki::getUnitConversionScale(model.get(), db.get()), 1.0);
    ++checked;
  }
  if (!checked) GTEST_SKIP() << "no real-world drawings";
}

}  // namespace zatest_dgnimport
