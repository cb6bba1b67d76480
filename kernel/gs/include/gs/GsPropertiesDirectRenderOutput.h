// The output through which viewport properties (backgrounds) draw straight
// onto a device's surface. Every drawing callback does nothing unless a
// device overrides it; `directRenderOutputFlags` tells which it handles.
#pragma once

#include <cstdint>

#include "runtime/color/ZaCmEntityColor.h"
#include "geometry/basics/ZaGePoint3d.h"

class ZaGiRasterImage;

class ZaGsPropertiesDirectRenderOutput {
 public:
  /// One bit per primitive the output draws itself.
  enum Flags : std::uint32_t {
    kPoint = 0x1, kLineFlat = 0x2, kLineGouraud = 0x4, kTriangleFlat = 0x8, kTriangleGouraud = 0x10,
    kPolygonFlat = 0x20, kPolygonGouraud = 0x40, kImage = 0x80
  };
  virtual ~ZaGsPropertiesDirectRenderOutput() = default;

  virtual void directRenderOutputPoint(const ZaGePoint3d&, const ZaCmEntityColor&) {}
  virtual void directRenderOutputLineFlat(const ZaGePoint3d&, const ZaGePoint3d&, const ZaCmEntityColor&) {}
  virtual void directRenderOutputLineGouraud(const ZaGePoint3d&, const ZaGePoint3d&, const ZaCmEntityColor&,
                                             const ZaCmEntityColor&) {}
  virtual void directRenderOutputTriangleFlat(const ZaGePoint3d*, const ZaCmEntityColor&) {}
  virtual void directRenderOutputTriangleGouraud(const ZaGePoint3d*, const ZaCmEntityColor*) {}
  virtual void directRenderOutputPolygoneFlat(std::uint32_t, const ZaGePoint3d*, const ZaCmEntityColor&) {}
  virtual void directRenderOutputPolygoneGouraud(std::uint32_t, const ZaGePoint3d*, const ZaCmEntityColor*) {}
  /// An image on the parallelogram origin, origin + u, origin + v.
  virtual void directRenderOutputImage(const ZaGePoint3d* origin, const ZaGiRasterImage* image, bool transparency,
                                       double brightness, double contrast, double fade) = 0;
  virtual std::uint32_t directRenderOutputFlags() const = 0;
};
