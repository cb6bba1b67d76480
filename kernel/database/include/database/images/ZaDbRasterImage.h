// The raster image entity: a picture held by an image definition, placed
// as a parallelogram by an origin and two pixel vectors, optionally cut by
// a clip boundary in pixel coordinates (x along the bottom edge, y down
// from the top edge, pixel centres on whole numbers).
#pragma once

#include "database/entity/ZaDbEntity.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGeVector2d.h"

/// The common parent of image entities; it adds nothing.
class ZaDbImage : public ZaDbEntity {
 public:
  ZA_DECLARE_MEMBERS(ZaDbImage);

 protected:
  explicit ZaDbImage(ZaDbEntityImpl* impl) : ZaDbEntity(impl) {}
};

class ZaDbRasterImage;

/// The data of a raster image and the filing members the entities derived
/// from it reuse after their own subclass marker.
class ZaDbRasterImageImpl : public ZaDbEntityImpl {
 public:
  std::int32_t m_classVersion = 0;
  ZaGeVector2d m_imageSize{0.0, 0.0};
  ZaGePoint3d m_origin;
  ZaGeVector3d m_uPixel{1.0, 0.0, 0.0};
  ZaGeVector3d m_vPixel{0.0, 1.0, 0.0};
  ZaDbObjectId m_imageDefId;
  ZaDbObjectId m_reactorId;
  ZaArray<ZaGePoint2d> m_clipBoundary;
  /// The polygon of an inverted clip, kept until the entity changes.
  mutable ZaArray<ZaGePoint2d> m_invertedClipCache;
  std::uint8_t m_brightness = 50;
  std::uint8_t m_contrast = 50;
  std::uint8_t m_fade = 0;
  bool m_clipInverted = false;
  bool m_clipped = false;
  std::uint8_t m_displayOptions = 7;

  ZaResult dwgInFields(ZaDbDwgFiler* filer);
  void dwgOutFields(ZaDbDwgFiler* filer) const;
  ZaResult dxfInFields(ZaDbDxfFiler* filer);
  void dxfOutFields(ZaDbDxfFiler* filer) const;

  /// A rectangle round all pixels; the inversion is cleared.
  void setClipBoundaryToWholeImage();
  /// A two-point rectangle clamped to the image; polygons are left.
  void verifyClipBoundary();
  /// The image frame minus the clip area as one polygon joined by a
  /// zero-width cut; empty for a boundary of fewer than two points.
  void convertInvertedClip(ZaArray<ZaGePoint2d>& result) const;
  /// Appends the outline (the clip boundary when clipping shows, else the
  /// frame) in WCS; refreshes the size from a loaded picture.
  void getVertices(const ZaDbRasterImage* image, ZaArray<ZaGePoint3d>& out, bool loadImage) const;
  /// The boundary as a closed list: a rectangle as its five corners.
  ZaArray<ZaGePoint2d> closedBoundary() const;

  /// Reports a boundary of fewer than two points (fixed: the whole image)
  /// and a reactor id that names no image definition reactor (fixed: null).
  void audit(ZaAuditInfo* info) override;
  /// Images leave files of R12 and older; for R13 to R2007 with
  /// SAVEROUNDTRIP an inverted clip goes out as the equivalent normal one,
  /// the original kept in the round-trip xrecord.
  void decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;
  /// Clamps a rectangle to the image, then restores an inverted clip from
  /// the round-trip xrecord when the loaded boundary still matches its
  /// comparison list; the xrecord goes either way.
  void composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;
  using ZaDbEntityImpl::composeForLoad;
};

class ZaDbRasterImage : public ZaDbImage {
 public:
  ZA_DECLARE_MEMBERS(ZaDbRasterImage);
  ZaDbRasterImage();

  enum ClipKind { kClipNone = 0, kClipRectangle = 1, kClipPolygon = 2 };
  enum ImageDisplayOpt {
    kDisplayImage = 1, kDisplayWhenNotAligned = 2, kDisplayClipped = 4, kDisplayTransparent = 8
  };

