// Underlay references: the entity that places one item of an underlay
// definition in a drawing (position, scale, rotation and normal), clips it
// by a boundary in the item's own coordinates and tones its colours down
// by contrast, fade and monochrome. It draws through the item its
// definition loaded; a file that cannot be loaded draws three lines naming
// it, and the frame follows the drawing's frame setting of the kind.
#pragma once

#include <cstdint>

#include "database/entity/ZaDbEntity.h"
#include "database/root/ZaDbUnderlayHost.h"
#include "geometry/basics/ZaGeScale3d.h"

class ZaDbUnderlayDefinition;

class ZaDbUnderlayReferenceImpl : public ZaDbEntityImpl {
 public:
  enum Flags : std::uint8_t { kClipped = 1, kOn = 2, kMonochrome = 4, kAdjustedForBackground = 8, kClipInverted = 16 };
  /// False for the hidden and shaded regeneration kinds.
  virtual bool isRegenTypeSupported(ZaGiRegenType type) const;
  /// Reports a definition that does not open as one; the fix erases it.
  void audit(ZaAuditInfo* info) override;
  /// R12 and older hold no underlay: it leaves the saved drawing. Formats
  /// up to 2007 cannot invert a clip: with SAVEROUNDTRIP the saved
  /// boundary becomes the polygon kept, and the hole goes into the
  /// round-trip record of the extension dictionary.
  void decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;
  using ZaDbEntityImpl::decomposeForSave;
  /// Takes the hole back from the round-trip record when its compare
  /// section still matches the stored boundary, which becomes the polygon
  /// kept; the record is dropped either way.
  void composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;
  using ZaDbEntityImpl::composeForLoad;
  /// The reference's own DWG fields (after the entity's); ZaError for a
  /// point count the record cannot hold.
  void dwgInReference(ZaDbDwgFiler* filer);
  /// The DXF groups after the subclass marker.
  void dxfInReference(ZaDbDxfFiler* filer);
  bool flag(std::uint8_t bit) const { return (m_flags & bit) != 0; }
  void setFlag(std::uint8_t bit, bool on) { m_flags = std::uint8_t(on ? m_flags | bit : m_flags & ~bit); }

  ZaGeVector3d m_normal = ZaGeVector3d::kZAxis;
  ZaGePoint3d m_position;  // in the plane of the normal
  double m_rotation = 0.0;
  ZaGeScale3d m_scale;
  ZaDbObjectId m_definition;
  std::uint8_t m_flags = kClipped | kOn | kAdjustedForBackground;
  ZaGePoint2dArray m_clipBoundary;
  ZaGePoint2dArray m_invertedClip;
  std::uint8_t m_contrast = 75;
  std::uint8_t m_fade = 25;
};

class ZaDbUnderlayReference : public ZaDbEntity {
 public:
  ZA_DECLARE_MEMBERS(ZaDbUnderlayReference);

  static std::uint8_t contrastLowerLimit() { return 0; }
  static std::uint8_t contrastUpperLimit() { return 100; }
  static std::uint8_t contrastDefault() { return 75; }
  static std::uint8_t fadeLowerLimit() { return 0; }
  static std::uint8_t fadeUpperLimit() { return 80; }
  static std::uint8_t fadeDefault() { return 25; }

  /// The stored position, mapped from the plane of the normal to the world.
  ZaGePoint3d position() const;
  void setPosition(const ZaGePoint3d& point);
  ZaGeScale3d scaleFactors() const;
  void setScaleFactors(const ZaGeScale3d& scale);
  double rotation() const;
  void setRotation(double angle);
  ZaGeVector3d normal() const;
  void setNormal(const ZaGeVector3d& normal);
  /// Plane to world, then position, rotation and scale.
  ZaGeMatrix3d transform() const;
  /// eCannotScaleNonOrtho (nothing changed) for a matrix that is not
  /// scaled-orthogonal or has a zero z axis.
  ZaResult setTransform(const ZaGeMatrix3d& m);

