// Explode vectorizers that copy what a block-like entity draws: the
// geometry explode (nested entities copied under the transform, invisible
// ones left out, clip boundaries obeyed), the block-reference geometry
// explode (by-block properties resolved against the exploded entity, each
// entity copied whole, cut into clipped pieces or left out by the clip
// boundary) and the viewport geometry explode (what a paper-space viewport
// shows of model space, without the layers frozen in it).
#pragma once

#include <cstdint>

#include "database/object/ZaCmColor.h"
#include "database/object/ZaDbObjectId.h"
#include "entities/explode/ZaGiDrawObjectForExplode.h"

class ZaDbBlockReference;
class ZaDbViewport;

class ZaGiDrawObjectForExplodeGeometry : public ZaGiDrawObjectForExplode {
 public:
  /// Invisible drawables are not drawn.
  ZaGiDrawObjectForExplodeGeometry();

  /// The base lookup, else a style made for the text (with a database).
  ZaDbObjectId getStyleForDbText(const ZaGiTextStyle& style) const override;
  /// A text style record drawing like `style` with the same text size,
  /// else a new one; null without a database.
  virtual ZaDbObjectId getStyleForDbDimension(const ZaGiTextStyle& style) const;
  /// Clip boundaries pushed clip what follows.
  void pushClipBoundary(ZaGiClipBoundary* pBoundary) override { ZaGiBaseVectorizer::pushClipBoundary(pBoundary); }
  void pushClipBoundary(ZaGiClipBoundary* pBoundary, ZaGiAbstractClipBoundary* pClipInfo) override {
    ZaGiBaseVectorizer::pushClipBoundary(pBoundary, pClipInfo);
  }
  void popClipBoundary() override { ZaGiBaseVectorizer::popClipBoundary(); }
  /// Whether a clip boundary is in force.
  bool isClippingExplode() const override { return ZaGiBaseVectorizer::isClipping(); }
  /// A drawable the traits let draw: under clipping its primitives pass
  /// the clip; else an entity is copied under the current transform (its
  /// geometry explode when it cannot be), anything else draws.
  void draw(const ZaGiDrawable* pDrawable) override;

 protected:
  /// The copy of `entity` under `m`; null when neither a transformed copy
  /// nor a transformed clone can be made.
  static ZaSmartPtr<ZaDbEntity> copyUnder(const ZaDbEntity* entity, const ZaGeMatrix3d& m);
  /// A copied dimension scaled by `m` keeps its look and measured text:
  /// text size, DIMSCALE and DIMLFAC follow the scale, and a fixed height
  /// of its text style moves into DIMTXT with a style of no fixed height.
  void adjustDimensionCopy(const ZaDbEntity* source, ZaDbEntity* copy, const ZaGeMatrix3d& m) const;
};

class ZaGiDrawObjectForExplodeBlockRefGeometry : public ZaGiDrawObjectForExplodeGeometry {
 public:
  /// Records the exploded entity's properties (by-block values resolve
  /// against them), then explodes it.
  ZaResult explode(const ZaDbEntity* entity, ZaArray<ZaRxObjectPtr>& pieces) override;
  /// Resolves the copy's by-block properties, then keeps it.
  void addTransformedCopy(const ZaSmartPtr<ZaDbEntity>& entity) override;
  /// Layers frozen in the viewport are not drawn; throws when `id` does
  /// not open as a viewport.
  void setViewportObjectId(ZaDbStub* id) override;
  bool layerVisible(ZaDbStub* layerId) const override;
  bool isClippingExplode() const override { return !m_inside && ZaGiDrawObjectForExplodeGeometry::isClippingExplode(); }
  /// Decides per entity whether the clip boundary leaves it whole, cuts it
  /// or leaves it out; attribute definitions are never drawn.
  void draw(const ZaGiDrawable* pDrawable) override;
  /// Classes whose entities are copied whole even when a boundary cuts them.
  void setIgnoreClippingOf(const ZaArray<ZaRxClass*>& classes) { m_ignoreClipping = classes; }
  /// By-block layer, linetype, lineweight, material and colour of `entity`
  /// take the exploded entity's; an invisible exploded entity makes it
  /// invisible. False for selection-only geometry.
  bool resolveByBlock(ZaDbEntity* entity) const;

 private:
  void record(const ZaDbEntity* entity);
  /// The clip status of the drawable's extents: 0 inside, 1 cut, 2 outside,
  /// -1 when it has no extents.
  int clipStatus(const ZaDbEntity* entity);

