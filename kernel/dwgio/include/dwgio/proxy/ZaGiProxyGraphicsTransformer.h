// Proxy graphics recorders that move the geometry through a matrix before
// recording it: `ZaGrDataTransformer` with a fixed matrix (re-recording a
// transformed proxy's graphics), and `ZaGrDataSaverR14`, which applies the
// model transforms an entity pushes instead of recording them (files of
// R14 and before have no transform records).
#pragma once

#include <vector>

#include "geometry/basics/ZaGeMatrix3d.h"
#include "dwgio/proxy/ZaGiProxyGraphicsRecorder.h"

class ZaGrDataTransformer : public ZaGrDataSaver {
 public:
  explicit ZaGrDataTransformer(const ZaGeMatrix3d& xfm = ZaGeMatrix3d::kIdentity);
  const ZaGeMatrix3d& matrix() const { return m_xfm; }

  void setExtents(const ZaGePoint3d* newExtents) override;
  void circle(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal) override;
  void circle(const ZaGePoint3d& p1, const ZaGePoint3d& p2, const ZaGePoint3d& p3) override;
  void circularArc(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                   const ZaGeVector3d& startVector, double sweepAngle, ZaGiArcType arcType) override;
  void circularArc(const ZaGePoint3d& start, const ZaGePoint3d& point, const ZaGePoint3d& end,
                   ZaGiArcType arcType) override;
  void polyline(std::int32_t n, const ZaGePoint3d* points, const ZaGeVector3d* normal,
                std::int64_t baseSubEntMarker) override;
  void polygon(std::int32_t n, const ZaGePoint3d* points) override;
  /// Height and width scaled by the matrix's largest axis length.
  void text(const ZaGePoint3d& position, const ZaGeVector3d& normal, const ZaGeVector3d& direction, double height,
            double width, double oblique, const ZaString& msg) override;
  /// The style (its text size too) is kept as it is.
  void text(const ZaGePoint3d& position, const ZaGeVector3d& normal, const ZaGeVector3d& direction,
            const wchar_t* msg, std::int32_t length, bool raw, const ZaGiTextStyle* style) override;
  /// Vertices moved; edge, face and vertex data as given.
  void mesh(std::int32_t rows, std::int32_t columns, const ZaGePoint3d* vertexList, const ZaGiEdgeData* edgeData,
            const ZaGiFaceData* faceData, const ZaGiVertexData* vertexData) override;
  void shell(std::int32_t numVertices, const ZaGePoint3d* vertexList, std::int32_t faceListSize,
             const std::int32_t* faceList, const ZaGiEdgeData* edgeData, const ZaGiFaceData* faceData,
             const ZaGiVertexData* vertexData) override;
  void xline(const ZaGePoint3d& p1, const ZaGePoint3d& p2) override;
  void ray(const ZaGePoint3d& base, const ZaGePoint3d& through) override;
  void image(const ZaGiImageBGRA32& img, const ZaGePoint3d& origin, const ZaGeVector3d& uVec,
             const ZaGeVector3d& vVec, std::int32_t trpMode) override;

 protected:
  bool keepsGeometry() const override { return false; }
  ZaGePoint3d moved(const ZaGePoint3d& p) const;
  ZaGeVector3d moved(const ZaGeVector3d& v) const;
  std::vector<ZaGePoint3d> moved(std::int32_t n, const ZaGePoint3d* points) const;

  ZaGeMatrix3d m_xfm;
};

class ZaGrDataSaverR14 : public ZaGrDataTransformer {
 public:
  explicit ZaGrDataSaverR14(const ZaGeMatrix3d& xfm = ZaGeMatrix3d::kIdentity);

  /// The matrix becomes its product with `xfm` (which acts first); nothing
  /// is recorded.
  void pushModelTransform(const ZaGeMatrix3d& xfm) override;
  void pushModelTransform(const ZaGeVector3d& normal) override;
  /// Back to the matrix before the last push; an unbalanced pop leaves it.
  void popModelTransform() override;

 private:
  std::vector<ZaGeMatrix3d> m_saved;
};
