// The view of the software raster device: the vectorizer's geometry, in
// device coordinates, goes through the view's own geometry simplifier and
// becomes the device's pixel primitives.
#pragma once

#include <cstdint>
#include <vector>

#include "gi/clip/GiOrthoClipper.h"
#include "gi/nodes/GiHLRemover.h"
#include "gi/nodes/GiPerspectivePreprocessor.h"
#include "gi/nodes/GiXform.h"
#include "gi/simplifier/GiGeometrySimplifier.h"
#include "gs/GsBaseVectorizeViewJoin.h"
#include "gs/GsPropertiesDirectRenderOutput.h"

class ZaGsBitmapVectorizeDevice;
class ZaColorConverterCallback;

/// The last four conversions of a colour converter, most recently used
/// first. Without a converter colours pass unchanged.
class ZaColorConverterCallbackCaching {
 public:
  void setConverter(const ZaColorConverterCallback* converter);
  std::uint32_t convert(std::uint32_t color);

 private:
  struct Entry {
    std::uint32_t input = 0, output = 0;
  };
  const ZaColorConverterCallback* m_converter = nullptr;
  Entry m_entries[4];
  std::uint32_t m_used = 0;
};

/// Colours come from the traits or, while plot styles are in effect, from
/// the effective plot style; lineweights in pixels from the view. Thin
/// lines are Bresenham lines (anti-aliased in 2D when bit 0 of both the
/// context's and the view's anti-aliasing mode is set), wide ones two triangles and end discs when both
/// styles are round, else the extended lineweight pieces. Filled polygons
/// and shell faces are filled by parity at pixel centres; faces whose
/// vertices carry colours are shaded from vertex to vertex. Render modes
/// of 3 and more draw as wireframe, and hidden-line mode too unless the
/// device removes hidden lines itself. Viewport backgrounds draw straight
/// onto the device through the direct render output; in 2D the graphics
/// system draws them, in the 3D modes the view draws them before the
/// drawables.
class ZaGsBitmapVectorizeView : public ZaGsBaseVectorizeViewDef,
                                public ZaGiGeometrySimplifier,
                                public ZaGsPropertiesDirectRenderOutput {
 public:
  ZaGsBitmapVectorizeView();

  void setRenderMode(int mode) override;
  void beginViewVectorization() override;
  /// Anti-aliasing ends with the update.
  void endViewVectorization() override;
  void onTraitsModified() override;
  void updateLineweightOverride(const ZaGiLineweightOverride& current) override;
  /// With several views on the device, the device clips to this view's
  /// rectangle and, when the view has a clip region, to the pixels whose
  /// centres the region's contours enclose by parity (mask bytes 2 inside
  /// a single contour; with several, 1 inside an odd number of them and 0
  /// elsewhere).
  void loadViewport() override;
  /// The frame is drawn over the whole device.
  void drawViewportFrame() override;
  /// Refreshes the viewport properties; outside 2D draws them (the
  /// background) first, in screen coordinates and unclipped by the view's
  /// planes, then the drawables.
  void display(bool update) override;

  void polylineOut(std::int32_t numPoints, const ZaGePoint3d* vertexList) override;
  void polygonOut(std::int32_t numPoints, const ZaGePoint3d* vertexList, const ZaGeVector3d* pNormal) override;
  /// Shaded from the vertex colours when the vertex data has them; textured while the device
  /// holds a texture; else flat in the current colour.
  void triangleOut(const std::int32_t* vertices, const ZaGeVector3d* pNormal) override;
  /// Filled 2D meshes without vertex colours get their edges drawn too.
  void meshProc(std::int32_t rows, std::int32_t columns, const ZaGePoint3d* vertexList, const ZaGiEdgeData* pEdgeData,
                const ZaGiFaceData* pFaceData, const ZaGiVertexData* pVertexData) override;
  /// A point size above 0 draws the points as discs of that many pixels.
  void polypointProc(std::int32_t numPoints, const ZaGePoint3d* vertexList, const ZaCmEntityColor* pColors,
                     const ZaCmTransparency* pTransparency, const ZaGeVector3d* pNormals,
                     const ZaGeVector3d* pExtrusions, const std::int64_t* pSubEntMarkers,
                     std::int32_t pointSize) override;
  /// Makes the image the device's texture over the plane of origin, u and
  /// v (one pixel each), converted first when the device cannot take it
  /// or the adjustments are not neutral.
  void initTexture(const ZaGePoint3d& origin, const ZaGeVector3d& u, const ZaGeVector3d& v,
                   const ZaGiRasterImage* pImage, bool transparency, double brightness, double contrast,
                   double fade) override;
  void uninitTexture() override;
  void shellProc(std::int32_t numVertices, const ZaGePoint3d* vertexList, std::int32_t faceListSize,
                 const std::int32_t* faceList, const ZaGiEdgeData* pEdgeData, const ZaGiFaceData* pFaceData,
                 const ZaGiVertexData* pVertexData) override;
  /// The image's pixels inside its clip boundary (the whole image without
  /// one), each device pixel taking the texel under its centre; adjusted
  /// or unusual images are converted to 24 or 32 bits first.
  void rasterImageProc(const ZaGePoint3d& origin, const ZaGeVector3d& u, const ZaGeVector3d& v,
                       const ZaGiRasterImage* pImage, const ZaGePoint2d* uvBoundary, std::uint32_t numBoundPts,
                       bool transparency, double brightness, double contrast, double fade) override;
  using ZaGiGeometrySimplifier::polylineOut;

  // Direct render output, in device coordinates.
  void directRenderOutputPoint(const ZaGePoint3d& point, const ZaCmEntityColor& color) override;
  void directRenderOutputLineFlat(const ZaGePoint3d& from, const ZaGePoint3d& to,
                                  const ZaCmEntityColor& color) override;
  void directRenderOutputTriangleFlat(const ZaGePoint3d* points, const ZaCmEntityColor& color) override;
  void directRenderOutputTriangleGouraud(const ZaGePoint3d* points, const ZaCmEntityColor* colors) override;
  /// Fans of triangles (0, i + 1, i + 2); fewer than three points draw nothing.
  void directRenderOutputPolygoneFlat(std::uint32_t numPoints, const ZaGePoint3d* points,
                                      const ZaCmEntityColor& color) override;
  void directRenderOutputPolygoneGouraud(std::uint32_t numPoints, const ZaGePoint3d* points,
                                         const ZaCmEntityColor* colors) override;
  /// The whole image once over the four corners `corners`, as two
  /// triangles (0, 1, 2) and (0, 2, 3).
  void directRenderOutputImage(const ZaGePoint3d* corners, const ZaGiRasterImage* image, bool transparency,
                               double brightness, double contrast, double fade) override;
  /// Every primitive but the Gouraud line.
  std::uint32_t directRenderOutputFlags() const override { return 0xFB; }

  /// The colour word drawn next; the traits' colour setters stay.
  void setColor(std::uint32_t color) { m_color = color; }
  using ZaGsBaseVectorizer::setColor;
  void setLineweight(std::int32_t pixels) { m_lineweight = pixels; }
  /// The device's picture of the rectangle, cut to this view's viewport.
  void getSnapShot(ZaSmartPtr<ZaGiRasterImage>& image, const ZaGsDCRect& rect) const;
  /// The view's part of the device, its minimum y above its maximum y
  /// like the device's output rectangle.
  void getViewportClipRect(ZaGsDCRect& rect) const;
  std::uint32_t currentColor() const { return m_color; }
  std::int32_t currentLineweight() const { return m_lineweight; }

  ZaRxObject* queryX(const ZaRxClass* c) const override { return ZaGsBaseVectorizeViewDef::queryX(c); }

 protected:
  ZaGsBitmapVectorizeDevice* bitmapDevice() const;

 private:
  /// Perspective and clipped views reach the simplifier through the
  /// clipper (a front plane before the eye), the perspective node and the
  /// eye-to-screen transform.
  void setUpConveyor();
  /// In hidden-line mode on a device that removes hidden lines itself,
  /// the transform feeds a hidden-line node in front of the simplifier
  /// (made on first use; without its run-time class the view draws
  /// wireframe); otherwise the node passes everything through.
  void setUpHiddenLines(const ZaGeDoubleArray& deviations);
  bool removesHiddenLines() const;
  /// The viewport properties through the direct render output, the
  /// geometry marked with draw flag 0x80; every change is undone, also
  /// when drawing fails.
  void displayViewportBackground();
  void drawWideSegments(std::int32_t numPoints, const ZaGePoint3d* points);
  /// Fills the loops together by parity, sampled at pixel centres.
  void fillLoops(const std::vector<std::vector<ZaGePoint3d>>& loops);
  /// Calls `pixel(x, y)` for every device pixel whose centre the loops
  /// enclose by parity, inside the device's clip rows and columns.
  template <class Pixel>
  void scanLoops(const std::vector<std::vector<ZaGePoint3d>>& loops, Pixel pixel);
  std::uint32_t colorOf(const ZaCmEntityColor& color) const;
  /// A direct-output colour: alpha 255, converted only when the
  /// converter converts background colours.
  std::uint32_t directColor(const ZaCmEntityColor& color);
  /// The device's first logical palette entry, 0 without a palette.
  std::uint32_t firstPaletteEntry() const;
  /// A one-bit image in the current colour over its background.
  ZaSmartPtr<ZaGiRasterImage> bitonal(const ZaGiRasterImage& image, bool transparency);
  void meshWires(std::int32_t rows, std::int32_t columns, const ZaGePoint3d* vertexList, const std::uint8_t* visible);
  /// Shaded faces from the vertex colours; false when a face has holes.
  bool shadeShellFaces(std::int32_t numVertices, const ZaGePoint3d* vertexList, std::int32_t faceListSize,
                       const std::int32_t* faceList, const ZaGiVertexData* pVertexData);

  std::uint32_t m_color = 0xFF000000;
  std::int32_t m_lineweight = 0;
  std::int32_t m_endStyle = 2, m_joinStyle = 2;
  bool m_roundStyles = true;
  ZaColorConverterCallbackCaching m_colorCache;
  // Vectorizer output -> clipper -> perspective -> transform -> simplifier;
  // idle (straight through) unless the view is perspective or clipped.
  ZaSmartPtr<ZaGiPerspectivePreprocessor> m_perspective;
  ZaSmartPtr<ZaGiOrthoClipper> m_clipper;
  ZaSmartPtr<ZaGiXform> m_xform;
  ZaSmartPtr<ZaGiHLRemover> m_hlr;
  bool m_pointLineweight = true;
  std::int32_t m_defaultEndStyle = 2, m_defaultJoinStyle = 2;
  bool m_defaultRoundStyles = true;
  bool m_antiAlias = false;
  bool m_transparency = true;
  bool m_lineweightLocked = false;
  std::vector<std::uint8_t> m_mask;
};
