// The pixels of a raster image kept inside the drawing: a bilevel picture
// stored as the single tile of a TIFF file, with its size, its resolution
// and the details of the file it came from. The data objects of a drawing
// live in one dictionary of the named-objects dictionary.
#pragma once

#include <cstdint>

#include "database/object/ZaBinaryData.h"
#include "database/object/ZaDbObject.h"
#include "runtime/io/ZaStreamBuf.h"
#include "runtime/text/ZaTimeStamp.h"

/// Resolution unit and correlation values, filed as a 52-byte block.
struct AECISourceCorrelationInfo {
  std::int32_t resolutionUnit = 1;
  double correlationValues[6] = {1.0, 0.0, 1.0 / 300.0, 0.0, 0.0, 0.0};

  static constexpr std::uint32_t kBlockSize = 52;
  /// Doubles whose exponent is all zeros or all ones read as 0.0.
  void read(const std::uint8_t* block);
  void write(std::uint8_t* block) const;
};

/// The picture's size and three kept words, filed as a 20-byte block.
struct AECIImageProperties {
  std::int32_t width = 3000;
  std::int32_t height = 3000;
  std::int32_t word3 = 0;
  std::int32_t word4 = 270;
  std::int32_t word5 = 300;

  static constexpr std::uint32_t kBlockSize = 20;
  void read(const std::uint8_t* block);
  void write(std::uint8_t* block) const;
};

/// The tile found in a TIFF file by `zadbReadEmbeddedTiffTile`.
struct ZaEmbeddedTiffTile {
  AECIImageProperties properties;
  ZaBinaryData bytes;
};

/// Reads the one tile of the little-endian TIFF in `stream` (from its
/// start) that covers the whole image; the bytes get a closing "z" unless
/// their last byte is one. ZaError(eNotApplicable) for another byte order,
/// a damaged directory, several tiles or a tile outside the file.
ZaEmbeddedTiffTile zadbReadEmbeddedTiffTile(ZaStreamBuf& stream);

/// XResolution and YResolution of a pixel size as a rational (0/1 for a
/// size of 0 or not a number).
void zadbEmbeddedResolution(double pixelSize, std::uint32_t& numerator, std::uint32_t& denominator);

class AECIDbEmbeddedImageData : public ZaDbObject {
 public:
  ZA_DECLARE_MEMBERS(AECIDbEmbeddedImageData);
  AECIDbEmbeddedImageData();

  static constexpr std::int32_t kCurrentClassVersion = 1;

  ZaTimeStamp dataCreatedTime() const;
  ZaTimeStamp dataModifiedTime() const;
  /// Bytes of the stored tile, the closing marker included.
  std::uint32_t imageRawDataSize() const;
  ZaString originalFilePath() const;
  ZaString originalFormat() const;
  void originalFileDetails(ZaTimeStamp& created, ZaTimeStamp& modified, std::uint32_t& size) const;
  const AECIImageProperties& imageProperties() const;
  const ZaBinaryData& imageRawData() const;
  std::uint64_t imageRawDataBits() const;
  const AECISourceCorrelationInfo& sourceCorrelation() const;

  void setOriginalFilePath(const ZaString& path);
  void setOriginalFormat(const ZaString& format);
  void setOriginalFileDetails(const ZaTimeStamp& created, const ZaTimeStamp& modified, std::uint32_t size);
  void setSourceCorrelation(const AECISourceCorrelationInfo& info);
  /// Converts the image file in `image` to an embedded TIFF through the
  /// raster services and keeps its tile. ZaError(eNotApplicable) when the
  /// conversion fails or gives no single whole-image tile, and
  /// ZaError(eNotThatKindOfClass) when the services cannot be had; the
  /// object is unchanged then.
  void setRasterImage(const ZaSmartPtr<ZaStreamBuf>& image);
  /// A complete TIFF file of the stored tile, at its start; null without
  /// image bytes.
  ZaSmartPtr<ZaStreamBuf> getRasterImage() const;

  /// The id of the drawing's data dictionary, made when missing and
  /// `create` asks for it; null otherwise. ZaError(eNoDatabase) without
  /// a database.
  static ZaDbObjectId imageDataDictionary(ZaDbDatabase* db, bool create);

  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  /// A database-resident object goes out as a proxy object.
  void dxfOut(ZaDbDxfFiler* filer) const override;

  /// For loading and tests: the stored tile and its size.
  void setImageRawData(const ZaBinaryData& bytes, const AECIImageProperties& properties);

 private:
  std::int64_t m_dataCreatedTime = 0;
  std::int64_t m_dataModifiedTime = 0;
  ZaString m_originalFilePath;
  ZaString m_originalFormat;
  std::int64_t m_originalFileCreatedTime = 0;
  std::int64_t m_originalFileModifiedTime = 0;
  std::uint32_t m_originalFileSize = 0;
  std::int32_t m_reservedA = 2;
  std::int32_t m_reservedB = -1;
  std::int32_t m_dataHeaderWord = 0;
  AECISourceCorrelationInfo m_sourceCorrelation;
  AECIImageProperties m_imageProperties;
  ZaBinaryData m_imageRawData;
  std::uint64_t m_imageRawDataBits = 0;

  ZaResult readImageBytes(ZaDbDwgFiler* filer);
  void writeImageBytes(ZaDbDwgFiler* filer) const;
};

/// Writes a database-resident object's DXF through a proxy of it for the
/// newest files: the proxy holds the identity meanwhile, undo recording is
/// off. False for objects outside a database, which write their plain DXF.
bool zadbDxfOutAsProxy(const ZaDbObject* object, ZaDbDxfFiler* filer);