  ZaDbObjectId m_layer, m_linetype, m_material;
  ZaDb::LineWeight m_lineWeight = ZaDb::kLnWtByLwDefault;
  ZaCmColor m_color;
  ZaDb::Visibility m_visibility = ZaDb::kVisible;
  ZaDbObjectId m_layerZero, m_linetypeByBlock, m_linetypeByLayer, m_materialByBlock, m_materialByLayer;
  bool m_inside = false;
  ZaArray<ZaDbObjectId> m_frozenLayers;
  ZaArray<ZaRxClass*> m_ignoreClipping;
};

class ZaGiDrawObjectForExplodeViewportGeometry : public ZaGiDrawObjectForExplodeBlockRefGeometry {
 public:
  /// Curves cut by the boundary stay curves; frozen layers are not drawn.
  ZaGiDrawObjectForExplodeViewportGeometry();
  /// A plain elliptical arc becomes an arc (circular) or an ellipse.
  void ellipArcProc(const ZaGeEllipArc3d& ellipArc, const ZaGePoint3d* endPointOverrides, ZaGiArcType arcType,
                    const ZaGeVector3d* pExtrusion) override;
  using ZaGiGeometrySimplifier::ellipArcProc;
};

/// What `viewport` shows of model space, as paper-space entities clipped
/// by its clip entity's first contour (its rectangle without one),
/// without its frozen layers; entities of
/// `ignoreClipping` classes that the boundary cuts are kept whole.
ZaResult exExplodeViewportGeometry(const ZaDbViewport* viewport, const ZaArray<ZaRxClass*>& ignoreClipping,
                                   ZaArray<ZaRxObjectPtr>& pieces);

/// The reference's block entities (by-block properties resolved against
/// the reference), then its attributes as text or MText, made invisible
/// by ATTMODE (0 all, 1 the invisible ones, 2 none; 1 without a
/// database). Always eOk.
ZaResult exExplodeBlockRefGeometry(const ZaDbBlockReference* ref, ZaArray<ZaRxObjectPtr>& pieces);

/// The explode of leaders: spline leader lines stay splines.
class ZaGiDrawObjectForExplodeLeader : public ZaGiDrawObjectForExplode {
 public:
  /// The curve as a spline entity moved by the model transform.
  void nurbs(const ZaGeNurbCurve3d& nurbsCurve) override;
  /// A spline with the curve's NURBS data; ZaError "...is not loaded"
  /// when the spline class is not registered.
  static ZaSmartPtr<ZaDbEntity> makeSpline(const ZaGeNurbCurve3d& curve);
};

/// The explode of MText: every text fragment becomes single-line text.
class ZaGiDrawObjectForExplodeMText : public ZaGiDrawObjectForExplode {
 public:
  /// The text style of the MText being exploded.
  void setTextStyle(const ZaDbObjectId& id) { m_textStyle = id; }
  const ZaDbObjectId& textStyle() const { return m_textStyle; }
  /// Always single-line text.
  void text(const ZaGePoint3d& position, const ZaGeVector3d& normal, const ZaGeVector3d& direction,
            const wchar_t* msg, std::int32_t length, bool raw, const ZaGiTextStyle* pTextStyle) override;
  using ZaGiDrawObjectForExplode::text;
  /// The base lookup, else a style made for the text (with a database).
  ZaDbObjectId getStyleForDbText(const ZaGiTextStyle& style) const override;

 private:
  ZaDbObjectId m_textStyle;
};

/// The explode of MText into geometry: besides the text, its background
/// mask becomes a wipeout over the mask's rectangle.
class ZaGiDrawObjectForExplodeMTextGeometry : public ZaGiDrawObjectForExplodeMText {
 public:
  /// A quadrilateral drawn as a mask (in a colour whose low 12 bits are
  /// clear, or with the background-mask draw flags) becomes a wipeout
  /// shown, clipped and shown unaligned, without transparency; any other
  /// polygon goes the base's way. ZaError(eNotInitializedYet) when the
  /// wipeout class is not registered.
  void polygon(std::int32_t numVertices, const ZaGePoint3d* vertexList) override;
};

/// The explode of dimensions: the dimension block's entities with by-block
/// properties resolved against the dimension, its definition points
/// (entities of exactly the point class) left out, nothing clipped.
class ZaGiDrawObjectForExplodeDimension : public ZaGiDrawObjectForExplodeBlockRefGeometry {
 public:
  void draw(const ZaGiDrawable* pDrawable) override;
  bool isClippingExplode() const override { return false; }
};

/// The dimension's pieces through a dimension explode vectorizer.
ZaResult exExplodeDimension(const ZaDbEntity* dimension, ZaArray<ZaRxObjectPtr>& pieces);
