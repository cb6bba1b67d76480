// The explode vectorizer: an entity draws itself into it and every
// primitive it emits becomes a new entity (not in any database) with the
// traits current at the call; nested entities are copied whole.
//
//   ZaArray<ZaRxObjectPtr> pieces;
//   ZaResult r = exExplode(entity, pieces);   // eCannotExplodeEntity: nothing made
#pragma once

#include <cstdint>
#include <memory>

#include "gi/vectorizer/GiBaseVectorizer.h"
#include "gi/simplifier/GiGeometrySimplifier.h"
#include "runtime/rx/RxObject.h"
#include "runtime/base/ZaArray.h"
#include "database/gicontext/ZaGiContextForDbDatabase.h"
#include "runtime/base/ZaResult.h"

class ZaDbEntity;
class ZaGiViewport;
class ZaDbBlockReference;
class ZaDbPolyFaceMesh;
class ZaGiEdgeData;
class ZaGiFaceData;
class ZaGiVertexData;

/// Geometry-interface calls (model coordinates of the drawable) become
/// entities moved by the current model transform; what reaches the
/// simplifier at the end of the conveyor is already in world coordinates.
/// The vectorizer draws invisible entities and those on layers that are off
/// or frozen. Its drawing context is a context of the exploded entity's
/// database. Reference counting is the concrete object's (ZaStaticRxObject
/// on the stack, ZaRxObjectImpl on the heap).
class ZaGiDrawObjectForExplode : public ZaGiBaseVectorizer, public ZaGiGeometrySimplifier {
 public:
  /// The regen type under which drawables draw for explode.
  static constexpr ZaGiRegenType kExplodeRegenType = ZaGiRegenType(5);

  ZaGiDrawObjectForExplode();
  ~ZaGiDrawObjectForExplode() override;

  ZaRxObject* queryX(const ZaRxClass* c) const override;
  ZaRxClass* isA() const override;

  /// Draws `entity` (whatever its visibility and its layer's state) and
  /// appends the entities made to `pieces`: eOk when it grew, else
  /// eCannotExplodeEntity (also for any exception; `pieces` unchanged).
  /// A nested entity that takes the transform neither as a copy nor as
  /// its pieces fails the call (eCannotScaleNonUniformly, or
  /// eCyclicDependency for nesting without end), `pieces` unchanged.
  virtual ZaResult explode(const ZaDbEntity* entity, ZaArray<ZaRxObjectPtr>& pieces);
  /// World draw, then the viewport draw when the world draw asks for it.
  virtual bool worldDrawEntity(const ZaDbEntity* entity);
  /// Appends the entities made so far (the list stays).
  virtual void getEntityArray(ZaArray<ZaRxObjectPtr>& pieces) const;
  /// Moves `entity` by the model transform when `transform` is set, gives
  /// it the current traits and keeps it unless the traits forbid.
  virtual void addEntity(const ZaSmartPtr<ZaDbEntity>& entity, bool transform);
  /// Keeps `entity` as given: no transform, no traits.
  virtual void addTransformedCopy(const ZaSmartPtr<ZaDbEntity>& entity);
  /// Copies layer, colour, transparency, linetype and scale, lineweight,
  /// plot style, material and mapper; false for selection-only geometry.
  bool setCurrTraitsTo(ZaDbEntity* entity) const;

  /// The context's database (null without one).
  ZaDbDatabase* database() const { return m_context.getDatabase(); }
  /// Attaches a database to the drawing context.
  void setDatabase(ZaDbDatabase* db) { m_context.setDatabase(db, true); }
  ZaGiContextForDbDatabase& explodeContext() { return m_context; }

