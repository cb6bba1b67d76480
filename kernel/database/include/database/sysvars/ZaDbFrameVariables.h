// The drawing-wide frame settings of images and wipeouts, each one object
// in the named-objects dictionary.
//
//   0 RASTERVARIABLES ... 100 AcDbRasterVariables  90 0  70 1  71 1  72 0
//   0 WIPEOUTVARIABLES ... 100 AcDbWipeoutVariables  70 1
#pragma once

#include "database/object/ZaDbObject.h"
#include "database/objects/ZaDbFields.h"

class ZaDbDatabase;

class ZaDbRasterVariablesImpl : public ZaDbObjectImpl {
 public:
  std::int32_t m_classVersion = 0;
  std::int16_t m_imageFrame = 1;
  std::int16_t m_imageQuality = 1;
  std::int16_t m_userScale = 0;

  /// The fields, in the same order for DWG and DXF.
  template <class Self, class V>
  static void fields(Self& r, V& v);
};

namespace ZaDbRasterVariablesFields {
inline constexpr ZaDbFieldDecl kClassVersion{"classVersion", 90};
inline constexpr ZaDbFieldDecl kImageFrame{"imageFrame", 70, 1.0};
inline constexpr ZaDbFieldDecl kImageQuality{"imageQuality", 71, 1.0};
inline constexpr ZaDbFieldDecl kUserScale{"userScale", 72};
}  // namespace ZaDbRasterVariablesFields

template <class Self, class V>
void ZaDbRasterVariablesImpl::fields(Self& r, V& v) {
  using namespace ZaDbRasterVariablesFields;
  v.i32(kClassVersion, r.m_classVersion);
  v.i16(kImageFrame, r.m_imageFrame);
  v.i16(kImageQuality, r.m_imageQuality);
  v.i16(kUserScale, r.m_userScale);
}

/// Frame display, image quality and the unit of image scaling.
class ZaDbRasterVariables : public ZaDbObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbRasterVariables);
  ZaDbRasterVariables();

  enum FrameSettings : std::int16_t {
    kFrameInvalidSetting = -1, kFrameHidden = 0, kFrameOverImage = 1, kFrameUnderImage = 2, kFrameDisplayOnly = 3
  };
  enum ImageQuality : std::int16_t { kImageQualityInvalid = -1, kImageQualityDraft = 0, kImageQualityHigh = 1 };

  FrameSettings imageFrame() const;
  /// ZaError(eInvalidInput) for kFrameInvalidSetting; other values are
  /// stored unchecked.
  void setImageFrame(FrameSettings value);
  ImageQuality imageQuality() const;
  void setImageQuality(ImageQuality value);
  /// The raster unit code (0 none, 1 millimetre ... 10 mil).
  std::int16_t userScale() const;
  void setUserScale(std::int16_t units);

  /// The object under its key, opened in `mode`; made when missing (its
  /// unit from INSUNITS) in either mode. Null without a database or for an
  /// entry of another class; a ZaError naming the class when it is not
  /// registered and must be made.
  static ZaSmartPtr<ZaDbRasterVariables> openRasterVariables(ZaDbDatabase* db, ZaDb::OpenMode mode);

  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  /// The declared fields, each always written to DXF; groups 90, 70, 71
  /// and 72 are read in any order, others passed over.
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;

 private:
  ZaDbRasterVariablesImpl* varsImpl() const {
    return static_cast<ZaDbRasterVariablesImpl*>(ZaDbSystemInternals::getImpl(this));
  }
};

class ZaDbWipeoutVariablesImpl : public ZaDbObjectImpl {
 public:
  std::int16_t m_displayFrame = 1;

  template <class Self, class V>
  static void fields(Self& r, V& v) {
    v.i16(ZaDbFieldDecl{"displayFrame", 70, 1.0}, r.m_displayFrame);
  }
};

/// Whether wipeout frames are shown; files up to R2010 carry WIPEOUTFRAME
/// in this form.
class ZaDbWipeoutVariables : public ZaDbObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbWipeoutVariables);
  ZaDbWipeoutVariables();

  bool showFrame() const;
  /// Stores 1 or 0; with `setSysVar`, a resident object sets WIPEOUTFRAME
  /// to the same.
  void setShowFrame(bool show, bool setSysVar = false);

  /// The object under its key, opened in `mode`; made when missing only
  /// for write. Null without a database, when missing for read, or for an
  /// entry of another class.
  static ZaSmartPtr<ZaDbWipeoutVariables> openWipeoutVariables(ZaDbDatabase* db, ZaDb::OpenMode mode);

  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  /// Group 70; others are passed over.
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;

 private:
  ZaDbWipeoutVariablesImpl* varsImpl() const {
    return static_cast<ZaDbWipeoutVariablesImpl*>(ZaDbSystemInternals::getImpl(this));
  }
};
