// Hatch strokes evaluated without drawing, over the loops of a hatch in a
// drawing: the host's smoothing, contour and density settings shape them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "database/testsupport/DbEntityTestSupport.h"
#include "runtime/gi/GiFill.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbDictionaryWithDefault.h"
#include "entities/hatch/ZaDbHatch.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/testsupport/ZaDbTableTestClasses.h"
#include "geometry/arcs/ZaGeCircArc2d.h"

namespace zatest_ZaDbHatchEvaluateTest {
struct EvaluateRuntime {
  DrawingRuntimeClasses classes;
  ScopedRxClass<ZaDbHatch> hatch;
  ZaStaticRxObject<ZaDbHostAppServices> host;
};

/// A disc of radius 10 about the origin hatched with horizontal lines
/// 1 apart (y = ±0.5, ±1.5, ..., ±9.5), in the drawing's model space.
ZaSmartPtr<ZaDbHatch> addDiscHatch(ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbHatch> h(new ZaDbHatch, kZaRxObjAttach);
  ZaHatchPatternLine line;
  line.m_basePoint = {0.0, 0.5};
  line.m_patternOffset = {0.0, 1.0};
  ZaArray<ZaHatchPatternLine> lines;
  lines.append(line);
  h->setRawPattern(ZaDbHatch::kUserDefined, L"_USER", 0.0, 1.0, lines);
  ZaArray<ZaGeCurve2d*> edges;
  edges.append(new ZaGeCircArc2d(ZaGePoint2d(0, 0), 10.0));
  h->appendLoop(ZaDbHatch::kExternal, edges);
  ZaSmartPtr<ZaDbBlockTableRecord> ms =
      ZaDbBlockTableRecord::cast(db->modelSpaceId().openObject(ZaDb::kForWrite).get());
  ms->appendZaDbEntity(h.get());
  return h;
}
}  // namespace zatest_ZaDbHatchEvaluateTest
namespace zatest_ZaDbHatchEvaluateTest {

// Catches: the host's smoothing (points per turn) or contour limit not
// reaching the evaluation of a hatch in a drawing. The disc's 20 strokes
// end on the circle (radius 10) when sampled by deviation; eight points
// per turn cut the circle to a polygon whose ends lie visibly inside it; a
// contour limit below the boundary's segment count leaves no stroke.
TEST(ZaDbHatchEvaluate, HostSmoothingAndContourLimitShapeTheStrokes) {
  EvaluateRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  const struct Row {
    const char* name;
    std::int16_t smooth;
    std::uint32_t contour;
    unsigned strokes;
    bool onCircle;
  } rows[] = {
      {"by deviation", 0, 100000, 20, true},
      {"eight points per turn", 8, 100000, 20, false},
      {"contour limit 10", 0, 10, 0, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    rt.host.setHPSMOOTHEVALUATE(row.smooth);
    rt.host.setHPMAXCONTOURPOINTS(row.contour);
    ZaSmartPtr<ZaDbHatch> h = addDiscHatch(db.get());
    ZaArray<ZaGePoint2d> starts, ends;
    h->getHatchLinesData(starts, ends);
    ASSERT_EQ(starts.length(), row.strokes);
    double worst = 0.0;  // the largest distance of an end from the circle
    for (unsigned i = 0; i < starts.length(); ++i)
      for (const ZaGePoint2d& p : {starts[i], ends[i]}) worst = std::max(worst, std::fabs(p.asVector().length() - 10.0));
    if (row.onCircle) EXPECT_LT(worst, 0.05);
    else EXPECT_GT(worst, 0.1);
  }
}

}  // namespace zatest_ZaDbHatchEvaluateTest