  ZaGiRegenType regenType() const override { return m_regenType; }
  void setRegenType(ZaGiRegenType type) { m_regenType = type; }
  ZaDbStub* viewportObjectId() const override { return m_viewportId; }
  virtual void setViewportObjectId(ZaDbStub* id);
  /// The viewport that drawables drawing for a view are given: the
  /// override when set, else the base vectorizer's dummy viewport.
  ZaGiViewport& viewport() const;
  void setViewport(ZaGiViewport* viewport) { m_viewportOverride = viewport; }
  /// The viewport draw handed to drawables: the base vectorizer's, with
  /// `viewport` and the viewport object id of this vectorizer.
  ZaGiViewportDraw& explodeViewportDraw() const;
  /// Whether primitives pass through clipping (and the simplifier) rather
  /// than become entities at once; false: the base explode never clips.
  virtual bool isClippingExplode() const { return false; }

  // Geometry-interface calls taken here (model coordinates).
  void polyline(std::int32_t numVertices, const ZaGePoint3d* vertexList, const ZaGeVector3d* pNormal = nullptr,
                std::int64_t baseSubEntMarker = -1) override;
  void polygon(std::int32_t numVertices, const ZaGePoint3d* vertexList) override;
  void pline(const ZaGiPolyline& polyline, std::uint32_t fromIndex = 0, std::uint32_t numSegs = 0) override;
  void text(const ZaGePoint3d& position, const ZaGeVector3d& normal, const ZaGeVector3d& direction, double height,
            double width, double oblique, const ZaString& msg) override;
  void text(const ZaGePoint3d& position, const ZaGeVector3d& normal, const ZaGeVector3d& direction,
            const wchar_t* msg, std::int32_t length, bool raw, const ZaGiTextStyle* pTextStyle) override;
  void xline(const ZaGePoint3d& firstPoint, const ZaGePoint3d& secondPoint) override;
  void ray(const ZaGePoint3d& basePoint, const ZaGePoint3d& throughPoint) override;
  /// A nested entity becomes a transformed copy (or its pieces, or a
  /// failure of the call); other drawables draw into this vectorizer.
  void draw(const ZaGiDrawable* pDrawable) override;
  /// Clip boundaries of nested geometry are ignored.
  void pushClipBoundary(ZaGiClipBoundary*) override {}
  void pushClipBoundary(ZaGiClipBoundary*, ZaGiAbstractClipBoundary*) override {}
  void popClipBoundary() override {}

  // Simplifier procedures (world coordinates).
  void circleProc(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                  const ZaGeVector3d* pExtrusion) override;
  void circleProc(const ZaGePoint3d& p1, const ZaGePoint3d& p2, const ZaGePoint3d& p3,
                  const ZaGeVector3d* pExtrusion) override;
  void circularArcProc(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                       const ZaGeVector3d& startVector, double sweepAngle, ZaGiArcType arcType,
                       const ZaGeVector3d* pExtrusion) override;
  void circularArcProc(const ZaGePoint3d& start, const ZaGePoint3d& point, const ZaGePoint3d& end,
                       ZaGiArcType arcType, const ZaGeVector3d* pExtrusion) override;
  void polylineOut(std::int32_t numPoints, const ZaGePoint3d* vertexList) override;
  void polylineOut(std::int32_t numPoints, const std::int32_t* vertexIndexList) override {
    ZaGiGeometrySimplifier::polylineOut(numPoints, vertexIndexList);
  }
  void shellProc(std::int32_t numVertices, const ZaGePoint3d* vertexList, std::int32_t faceListSize,
                 const std::int32_t* faceList, const ZaGiEdgeData* pEdgeData = nullptr,
                 const ZaGiFaceData* pFaceData = nullptr, const ZaGiVertexData* pVertexData = nullptr) override;
  void meshProc(std::int32_t rows, std::int32_t columns, const ZaGePoint3d* vertexList,
                const ZaGiEdgeData* pEdgeData, const ZaGiFaceData* pFaceData,
                const ZaGiVertexData* pVertexData) override;

