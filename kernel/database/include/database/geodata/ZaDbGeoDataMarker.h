// The drawables the layout helpers keep in their views while a drawing
// carries geographic data: the pin that marks the geographic location, and
// the map imagery and its providers' text, which the map extension of the
// geographic data class draws. None is a database object or ever saved.
#pragma once

#include <cstdint>

#include "geometry/basics/ZaGePoint3d.h"
#include "runtime/gi/GiDrawable.h"
#include "runtime/gi/RxRootInterfaces.h"

class ZaGsModel;

/// A drawable that is no database object: not persistent, no id; it keeps
/// the graphics cache node the cache gives it.
template <class T>
class ZaGiDrawableImpl : public T {
 public:
  bool isPersistent() const override { return false; }
  ZaDbStub* id() const override { return nullptr; }
  void setGsNode(ZaGsCache* node) override { m_gsNode = node; }
  ZaGsCache* gsNode() const override { return m_gsNode; }

 private:
  ZaGsCache* m_gsNode = nullptr;
};

/// The marker's surfaces in model units before its scaling, row by row;
/// the first and the last row of each coincide, so each surface closes.
/// The shaded pin is a capped disc of radius 22 from height 47 to 63, a
/// tube of radius 5 from 41 to 47 and a cone from radius 12.5 at 41 to its
/// tip at the origin; the wireframe arrow a cone of radius 9.45 at height
/// 18.9 with its tip at the origin.
class ZaDbGeoDataMarkerMeshGen {
 public:
  static constexpr int kRoundRows = 21;  // every 18 degrees, closed
  static constexpr int kArrowRows = 13;  // every 30 degrees, closed
  static constexpr int kCylinderColumns = 4, kTubeColumns = 2, kConeColumns = 3, kArrowColumns = 2;
  static const ZaGePoint3d* meshCylinder();
  static const ZaGePoint3d* meshTube();
  static const ZaGePoint3d* meshCone();
  static const ZaGePoint3d* meshArrow();
};

/// A red pin at the design point of the drawing's geographic data, sized
/// to the viewport (a viewport whose smaller side is 787.5 device units
/// shows the shaded pin 63 units tall). It is attached to one view at a
/// time; destroying it detaches it.
class ZaDbGeoDataMarker : public ZaGiDrawableImpl<ZaGiDrawable> {
 public:
  ZA_DECLARE_MEMBERS(ZaDbGeoDataMarker);
  ~ZaDbGeoDataMarker() override;
  /// Adds the marker to `view` as a root drawable of `model`, first taking
  /// it out of the view it was in; nothing for the view already held. A
  /// null view detaches it.
  void setView(ZaGsView* view, ZaGsModel* model);
  /// Takes the marker out of its view; nothing while it is in none.
  void clearView();
  ZaSmartPtr<ZaGsView> getView() const { return m_view; }

 protected:
  std::uint32_t subSetAttributes(ZaGiDrawableTraits*) const override { return 0; }
  bool subWorldDraw(ZaGiWorldDraw*) const override { return false; }
  /// Nothing without geographic data (or a database); a context whose
  /// database is no drawing database throws ZaError(eNotThatKindOfClass).
  void subViewportDraw(ZaGiViewportDraw* vd) const override;

 private:
  ZaSmartPtr<ZaGsView> m_view;
};

/// The map imagery of a viewport, drawn by the map extension while its
/// mode is on; nothing without one.
class ZaDbGeoDataChunks : public ZaGiDrawableImpl<ZaGiDrawable> {
 public:
  ZA_DECLARE_MEMBERS(ZaDbGeoDataChunks);

 protected:
  std::uint32_t subSetAttributes(ZaGiDrawableTraits*) const override { return 0; }
  bool subWorldDraw(ZaGiWorldDraw*) const override { return false; }
  void subViewportDraw(ZaGiViewportDraw* vd) const override;
};

/// The map providers' attribution text, drawn by the map extension while
/// its mode is on; nothing without one.
class ZaDbGeoDataProvidersString : public ZaGiDrawableImpl<ZaGiDrawable> {
 public:
  ZA_DECLARE_MEMBERS(ZaDbGeoDataProvidersString);

 protected:
  std::uint32_t subSetAttributes(ZaGiDrawableTraits*) const override { return 0; }
  bool subWorldDraw(ZaGiWorldDraw*) const override { return false; }
  void subViewportDraw(ZaGiViewportDraw* vd) const override;
};

/// The map extension on the geographic data class, given by the map
/// module that fetches and draws the online tiles (none in this system).
class ZaDbGeoDataChunksPE : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbGeoDataChunksPE);
  /// Draws the map imagery of the viewport.
  virtual bool drawGeoDataChunks(ZaGiViewportDraw* vd) = 0;
  /// Draws the attribution texts of the viewport.
  virtual void drawGeoDataProvidersString(ZaGiViewportDraw* vd) = 0;
  /// Switches the map display on or off.
  virtual void setMode(bool on) = 0;
  virtual bool getMode() const = 0;
};

/// The map extension of the geographic data class; null without one (or
/// while either class is not registered).
ZaSmartPtr<ZaDbGeoDataChunksPE> zadbGeoDataChunksPE();
