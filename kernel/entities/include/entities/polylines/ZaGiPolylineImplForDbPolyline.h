// The lightweight polyline as the geometry interface's polyline: what the
// polyline hands to `pline` so that the pipeline draws its segments,
// widths, thickness and linetype run from the polyline's own answers.
#pragma once

#include "gi/simplifier/GiPolyline.h"
#include "entities/polylines/ZaDbPolyline.h"

/// Forwards every query to the polyline it holds (read access asserted,
/// index checks applied). Made on the stack for one draw call; `clone`
/// makes a counted copy on the heap holding the same polyline.
class ZaGiPolylineImplForDbPolyline : public ZaStaticRxObject<ZaGiPolyline> {
 public:
  /// Holds a new empty polyline.
  ZaGiPolylineImplForDbPolyline();
  explicit ZaGiPolylineImplForDbPolyline(const ZaDbPolyline* polyline);
  void set(const ZaDbPolyline* polyline);

  std::uint32_t numVerts() const override { return m_polyline->numVerts(); }
  bool isClosed() const override { return m_polyline->isClosed(); }
  ZaGeVector3d normal() const override { return m_polyline->normal(); }
  double thickness() const override { return m_polyline->thickness(); }
  double getConstantWidth() const override { return m_polyline->getConstantWidth(); }
  bool hasWidth() const override { return m_polyline->hasWidth(); }
  bool hasPlinegen() const override { return m_polyline->hasPlinegen(); }
  double elevation() const override { return m_polyline->elevation(); }
  SegType segType(std::uint32_t index) const override { return SegType(m_polyline->segType(index)); }
  void getLineSegAt(std::uint32_t index, ZaGeLineSeg2d& line) const override {
    m_polyline->getLineSegAt(index, line);
  }
  void getLineSegAt(std::uint32_t index, ZaGeLineSeg3d& line) const override {
    m_polyline->getLineSegAt(index, line);
  }
  void getArcSegAt(std::uint32_t index, ZaGeCircArc2d& arc) const override { m_polyline->getArcSegAt(index, arc); }
  void getArcSegAt(std::uint32_t index, ZaGeCircArc3d& arc) const override { m_polyline->getArcSegAt(index, arc); }
  void getPointAt(std::uint32_t index, ZaGePoint2d& point) const override { m_polyline->getPointAt(index, point); }
  double getBulgeAt(std::uint32_t index) const override { return m_polyline->getBulgeAt(index); }
  void getWidthsAt(std::uint32_t index, double& startWidth, double& endWidth) const override {
    m_polyline->getWidthsAt(index, startWidth, endWidth);
  }
  ZaRxObjectPtr getDbPolyline() const override { return ZaRxObjectPtr(m_polyline.get()); }
  void getPointAt(std::uint32_t index, ZaGePoint3d& point) const { m_polyline->getPointAt(index, point); }
  bool hasBulges() const { return m_polyline->hasBulges(); }
  ZaRxObjectPtr clone() const override;

 private:
  ZaSmartPtr<ZaDbPolyline> m_polyline;
};
