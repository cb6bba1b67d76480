// What selection by geometry asks of a view: a reactor that hears each hit
// and the view that runs the hit tests. The graphics system fills the view
// side; the drawing services bring a plain view of their own.
#pragma once

#include <cstdint>

#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/basics/ZaGePoint2d.h"

class ZaGiDrawableDesc;
class ZaGiPathNode;
class ZaDbSelectionView;

/// The selection kinds a view runs.
enum class ZaGsSelectionMode : std::int32_t {
  kWindow = 0,
  kCrossing = 1,
  kFence = 2,
  kWPoly = 3,
  kCPoly = 4,
  kPoint = 16,
};

/// Hears the hits of one selection.
///
/// For each hit the view first asks `selected` (path node): a result with
/// bit 0x80000000 means "not handled", and the view then calls `selected`
/// (descriptor). Otherwise bit 2 skips the rest of this drawable and bit 1
/// stops the selection. The descriptor form marks its drawables to skip or
/// to stop (markToSkip, markToBreak).
class ZaGsSelectionReactor {
 public:
  static constexpr std::uint32_t kNotHandled = 0x80000000u;
  static constexpr std::uint32_t kStop = 1u;
  static constexpr std::uint32_t kSkip = 2u;

  virtual bool selected(ZaGiDrawableDesc& desc) = 0;
  virtual std::uint32_t selected(const ZaGiPathNode& path, const ZaDbSelectionView* view) = 0;
  virtual ~ZaGsSelectionReactor() = default;
};

/// A device point in whole device units, for views that select by pixel.
struct ZaDbSelectionPixel {
  std::int64_t x = 0;
  std::int64_t y = 0;
};

/// A view that selection by geometry runs on.
class ZaDbSelectionView {
 public:
  virtual ~ZaDbSelectionView() = default;
  /// World to device coordinates (x right, y down, in device units).
  virtual ZaGeMatrix3d worldToDeviceMatrix() const = 0;
  /// World to eye coordinates (x right, y up, z toward the viewer).
  virtual ZaGeMatrix3d viewingMatrix() const = 0;
  /// Runs a selection with device points; hits go to `reactor`.
  virtual void select(const ZaGePoint2d* points, int count, ZaGsSelectionReactor* reactor,
                      ZaGsSelectionMode mode) = 0;
  /// Runs a selection with whole device points; the default hands them on
  /// as device points.
  virtual void selectPixels(const ZaDbSelectionPixel* pixels, int count, ZaGsSelectionReactor* reactor,
                            ZaGsSelectionMode mode);
  /// Whether a device point lies in this view's viewport (and clip region).
  virtual bool pointInViewport(const ZaGePoint2d& point) const = 0;
  /// Limits the viewport to polygons of device points; no contours clears it.
  virtual void setViewportClipRegion(int contours, const int* counts, const ZaGePoint2d* points) = 0;
  void removeViewportClipRegion() { setViewportClipRegion(0, nullptr, nullptr); }
  /// Whether the hit being reported is a piece of a drawable that a window
  /// holds only in part (so it is not to be recorded whole).
  virtual bool reportsPiece() const { return false; }
};
