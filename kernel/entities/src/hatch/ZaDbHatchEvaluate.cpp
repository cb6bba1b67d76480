// The hatch's own pattern evaluated over its loop list, when nothing is
// being drawn (line-data queries, explode, the polyline drawing mode): the
// loops the fill uses are sampled into boundary segments under the host's
// cut-point, contour and smoothing settings, and the dashes of the pattern
// go to the hatch's dash collector.
#include <algorithm>

#include "database/database/ZaDbDatabase.h"
#include "entities/hatch/ZaDbHatchImpl.h"
#include "database/database/ZaDbHostAppServices.h"
#include "geometry/hatch/ZaGeDashedHatch.h"
#include "geometry/basics/ZaGeExtents2d.h"
#include "geometry/hatch/ZaGeHatchDashCollector.h"
#include "geometry/hatch/ZaGeHatchLoops.h"
#include "geometry/hatch/ZaGeShellData.h"

bool ZaDbHatchImpl::evaluatePatternLoops(std::uint32_t maxDensity, ZaDbDatabase* db) {
  auto* host = db ? dynamic_cast<ZaDbHostAppServices*>(db->appServices()) : nullptr;
  const std::uint32_t cutPoints = host ? host->getHPCUTPOINTSLIMIT() : 0;
  const std::uint32_t contourPoints = host ? host->getHPMAXCONTOURPOINTS() : 0;
  const std::int16_t smooth = host ? host->getHPSMOOTHEVALUATE() : 0;
  GiLoopListCustom loops(0, m_loops.length());
  fillGiLoopListCustom(loops);
  DashTakerHatchImpl taker(std::uint32_t(std::min<std::uint64_t>(std::uint64_t(maxDensity) * 10, 0xFFFFFFFFu)));
  ZaArray<ZaGeLineSeg2d> segments;
  ZaArray<int> segLoops, loopFlags;
  ZaGeExtents2d box;
  ZaGeTol tol(1e-10, 1e-10);
  bool tooDense = false;
  // A hatch in a drawing keeps the lines through the boundary's vertices.
  evaluateDashedHatch(loops, getHatchPattern(false), m_hatchStyle, 0.0, m_cacheDeviation, m_loops.length(),
                      cutPoints, maxDensity, contourPoints, smooth, m_solidFill, m_gradient, false, false,
                      db != nullptr, tooDense, &taker, segments, segLoops, loopFlags, box, tol);
  m_fillExtents = ZaGeExtents3d();
  if (box.isValidExtents())
    m_fillExtents = ZaGeExtents3d(ZaGePoint3d(box.minPoint().x, box.minPoint().y, m_elevation),
                                  ZaGePoint3d(box.maxPoint().x, box.maxPoint().y, m_elevation));
  if (!tooDense) {
    m_strokeStarts = taker.getStartPoints();
    m_strokeEnds = taker.getEndPoints();
    return true;
  }
  m_strokeStarts.clear();
  m_strokeEnds.clear();
  if (taker.shell().get() && !taker.shell()->points.empty()) m_shell = taker.shell();
  return false;
}
