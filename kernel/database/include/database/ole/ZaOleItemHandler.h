// The handler of an OLE frame's item: the interface a frame hands its
// stored item to, the base that reads and writes the item's settings, the
// simplest handler that keeps the compound document as it was read, and the
// stream a frame reads its item from.
#pragma once

#include <cstdint>

#include "database/object/ZaBinaryData.h"
#include "database/object/ZaDbObjectId.h"
#include "runtime/gi/GiGeometry.h"
#include "runtime/gi/GiRasterImage.h"
#include "runtime/io/ZaStreamBuf.h"

/// What a frame does with its item's bytes. The frame never interprets them:
/// it hands the stored item to `load` and takes it back from `save`.
///
/// A stored item (little-endian, no padding) is
///   00 01 00 00 | 01 00 00 00 | 01 00 00 00 | 00 00 | 04 00 00 00 | n (4) | n bytes
/// = OLE version 0x100, item id 1, advise type 1, no moniker, draw aspect 4,
/// then the compound document of n bytes. The output quality is not stored.
class ZaOleItemHandler : public ZaGiSelfGdiDrawable {
 public:
  ZA_DECLARE_MEMBERS(ZaOleItemHandler);

  enum DvAspect : std::int32_t { kContent = 1, kThumbnail = 2, kIcon = 4, kDocPrint = 8 };
  enum PlotQuality : std::int32_t { kMonochrome = 0, kLowGraphics = 1, kHighGraphics = 2 };
  /// The item kinds of an OLE frame (the frame's own `Type` values).
  enum ItemType : std::int32_t { kUnknown = 0, kLink = 1, kEmbedded = 2, kStatic = 3 };

  /// Reads the stored item; throws the stream's error when it ends early.
  virtual void load(ZaStreamBuf* stream) = 0;
  /// Writes the stored item; throws the stream's error.
  virtual void save(ZaStreamBuf* stream) const = 0;
  virtual std::uint32_t getCompoundDocumentDataSize() const = 0;
  /// Writes the compound document's bytes to the stream.
  virtual void getCompoundDocument(ZaStreamBuf* stream) const = 0;
  /// Reads `size` bytes of compound document from the stream.
  virtual void setCompoundDocument(std::uint32_t size, ZaStreamBuf* stream) = 0;
  virtual std::int32_t type() const = 0;
  virtual DvAspect drawAspect() const = 0;
  virtual ZaString linkName() const = 0;
  virtual ZaString linkPath() const = 0;
  virtual ZaString userType() const = 0;
  virtual void setDrawAspect(DvAspect aspect) = 0;
  virtual PlotQuality outputQuality() const = 0;
  virtual void setOutputQuality(PlotQuality quality) = 0;
  /// The OLE runtime's client item; this system has none.
  virtual void* getOleClientItem() const = 0;
  /// Makes the item an embedded picture of `image`; false when it cannot.
  virtual bool embedRaster(ZaGiRasterImage* image, ZaRxObject* object) = 0;
  /// The item's picture as a raster image, null without one.
  virtual ZaSmartPtr<ZaGiRasterImage> getRaster(bool flag) const = 0;
};

using ZaOleItemHandlerPtr = ZaSmartPtr<ZaOleItemHandler>;

/// The settings every handler keeps and the stored item's layout; the
/// compound document itself stays with the derived handler.
class ZaOleItemHandlerBase : public ZaOleItemHandler {
 public:
  ZA_DECLARE_MEMBERS(ZaOleItemHandlerBase);

  void load(ZaStreamBuf* stream) override;
  void save(ZaStreamBuf* stream) const override;
  /// Draws nothing.
  void draw(ZaGiCommonDraw& drawObj, void* hdc, const ZaGsDCRect& screenRect) const override;
  std::int32_t type() const override { return kUnknown; }
  DvAspect drawAspect() const override { return m_drawAspect; }
  void setDrawAspect(DvAspect aspect) override { m_drawAspect = aspect; }
  PlotQuality outputQuality() const override { return m_outputQuality; }
  void setOutputQuality(PlotQuality quality) override { m_outputQuality = quality; }
  ZaString linkName() const override { return ZaString(); }
  ZaString linkPath() const override { return ZaString(); }
  ZaString userType() const override { return ZaString(); }
  void* getOleClientItem() const override { return nullptr; }
  bool embedRaster(ZaGiRasterImage*, ZaRxObject*) override { return false; }
  ZaSmartPtr<ZaGiRasterImage> getRaster(bool) const override { return {}; }
  /// The bytes of a picture file of the item and, when `extension` is
  /// given, their file extension; false when there is none.
  virtual bool getImageData(ZaBinaryData& data, ZaString* extension) const;

  std::uint32_t oleVersion() const { return m_oleVersion; }
  void setOleVersion(std::uint32_t version) { m_oleVersion = version; }
  std::uint32_t itemId() const { return m_itemId; }
  void setItemId(std::uint32_t id) { m_itemId = id; }
  DvAspect adviseType() const { return m_adviseType; }
  void setAdviseType(DvAspect type) { m_adviseType = type; }
  bool monikerAssigned() const { return m_monikerAssigned != 0; }
  void setMonikerAssigned(bool assigned) { m_monikerAssigned = assigned ? 1 : 0; }

 private:
  std::uint32_t m_oleVersion = 0x100;
  std::uint32_t m_itemId = 1;
  DvAspect m_adviseType = kContent;
  std::uint16_t m_monikerAssigned = 0;
  DvAspect m_drawAspect = kIcon;
  PlotQuality m_outputQuality = kLowGraphics;
};

/// The handler a frame gets when no module installs a richer one: it keeps
/// the compound document byte for byte and draws nothing.
class ZaOleItemSimplestHandler : public ZaOleItemHandlerBase {
 public:
  std::uint32_t getCompoundDocumentDataSize() const override { return std::uint32_t(m_document.size()); }
  void getCompoundDocument(ZaStreamBuf* stream) const override;
  /// Throws the stream's error when it holds fewer than `size` bytes.
  void setCompoundDocument(std::uint32_t size, ZaStreamBuf* stream) override;

 private:
  ZaBinaryData m_document;
};

/// The stream over a frame's stored item; it also knows the frame.
class ZaOleItemInitStream : public ZaStreamBuf {
 public:
  ZA_DECLARE_MEMBERS(ZaOleItemInitStream);
  /// The OLE frame whose data the stream delivers.
  virtual ZaDbObjectId frameId() const = 0;
};
