// Linkages that cells carry: how an OLE frame shows its object, the flags
// word of a shared cell definition, the 2D clip boundary of a cell or
// shared cell instance, and how an associative region is formed with its
// seed points.
//
// Example: the shared cell flags record EA 56 .. .. | 04 00 00 00 has the
// annotation scale bit (bit 2) set and nothing else.
#pragma once

#include <cstdint>

#include "dgn/linkage/ZaDgAttributeLinkage.h"
#include "geometry/basics/ZaGeMatrix2d.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "runtime/base/ZaArray.h"

class ZaDgOleLinkage : public ZaDgAttributeLinkage {
 public:
  ZA_DECLARE_MEMBERS(ZaDgOleLinkage);
  static constexpr std::uint16_t kPrimaryId = 0xB01E;
  enum ZaDgDrawAspect : std::uint32_t { kContent = 1, kThumbnail = 2, kIcon = 4, kDocPrint = 8 };
  enum ZaDgOleObjectType : std::uint32_t { kUnknown = 0, kLinked = 1, kEmbedded = 2, kPicture = 3 };
  /// Fills the fields the record is long enough for; ZaError(eEndOfFile)
  /// below 4 bytes.
  virtual void readData(const std::uint8_t* record, std::uint32_t size) = 0;
  virtual ZaDgDrawAspect getDrawAspect() const = 0;
  virtual void setDrawAspect(ZaDgDrawAspect aspect) = 0;
  virtual ZaDgOleObjectType getOleType() const = 0;
  virtual void setOleType(ZaDgOleObjectType type) = 0;
  virtual std::uint32_t getXSize() const = 0;
  virtual void setXSize(std::uint32_t size) = 0;
  virtual std::uint32_t getYSize() const = 0;
  virtual void setYSize(std::uint32_t size) = 0;
  virtual bool getAspectRatioFlag() const = 0;
  virtual void setAspectRatioFlag(bool on) = 0;
  virtual bool getRotateWithViewFlag() const = 0;
  virtual void setRotateWithViewFlag(bool on) = 0;
  virtual bool getViewProjectionModeFlag() const = 0;
  virtual void setViewProjectionModeFlag(bool on) = 0;
  virtual bool getTransparentBackgroundFlag() const = 0;
  virtual void setTransparentBackgroundFlag(bool on) = 0;
  virtual bool getCanBeLinkedAndEmbeddedFlag() const = 0;
  virtual void setCanBeLinkedAndEmbeddedFlag(bool on) = 0;
  virtual bool getCanBePictureFlag() const = 0;
  virtual void setCanBePictureFlag(bool on) = 0;
};

class ZaDgOleLinkageImpl : public ZaDgLinkageImplBase<ZaDgOleLinkage, ZaDgOleLinkage::kPrimaryId> {
 public:
  /// All 68 bytes, whatever the record read held.
  void getData(ZaBinaryData& data) const override;
  void readData(const std::uint8_t* record, std::uint32_t size) override;
  ZaDgDrawAspect getDrawAspect() const override { return ZaDgDrawAspect(m_words[kAspect]); }
  void setDrawAspect(ZaDgDrawAspect aspect) override { m_words[kAspect] = aspect; }
  ZaDgOleObjectType getOleType() const override { return ZaDgOleObjectType(m_words[kType]); }
  void setOleType(ZaDgOleObjectType type) override { m_words[kType] = type; }
  std::uint32_t getXSize() const override { return m_words[kXSize]; }
  void setXSize(std::uint32_t size) override { m_words[kXSize] = size; }
  std::uint32_t getYSize() const override { return m_words[kYSize]; }
  void setYSize(std::uint32_t size) override { m_words[kYSize] = size; }
  bool getAspectRatioFlag() const override { return flag(0x80); }
  void setAspectRatioFlag(bool on) override { setFlag(0x80, on); }
  bool getRotateWithViewFlag() const override { return flag(0x20); }
  void setRotateWithViewFlag(bool on) override { setFlag(0x20, on); }
  bool getViewProjectionModeFlag() const override { return flag(0x40); }
  void setViewProjectionModeFlag(bool on) override { setFlag(0x40, on); }
  bool getTransparentBackgroundFlag() const override { return flag(0x01); }
  void setTransparentBackgroundFlag(bool on) override { setFlag(0x01, on); }
  bool getCanBeLinkedAndEmbeddedFlag() const override { return flag(0x04); }
  void setCanBeLinkedAndEmbeddedFlag(bool on) override { setFlag(0x04, on); }
  bool getCanBePictureFlag() const override { return flag(0x02); }
  void setCanBePictureFlag(bool on) override { setFlag(0x02, on); }

 private:
  enum Slot { kAspect = 2, kXSize = 3, kYSize = 4, kType = 5, kFlags = 6, kFixedWords = 7, kWords = 17 };
  bool flag(std::uint32_t bit) const { return (m_words[kFlags] & bit) != 0; }
  void setFlag(std::uint32_t bit, bool on) { m_words[kFlags] = on ? (m_words[kFlags] | bit) : (m_words[kFlags] & ~bit); }

