// The linkages of a sheet model's header: the sheet itself (flags, offset,
// rotation, size, margins, units, size scale), its annotation scale and its
// sheet number. Reserved words and blocks are kept to be written back.
//
// Example: a sheet model record whose width field holds 420.0 and height
// 297.0, with flags 0x00010001, draws both border and margins of an A3
// landscape sheet.
#pragma once

#include <cstdint>

#include "dgn/linkage/ZaDgAttributeLinkage.h"
#include "dgn/models/ZaDgModel.h"

class ZaDgSheetModelLinkage : public ZaDgAttributeLinkage {
 public:
  ZA_DECLARE_MEMBERS(ZaDgSheetModelLinkage);
  static constexpr std::uint16_t kPrimaryId = 0x56ED;
  /// Reads the stages the record is long enough for; ZaError(eEndOfFile)
  /// below 4 bytes.
  virtual void readData(const std::uint8_t* record, std::uint32_t size) = 0;
  /// Something other than a plain default sheet is held.
  virtual bool hasData() const = 0;
  virtual bool getDrawBorderFlag() const = 0;
  virtual void setDrawBorderFlag(bool on) = 0;
  virtual bool getDrawMarginsFlag() const = 0;
  virtual void setDrawMarginsFlag(bool on) = 0;
  virtual double getSheetXOffset() const = 0;
  virtual void setSheetXOffset(double v) = 0;
  virtual double getSheetYOffset() const = 0;
  virtual void setSheetYOffset(double v) = 0;
  virtual double getSheetRotationAngle() const = 0;
  virtual void setSheetRotationAngle(double v) = 0;
  virtual double getSheetWidth() const = 0;
  /// Ignored at 1e-10 or less, as for the height and the size scale.
  virtual void setSheetWidth(double v) = 0;
  virtual double getSheetHeight() const = 0;
  virtual void setSheetHeight(double v) = 0;
  virtual double getSheetTopMargin() const = 0;
  /// Ignored below 0, as for the other margins.
  virtual void setSheetTopMargin(double v) = 0;
  virtual double getSheetLeftMargin() const = 0;
  virtual void setSheetLeftMargin(double v) = 0;
  virtual double getSheetBottomMargin() const = 0;
  virtual void setSheetBottomMargin(double v) = 0;
  virtual double getSheetRightMargin() const = 0;
  virtual void setSheetRightMargin(double v) = 0;
  virtual double getSheetSizeScaleFactor() const = 0;
  virtual void setSheetSizeScaleFactor(double v) = 0;
  virtual ZaDgModel::UnitDescription getSheetUnits() const = 0;
  /// Replaces the whole units word; at most three label characters are
  /// stored.
  virtual void setSheetUnits(const ZaDgModel::UnitDescription& units) = 0;
};

class ZaDgSheetModelLinkageImpl : public ZaDgLinkageImplBase<ZaDgSheetModelLinkage, ZaDgSheetModelLinkage::kPrimaryId> {
 public:
  ZaDgSheetModelLinkageImpl();
  /// 312 bytes: every field as held.
  void getData(ZaBinaryData& data) const override;
  void readData(const std::uint8_t* record, std::uint32_t size) override;
  bool hasData() const override;
  bool getDrawBorderFlag() const override { return (m_flags & kBorder) != 0; }
  void setDrawBorderFlag(bool on) override { m_flags = on ? (m_flags | kBorder) : (m_flags & ~kBorder); }
  bool getDrawMarginsFlag() const override { return (m_flags & kMargins) != 0; }
  void setDrawMarginsFlag(bool on) override { m_flags = on ? (m_flags | kMargins) : (m_flags & ~kMargins); }
  double getSheetXOffset() const override { return m_offset[0]; }
  void setSheetXOffset(double v) override { m_offset[0] = v; }
  double getSheetYOffset() const override { return m_offset[1]; }
  void setSheetYOffset(double v) override { m_offset[1] = v; }
  double getSheetRotationAngle() const override { return m_rotation; }
  void setSheetRotationAngle(double v) override { m_rotation = v; }
  double getSheetWidth() const override { return m_width; }
  void setSheetWidth(double v) override { if (v > kTolerance) m_width = v; }
  double getSheetHeight() const override { return m_height; }
  void setSheetHeight(double v) override { if (v > kTolerance) m_height = v; }
  double getSheetTopMargin() const override { return m_margins[0]; }
  void setSheetTopMargin(double v) override { if (v >= 0) m_margins[0] = v; }
  double getSheetLeftMargin() const override { return m_margins[1]; }
  void setSheetLeftMargin(double v) override { if (v >= 0) m_margins[1] = v; }
  double getSheetBottomMargin() const override { return m_margins[2]; }
  void setSheetBottomMargin(double v) override { if (v >= 0) m_margins[2] = v; }
  double getSheetRightMargin() const override { return m_margins[3]; }
  void setSheetRightMargin(double v) override { if (v >= 0) m_margins[3] = v; }
  double getSheetSizeScaleFactor() const override { return m_sizeScale; }
  void setSheetSizeScaleFactor(double v) override { if (v > kTolerance) m_sizeScale = v; }
  ZaDgModel::UnitDescription getSheetUnits() const override;
  void setSheetUnits(const ZaDgModel::UnitDescription& units) override;

