// Material textures: image files, raster images, the procedural wood, marble
// and generic textures, and the scene texture. Material maps and render
// environments hold them.
#pragma once

#include <cstdint>

#include "runtime/gi/GiMaterialColor.h"
#include "runtime/gi/GiRasterImage.h"
#include "runtime/gi/GiVariant.h"
#include "runtime/rx/RxClass.h"
#include "runtime/text/ZaString.h"

/// Base of every texture. Copying (`copyFrom`) takes a source of the
/// texture's own class and throws ZaError(eNotApplicable) otherwise,
/// changing nothing; equality requires the same run-time class.
class ZaGiMaterialTexture : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaGiMaterialTexture);
  /// True when both have the same run-time class.
  virtual bool operator==(const ZaGiMaterialTexture& other) const;
  bool operator!=(const ZaGiMaterialTexture& other) const { return !(*this == other); }
};

/// Base of the textures made from images.
class ZaGiImageTexture : public ZaGiMaterialTexture {
 public:
  ZA_DECLARE_MEMBERS(ZaGiImageTexture);
};

/// A texture read from an image file.
class ZaGiImageFileTexture : public ZaGiImageTexture {
 public:
  ZA_DECLARE_MEMBERS(ZaGiImageFileTexture);
  virtual void setSourceFileName(const ZaString& fileName) { m_sourceFileName = fileName; }
  virtual ZaString sourceFileName() const { return m_sourceFileName; }
  void copyFrom(const ZaRxObject* other) override;
  /// Same class and file names equal code point by code point.
  bool operator==(const ZaGiMaterialTexture& other) const override;

 private:
  ZaString m_sourceFileName;
};

/// A texture over a raster image it holds a reference to.
class ZaGiRasterImageTexture : public ZaGiImageTexture {
 public:
  ZA_DECLARE_MEMBERS(ZaGiRasterImageTexture);
  /// Holds `image` with a reference; the same image changes nothing.
  virtual void setRasterImage(const ZaGiRasterImage* image) { m_pRasterImage = image; }
  virtual const ZaGiRasterImage* rasterImage() const { return m_pRasterImage.get(); }
  void copyFrom(const ZaRxObject* other) override;
  /// Same class and the same image object.
  bool operator==(const ZaGiMaterialTexture& other) const override;

 private:
  ZaSmartPtr<ZaGiRasterImage> m_pRasterImage;
};

/// An image-file texture that also carries a raster image, through a raster
/// image texture of its own.
class ZaGiRasterImageFileTexture : public ZaGiImageFileTexture {
 public:
  ZA_DECLARE_MEMBERS(ZaGiRasterImageFileTexture);
  /// Null releases the held raster image texture. Otherwise sets the image
  /// on the held texture, first creating one through its class record when
  /// none is held: throws ZaError(eNotInitializedYet) when that class is not
  /// registered and ZaError_NotThatKindOfClass when it makes something else.
  virtual void setRasterImage(const ZaGiRasterImage* image);
  /// The held texture's image, or null without one.
  virtual const ZaGiRasterImage* rasterImage() const;
  virtual void setRasterImageTexture(const ZaGiRasterImageTexture* texture) { m_pTexture = texture; }
  virtual const ZaGiRasterImageTexture* rasterImageTexture() const { return m_pTexture.get(); }
  /// Takes the source's image into this texture's own raster image texture,
  /// then its file name.
  void copyFrom(const ZaRxObject* other) override;
  /// Same class, the same image and equal file names.
  bool operator==(const ZaGiMaterialTexture& other) const override;

 private:
  ZaSmartPtr<ZaGiRasterImageTexture> m_pTexture;
};

/// Base of the textures computed from parameters.
class ZaGiProceduralTexture : public ZaGiMaterialTexture {
 public:
  ZA_DECLARE_MEMBERS(ZaGiProceduralTexture);
  enum Type : std::int32_t { kWood = 0, kMarble = 1, kGeneric = 2 };
  virtual Type type() const = 0;
};

