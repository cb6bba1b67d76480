// The lightweight-polyline interface: what a drawable hands to `plineProc`
// so that nodes and devices can draw a chain of line and arc segments with
// widths without knowing the entity behind it.
#pragma once

#include <cstdint>

#include "runtime/rx/RxClass.h"

class ZaGeVector3d;
class ZaGePoint2d;
class ZaGeLineSeg2d;
class ZaGeLineSeg3d;
class ZaGeCircArc2d;
class ZaGeCircArc3d;

/// A planar chain of segments. Segment i runs from vertex i to vertex i + 1
/// (to vertex 0 for the last segment of a closed polyline); its bulge makes
/// it an arc. Index queries throw ZaError(eInvalidIndex) past the vertices.
/// Abstract: the class is registered without a constructor.
class ZaGiPolyline : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaGiPolyline);

  enum SegType : std::int32_t { kLine = 0, kArc = 1, kCoincident = 2, kPoint = 3, kEmpty = 4 };

  virtual std::uint32_t numVerts() const = 0;
  virtual bool isClosed() const = 0;
  virtual ZaGeVector3d normal() const = 0;
  virtual double thickness() const = 0;
  /// The width of every segment; 0 when widths are per segment or none.
  virtual double getConstantWidth() const = 0;
  /// Whether some segment has a start or end width.
  virtual bool hasWidth() const = 0;
  /// Whether the linetype runs on across vertices.
  virtual bool hasPlinegen() const = 0;
  virtual double elevation() const = 0;
  virtual SegType segType(std::uint32_t index) const = 0;
  virtual void getLineSegAt(std::uint32_t index, ZaGeLineSeg2d& line) const = 0;
  virtual void getLineSegAt(std::uint32_t index, ZaGeLineSeg3d& line) const = 0;
  virtual void getArcSegAt(std::uint32_t index, ZaGeCircArc2d& arc) const = 0;
  virtual void getArcSegAt(std::uint32_t index, ZaGeCircArc3d& arc) const = 0;
  virtual void getPointAt(std::uint32_t index, ZaGePoint2d& point) const = 0;
  virtual double getBulgeAt(std::uint32_t index) const = 0;
  virtual void getWidthsAt(std::uint32_t index, double& startWidth, double& endWidth) const = 0;
  /// The database object behind the interface, or null.
  virtual ZaRxObjectPtr getDbPolyline() const = 0;
};
