// The in-memory view that selection by geometry uses when a viewport has no
// live graphics view, and the lookup of the model-space viewports of a
// paper-space layout under a selection.
#pragma once

#include <memory>
#include <vector>

#include "database/gicontext/ZaGiContextForDbDatabase.h"
#include "database/object/ZaDbObjectId.h"
#include "database/selection/ZaGsSelectionReactor.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "runtime/gi/RxRootInterfaces.h"
#include "runtime/rx/RxDynamicLinker.h"

class ZaDbDatabase;
class ZaDbObject;
class ZaAbstractViewPE;
class ZaGeExtents2d;
class ZaDbEntity;
class ZaDbBlockReference;
class ZaDbBlockTableRecord;
class ZaGiLocalDrawableDesc;

/// A parallel view of one block (model space, or paper space for an overall
/// viewport) set up from a viewport object's camera, on a device rectangle
/// of (0, 0) to (1280, 1024). Its hit tests work in device coordinates on
/// what an entity draws: lines and curves (curves flattened to half a device
/// unit; a top-level entity of lines and curves by its own intersections
/// with the selection outline when it can tell them), filled areas such as
/// a hatch's loops with their holes, the faces of a mesh, the outline of a
/// face or solid as it shows (its extents only state a box), points, and
/// the character boxes of text along the text's axes; the box stands in
/// only for what cannot be followed (clipped extents, or extents stated as
/// shown too). A window takes what lies wholly inside, a crossing what it meets or what holds it, a fence what a
/// segment crosses or what it runs in, a polygon what lies inside it
/// (window) or meets it (crossing); a point pick is a crossing of the pick
/// box that stops at the first hit. A block reference is hit through the
/// entities of its block: each one hit is reported with the chain of
/// references above it (block records between them; the reference's
/// attributes right below it), nested references followed 16 deep.
/// Floating viewports are hit by their border only; the overall viewport
/// never.
///
/// Each hit carries the selection markers its drawing set (a segment of a
/// polyline, an edge of a face or solid, a pattern line of a hatch as it
/// shows): it is reported once for each marker the selection takes, in the
/// order drawn, and a drawable that drew geometry is marked by
/// sub-geometry. Of an entity that a window holds only in part, the marked
/// pieces it holds are reported to the reactor's path form alone (sub-entity
/// paths of the edges inside). A window walks a reference even when only a
/// part of it lies inside, and reports what lies wholly inside; the
/// reference itself is reported after its contents when all of it lies
/// inside and a report below was left to the descriptor form (a reactor
/// that takes paths has heard the contents already).
///
/// Over a graphics view (a viewport's live view, or one of the class the
/// graphics module registers as "ZaGsViewImpl") the camera, the device
/// matrices, the viewport and its clip region are that view's; the hits are
/// judged as above, since the graphics system keeps no selection of its own.
class MemoryGsView : public ZaDbSelectionView {
 public:
  static constexpr double kDeviceWidth = 1280.0;
  static constexpr double kDeviceHeight = 1024.0;

  /// The view of `object`'s space through its camera, holding the graphics
  /// module while it lives. With a view class registered as "ZaGsViewImpl"
  /// a view of it is set up from the object (its camera through the view
  /// protocol, the device (0, 0)-(1280, 1024)); without one (or without the
  /// view protocol on it) the camera is computed here. ZaError(eNoDatabase) for a null database;
  /// ZaError_NotThatKindOfClass when the object keeps no view or the
  /// registered class makes no graphics view.
  static std::unique_ptr<MemoryGsView> createView(ZaDbDatabase* db, const ZaDbObject* object);
  /// The selection view over a viewport's live graphics view `view` that
  /// shows `block`.
  static std::unique_ptr<MemoryGsView> overView(ZaGsView* view, const ZaDbObjectId& block);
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
  bool reportsPiece() const override { return m_piece; }
  /// The block drawn.
  ZaDbObjectId blockId() const { return m_block; }

  /// A view of `block` with the given eye frame and field (tests build
  /// plan views this way).
  MemoryGsView(const ZaDbObjectId& block, const ZaGeMatrix3d& worldToEye, double fieldWidth, double fieldHeight);
  /// A view of `block` through the graphics view `view`, which it holds
  /// together with `module` (the graphics module, may be null).
  MemoryGsView(const ZaDbObjectId& block, ZaGsView* view, ZaRxModulePtr module);
  /// The graphics view it works through; null for its own camera.
  ZaGsView* gsView() const { return m_gsView.get(); }