  /// Two leading words, aspect, sizes, type, flags, then ten reserved words.
  std::uint32_t m_words[kWords] = {2, 0, kContent, 1, 1, kPicture, 0x02};
};

ZaDgAttributeLinkagePtr readOleLinkage(const std::uint8_t* record, std::uint32_t size);

class ZaDgSharedCellFlagsLinkage : public ZaDgAttributeLinkage {
 public:
  ZA_DECLARE_MEMBERS(ZaDgSharedCellFlagsLinkage);
  static constexpr std::uint16_t kPrimaryId = 0x56EA;
  /// Header word and flags; ZaError(eEndOfFile) below 8 bytes.
  virtual void readData(const std::uint8_t* record, std::uint32_t size) = 0;
  virtual bool getAnnotationScaleFlag() const = 0;
  virtual void setAnnotationScaleFlag(bool on) = 0;
  /// True when no flag at all is set.
  virtual bool isEmptyLinkage() const = 0;
};

class ZaDgSharedCellFlagsLinkageImpl
    : public ZaDgLinkageImplBase<ZaDgSharedCellFlagsLinkage, ZaDgSharedCellFlagsLinkage::kPrimaryId> {
 public:
  void getData(ZaBinaryData& data) const override;
  void readData(const std::uint8_t* record, std::uint32_t size) override;
  bool getAnnotationScaleFlag() const override { return (m_flags & kAnnotationScale) != 0; }
  void setAnnotationScaleFlag(bool on) override;
  bool isEmptyLinkage() const override { return m_flags == 0; }

 private:
  static constexpr std::uint32_t kAnnotationScale = 0x4;
  std::uint32_t m_flags = 0;
};

ZaDgAttributeLinkagePtr readSharedCellFlagsLinkage(const std::uint8_t* record, std::uint32_t size);

class ZaDgBoundaryClipLinkage : public ZaDgAttributeLinkage {
 public:
  ZA_DECLARE_MEMBERS(ZaDgBoundaryClipLinkage);
  static constexpr std::uint16_t kPrimaryId = 0x56DC;
  /// Appends the stored points; ZaError(eEndOfFile) when the record is
  /// shorter than its fields or its point count.
  virtual void readData(const std::uint8_t* record, std::uint32_t size) = 0;
  virtual ZaGeMatrix2d getTransformMatrix() const = 0;
  virtual void setTransformMatrix(const ZaGeMatrix2d& matrix) = 0;
  virtual ZaGePoint3d getOrigin() const = 0;
  virtual void setOrigin(const ZaGePoint3d& origin) = 0;
  virtual std::uint32_t getPointCount() const = 0;
  /// (0, 0) for an index past the end.
  virtual ZaGePoint2d getPoint(std::uint32_t index) const = 0;
  /// Ignored for an index past the end, as is `deletePoint`.
  virtual void setPoint(const ZaGePoint2d& point, std::uint32_t index) = 0;
  virtual void deletePoint(std::uint32_t index) = 0;
  virtual void addPoint(const ZaGePoint2d& point) = 0;
};

class ZaDgBoundaryClipLinkageImpl
    : public ZaDgLinkageImplBase<ZaDgBoundaryClipLinkage, ZaDgBoundaryClipLinkage::kPrimaryId> {
 public:
  /// Matrix by rows, origin, reserved fields, count and points.
  void getData(ZaBinaryData& data) const override;
  void readData(const std::uint8_t* record, std::uint32_t size) override;
  ZaGeMatrix2d getTransformMatrix() const override { return m_matrix; }
  void setTransformMatrix(const ZaGeMatrix2d& matrix) override { m_matrix = matrix; }
  ZaGePoint3d getOrigin() const override { return m_origin; }
  void setOrigin(const ZaGePoint3d& origin) override { m_origin = origin; }
  std::uint32_t getPointCount() const override { return std::uint32_t(m_points.length()); }
  ZaGePoint2d getPoint(std::uint32_t index) const override;
  void setPoint(const ZaGePoint2d& point, std::uint32_t index) override;
  void deletePoint(std::uint32_t index) override;
  void addPoint(const ZaGePoint2d& point) override { m_points.append(point); }

 private:
  ZaGeMatrix2d m_matrix;
  ZaGePoint3d m_origin{0, 0, 0};
  double m_reserved[2] = {1e300, 1e300};
  std::uint32_t m_reservedWord = 0;
  ZaArray<ZaGePoint2d> m_points;
};

ZaDgAttributeLinkagePtr readBoundaryClipLinkage(const std::uint8_t* record, std::uint32_t size);

