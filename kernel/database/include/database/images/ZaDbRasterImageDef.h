// The raster image definition (one image file of the drawing, found and
// read on demand through the raster services, its picture shared by the
// images that show it) and the reactor by which it reaches those images.
#pragma once

#include "database/filedeps/ZaFileDependency.h"
#include "database/object/ZaDbObject.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/object/ZaDbObjectReactor.h"
#include "geometry/basics/ZaGeVector2d.h"
#include "runtime/gi/GiRasterImage.h"

/// Millimetres of a raster unit code (0 none gives 0; codes above 20 count
/// as one millimetre).
double zadbRasterUnitMillimetres(int units);

class ZaDbRasterImageDefImpl : public ZaDbObjectImpl {
 public:
  std::int32_t m_classVersion = 0;
  ZaGeVector2d m_size{1.0, 1.0};
  ZaGeVector2d m_resolutionMMPerPixel{1.0, 1.0};
  std::uint8_t m_resolutionUnits = 0;
  bool m_loaded = true;
  bool m_loadFailed = false;
  ZaSmartPtr<ZaGiRasterImage> m_image;
  ZaString m_sourceFileName;
  ZaString m_activeFileName;
  /// The image file's entry in the drawing's file dependencies.
  ZaDb::FileDependency m_dependency{ZaDbFileLiterals::FileDependency::kImage};

  ZaResult load(ZaDbObject* self);
  void setImage(const ZaSmartPtr<ZaGiRasterImage>& image);
  ZaResult dwgInFields(ZaDbDwgFiler* filer);
  void dwgOutFields(ZaDbDwgFiler* filer) const;
  /// Reports a class version above 127; fixed: 0.
  void audit(ZaAuditInfo* info) override;
};

class ZaDbRasterImageDef : public ZaDbObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbRasterImageDef);
  ZaDbRasterImageDef();

  /// eFileAccessErr when the file is not found (the name is kept).
  virtual ZaResult setSourceFileName(const ZaString& name);
  virtual ZaString sourceFileName() const;
  /// eFileNotFound or eInvalidInput (and the failure remembered) when the
  /// file cannot be found or read.
  virtual ZaResult load(bool modify = true);
  virtual void unload(bool modify = true);
  virtual bool isLoaded() const;
  virtual ZaGeVector2d size() const;
  virtual ZaGeVector2d resolutionMMPerPixel() const;
  virtual ZaResult setResolutionMMPerPixel(const ZaGeVector2d& value);
  virtual ZaGiRasterImage::Units resolutionUnits() const;
  virtual void setResolutionUnits(ZaGiRasterImage::Units units);
  /// The held picture; with `load`, read first while wanted and not failed.
  virtual ZaSmartPtr<ZaGiRasterImage> image(bool load = true) const;
  virtual void setImage(const ZaSmartPtr<ZaGiRasterImage>& image, bool modify = true);
  ZaString activeFileName() const;
  /// eInvalidInput for a path that cannot be read.
  ZaResult setActiveFileName(const ZaString& path);
  /// The images using the definition (through their reactors).
  int entityCount() const;
  /// Tells every image using the definition to redraw.
  void updateEntities() const;
  static std::int32_t classVersion() { return 2; }

  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;
  /// The image's file dependency counts while the definition lives.
  void subClose() override;
  ZaResult subErase(bool erasing) override;

 protected:
  /// A definition whose owner has no place in the destination yet lands in
  /// the destination's image dictionary, made when missing.
  /// ZaError(eNoDatabase) when the copy has no destination.
  ZaSmartPtr<ZaDbObject> subWblockClone(ZaDbIdMapping& mapping, ZaDbObject* owner, bool primary) const override;

 private:
  ZaDbRasterImageDefImpl* defImpl() const {
    return static_cast<ZaDbRasterImageDefImpl*>(ZaDbSystemInternals::getImpl(this));
  }
};

class ZaDbRasterImageDefReactorImpl : public ZaDbObjectImpl {
 public:
  std::int32_t m_classVersion = 2;
};

/// Owned by one image, listed among its definition's persistent reactors:
/// a change of the definition marks the image for redrawing.
class ZaDbRasterImageDefReactor : public ZaDbObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbRasterImageDefReactor);
  ZaDbRasterImageDefReactor();
  enum DeleteImageEvent { kUnload = 1, kErase = 2 };

  void erased(const ZaDbObject*, bool) override {}
  void modified(const ZaDbObject* definition) override;
  virtual bool onDeleteImage(const ZaDbRasterImageDef*, DeleteImageEvent, bool) { return false; }
  static std::int32_t classVersion() { return 2; }
  static void setEnable(bool) {}

  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;

 private:
  ZaDbRasterImageDefReactorImpl* reactorImpl() const {
    return static_cast<ZaDbRasterImageDefReactorImpl*>(ZaDbSystemInternals::getImpl(this));
  }
};

/// Registered as a class for the transformations of definitions; nothing
/// in the system implements it.
class ZaDbRasterImageDefTransReactor : public ZaDbObjectReactor {
 public:
  ZA_DECLARE_MEMBERS(ZaDbRasterImageDefTransReactor);
  virtual bool onTransform(const ZaDbRasterImageDef* definition) = 0;
};