/// Wood: two colours, radial and axial noise, grain thickness.
class ZaGiWoodTexture : public ZaGiProceduralTexture {
 public:
  ZA_DECLARE_MEMBERS(ZaGiWoodTexture);
  Type type() const override { return kWood; }
  virtual void setColor1(const ZaGiMaterialColor& color) { m_color1 = color; }
  virtual const ZaGiMaterialColor& color1() const { return m_color1; }
  virtual void setColor2(const ZaGiMaterialColor& color) { m_color2 = color; }
  virtual const ZaGiMaterialColor& color2() const { return m_color2; }
  virtual void setRadialNoise(double value) { m_dRadialNoise = value; }
  virtual double radialNoise() const { return m_dRadialNoise; }
  virtual void setAxialNoise(double value) { m_dAxialNoise = value; }
  virtual double axialNoise() const { return m_dAxialNoise; }
  virtual void setGrainThickness(double value) { m_dGrainThickness = value; }
  virtual double grainThickness() const { return m_dGrainThickness; }
  void copyFrom(const ZaRxObject* other) override;
  /// Same class, then every member exactly (NaN never equal).
  bool operator==(const ZaGiMaterialTexture& other) const override;

 private:
  ZaGiMaterialColor m_color1, m_color2;
  double m_dRadialNoise = 0.0, m_dAxialNoise = 0.0, m_dGrainThickness = 0.0;
};

/// Marble: stone and vein colours, vein spacing and width.
class ZaGiMarbleTexture : public ZaGiProceduralTexture {
 public:
  ZA_DECLARE_MEMBERS(ZaGiMarbleTexture);
  Type type() const override { return kMarble; }
  virtual void setStoneColor(const ZaGiMaterialColor& color) { m_stoneColor = color; }
  virtual const ZaGiMaterialColor& stoneColor() const { return m_stoneColor; }
  virtual void setVeinColor(const ZaGiMaterialColor& color) { m_veinColor = color; }
  virtual const ZaGiMaterialColor& veinColor() const { return m_veinColor; }
  virtual void setVeinSpacing(double value) { m_dVeinSpacing = value; }
  virtual double veinSpacing() const { return m_dVeinSpacing; }
  virtual void setVeinWidth(double value) { m_dVeinWidth = value; }
  virtual double veinWidth() const { return m_dVeinWidth; }
  void copyFrom(const ZaRxObject* other) override;
  bool operator==(const ZaGiMaterialTexture& other) const override;

 private:
  ZaGiMaterialColor m_stoneColor, m_veinColor;
  double m_dVeinSpacing = 0.0, m_dVeinWidth = 0.0;
};

/// A procedural texture of another kind, described by a tree of table
/// variants.
class ZaGiGenericTexture : public ZaGiProceduralTexture {
 public:
  ZA_DECLARE_MEMBERS(ZaGiGenericTexture);
  Type type() const override { return kGeneric; }
  /// Assigns into the held definition (every holder sees the change), or
  /// holds a new copy when there is none. Creating one throws as
  /// ZaGiVariant::createObject does.
  virtual void setDefinition(const ZaGiVariant& definition);
  /// The held definition with a reference, or null.
  virtual ZaSmartPtr<ZaGiVariant> definition() const { return m_pDefinition; }
  /// A deep copy of the definition, or a new empty variant without one.
  virtual void definition(ZaSmartPtr<ZaGiVariant>& definition) const;
  /// Takes the source's definition; a source without one leaves this
  /// texture's definition as it is.
  void copyFrom(const ZaRxObject* other) override;
  /// Same class and both definitions absent, or both present and equivalent.
  bool operator==(const ZaGiMaterialTexture& other) const override;

 private:
  ZaSmartPtr<ZaGiVariant> m_pDefinition;
};

/// The scene texture: one flag that copying and equality carry.
class ZaGiSceneTexture : public ZaGiMaterialTexture {
 public:
  ZA_DECLARE_MEMBERS(ZaGiSceneTexture);
  bool flag() const { return m_bFlag; }
  void setFlag(bool flag) { m_bFlag = flag; }
  void copyFrom(const ZaRxObject* other) override;
  bool operator==(const ZaGiMaterialTexture& other) const override;

 private:
  bool m_bFlag = false;
};
