// The software bitmap device's triangle filler: flat and Gouraud triangles
// in 16.16 fixed point, split at the clip rectangle, and the precise span
// fills the device calls with double-precision edges.
#pragma once

#include <cstdint>

#include "raster/GsTextureBlit.h"

/// Fills triangles into a 24-bit buffer (blue, green, red; row 0 the top
/// of the buffer, scan y at row height - 1 - y). The caller fills the
/// record for one triangle; the renderer only reads it. Colour words hold
/// red in bits 0-7, green 8-15, blue 16-23 and, for flat triangles, alpha
/// in 24-31. Pixels are written only inside the clip rectangle (x from
/// clip x min to clip x max exclusive, scans from clip y min to clip y max
/// exclusive) and the buffer, and only where the mask, when there is one,
/// is not 0. Alpha 255 stores the colour, 0 writes nothing, others blend
/// each byte as d - (((d - s) * alpha) >> 8).
///
/// Example: the flat triangle (0, 0), (10, 0), (0, 10) fills scans 0 to 9,
/// scan 0 from x 0 to 10 and scan 9 from x 0 to 1.
struct ZaGsTriangleRenderer {
  std::int32_t m_width = 0;
  std::uint32_t m_height = 0;
  std::int32_t m_pitch = 0;
  std::int64_t m_clipXMin = 0, m_clipYMin = 0, m_clipXMax = 0, m_clipYMax = 0;
  std::uint8_t* m_pixels = nullptr;
  std::int64_t m_maskXOrigin = 0, m_maskYOrigin = 0;
  std::int32_t m_maskPitch = 0, m_maskHeight = 0;
  const std::uint8_t* m_mask = nullptr;
  std::int32_t m_textureWidth = 0, m_textureHeight = 0;
  std::uint32_t m_textureScanLineSize = 0;
  const std::uint8_t* m_textureData = nullptr;
  const std::uint32_t* m_texturePalette = nullptr;
  ZaGsTextureAddressingFunc m_addressing = nullptr;
  ZaGsTextureBlitFunc m_blit = nullptr;

  struct rEdgeFlat {
    std::int32_t x = 0, dx = 0;
  };
  struct rEdgeFlatPrec {
    double x = 0, dx = 0;
  };
  struct rEdgeGouraud {
    std::int32_t x = 0, dx = 0, c0 = 0, dc0 = 0, c1 = 0, dc1 = 0, c2 = 0, dc2 = 0;
  };
  struct rEdgeGouraudPrec {
    double x = 0, dx = 0, c0 = 0, dc0 = 0, c1 = 0, dc1 = 0, c2 = 0, dc2 = 0;
  };
  struct rEdgeTextured {
    std::int32_t x = 0, dx = 0;
    double u = 0, du = 0, v = 0, dv = 0;
  };
  struct rEdgeTexturedPrec {
    double x = 0, dx = 0, u = 0, du = 0, v = 0, dv = 0;
  };
  /// Two cut points, the edges they lie on (0: vertex 0-1, 1: 1-2, 2: 2-0)
  /// and the clip side split (1 left, 2 below, 4 right, 8 above).
  struct rSubdivideInfo {
    std::int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0, edge0 = 0, edge1 = 0, side = 0;
  };

  void renderTriangleFlat(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                          std::int32_t y2, std::uint32_t color);
  void renderTriangleGouraud(std::int32_t x0, std::int32_t y0, std::uint32_t c0, std::int32_t x1, std::int32_t y1,
                             std::uint32_t c1, std::int32_t x2, std::int32_t y2, std::uint32_t c2,
                             std::uint8_t alpha);
  /// Textured triangles: u and v from 0 to 1 across the texture, texels
  /// through the addressing and blit functions. Without a texture, both
  /// functions and a size, nothing is drawn.
  void renderTriangleTextured(std::int32_t x0, std::int32_t y0, double u0, double v0, std::int32_t x1,
                              std::int32_t y1, double u1, double v1, std::int32_t x2, std::int32_t y2, double u2,
                              double v2, std::uint8_t alpha);
  /// As renderTriangleTextured with double edges and no splitting.
  void renderTriangleTexturedPrec(std::int32_t x0, std::int32_t y0, double u0, double v0, std::int32_t x1,
                                  std::int32_t y1, double u1, double v1, std::int32_t x2, std::int32_t y2, double u2,
                                  double v2, std::uint8_t alpha);

