// The sink a shape font draws one character into: its strokes, arcs and
// filled loops, its box, and the glyph procedure written from them.
#pragma once

#include <vector>

#include "gi/conveyor/GiEmptyGeometry.h"
#include "pdf/document/PdfGeometry2d.h"
#include "geometry/arcs/ZaGeEllipArc2d.h"

namespace KV_PDF {
class PDFIContentCommands;
class PDFIContentCommands4Type3;
}  // namespace KV_PDF

namespace KV_PDF_2D_EXPORT {

/// A box that may hold no value yet.
struct PDFBBoxStore {
  bool valid = false;
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  void extend(double x, double y);
};

class PDFShxGeomStore : public ZaGiEmptyGeometry {
 public:
  /// Both null: the store only measures.
  PDFShxGeomStore(KV_PDF::PDFIContentCommands4Type3* glyph, KV_PDF::PDFIContentCommands* content)
      : m_glyph(glyph), m_content(content) {}

  void polylineProc(std::int32_t numPoints, const ZaGePoint3d* vertexList, const ZaGeVector3d* pNormal,
                    const ZaGeVector3d* pExtrusion, std::int64_t baseSubEntMarker) override;
  void circleProc(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                  const ZaGeVector3d* pExtrusion) override;
  using ZaGiEmptyGeometry::circleProc;
  void circularArcProc(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                       const ZaGeVector3d& startVector, double sweepAngle, ZaGiArcType arcType,
                       const ZaGeVector3d* pExtrusion) override;
  void circularArcProc(const ZaGePoint3d& start, const ZaGePoint3d& point, const ZaGePoint3d& end, ZaGiArcType arcType,
                       const ZaGeVector3d* pExtrusion) override;
  void shellProc(std::int32_t numVertices, const ZaGePoint3d* vertexList, std::int32_t faceListSize,
                 const std::int32_t* faceList, const ZaGiEdgeData* pEdgeData, const ZaGiFaceData* pFaceData,
                 const ZaGiVertexData* pVertexData) override;

  void setScale(double scale) { m_scale = scale; }
  double getScale() const { return m_scale; }
  void setAdvance(double x, double y) { m_advanceX = x, m_advanceY = y; }
  double getCharWidth() const { return m_advanceX * m_scale; }
  /// The box of the strokes and arcs (font units) added to `box`.
  void CalculateBBox(PDFBBoxStore& box) const;
  /// The box of the strokes and arcs times the scale.
  PDFBBoxStore getBBox() const;
  /// Writes the glyph procedure: advance, stroke settings, one stroked path,
  /// then the filled loops.
  void fillContent(double lineWeight);

 private:
  void arc(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal, const ZaGeVector3d& refVec,
           double start, double end);
  void strokePath();
  void fillPath();

  KV_PDF::PDFIContentCommands4Type3* m_glyph;
  KV_PDF::PDFIContentCommands* m_content;
  std::vector<std::vector<KV_PDF::PDFPoint2d>> m_polylines;
  std::vector<ZaGeEllipArc2d> m_arcs;
  std::vector<std::vector<KV_PDF::PDFPoint2d>> m_loops;
  std::vector<std::vector<KV_PDF::PDFPoint2d>> m_holes;
  double m_advanceX = 0, m_advanceY = 0;
  double m_scale = 1.0;
};

}  // namespace KV_PDF_2D_EXPORT
