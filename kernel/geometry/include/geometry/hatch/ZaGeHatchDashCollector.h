// The hatch's collector of the dashes a pattern evaluation produces: at
// most a given number of dashes, dashes no longer than the drawing
// deviation left out, every dash moved by the shift the evaluation took off
// to keep its coordinates small; a too dense pattern leaves the solid fill
// of its boundary here instead.
#pragma once

#include <cstdint>

#include "runtime/base/ZaArray.h"
#include "geometry/hatch/ZaGeHatchDashTaker.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGeVector2d.h"
#include "runtime/base/ZaSharedPtr.h"

class ZaGeShellData;

/// The hatch's collector: the dashes become the stroke start and end points.
class DashTakerHatchImpl final : public ZaGeHatchDashTaker {
 public:
  explicit DashTakerHatchImpl(std::uint32_t maxDashes) : m_maxDashes(maxDashes) {}

  /// False once more than the maximum number of dashes came.
  bool dash(const ZaGePoint2d& start, const ZaGePoint2d& end) override;
  void setShift(const ZaGeVector2d& shift) override { m_shift = shift; }
  void setDashPeriod(bool on) override { m_dashPeriod = on; }
  bool hasCache() const override { return !m_starts.isEmpty(); }
  void setDeviation(double deviation) override { m_deviation = deviation; }
  void setSmallerDashPeriod(double period) override { m_smallerDashPeriod = period; }

  ZaArray<ZaGePoint2d> getStartPoints() const { return m_starts; }
  ZaArray<ZaGePoint2d> getEndPoints() const { return m_ends; }
  /// Filled with the solid fill of the boundary when an evaluation finds
  /// the pattern too dense.
  ZaSharedPtr<ZaGeShellData>& shell() { return m_shell; }

 private:
  ZaGePoint2d m_currentStart;
  ZaGePoint2d m_currentEnd;
  std::uint32_t m_maxDashes;
  std::uint32_t m_dashCount = 0;
  ZaGeVector2d m_shift;
  double m_deviation = 0.0;
  double m_smallerDashPeriod = 0.0;
  bool m_dashPeriod = false;
  ZaArray<ZaGePoint2d> m_starts;
  ZaArray<ZaGePoint2d> m_ends;
  ZaSharedPtr<ZaGeShellData> m_shell;
};

