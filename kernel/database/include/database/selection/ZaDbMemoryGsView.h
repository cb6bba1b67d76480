// The in-memory view that selection by geometry uses when a viewport has no
// live graphics view, and the lookup of the model-space viewports of a
// paper-space layout under a selection.
#pragma once

#include <memory>
#include <vector>

#include "database/object/ZaDbObjectId.h"
#include "database/selection/ZaGsSelectionReactor.h"
#include "geometry/basics/ZaGePoint3d.h"

class ZaDbDatabase;
class ZaDbObject;
class ZaGeExtents2d;
class ZaDbEntity;

/// A parallel view of one block (model space, or paper space for an overall
/// viewport) set up from a viewport object's camera, on a device rectangle
/// of (0, 0) to (1280, 1024). Its hit tests work in device coordinates on
/// what an entity draws when it draws only polylines and polygons, on the
/// entity's own intersections with the selection outline when it draws
/// curves, else on its box: a window takes what lies wholly inside, a
/// crossing what it meets, a fence what a segment crosses, a polygon what
/// lies inside it (window) or meets it (crossing); a point pick is a
/// crossing of the pick box that stops at the first hit. Floating viewports
/// are hit by their border only; the overall viewport never.
class MemoryGsView : public ZaDbSelectionView {
 public:
  static constexpr double kDeviceWidth = 1280.0;
  static constexpr double kDeviceHeight = 1024.0;

  /// The view of `object`'s space through its camera. ZaError(eNoDatabase)
  /// for a null database; ZaError_NotThatKindOfClass when the object keeps
  /// no view.
  static std::unique_ptr<MemoryGsView> createView(ZaDbDatabase* db, const ZaDbObject* object);
  /// Runs a selection on any view: an in-memory view takes the points as
  /// they are, any other view whole device points (each coordinate rounded
  /// half away from zero; ZaError(eArithmeticOverflow) beyond 64 bits).
  static void select(ZaDbSelectionView* view, const ZaGePoint2d* points, int count, ZaGsSelectionReactor* reactor,
                     ZaGsSelectionMode mode);

  ZaGeMatrix3d worldToDeviceMatrix() const override { return m_worldToDevice; }
  ZaGeMatrix3d viewingMatrix() const override { return m_worldToEye; }
  void select(const ZaGePoint2d* points, int count, ZaGsSelectionReactor* reactor, ZaGsSelectionMode mode) override;
  bool pointInViewport(const ZaGePoint2d& point) const override;
  void setViewportClipRegion(int contours, const int* counts, const ZaGePoint2d* points) override;
  /// The block drawn.
  ZaDbObjectId blockId() const { return m_block; }

  /// A view of `block` with the given eye frame and field (tests build
  /// plan views this way).
  MemoryGsView(const ZaDbObjectId& block, const ZaGeMatrix3d& worldToEye, double fieldWidth, double fieldHeight);

 private:
  /// Whether the device box of one entity is hit.
  bool hits(const ZaGeExtents2d& deviceBox, const ZaGePoint2d* points, int count, ZaGsSelectionMode mode) const;
  /// The box first, then the entity's drawn polylines when they are all it
  /// draws, or its own intersections with the outline when it draws curves
  /// (the box alone for anything else).
  bool hitsDrawn(const ZaDbEntity* entity, const ZaGeExtents2d& deviceBox, const ZaGePoint2d* points, int count,
                 ZaGsSelectionMode mode) const;
  /// As hitsDrawn, with viewports seen by their border (the overall one
  /// never).
  bool hitsEntity(const ZaDbEntity* entity, const ZaGeExtents2d& deviceBox, const ZaGePoint2d* points, int count,
                  ZaGsSelectionMode mode) const;
  ZaDbObjectId m_block;
  ZaGeMatrix3d m_worldToEye, m_worldToDevice;
  std::vector<std::vector<ZaGePoint2d>> m_clip;
};

/// The model-space viewports of a paper-space layout under a selection.
class ZaDbLookupViewport {
 public:
  /// The viewports of `block`'s layout (its overall viewport left out)
  /// whose view holds the centre of `points`, the one later in the layout's
  /// viewport array first. Never throws for objects that cannot be opened.
  bool findViewport(ZaDbSelectionView* view, const ZaDbObjectId& block, const ZaGeMatrix3d& worldToDevice,
                    const std::vector<ZaGePoint2d>& points);
  int numViewports() const { return int(m_viewports.size()); }
  ZaDbObjectId getViewport(int index) const { return m_viewports.at(std::size_t(index)); }
  /// The centre of the points' 2D extents, with z 0.
  static ZaGePoint3d centerPoint(const std::vector<ZaGePoint2d>& points);
  static ZaGePoint3d pt3d(const ZaGePoint2d& p) { return ZaGePoint3d(p.x, p.y, 0.0); }

 private:
  std::vector<ZaDbObjectId> m_viewports;
};