 private:
  /// What a reported hit leaves to do: go on, finish the outermost
  /// drawable, or stop the selection.
  enum class Answer { kGoOn, kDone, kStop };
  /// What a selection takes of one entity: nothing, pieces of it (those a
  /// window holds of an entity it does not hold whole), or the entity.
  enum class Taken { kNone, kPieces, kWhole };
  /// Where a walk into a block reference stands.
  struct Nesting {
    const ZaDbBlockReference* reference;
    ZaGeMatrix3d modelToWorld;  // the reference's own placement
    ZaGiLocalDrawableDesc* desc;
    const ZaGiLocalDrawableDesc* top;  // the outermost drawable
    int depth;
  };
  /// Whether the selection can reach what lies in a device box (in a
  /// window: meets it).
  bool reaches(const ZaGeExtents2d& deviceBox, const ZaGePoint2d* points, int count, ZaGsSelectionMode mode) const;
  /// Whether the device box of one entity is hit.
  bool hits(const ZaGeExtents2d& deviceBox, const ZaGePoint2d* points, int count, ZaGsSelectionMode mode) const;
  /// The box first, then what the entity draws (under `modelToWorld` when
  /// nested): its lines and curves, filled areas and text boxes; a
  /// top-level entity of lines and curves by its own intersections with
  /// the outline; the box alone when its drawing cannot be followed.
  /// `markers` receives the selection markers of what is hit, each once
  /// (0 when nothing drawn tells): those of the entity as shown when what
  /// it draws for its extents names none. For pieces, the markers whose
  /// every piece a window holds.
  Taken hitsDrawn(const ZaDbEntity* entity, const ZaGeExtents2d& deviceBox, const ZaGePoint2d* points, int count,
                  ZaGsSelectionMode mode, const ZaGeMatrix3d* modelToWorld, std::vector<std::int64_t>& markers) const;
  /// As hitsDrawn, with viewports seen by their border (the overall one
  /// never).
  Taken hitsEntity(const ZaDbEntity* entity, const ZaGeExtents2d& deviceBox, const ZaGePoint2d* points, int count,
                   ZaGsSelectionMode mode, std::vector<std::int64_t>& markers) const;
  /// The flattening deviation of curves in world units: half a device unit.
  double deviation() const;
  /// Tells the reactor of one hit, path node first, once for each of its
  /// markers until the reactor has heard enough of the drawable; the leaf
  /// is marked by sub-geometry when it drew what was tested.
  Answer report(ZaGiLocalDrawableDesc& leaf, const ZaGiLocalDrawableDesc& top, const std::vector<std::int64_t>& markers,
                bool drewGeometry, ZaGsSelectionReactor* reactor);
  /// Tells the reactor's path form of each piece a window holds of a
  /// drawable it does not hold whole, marked by sub-geometry and not by
  /// sub-selection; a reactor that takes whole drawables only hears none.
  Answer reportPieces(ZaGiLocalDrawableDesc& leaf, const std::vector<std::int64_t>& markers,
                      ZaGsSelectionReactor* reactor);
  /// Reports the entities of a reference's block that are hit, references
  /// inside it followed down; `reported` tells whether any was.
  Answer selectNested(const Nesting& at, const ZaGePoint2d* points, int count, ZaGsSelectionReactor* reactor,
                      ZaGsSelectionMode mode, bool& reported);
  /// The entities of one block for selectNested, placed by `inner`.
  Answer selectInBlock(const ZaDbBlockTableRecord* block, const ZaGeMatrix3d& inner, const Nesting& at,
                       ZaGiLocalDrawableDesc& blockDesc, const ZaGePoint2d* points, int count,
                       ZaGsSelectionReactor* reactor, ZaGsSelectionMode mode, bool& reported);
  /// Reports the attributes of the reference that are hit, right below it.
  Answer selectAttributes(const Nesting& at, const ZaGePoint2d* points, int count, ZaGsSelectionReactor* reactor,
                          ZaGsSelectionMode mode, bool& reported);
  /// Gives a view of the registered class the database as its drawing
  /// context, the object's client view information, the shown block as its
  /// only drawable and the object's camera on the fixed device rectangle.
  void setUp(ZaDbDatabase* db, const ZaDbObject* object, ZaAbstractViewPE& protocol);
  // The module outlives the view it provides and the context the view
  // draws in; the view goes first.
  ZaRxModulePtr m_module;
  ZaStaticRxObject<ZaGiContextForDbDatabase> m_context;
  ZaSmartPtr<ZaGsView> m_gsView;
  ZaDbObjectId m_block;
  ZaGeMatrix3d m_worldToEye, m_worldToDevice;
  std::vector<std::vector<ZaGePoint2d>> m_clip;
  /// The blocks a selection is walking, outermost first, and the nested
  /// entities it has looked at.
  std::vector<ZaDbObjectId> m_walking;
  std::size_t m_nestedVisits = 0;
  /// Whether a report under the current outermost drawable went to the
  /// descriptor form.
  bool m_toDescriptor = false;
  /// Whether the hit being reported is a piece of a drawable.
  bool m_piece = false;
};

/// The graphics module "KV_Gs.dll": the module loaded under that name, else
/// the one the static module map lists under it (loaded now); null when
/// the system has neither. Loading errors of the module propagate.
ZaRxModule* zarxLoadGsModuleInternal();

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