  virtual void setImageDefId(const ZaDbObjectId& id);
  virtual ZaDbObjectId imageDefId() const;
  virtual void setReactorId(const ZaDbObjectId& id);
  virtual ZaDbObjectId reactorId() const;
  /// ZaError(eInvalidInput) for fewer than two points; otherwise stored as
  /// given and clipping is turned on.
  virtual void setClipBoundary(const ZaArray<ZaGePoint2d>& points);
  virtual const ZaArray<ZaGePoint2d>& clipBoundary() const;
  virtual void getVertices(ZaArray<ZaGePoint3d>& out) const;
  virtual void setClipBoundaryToWholeImage();
  /// Pixel (x, y) to the centre of that pixel in WCS.
  virtual ZaGeMatrix3d getPixelToModelTransform() const;
  /// eInvalidInput above 100 (as an unsigned byte), checked first.
  virtual ZaResult setBrightness(std::int8_t value);
  virtual std::int8_t brightness() const;
  virtual ZaResult setContrast(std::int8_t value);
  virtual std::int8_t contrast() const;
  virtual ZaResult setFade(std::int8_t value);
  virtual std::int8_t fade() const;
  virtual void setDisplayOpt(ImageDisplayOpt option, bool value);
  virtual bool isSetDisplayOpt(ImageDisplayOpt option) const;
  /// With `cached` false, the definition's size is taken first.
  virtual ZaGeVector2d imageSize(bool cached = false) const;
  /// One image unit in drawing units.
  virtual ZaGeVector2d scale() const;
  /// False (nothing changed) while the pixel size is below 1.
  virtual bool setOrientation(const ZaGePoint3d& origin, const ZaGeVector3d& u, const ZaGeVector3d& v);
  virtual void getOrientation(ZaGePoint3d& origin, ZaGeVector3d& u, ZaGeVector3d& v) const;
  virtual void setClipInverted(bool inverted);
  virtual bool isClipInverted() const;
  bool isClipped() const;
  ClipKind clipBoundaryType() const;

  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;
  ZaResult subTransformBy(const ZaGeMatrix3d& m) override;
  ZaResult subGetGeomExtents(ZaGeExtents3d& extents) const override;
  /// The outline as lines made by the entities module "KV_DbEntities"
  /// (which must load); eDegenerateGeometry for fewer than two vertices,
  /// eNotImplementedYet when the module makes no lines.
  ZaResult subExplode(ZaArray<ZaRxObjectPtr>& pieces) const override;
  /// The clone's cloned reactor joins the definition's reactors.
  ZaSmartPtr<ZaDbObject> subDeepClone(ZaDbIdMapping& mapping, ZaDbObject* owner, bool primary) const override;

 protected:
  explicit ZaDbRasterImage(ZaDbRasterImageImpl* impl);
  std::uint32_t subSetAttributes(ZaGiDrawableTraits* traits) const override;
  bool subWorldDraw(ZaGiWorldDraw* wd) const override;
  void subViewportDraw(ZaGiViewportDraw* vd) const override;
  /// A new image gets its reactor and joins its definition's reactors.
  void subClose() override;
  /// The reactor follows the image and leaves or rejoins the definition.
  ZaResult subErase(bool erasing) override;
  ZaDbRasterImageImpl* imageImpl() const { return static_cast<ZaDbRasterImageImpl*>(entityImpl()); }

 private:
  void drawFrame(ZaGiViewportDraw* vd, const ZaArray<ZaGePoint3d>& points, bool visible) const;
  void drawPicture(ZaGiViewportDraw* vd) const;
  void drawMissingName(ZaGiViewportDraw* vd, const ZaString& name) const;
  bool alignedInView(ZaGiViewportDraw* vd) const;
};

/// The frame setting of the drawing (1 without a raster variables object)
/// and whether the frame shows in this context.
bool zadbIsRasterImageFrameVisible(ZaDbDatabase* db, bool plotGeneration, int* setting = nullptr);
