// The recomputor base's reading of a dimension: the style getters that
// follow DIMSCALE and those that do not, the text rotation brought into
// one turn with tiny angles dropped, and the DIMLFAC sign rule of model
// space and paper layouts. The expected values are the worked cases of the
// base's rules.
#include <gtest/gtest.h>

#include <cmath>

#include "annotation/recompute/ZaRotatedDimRecomputor.h"
#include "database/database/ZaDbDatabase.h"
#include "database/object/ZaResBuf.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "dwgio/testsupport/DxfTestSupport.h"
#include "entities/dimensions/ZaDbDimensionKinds.h"

namespace zatest_ZaDimRecomputorParamsTest {
using Recomputor = ZaRxObjectImpl<ZaRotatedDimRecomputor>;

// Catches a length left unscaled by DIMSCALE, or a spacing or factor that
// is scaled although it is not a length of the drawing.
TEST(ZaDimRecomputorParams, GettersScaleTheLengthsOnly) {
  ZaSmartPtr<ZaDbDimStyleTableRecord> s(new ZaDbDimStyleTableRecord, kZaRxObjAttach);
  ZaDimensionInfo& v = s->dimStyleImpl()->m_vars;
  v.setDimscale(10.0);
  v.setDimasz(0.18);
  v.setDimgap(0.09);
  v.setDimexo(0.0625);
  v.setDimdli(0.38);
  v.setDimtvp(0.5);
  v.setDimtfac(0.7);
  Recomputor r;
  EXPECT_DOUBLE_EQ(r.getDimasz(s.get()), 1.8);
  EXPECT_DOUBLE_EQ(r.getDimgap(s.get()), 0.9);
  EXPECT_DOUBLE_EQ(r.getDimexo(s.get()), 0.625);
  EXPECT_DOUBLE_EQ(r.getDimdli(s.get()), 0.38);
  EXPECT_DOUBLE_EQ(r.getDimtvp(s.get()), 0.5);
  EXPECT_DOUBLE_EQ(r.getDimtfac(s.get()), 0.7);
}

// Catches a text rotation of more than a turn kept as it is, a negative
// one folded, and a rotation of a few millionths kept (it would turn the
// text off its automatic direction).
TEST(ZaDimRecomputorParams, TextRotationWithinOneTurn) {
  ScopedRxClass<ZaResBuf> resBuf;
  ScopedRxClass<ZaDbRotatedDimension> rotated;
  const std::pair<double, double> rows[] = {{7.0, 7.0 - 2 * M_PI}, {-0.5, -0.5}, {0.000001, 0.0}, {0.5, 0.5}};
  for (const auto& [angle, expected] : rows) {
    ZaSmartPtr<ZaDbRotatedDimension> dim(new ZaDbRotatedDimension, kZaRxObjAttach);
    dim->setTextRotation(angle);
    Recomputor r;
    r.getDimParams(dim.get(), nullptr);
    EXPECT_NEAR(r.m_textRotation, expected, 1e-12) << angle;
  }
}

// Catches a negative DIMLFAC applied in model space (where it means 1) or
// dropped in a paper layout or a block (where its size applies).
TEST(ZaDimRecomputorParams, NegativeLinearFactorBySpace) {
  DxfRuntime rt;
  ScopedRxClass<ZaDbDimension> dimension;
  ScopedRxClass<ZaDbRotatedDimension> rotated;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  db->initialize(ZaDb::kMetric);
  // The two spaces are layouts (an id stands in for each layout object;
  // only its presence counts); a block definition is none.
  ZaDbObjectId blockId;
  {
    for (const ZaDbObjectId& id : {db->getModelSpaceId(), db->getPaperSpaceId()})
      ZaDbBlockTableRecord::cast(id.openObject(ZaDb::kForWrite).get())->setLayoutId(db->getNamedObjectsDictionaryId());
    ZaSmartPtr<ZaDbBlockTableRecord> block(new ZaDbBlockTableRecord, kZaRxObjAttach);
    block->setName(L"DETAIL");
    ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(db->getBlockTableId().openObject(ZaDb::kForWrite).get());
    blockId = table->add(block.get());
    ASSERT_FALSE(blockId.isNull());
  }
  ZaDbDimVarValue lfac;
  lfac.d = -2.0;
  const std::pair<ZaDbObjectId, double> rows[] = {
      {db->getModelSpaceId(), 1.0}, {db->getPaperSpaceId(), 2.0}, {blockId, 2.0}};
  for (const auto& [spaceId, expected] : rows) {
    ZaSmartPtr<ZaDbRotatedDimension> dim(new ZaDbRotatedDimension, kZaRxObjAttach);
    ASSERT_EQ(dim->setDimVarOverride(144, lfac), eOk);
    {
      ZaSmartPtr<ZaDbBlockTableRecord> space = ZaDbBlockTableRecord::cast(spaceId.openObject(ZaDb::kForWrite).get());
      ASSERT_TRUE(space);
      ASSERT_FALSE(space->appendZaDbEntity(dim.get()).isNull());
    }
    Recomputor r;
    r.getDimParams(dim.get(), nullptr);
    EXPECT_DOUBLE_EQ(r.m_dimlfac, expected);
  }
}
}  // namespace zatest_ZaDimRecomputorParamsTest
