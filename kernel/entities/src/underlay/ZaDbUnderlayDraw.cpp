// Underlay reference drawing: the texts naming a file that cannot be
// loaded, the outline for extents, the item drawn through its placement
// and clip boundary, the wireframe-only message, and the frame by the
// drawing's frame setting of the kind.
#include <cstdint>

#include "database/database/ZaDbDatabase.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "entities/text/ZaDbText.h"
#include "entities/underlay/ZaDbUnderlayDefinition.h"
#include "entities/underlay/ZaDbUnderlayReference.h"
#include "geometry/clip/ZaGeClipUtils.h"
#include "gi/clip/GiClipBoundary.h"
#include "runtime/gi/GiCommonDraw.h"
#include "runtime/gi/GiContext.h"
#include "runtime/gi/GiGeometry.h"
#include "runtime/gi/GiSubEntityTraits.h"
#include "runtime/gi/GiTextStyle.h"
#include "runtime/rx/ZaError.h"

namespace zadb_underlaydraw {
// A draw without a context counts as not plotting.
bool plotting(const ZaGiCommonDraw* draw) { return draw->context() && draw->context()->isPlotGeneration(); }

/// Two points in order: the first becomes the minimum corner.
void order(ZaGePoint2dArray& points) {
  // Polygons pass unchanged. Each axis is swapped by itself, so (5, 1), (2, 4) becomes (2, 1), (5,
  // 4).
  if (points.size() != 2) return;
  if (points[1].x < points[0].x) std::swap(points[0].x, points[1].x);
  if (points[1].y < points[0].y) std::swap(points[0].y, points[1].y);
}

/// The outline through the points at z = 0: a rectangle of two corners, or
/// the polygon closed on its first point.
ZaArray<ZaGePoint3d> outline(const ZaGePoint2dArray& points) {
  ZaArray<ZaGePoint3d> out;
  if (points.size() == 2) {
    const ZaGePoint2d a = points[0], b = points[1];
    // The first corner is repeated to close the rectangle: (0, 0), (2, 1) gives (0, 0), (0, 1),
    // (2, 1), (2, 0), (0, 0).
    for (const ZaGePoint2d& p : {a, ZaGePoint2d(a.x, b.y), b, ZaGePoint2d(b.x, a.y), a})
      out.push_back(ZaGePoint3d(p.x, p.y, 0.0));
    return out;
  }
  for (const ZaGePoint2d& p : points) out.push_back(ZaGePoint3d(p.x, p.y, 0.0));
  // The empty test guards last() and first(); a polygon that already ends on its first point gets
  // no second closing point.
  if (!points.isEmpty() && !points.last().isEqualTo(points.first()))
    out.push_back(ZaGePoint3d(points.first().x, points.first().y, 0.0));
  return out;
}

/// The four corners of the rectangle two corner points span.
ZaGePoint2dArray corners(const ZaGePoint2dArray& two) {
  // Works on a copy, so the caller's points keep their order. Exactly two points are expected, as
  // both are read by index.
  ZaGePoint2dArray ordered = two;
  order(ordered);
  const ZaGePoint2d a = ordered[0], b = ordered[1];
  ZaGePoint2dArray out;
  for (const ZaGePoint2d& p : {a, ZaGePoint2d(b.x, a.y), b, ZaGePoint2d(a.x, b.y)}) out.push_back(p);
  return out;
}

// Gives the extents as two corners, the same form as a rectangular clip boundary, so order() and
// outline() can take either.
ZaGePoint2dArray extentsOf(const ZaDbUnderlayItem* item) {
  ZaGePoint2d min, max;
  item->getExtents(min, max);
  ZaGePoint2dArray out;
  out.push_back(min);
  out.push_back(max);
  return out;
}

// Carries the reference's display settings only; the layer list is filled in by subViewportDraw().
ZaDbUnderlayDrawContext contextOf(const ZaDbUnderlayReference* r) {
  ZaDbUnderlayDrawContext context;
  context.contrast = r->contrast();
  context.fade = r->fade();
  context.monochrome = r->isMonochrome();
  context.adjustColorForBackground = r->isAdjustedForBackground();
  return context;
}

/// Pops the model transform and the clip boundary pushed during a draw.
class DrawSaver {
 public:
  DrawSaver(ZaGiGeometry& geometry, const ZaGeMatrix3d& m) : m_geometry(geometry) { m_geometry.pushModelTransform(m); }
  // Pops in the reverse order of pushing, on every way out of the draw. The clip is popped only if
  // pushClip() ran, and since one flag records it, pushClip() may be called just once per saver.
  ~DrawSaver() {
    if (m_clipPushed) m_geometry.popClipBoundary();
    m_geometry.popModelTransform();
  }
  DrawSaver(const DrawSaver&) = delete;
  DrawSaver& operator=(const DrawSaver&) = delete;
  void pushClip(ZaGiClipBoundary& boundary, ZaGiAbstractClipBoundary* extra) {
    if (extra) m_geometry.pushClipBoundary(&boundary, extra);
    else m_geometry.pushClipBoundary(&boundary);
    m_clipPushed = true;
  }