  /// A line (2 points), a 2D polyline in the points' plane or a 3D
  /// polyline; null for fewer than 2 points. A last point equal to the
  /// first closes the polyline.
  ZaSmartPtr<ZaDbEntity> makePolyline(std::int32_t count, const ZaGePoint3d* points) const;
  /// A 2D solid of 3 or 4 points, else null.
  ZaSmartPtr<ZaDbEntity> makePolygon(std::int32_t count, const ZaGePoint3d* points) const;
  ZaSmartPtr<ZaDbEntity> makeCircle(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal) const;
  /// Single-line text of the styled call (also what variants use).
  void textToDbText(const ZaGePoint3d& position, const ZaGeVector3d& normal, const ZaGeVector3d& direction,
                    const ZaString& msg, bool raw, const ZaGiTextStyle& style);
  /// A text style record of the database that draws like `style`: the
  /// style's own name first, then any record; null without a match.
  virtual ZaDbObjectId getStyleForDbText(const ZaGiTextStyle& style) const;
  /// A new text style record of the context's database with the style's
  /// fonts and vertical, backward and upside-down forms, named "MtXpl_"
  /// and its font (a number added while the name is taken); null without
  /// a database.
  virtual ZaDbObjectId createStyleForDbText(const ZaGiTextStyle& style) const;
  /// "MtXpl_" and the typeface (else the font file), at most 20
  /// characters of it, blanks and points as underscores.
  static ZaString getStyleNameR12(const ZaGiTextStyle& style);

 protected:
  /// One face record per facet of the current shell's face (up to four
  /// vertex numbers; negative edge indices are added edges).
  void facetOut(std::int32_t count, const std::int32_t* vertices, const std::int32_t* edgeIndices);

 private:
  void makeMText(const ZaGePoint3d& position, const ZaGeVector3d& normal, const ZaGeVector3d& direction,
                 const ZaString& msg, const ZaGiTextStyle& style);
  void addFilledArc(const ZaGePoint3d& center, const ZaGeVector3d& normal, const ZaSmartPtr<ZaDbEntity>& arc,
                    ZaGiArcType arcType);
  bool addSmallFace(std::int32_t numVertices, const ZaGePoint3d* vertexList, const std::int32_t* faceList,
                    const ZaGiEdgeData* pEdgeData);
  void shellAsPolyFaceMesh(std::int32_t numVertices, const ZaGePoint3d* vertexList, std::int32_t faceListSize,
                           const std::int32_t* faceList, const ZaGiEdgeData* pEdgeData);
  void splitLargeShell(std::int32_t numVertices, const ZaGePoint3d* vertexList, std::int32_t faceListSize,
                       const std::int32_t* faceList);
  void faceToFacets(const ZaGePoint3d* vertexList, std::int32_t count, const std::int32_t* face,
                    std::int32_t firstEdge);
  void meshAsPolyFaceMesh(std::int32_t rows, std::int32_t columns, const ZaGePoint3d* vertexList,
                          const ZaGiFaceData& faceData);
  void meshAsPolygonMesh(std::int32_t rows, std::int32_t columns, const ZaGePoint3d* vertexList);

  /// For an annotative entity of a paper-space drawing (TILEMODE 0): true
  /// and the current layout's active viewport; throws when the current
  /// layout does not open as a layout.
  static bool paperSpaceViewportOf(const ZaDbEntity* entity, ZaDbObjectId& viewportId);

  ZaStaticRxObject<ZaGiContextForDbDatabase> m_context;
  ZaDbStub* m_viewportId = nullptr;
  std::int64_t m_drawableFilterId = 0;
  ZaArray<ZaRxObjectPtr> m_entities;
  const ZaGiEdgeData* m_pCurrentEdgeData = nullptr;
  const ZaGiFaceData* m_pCurrentFaceData = nullptr;
  std::int32_t m_currentFace = 0;
  ZaDbPolyFaceMesh* m_pCurrentMesh = nullptr;
  ZaGiRegenType m_regenType = kExplodeRegenType;
  ZaResult m_placementError = eOk;
  ZaGiViewport* m_viewportOverride = nullptr;
  class ExplodeViewportDraw;
  std::unique_ptr<ExplodeViewportDraw> m_pExplodeViewportDraw;
};

/// The entity's pieces through an explode vectorizer made for the call.
ZaResult exExplode(const ZaDbEntity* entity, ZaArray<ZaRxObjectPtr>& pieces);