  ZaDbObjectId definitionId() const;
  /// Moves the reference's persistent-reactor link to the new definition.
  void setDefinitionId(const ZaDbObjectId& id);

  const ZaGePoint2dArray& clipBoundary() const;
  /// ZaError(eInvalidInput) for a null pointer with a count, one point,
  /// zero area or an invalid polygon; the points are stored as given.
  void setClipBoundary(const ZaGePoint2d* points, std::uint32_t count);
  bool isClipped() const;
  void setIsClipped(bool on);
  bool isClipInverted() const;
  void setClipInverted(bool on);
  /// The polygon kept for an inverted clip: the item's rectangle with the
  /// boundary cut out (moved 0.0004 inward where it lies on the item's
  /// sides), computed once and kept; the boundary itself without a loaded
  /// item or when it cannot be cut out.
  const ZaGePoint2dArray& invertedClip() const;

  bool isOn() const;
  void setIsOn(bool on);
  bool isMonochrome() const;
  void setIsMonochrome(bool on);
  bool isAdjustedForBackground() const;
  void setIsAdjustedForBackground(bool on);
  std::uint8_t contrast() const;
  void setContrast(std::uint8_t value);
  std::uint8_t fade() const;
  void setFade(std::uint8_t value);

  /// 0 without a loaded definition.
  std::int32_t underlayLayerCount() const;
  /// eNullObjectId / eFileNotFound without a loaded definition; the state
  /// is the reference's override (off when its name is listed).
  ZaResult getUnderlayLayer(std::int32_t index, ZaUnderlayLayer& layer) const;
  ZaResult setUnderlayLayer(std::int32_t index, const ZaUnderlayLayer& layer);

  /// The drawing's frame setting of the kind: visible when not 0, plotted
  /// when 1. ZaError(eNoDatabase) outside a database.
  virtual bool isFrameVisible() const = 0;
  virtual bool isFramePlottable() const = 0;

  /// Makes the clip boundary from the polyline `pline` (its world points
  /// in the item's coordinates, cut to the item's rectangle).
  /// eNotApplicable without a loaded item; the failures of
  /// zadbGenerateClipBoundaryFromPline leave the boundary as it was.
  ZaResult generateClipBoundaryFromPline(const ZaDbObjectId& pline);

  ZaGeMatrix3d getEcs() const override;
  /// The grip extension's snaps when one is attached, else the item's
  /// placed by `transform`; eNullObjectId when the definition does not
  /// open, eFileNotFound when it is not loaded.
  ZaResult subGetOsnapPoints(ZaDb::OsnapMode mode, ZaGsMarker marker, const ZaGePoint3d& pickPoint,
                             const ZaGePoint3d& lastPoint, const ZaGeMatrix3d& viewXform,
                             ZaGePoint3dArray& points) const override;
  /// eNotApplicable: a reference has no snaps inside a block insertion.
  ZaResult subGetOsnapPoints(ZaDb::OsnapMode mode, ZaGsMarker marker, const ZaGePoint3d& pickPoint,
                             const ZaGePoint3d& lastPoint, const ZaGeMatrix3d& viewXform, ZaGePoint3dArray& points,
                             const ZaGeMatrix3d& insertionXform) const override;
  ZaResult subTransformBy(const ZaGeMatrix3d& m) override;
  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;

  ZaDbUnderlayReferenceImpl* referenceImpl() const { return static_cast<ZaDbUnderlayReferenceImpl*>(entityImpl()); }

 protected:
  explicit ZaDbUnderlayReference(ZaDbUnderlayReferenceImpl* impl);
  bool subWorldDraw(ZaGiWorldDraw* wd) const override;
  void subViewportDraw(ZaGiViewportDraw* vd) const override;

 private:
  ZaSmartPtr<ZaDbUnderlayDefinition> openDefinition() const;
  const ZaGePoint2dArray& invertedClipOrBoundary() const;
  void drawMissing(ZaGiWorldDraw* wd, const ZaDbUnderlayDefinition* definition) const;
  bool drawOutline(ZaGiWorldDraw* wd, const ZaDbUnderlayItem* item, bool hint) const;
  void drawWireframeOnly(ZaGiViewportDraw* vd, const ZaDbUnderlayItem* item) const;
};

