// A lightweight polyline held by value: a copy of everything the polyline
// interface answers, made from another polyline, for replaying a
// `plineProc` call after the entity that made it is gone.
#pragma once

#include "gi/simplifier/GiPolyline.h"
#include "runtime/base/ZaArray.h"
#include "runtime/base/ZaArrayAllocators.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGeVector3d.h"

/// Holds one vertex record per segment; an open polyline gets one more
/// record for its last vertex (second point: the first vertex), so the
/// vertex count equals the source's. Use it as
/// `ZaStaticRxObject<ZaGiRPlPlineProc>`. `getDbPolyline` answers null.
class ZaGiRPlPlineProc : public ZaGiPolyline {
 public:
  /// One segment: type, its start point and end point (both the vertex for
  /// a segment reduced to its vertex), bulge and widths. 64 bytes.
  struct Vertex {
    std::int32_t segType = 0;
    std::int32_t padding = 0;
    ZaGePoint2d point;
    ZaGePoint2d point2;
    double bulge = 0.0;
    double startWidth = 0.0;
    double endWidth = 0.0;
  };

  /// Appends the records of `source` and copies its flags and values; call
  /// on an empty object.
  void fill(const ZaGiPolyline& source);

  std::uint32_t numVerts() const override { return m_vertices.size(); }
  bool isClosed() const override { return m_closed; }
  ZaGeVector3d normal() const override { return m_normal; }
  double thickness() const override { return m_thickness; }
  double getConstantWidth() const override { return m_constantWidth; }
  bool hasWidth() const override { return m_hasWidth; }
  bool hasPlinegen() const override { return m_plinegen; }
  double elevation() const override { return m_elevation; }
  SegType segType(std::uint32_t index) const override { return SegType(vertex(index).segType); }
  void getLineSegAt(std::uint32_t index, ZaGeLineSeg2d& line) const override;
  void getLineSegAt(std::uint32_t index, ZaGeLineSeg3d& line) const override;
  void getArcSegAt(std::uint32_t index, ZaGeCircArc2d& arc) const override;
  void getArcSegAt(std::uint32_t index, ZaGeCircArc3d& arc) const override;
  void getPointAt(std::uint32_t index, ZaGePoint2d& point) const override { point = vertex(index).point; }
  double getBulgeAt(std::uint32_t index) const override { return vertex(index).bulge; }
  void getWidthsAt(std::uint32_t index, double& startWidth, double& endWidth) const override;
  ZaRxObjectPtr getDbPolyline() const override { return ZaRxObjectPtr(); }

 private:
  const Vertex& vertex(std::uint32_t index) const { return m_vertices[index]; }
  bool inPlaneZ() const;
  Vertex segmentRecord(const ZaGiPolyline& source, std::uint32_t i, const Vertex& previous) const;

  ZaArray<Vertex, ZaMemoryAllocator<Vertex>> m_vertices;
  bool m_closed = false;
  ZaGeVector3d m_normal{0.0, 0.0, 0.0};
  double m_thickness = 0.0;
  double m_constantWidth = 0.0;
  bool m_plinegen = false;
  double m_elevation = 0.0;
  bool m_hasWidth = false;
};