 private:
  static constexpr double kTolerance = 1e-10;
  static constexpr std::uint32_t kMargins = 0x1, kBorder = 0x10000;
  static constexpr std::uint32_t kReservedBlock = 184;

  std::uint32_t m_flags = kMargins | kBorder;
  std::uint32_t m_reserved1 = 0;
  double m_offset[2] = {0.0, 0.0};
  double m_rotation = 0.0;
  double m_width = 2970.0;
  double m_height = 2100.0;
  std::uint32_t m_reserved2 = 0xFFFFFF00u;
  std::uint32_t m_reserved3 = 0;
  std::uint32_t m_unitsWord = 9;
  std::uint32_t m_reserved4 = 0;
  double m_numerator = 10000.0;
  double m_denominator = 254.0;
  ZaString m_label;
  std::uint8_t m_block[kReservedBlock] = {};
  /// Top, left, bottom, right.
  double m_margins[4] = {0.0, 0.0, 0.0, 0.0};
  double m_sizeScale = 1.0;
};

class ZaDgSheetAnnotationScaleLinkage : public ZaDgAttributeLinkage {
 public:
  ZA_DECLARE_MEMBERS(ZaDgSheetAnnotationScaleLinkage);
  static constexpr std::uint16_t kPrimaryId = 0x56EE;
  /// ZaError(eEndOfFile) below 44 bytes.
  virtual void readData(const std::uint8_t* record, std::uint32_t size) = 0;
  /// A scale other than 1.
  virtual bool hasData() const = 0;
  virtual double getAnnotationScale() const = 0;
  /// Ignored at 1e-10 or less.
  virtual void setAnnotationScale(double scale) = 0;
};

class ZaDgSheetAnnotationScaleLinkageImpl
    : public ZaDgLinkageImplBase<ZaDgSheetAnnotationScaleLinkage, ZaDgSheetAnnotationScaleLinkage::kPrimaryId> {
 public:
  void getData(ZaBinaryData& data) const override;
  void readData(const std::uint8_t* record, std::uint32_t size) override;
  bool hasData() const override;
  double getAnnotationScale() const override { return m_values[3]; }
  void setAnnotationScale(double scale) override {
    if (scale > 1e-10) m_values[3] = scale;
  }

 private:
  /// Three reserved doubles, the scale, a fourth reserved double.
  double m_values[5] = {0.0, 1.0, 1.0, 1.0, 0.0};
};

class ZaDgSheetModelExtensionLinkage : public ZaDgAttributeLinkage {
 public:
  ZA_DECLARE_MEMBERS(ZaDgSheetModelExtensionLinkage);
  static constexpr std::uint16_t kPrimaryId = 0x5701;
  /// ZaError(eEndOfFile) below 24 bytes.
  virtual void readData(const std::uint8_t* record, std::uint32_t size) = 0;
  /// A sheet number or a fourth reserved word other than 0.
  virtual bool hasData() const = 0;
  virtual std::uint32_t getSheetNumber() const = 0;
  /// Ignored from 0x80000000 on.
  virtual void setSheetNumber(std::uint32_t number) = 0;
};

class ZaDgSheetModelExtensionLinkageImpl
    : public ZaDgLinkageImplBase<ZaDgSheetModelExtensionLinkage, ZaDgSheetModelExtensionLinkage::kPrimaryId> {
 public:
  void getData(ZaBinaryData& data) const override;
  void readData(const std::uint8_t* record, std::uint32_t size) override;
  bool hasData() const override { return m_words[0] != 0 || m_words[4] != 0; }
  std::uint32_t getSheetNumber() const override { return m_words[0]; }
  void setSheetNumber(std::uint32_t number) override {
    if (number < 0x80000000u) m_words[0] = number;
  }

 private:
  /// The sheet number and four reserved words.
  std::uint32_t m_words[5] = {0, 0, 0xFFFF, 0xFFFF, 0};
};

ZaDgAttributeLinkagePtr readSheetModelLinkage(const std::uint8_t* record, std::uint32_t size);
ZaDgAttributeLinkagePtr readSheetAnnotationScaleLinkage(const std::uint8_t* record, std::uint32_t size);
ZaDgAttributeLinkagePtr readSheetModelExtensionLinkage(const std::uint8_t* record, std::uint32_t size);