 private:
  ZaGiGeometry& m_geometry;
  bool m_clipPushed = false;
};
}  // namespace zadb_underlaydraw

// Cuts the points to the rectangle from `min` to `max`. Two corners are first spread to four,
// because the clipper works on a closed polygon. When it fails, `points` is left unchanged.
bool trimClipPtsByExtents(ZaGePoint2dArray& points, const ZaGePoint2d& min, const ZaGePoint2d& max) {
  const ZaGePoint2dArray polygon = points.size() == 2 ? zadb_underlaydraw::corners(points) : points;
  ZaGePoint2dArray box;
  for (const ZaGePoint2d& p : {min, ZaGePoint2d(min.x, max.y), max, ZaGePoint2d(max.x, min.y)}) box.push_back(p);
  ZaGePoint2dArray inside;
  if (!ZaGeClipUtils::clipClosedPolylineBySimplePolygon(polygon.data(), unsigned(polygon.size()), box.data(),
                                                        unsigned(box.size()), inside))
    return false;
  points = inside;
  return true;
}

// Draws the frame as separate segments. A frame that is not visible is still drawn, fully
// transparent and as selection geometry, so that it can serve for picking. Explode and proxy
// saving skip it, since the hidden segments would otherwise end up in their output.
void zadbDrawImageFrame(const ZaDbEntity* entity, ZaGiGeometry& geometry, ZaGiSubEntityTraits& traits,
                        ZaGiRegenType regen, const ZaGePoint3d* points, std::uint32_t count, bool visible,
                        std::int64_t marker) {
  if (!visible) {
    if (regen == kZaGiForExplode || regen == kZaGiSaveWorldDrawForProxy) return;
    ZaCmTransparency clear;
    clear.setAlpha(0);
    traits.setTransparency(clear);
    traits.setSelectionGeom(true);
  }
  // A positive marker is raised by one, 4 becoming 5; zero and negative ones pass as they are. All
  // segments share the result.
  const std::int64_t segmentMarker = marker > 0 ? marker + 1 : marker;
  // Written as i + 1 < count because count - 1 would wrap around for zero points. Five outline
  // points give four segments.
  for (std::uint32_t i = 0; i + 1 < count; ++i) geometry.polyline(2, points + i, nullptr, segmentMarker);
  if (!visible) {
    // The transparency goes back to the entity's own, so that later geometry does not stay
    // invisible.
    traits.setTransparency(entity->transparency());
    traits.setSelectionGeom(false);
  }
}

// Writes three lines of text in the reference's coordinates, so size and spacing scale with its
// placement. They stack upward from the origin: the item name at y = 0, the file name a third
// above, the message on top. Without a database the text style keeps its defaults.
void ZaDbUnderlayReference::drawMissing(ZaGiWorldDraw* wd, const ZaDbUnderlayDefinition* definition) const {
  ZaDbDatabase* db = database();
  ZaGiTextStyle style;
  if (db) giFromDbTextStyle(db->getTextStyleStandardId(), style);
  style.setTextSize(0.2);
  const ZaString lines[] = {ZaString(L"Sheet: ") + definition->getItemName(),
                            ZaString(L"File: ") + definition->getSourceFileName(),
                            ZaString(L"Missing or invalid reference")};
  ZaGiGeometry& geometry = wd->geometry();
  geometry.pushModelTransform(transform());
  for (int i = 0; i < 3; ++i)
    geometry.text(ZaGePoint3d(0.0, 0.3333333333333333 * i, 0.0), ZaGeVector3d::kZAxis, ZaGeVector3d::kXAxis,
                  lines[i].c_str(), -1, false, &style);
  geometry.popModelTransform();
}