class ZaDgSeedPointsLinkage : public ZaDgAttributeLinkage {
 public:
  ZA_DECLARE_MEMBERS(ZaDgSeedPointsLinkage);
  static constexpr std::uint16_t kPrimaryId = 0x56DA;
  /// Appends the stored points; a record that ends at a point boundary
  /// gives origins for the points it lacks (a bounded number of them),
  /// one that ends inside a point throws ZaError(eEndOfFile).
  virtual void readData(const std::uint8_t* record, std::uint32_t size) = 0;
  virtual std::uint32_t getPointsCount() const = 0;
  /// The origin for an index past the end.
  virtual ZaGePoint3d getPointAt(std::uint32_t index) const = 0;
  /// Ignored for an index past the end, as is `deletePoint`.
  virtual void setPointAt(std::uint32_t index, const ZaGePoint3d& point) = 0;
  virtual void addPoint(const ZaGePoint3d& point) = 0;
  virtual void deletePoint(std::uint32_t index) = 0;
};

class ZaDgSeedPointsLinkageImpl : public ZaDgLinkageImplBase<ZaDgSeedPointsLinkage, ZaDgSeedPointsLinkage::kPrimaryId> {
 public:
  /// The count, then each coordinate cut to a whole 32-bit number.
  void getData(ZaBinaryData& data) const override;
  void readData(const std::uint8_t* record, std::uint32_t size) override;
  std::uint32_t getPointsCount() const override { return std::uint32_t(m_points.length()); }
  ZaGePoint3d getPointAt(std::uint32_t index) const override;
  void setPointAt(std::uint32_t index, const ZaGePoint3d& point) override;
  void addPoint(const ZaGePoint3d& point) override { m_points.append(point); }
  void deletePoint(std::uint32_t index) override;

 private:
  ZaArray<ZaGePoint3d> m_points;
};

class ZaDgAssocRegionLinkage : public ZaDgAttributeLinkage {
 public:
  ZA_DECLARE_MEMBERS(ZaDgAssocRegionLinkage);
  static constexpr std::uint16_t kPrimaryId = 0x56D8;
  enum ZaDgAssocRegionType : std::uint32_t {
    kFromElements = 0, kHatchFill = 1, kUnion = 2, kIntersect = 3, kDifference = 4,
  };
  enum ZaDgAssocRegionFillModeInteriorShapes : std::uint32_t { kIgnore = 0, kLocate = 1, kIdentifyAlternating = 2 };
  /// The flags word and, in a record longer than 8 bytes, the gap;
  /// ZaError(eEndOfFile) when the record ends inside either.
  virtual void readData(const std::uint8_t* record, std::uint32_t size) = 0;
  virtual ZaDgAssocRegionType getRegionType() const = 0;
  virtual void setRegionType(ZaDgAssocRegionType type) = 0;
  virtual ZaDgAssocRegionFillModeInteriorShapes getFillModeInteriorShapes() const = 0;
  virtual void setFillModeInteriorShapes(ZaDgAssocRegionFillModeInteriorShapes mode) = 0;
  virtual bool getLocateInteriorTextsFlag() const = 0;
  virtual void setLocateInteriorTextsFlag(bool on) = 0;
  virtual double getFillModeMaxGap() const = 0;
  virtual void setFillModeMaxGap(double gap) = 0;
};

class ZaDgAssocRegionLinkageImpl
    : public ZaDgLinkageImplBase<ZaDgAssocRegionLinkage, ZaDgAssocRegionLinkage::kPrimaryId, true> {
 public:
  /// The flags word as built from the fields, then the gap: 12 bytes.
  void getData(ZaBinaryData& data) const override;
  void readData(const std::uint8_t* record, std::uint32_t size) override;
  /// Takes the whole header word.
  void setLinkageHeader(const ZaDgAttributeLinkageHeader& header) override {
    m_header.setLinkageHeaderValue(header.getLinkageHeaderValue());
  }
  ZaDgAssocRegionType getRegionType() const override { return m_type; }
  void setRegionType(ZaDgAssocRegionType type) override { m_type = type; }
  ZaDgAssocRegionFillModeInteriorShapes getFillModeInteriorShapes() const override { return m_fillMode; }
  void setFillModeInteriorShapes(ZaDgAssocRegionFillModeInteriorShapes mode) override { m_fillMode = mode; }
  bool getLocateInteriorTextsFlag() const override { return m_locateTexts; }
  void setLocateInteriorTextsFlag(bool on) override { m_locateTexts = on; }
  double getFillModeMaxGap() const override { return m_maxGap; }
  void setFillModeMaxGap(double gap) override { m_maxGap = gap; }

 private:
  ZaDgAssocRegionType m_type = kFromElements;
  ZaDgAssocRegionFillModeInteriorShapes m_fillMode = kIgnore;
  bool m_locateTexts = false;
  double m_maxGap = 1.0;
};

ZaDgAttributeLinkagePtr readSeedPointsLinkage(const std::uint8_t* record, std::uint32_t size);
ZaDgAttributeLinkagePtr readAssocRegionLinkage(const std::uint8_t* record, std::uint32_t size);
