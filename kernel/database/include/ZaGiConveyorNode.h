// MINIMAL VERSION of the conveyor plumbing that the text drawing needs: an
// entry point, the node base that connects sources to a node or past it,
// the empty geometry and the transform node. The vectorizer core replaces
// them when it lands.
#pragma once

#include <vector>

#include "GiConveyorGeometry.h"
#include "ZaGeMatrix3d.h"

/// A geometry sink that drops every primitive.
class ZaGiEmptyGeometry : public ZaGiConveyorGeometry {
 public:
  void polylineProc(std::int32_t, const ZaGePoint3d*, const ZaGeVector3d*, const ZaGeVector3d*,
                    std::int64_t) override {}
  void circleProc(const ZaGePoint3d&, double, const ZaGeVector3d&, const ZaGeVector3d*) override {}
  void circularArcProc(const ZaGePoint3d&, const ZaGePoint3d&, const ZaGePoint3d&, ZaGiArcType,
                       const ZaGeVector3d*) override {}
  using ZaGiConveyorGeometry::circleProc;
  using ZaGiConveyorGeometry::circularArcProc;
  /// The process-wide instance.
  static ZaGiEmptyGeometry& kVoid();
};

/// A conveyor stage whose output goes to a destination geometry (the
/// empty geometry until one is set).
class ZaGiConveyorOutput {
 public:
  virtual ~ZaGiConveyorOutput() = default;
  virtual void setDestGeometry(ZaGiConveyorGeometry& destGeometry) { m_pDest = &destGeometry; }
  ZaGiConveyorGeometry& destGeometry() const { return *m_pDest; }

 protected:
  ZaGiConveyorGeometry* m_pDest = &ZaGiEmptyGeometry::kVoid();
};

/// The start of a conveyor: the geometry a font draws into; every call
/// goes on to the destination unchanged.
class ZaGiConveyorEntryPoint : public ZaGiConveyorOutput, public ZaGiConveyorGeometry {
 public:
  void polylineProc(std::int32_t numPoints, const ZaGePoint3d* vertexList, const ZaGeVector3d* pNormal,
                    const ZaGeVector3d* pExtrusion, std::int64_t baseSubEntMarker) override;
  void circleProc(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                  const ZaGeVector3d* pExtrusion) override;
  void circleProc(const ZaGePoint3d& p1, const ZaGePoint3d& p2, const ZaGePoint3d& p3,
                  const ZaGeVector3d* pExtrusion) override;
  void circularArcProc(const ZaGePoint3d& start, const ZaGePoint3d& point, const ZaGePoint3d& end,
                       ZaGiArcType arcType, const ZaGeVector3d* pExtrusion) override;
  void circularArcProc(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                       const ZaGeVector3d& startVector, double sweepAngle, ZaGiArcType arcType,
                       const ZaGeVector3d* pExtrusion) override;
  void ellipArcProc(const ZaGeEllipArc3d& ellipArc, const ZaGePoint3d* endPointOverrides, ZaGiArcType arcType,
                    const ZaGeVector3d* pExtrusion) override;
  void shellProc(std::int32_t numVertices, const ZaGePoint3d* vertexList, std::int32_t faceListSize,
                 const std::int32_t* faceList, const ZaGiEdgeData* pEdgeData = nullptr,
                 const ZaGiFaceData* pFaceData = nullptr, const ZaGiVertexData* pVertexData = nullptr) override;
};

/// A conveyor node: sources feed it, it feeds its destination.
class ZaGiConveyorNode {
 public:
  virtual ~ZaGiConveyorNode() = default;
  virtual void addSourceNode(ZaGiConveyorOutput& sourceNode) = 0;
  virtual void removeSourceNode(ZaGiConveyorOutput& sourceNode) = 0;
  virtual void setDestGeometry(ZaGiConveyorGeometry& destGeometry) = 0;
};

/// The node base (also the output of the node): an enabled node points its sources at its own input
/// geometry, a disabled one points them straight at its destination.
template <class Base>
class ZaGiConveyorNodeImpl : public Base, public ZaGiConveyorOutput {
 public:
  void addSourceNode(ZaGiConveyorOutput& sourceNode) override {
    m_sources.push_back(&sourceNode);
    connect(sourceNode);
  }
  void removeSourceNode(ZaGiConveyorOutput& sourceNode) override {
    std::erase(m_sources, &sourceNode);
    sourceNode.setDestGeometry(ZaGiEmptyGeometry::kVoid());
  }
  /// Also re-points every source.
  void setDestGeometry(ZaGiConveyorGeometry& destGeometry) override {
    m_pDest = &destGeometry;
    for (ZaGiConveyorOutput* source : m_sources) connect(*source);
  }

 protected:
  virtual bool enabled() const { return true; }
  virtual ZaGiConveyorGeometry& inputGeometry() = 0;
  void connect(ZaGiConveyorOutput& source) { source.setDestGeometry(enabled() ? inputGeometry() : *m_pDest); }

  std::vector<ZaGiConveyorOutput*> m_sources;
};

/// The transform node: every primitive that passes is mapped by the
/// matrix. Circles and arcs stay circles and arcs under a matrix that
/// keeps angles; under any other they go on as polylines through 64 points
/// per full turn (the minimal conveyor has no elliptic transform yet).
class ZaGiXform : public ZaGiConveyorNodeImpl<ZaGiConveyorNode>, public ZaGiConveyorGeometry {
 public:
  void setTransform(const ZaGeMatrix3d& xfm) { m_xfm = xfm; }
  const ZaGeMatrix3d& transform() const { return m_xfm; }

  void polylineProc(std::int32_t numPoints, const ZaGePoint3d* vertexList, const ZaGeVector3d* pNormal,
                    const ZaGeVector3d* pExtrusion, std::int64_t baseSubEntMarker) override;
  void circleProc(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                  const ZaGeVector3d* pExtrusion) override;
  void circleProc(const ZaGePoint3d& p1, const ZaGePoint3d& p2, const ZaGePoint3d& p3,
                  const ZaGeVector3d* pExtrusion) override;
  void circularArcProc(const ZaGePoint3d& start, const ZaGePoint3d& point, const ZaGePoint3d& end,
                       ZaGiArcType arcType, const ZaGeVector3d* pExtrusion) override;
  void circularArcProc(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                       const ZaGeVector3d& startVector, double sweepAngle, ZaGiArcType arcType,
                       const ZaGeVector3d* pExtrusion) override;

  void shellProc(std::int32_t numVertices, const ZaGePoint3d* vertexList, std::int32_t faceListSize,
                 const std::int32_t* faceList, const ZaGiEdgeData* pEdgeData = nullptr,
                 const ZaGiFaceData* pFaceData = nullptr, const ZaGiVertexData* pVertexData = nullptr) override;
 protected:
  ZaGiConveyorGeometry& inputGeometry() override { return *this; }

 private:
  bool keepsAngles() const;
  ZaGeVector3d* mapVector(const ZaGeVector3d* pIn, ZaGeVector3d& out, bool normalize) const;
  void sendArc(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal, const ZaGeVector3d& startVector,
               double sweepAngle, ZaGiArcType arcType, const ZaGeVector3d* pExtrusion);

  ZaGeMatrix3d m_xfm;
};