// Draws just the outline in place of the item: a polyline normally, a shell when `hint` is set.
// The caller has already pushed the reference's transform, so the points stay in item coordinates.
bool ZaDbUnderlayReference::drawOutline(ZaGiWorldDraw* wd, const ZaDbUnderlayItem* item, bool hint) const {
  using namespace zadb_underlaydraw;
  const ZaDbUnderlayReferenceImpl* r = referenceImpl();
  // An inverted clip keeps what lies around the boundary: the outline (and
  // so the extents) is the polygon kept, not the hole.
  const bool clipped = isClipped() && !r->m_clipBoundary.isEmpty();
  ZaGePoint2dArray points = !clipped ? extentsOf(item) : isClipInverted() ? invertedClip() : r->m_clipBoundary;
  order(points);
  // With a hint the outline is drawn whatever the frame setting; otherwise the setting for
  // plotting or for display decides.
  const bool drawn = hint || (plotting(wd) ? isFramePlottable() : isFrameVisible());
  if (!drawn) return true;
  ZaArray<ZaGePoint3d> corners = outline(points);
  if (!hint) {
    wd->geometry().polyline(std::int32_t(corners.size()), corners.data(), nullptr, -1);
    return true;
  }
  ZaArray<std::int32_t> faces;
  // A shell face is its vertex count followed by the indices, so five corners give 5, 0, 1, 2, 3,
  // 4.
  faces.push_back(std::int32_t(corners.size()));
  for (std::int32_t i = 0; i < std::int32_t(corners.size()); ++i) faces.push_back(i);
  wd->subEntityTraits().setDrawFlags(16);
  wd->geometry().shell(std::int32_t(corners.size()), corners.data(), std::int32_t(faces.size()), faces.data());
  wd->subEntityTraits().setDrawFlags(0);
  return true;
}

// Returning true ends the drawing here; false asks for subViewportDraw() in each viewport, which
// adds the frame and the view-dependent part.
bool ZaDbUnderlayReference::subWorldDraw(ZaGiWorldDraw* wd) const {
  using namespace zadb_underlaydraw;
  assertReadEnabled();
  // A reference that is off shows no content, but subViewportDraw() still gets to handle its
  // frame.
  if (!isOn()) return false;
  ZaSmartPtr<ZaDbUnderlayDefinition> def = openDefinition();
  if (!def) return true;
  const ZaGiRegenType regen = wd->regenType();
  if (!def->isLoaded()) {
    // Not loaded without a failure means, for instance, unloaded on purpose; no texts are written
    // then, and the viewport pass can still show a clip boundary.
    if (!def->loadFailed()) return false;
    // The texts are for display only, so extents, explode and other passes do not pick them up.
    if (regen == kZaGiStandardDisplay || regen == kZaGiHideOrShadeCommand || regen == kZaGiRenderCommand)
      drawMissing(wd, def.get());
    return true;
  }
  ZaSmartPtr<ZaDbUnderlayItem> item = def->getUnderlayItem();
  if (!item) return true;
  const ZaDbUnderlayReferenceImpl* r = referenceImpl();
  // From here on the transform is popped by the saver at each return.
  DrawSaver saver(wd->geometry(), transform());
  const bool hint = (wd->subEntityTraits().setupForEntity() & 4) != 0;
  if (regen == kZaGiForExtents || hint) return drawOutline(wd, item.get(), hint);
  ZaGiClipBoundary boundary;
  boundary.m_vNormal = r->m_normal;
  boundary.m_ptPoint = r->m_position;
  boundary.m_xInverseBlockRefXForm = transform().inverse();
  if (isClipped() && !r->m_clipBoundary.isEmpty()) {
    boundary.m_Points = r->m_clipBoundary;
    order(boundary.m_Points);
    if (!isClipInverted()) saver.pushClip(boundary, nullptr);
    else {
      ZaGiInvertedClipBoundary inverted;
      // The ordered boundary is saved as the hole before m_Points is overwritten with the polygon
      // kept around it.
      inverted.m_invBoundary = boundary.m_Points;
      boundary.m_Points = invertedClip();
      saver.pushClip(boundary, &inverted);
    }
  }
  item->worldDraw(wd, contextOf(this));
  return false;
}

