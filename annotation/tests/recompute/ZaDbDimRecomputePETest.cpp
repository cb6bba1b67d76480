// One recompute of a rotated dimension outside a drawing through its
// extension: DIMTXTDIRECTION turns every text of the block the other way
// and leaves the lines as they are; a DIMSCALE of 0 builds as 1; a
// dimension whose points are not numbers keeps the block it had.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "annotation/recompute/ZaDbDimRecomputePEImpl.h"
#include "database/database/ZaDbDatabase.h"
#include "database/object/ZaResBuf.h"
#include "dwgio/testsupport/DxfTestSupport.h"
#include "entities/curves/ZaDbArc.h"
#include "entities/curves/ZaDbLine.h"
#include "entities/curves/ZaDbPoint.h"
#include "entities/curves/ZaDbTrace.h"
#include "entities/dimensions/ZaDbDimensionKinds.h"
#include "entities/text/ZaDbMText.h"

namespace zatest_ZaDbDimRecomputePETest {
struct PERuntime : DxfRuntime {
  ScopedRxClass<ZaDbCurve> curve;
  ScopedRxClass<ZaDbLine> line;
  ScopedRxClass<ZaDbPoint> point;
  ScopedRxClass<ZaDbCircle> circle;
  ScopedRxClass<ZaDbArc> arc;
  ScopedRxClass<ZaDbTraceBase> traceBase;
  ScopedRxClass<ZaDbSolid> solid;
  ScopedRxClass<ZaDbMText> mtext;
  ScopedRxClass<ZaDbDimension> dimension;
  ScopedRxClass<ZaDbRotatedDimension> rotated;
  ZaSmartPtr<ZaDbDatabase> db = newDrawing();
  static ZaSmartPtr<ZaDbDatabase> newDrawing() {
    ZaSmartPtr<ZaDbDatabase> d = ZaDbDatabase::createObject();
    d->initialize(ZaDb::kMetric);
    return d;
  }
};

/// A rotated dimension of 10 along X, its line 5 above, with the
/// overrides given, with the defaults of `db` but in none of its blocks.
ZaSmartPtr<ZaDbRotatedDimension> dimension(ZaDbDatabase* db,
                                           std::initializer_list<std::pair<int, ZaDbDimVarValue>> overrides) {
  ZaSmartPtr<ZaDbRotatedDimension> dim(new ZaDbRotatedDimension, kZaRxObjAttach);
  dim->setDatabaseDefaults(db);
  dim->kindImpl()->m_xLine1 = ZaGePoint3d(0, 0, 0);
  dim->kindImpl()->m_xLine2 = ZaGePoint3d(10, 0, 0);
  dim->dimImpl()->m_defPoint = ZaGePoint3d(10, 5, 0);
  for (const auto& [code, value] : overrides) EXPECT_EQ(dim->setDimVarOverride(code, value), eOk) << code;
  return dim;
}

ZaDbDimVarValue number(double d) {
  ZaDbDimVarValue v;
  v.d = d;
  v.i = int(d);
  return v;
}

struct Block {
  std::vector<ZaSmartPtr<ZaDbLine>> lines;
  std::vector<ZaSmartPtr<ZaDbMText>> texts;
  std::size_t count = 0;
};

Block blockOf(ZaDbDimension* dim) {
  Block b;
  ZaSmartPtr<ZaDbBlockTableRecord> block = dim->dimBlock(ZaDb::kForRead);
  if (!block) return b;
  for (ZaSmartPtr<ZaDbObjectIterator> it = block->newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbEntity> e = it->entity();
    ++b.count;
    if (ZaSmartPtr<ZaDbLine> l = ZaDbLine::cast(e.get())) b.lines.push_back(l);
    if (ZaSmartPtr<ZaDbMText> t = ZaDbMText::cast(e.get())) b.texts.push_back(t);
  }
  return b;
}

ZaStaticRxObject<ZaDbRotatedDimRecomputePEImpl> gPE;

// Catches DIMTXTDIRECTION ignored, or applied to the lines as well.
TEST(ZaDbDimRecomputePE, TextDirectionTurnsTheTextsOnly) {
  PERuntime rt;
  ZaSmartPtr<ZaDbRotatedDimension> plain = dimension(rt.db.get(), {}), turned = dimension(rt.db.get(), {{294, number(1)}});
  gPE.recomputeDimBlock(plain.get(), nullptr);
  gPE.recomputeDimBlock(turned.get(), nullptr);
  const Block a = blockOf(plain.get()), b = blockOf(turned.get());
  ASSERT_EQ(a.texts.size(), 1u);
  ASSERT_EQ(b.texts.size(), 1u);
  EXPECT_LT((a.texts[0]->direction() + b.texts[0]->direction()).length(), 1e-12);
  EXPECT_GT(a.texts[0]->direction().length(), 0.5);
  ASSERT_EQ(a.lines.size(), b.lines.size());
  for (std::size_t i = 0; i < a.lines.size(); ++i) {
    EXPECT_LT(a.lines[i]->startPoint().distanceTo(b.lines[i]->startPoint()), 1e-12);
    EXPECT_LT(a.lines[i]->endPoint().distanceTo(b.lines[i]->endPoint()), 1e-12);
  }
}

// Catches a DIMSCALE of 0 that builds a block of zero-sized texts and
// arrowheads instead of one at scale 1.
TEST(ZaDbDimRecomputePE, ZeroScaleBuildsAsOne) {
  PERuntime rt;
  ZaSmartPtr<ZaDbRotatedDimension> one = dimension(rt.db.get(), {{40, number(1)}}), zero = dimension(rt.db.get(), {{40, number(0)}});
  gPE.recomputeDimBlock(one.get(), nullptr);
  gPE.recomputeDimBlock(zero.get(), nullptr);
  const Block a = blockOf(one.get()), b = blockOf(zero.get());
  ASSERT_EQ(a.texts.size(), 1u);
  ASSERT_EQ(b.texts.size(), 1u);
  EXPECT_GT(b.texts[0]->textHeight(), 0.0);
  EXPECT_DOUBLE_EQ(a.texts[0]->textHeight(), b.texts[0]->textHeight());
  EXPECT_EQ(a.count, b.count);
}

// Catches a block rebuilt from points that are not numbers: the
// dimension keeps the block of its last good recompute.
TEST(ZaDbDimRecomputePE, PointsNotNumbersKeepTheOldBlock) {
  PERuntime rt;
  ZaSmartPtr<ZaDbRotatedDimension> dim = dimension(rt.db.get(), {});
  gPE.recomputeDimBlock(dim.get(), nullptr);
  const std::size_t before = blockOf(dim.get()).count;
  ASSERT_GT(before, 0u);
  dim->kindImpl()->m_xLine2 = ZaGePoint3d(std::numeric_limits<double>::quiet_NaN(), 0, 0);
  EXPECT_NO_THROW(gPE.recomputeDimBlock(dim.get(), nullptr));
  const Block after = blockOf(dim.get());
  EXPECT_EQ(after.count, before);
  for (const ZaSmartPtr<ZaDbLine>& l : after.lines) EXPECT_TRUE(std::isfinite(l->startPoint().x + l->endPoint().x));
}
}  // namespace zatest_ZaDbDimRecomputePETest