  /// Fill `count` scans from scan y, both edges advancing one step a scan.
  /// The three bytes are the colour word's bits 0-7, 8-15 and 16-23.
  void blitTriangleFlat(rEdgeFlat& left, rEdgeFlat& right, std::int64_t y, std::int64_t count, std::uint8_t b2,
                        std::uint8_t b1, std::uint8_t b0, std::uint8_t alpha);
  void blitTriangleFlatPrec(rEdgeFlatPrec& left, rEdgeFlatPrec& right, std::int64_t y, std::int64_t count,
                            std::uint8_t b2, std::uint8_t b1, std::uint8_t b0, std::uint8_t alpha);
  void blitTriangleGouraud(rEdgeGouraud& left, rEdgeGouraud& right, std::int64_t y, std::int64_t count,
                           std::uint8_t alpha);
  void blitTriangleGouraudPrec(rEdgeGouraudPrec& left, rEdgeGouraudPrec& right, std::int64_t y,
                               std::int64_t count, std::uint8_t alpha);
  void blitTriangleTextured(rEdgeTextured& left, rEdgeTextured& right, std::int64_t y, std::int64_t count,
                            std::uint8_t alpha);
  void blitTriangleTexturedPrec(rEdgeTexturedPrec& left, rEdgeTexturedPrec& right, std::int64_t y,
                                std::int64_t count, std::uint8_t alpha);

  void dropSubdividedTriangleFlat(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                                  std::int32_t x2, std::int32_t y2, const rSubdivideInfo& info,
                                  std::uint32_t color);
  void dropSubdividedTriangleGouraud(std::int32_t x0, std::int32_t y0, std::uint32_t c0, std::int32_t x1,
                                     std::int32_t y1, std::uint32_t c1, std::int32_t x2, std::int32_t y2,
                                     std::uint32_t c2, std::uint8_t alpha, const rSubdivideInfo& info);
  /// Texture coordinates in texel units, as the render operations scale them.
  void dropSubdividedTriangleTextured(std::int32_t x0, std::int32_t y0, double u0, double v0, std::int32_t x1,
                                      std::int32_t y1, double u1, double v1, std::int32_t x2, std::int32_t y2,
                                      double u2, double v2, std::uint8_t alpha, const rSubdivideInfo& info);
  /// The colour at (x, y) on the segment from vertex 0 to vertex 1, by the
  /// ratio of the distances; alpha bits 0.
  static std::uint32_t interpolateGouraudColor(std::int32_t x0, std::int32_t y0, std::uint32_t c0, std::int32_t x1,
                                               std::int32_t y1, std::uint32_t c1, std::int32_t x, std::int32_t y);

  /// Splits deeper than this scan-convert the piece as it is, clipped per
  /// scan and span, so no input splits without end.
  static constexpr int kMaxSplitDepth = 12;
  int m_splitDepth = 0;

  /// Writes one pixel's three bytes with the alpha rule and the mask.
  void putPixel(std::int64_t x, std::int64_t y, std::uint8_t b0, std::uint8_t b1, std::uint8_t b2,
                std::uint8_t alpha);
  /// The row of scan y, null outside the buffer.
  std::uint8_t* rowOf(std::int64_t y) const;
  /// One texel into pixel (x, y) by the alpha rule and the mask.
  void putTexel(std::int64_t x, std::int64_t y, double u, double v, std::uint8_t alpha);
  bool hasTexture() const;
  /// The columns of [start, end) inside the clip rectangle and the buffer.
  void clampSpan(std::int64_t& start, std::int64_t& end) const;
};

/// Splits a triangle along a clip line.
struct ZaGsTriangleClipper {
  /// True when the line cuts the triangle at two points: the first two
  /// edges crossed (0-1, 1-2, 2-0), the smaller edge first. False when an
  /// edge lies on the line or fewer than two edges are crossed.
  static bool subdivideTriangle(std::int32_t tx0, std::int32_t ty0, std::int32_t tx1, std::int32_t ty1,
                                std::int32_t tx2, std::int32_t ty2, std::int32_t lx0, std::int32_t ly0,
                                std::int32_t lx1, std::int32_t ly1, std::int32_t& cx0, std::int32_t& cy0,
                                std::int32_t& cx1, std::int32_t& cy1, std::int32_t& edge0, std::int32_t& edge1);
};