// Writes the message across the middle of the item. A temporary text object, never added to the
// database, works out the height: aligned between the left and right edge, it is scaled to fit by
// adjustAlignment(). For extents (0, 0) to (10, 4) it runs from (0, 2) to (10, 2).
void ZaDbUnderlayReference::drawWireframeOnly(ZaGiViewportDraw* vd, const ZaDbUnderlayItem* item) const {
  ZaDbDatabase* db = database();
  if (!db) return;
  const ZaString message(L"Underlays can only be viewed in the 2D wireframe visual style.");
  ZaGePoint2d min, max;
  item->getExtents(min, max);
  const ZaGePoint3d p(min.x, (min.y + max.y) / 2, 0.0);
  ZaSmartPtr<ZaDbText> sizer(new ZaDbText, kZaRxObjAttach);
  sizer->setDatabaseDefaults(db, false);
  sizer->setTextString(message);
  sizer->setTextStyle(db->getTextStyleStandardId());
  sizer->setPosition(p);
  sizer->setAlignmentPoint(ZaGePoint3d(max.x, p.y, 0.0));
  sizer->setHorizontalMode(ZaDb::kTextAlign);
  sizer->setVerticalMode(ZaDb::kTextVertMid);
  sizer->adjustAlignment(db);
  ZaGiTextStyle style;
  giFromDbTextStyle(db->getTextStyleStandardId(), style);
  // Only valid after adjustAlignment(), which sets the fitted height.
  style.setTextSize(sizer->height());
  vd->subEntityTraits().setFillType(kZaGiFillAlways);
  vd->geometry().text(p, ZaGeVector3d::kZAxis, ZaGeVector3d::kXAxis, message.c_str(), -1, false, &style);
}

// Draws the view-dependent part of the item inside its clip, or the wireframe message, and then
// the frame. The frame does not depend on the item: it is handled when the reference is off, and
// also when the file is not loaded but a clip boundary exists.
void ZaDbUnderlayReference::subViewportDraw(ZaGiViewportDraw* vd) const {
  using namespace zadb_underlaydraw;
  assertReadEnabled();
  const ZaDbUnderlayReferenceImpl* r = referenceImpl();
  ZaSmartPtr<ZaDbUnderlayDefinition> def = openDefinition();
  if (!def) return;
  const bool clipped = isClipped() && !r->m_clipBoundary.isEmpty();
  ZaSmartPtr<ZaDbUnderlayItem> item = def->isLoaded() ? def->getUnderlayItem() : nullptr;
  // Without its file the reference still shows where it sits, when its
  // boundary tells.
  if (!item && !clipped) return;
  DrawSaver saver(vd->geometry(), transform());
  ZaGiClipBoundary boundary;
  boundary.m_vNormal = r->m_normal;
  boundary.m_ptPoint = r->m_position;
  // The item can be dereferenced here, because the return above leaves no case with neither item
  // nor boundary.
  boundary.m_Points = clipped ? r->m_clipBoundary : extentsOf(item.get());
  if (clipped && item && def->isKindOf(ZaDbDgnDefinition::desc())) {
    // A DGN model is clipped to its extents as well; the frame keeps the
    // boundary as stored.
    ZaGePoint2d min, max;
    item->getExtents(min, max);
    // Trims a copy, so the boundary stays as it was when the clipper fails.
    ZaGePoint2dArray trimmed = boundary.m_Points;
    if (trimClipPtsByExtents(trimmed, min, max)) boundary.m_Points = trimmed;
  }
  order(boundary.m_Points);
  if (item && isOn()) {
    ZaGiInvertedClipBoundary inverted;
    if (!clipped || !isClipInverted()) saver.pushClip(boundary, nullptr);
    else {
      inverted.m_invBoundary = boundary.m_Points;
      boundary.m_Points = invertedClip();
      saver.pushClip(boundary, &inverted);
      boundary.m_Points = inverted.m_invBoundary;
    }
    if (r->isRegenTypeSupported(vd->regenType())) {
      ZaDbUnderlayDrawContext context = contextOf(this);
      const std::int32_t layers = underlayLayerCount();
      // The layers are collected for this pass only, since contextOf() leaves the list empty.
      for (std::int32_t i = 0; i < layers; ++i) {
        ZaUnderlayLayer layer;
        getUnderlayLayer(i, layer);
        context.layers.push_back(layer);
      }
      item->viewportDraw(vd, context);
    } else {
      drawWireframeOnly(vd, item.get());
    }
  }
  // For a clipped reference the frame follows the stored boundary, not the trimmed one, and for an
  // inverted clip it outlines the hole.
  ZaGePoint2dArray framePoints = clipped ? r->m_clipBoundary : boundary.m_Points;
  order(framePoints);
  const ZaArray<ZaGePoint3d> frame = outline(framePoints);
  // Without a database the frame counts as not visible, so it is at most drawn transparent.
  const bool visible = database() && (plotting(vd) ? isFramePlottable() : isFrameVisible());
  // Sets the entity's own traits again, because the drawing above may have changed them, as
  // drawWireframeOnly() does with the fill type.
  setAttributes(&vd->subEntityTraits());
  zadbDrawImageFrame(this, vd->geometry(), vd->subEntityTraits(), vd->regenType(), frame.data(),
                     std::uint32_t(frame.size()), visible, -1);
}