class ZaDbPdfReference : public ZaDbUnderlayReference {
 public:
  ZA_DECLARE_MEMBERS(ZaDbPdfReference);
  ZaDbPdfReference();
  /// The application's PDFOSNAP setting; ZaError(eNoDatabase) outside a
  /// database.
  bool subIsContentSnappable() const override;
  static std::uint8_t contrastDefault() { return 100; }
  static std::uint8_t fadeDefault() { return 0; }
  bool isFrameVisible() const override;
  bool isFramePlottable() const override;
};

class ZaDbDwfReference : public ZaDbUnderlayReference {
 public:
  ZA_DECLARE_MEMBERS(ZaDbDwfReference);
  ZaDbDwfReference();
  /// The x or y size of the extents; 0 when they cannot be computed.
  double width() const;
  double height() const;
  /// Scales all three axes alike so that the width (height) becomes
  /// `length`. eInvalidInput for a length of 0 or less, the extents'
  /// error, eNullExtents for a reference of no size that way.
  ZaResult setWidth(double length);
  ZaResult setHeight(double length);
  /// The application's DWFOSNAP setting; ZaError(eNoDatabase) outside a
  /// database.
  bool subIsContentSnappable() const override;
  bool isFrameVisible() const override;
  bool isFramePlottable() const override;

 private:
  ZaResult resize(double length, int axis);
};

class ZaDbDgnReference : public ZaDbUnderlayReference {
 public:
  ZA_DECLARE_MEMBERS(ZaDbDgnReference);
  ZaDbDgnReference();
  /// Nested references of DGN files are not followed, so there is no depth
  /// to keep: does nothing.
  void setXrefDepth(int depth);
  /// The application's DGNOSNAP setting; ZaError(eNoDatabase) outside a
  /// database.
  bool subIsContentSnappable() const override;
  bool isFrameVisible() const override;
  bool isFramePlottable() const override;
};

/// Cuts the clip polygon `points` (two points: the rectangle they span) to
/// the rectangle `min`..`max`; false, `points` untouched, when nothing of
/// it is left as one polygon.
bool trimClipPtsByExtents(ZaGePoint2dArray& points, const ZaGePoint2d& min, const ZaGePoint2d& max);

/// Draws a frame as separate segments; an invisible frame is drawn fully
/// transparent and selectable, and not at all for explode or proxy
/// graphics.
void zadbDrawImageFrame(const ZaDbEntity* entity, ZaGiGeometry& geometry, ZaGiSubEntityTraits& traits,
                        ZaGiRegenType regen, const ZaGePoint3d* points, std::uint32_t count, bool visible,
                        std::int64_t marker);

/// Appends the points of a lightweight or 2D polyline (spline kinds: their
/// fit vertices; bulges as chords), taken by `m` and flattened, without
/// repeats or closing point, then cut to `clipPolygon` when it is not
/// empty. eInvalidInput when `pline` does not open, eNotThatKindOfClass for
/// another class, eDegenerateGeometry for fewer than three distinct
/// points, a failed cut or a polygon that crosses itself (`points` may then
/// hold part of the points).
ZaResult zadbGenerateClipBoundaryFromPline(const ZaDbObjectId& pline, ZaGePoint2dArray& points, ZaGeMatrix3d m,
                                           ZaGePoint2dArray clipPolygon);

/// Colour conversions between RGB and HSL (hue in degrees, the rest 0..1),
/// and the colour of an underlay after fade, contrast and monochrome.
void zadbConvertRgbToHsl(const ZaGeVector3d& rgb, ZaGeVector3d& hsl);
void zadbConvertHslToRgb(const ZaGeVector3d& hsl, ZaGeVector3d& rgb);
void zadbUnderlayHostGetAdjustedColor(ZaGeVector3d& result, const ZaGeVector3d& input, const ZaGeVector3d& fadeTarget,
                                      const ZaGeVector3d& contrastTarget, const ZaDbUnderlayDrawContext& context);
