// The line style modification linkage: per-element overrides of a line
// style (scales, widths, phase, corner mode, and for multilines the profile
// lines or caps it applies to), stored only for the parameters flagged.
//
// Example: the record F9 79 .. .. | 03 00 00 00 | 2.0 | 0.5 holds flags 3
// (scale and dash scale used), then the scale 2.0 and the dash scale 0.5;
// every other parameter keeps its default.
#pragma once

#include <cstdint>

#include "dgn/linkage/ZaDgAttributeLinkage.h"
#include "gi/vectorizer/GiDgLinetypeModifiers.h"
#include "runtime/base/ZaArray.h"

class ZaDgRecordReader;

class ZaDgLineStyleModificationLinkage : public ZaDgAttributeLinkage {
 public:
  ZA_DECLARE_MEMBERS(ZaDgLineStyleModificationLinkage);
  static constexpr std::uint16_t kPrimaryId = 0x79F9;

  enum ZaDgLsModWidthMode : std::uint32_t { kNoWidth = 0, kConstantWidth = 1, kTaperedWidth = 2 };
  enum ZaDgLsModShiftMode : std::uint32_t { kNoShift = 0, kShiftDistance = 1, kShiftFraction = 2, kShiftCentered = 3 };
  enum ZaDgLsModCornerMode : std::uint32_t { kCornersFromStyle = 0, kBreakAtCorners = 1, kRunThroughCorners = 2 };
  enum ZaDgLsMultilineDataType : std::uint32_t { kProfileLines = 0, kOriginCap = 1, kEndCap = 2, kMiddleCaps = 3 };

  /// Fills the linkage from a whole record; throws ZaError(eEndOfFile) when
  /// the record ends before the fields its flags announce.
  virtual void readData(const std::uint8_t* record, std::uint32_t size) = 0;
  virtual bool getUseLineStyleScaleFlag() const = 0;
  virtual void setUseLineStyleScaleFlag(bool on) = 0;
  virtual bool getUseLineStyleDashScaleFlag() const = 0;
  virtual void setUseLineStyleDashScaleFlag(bool on) = 0;
  virtual bool getUseLineStyleGapScaleFlag() const = 0;
  virtual void setUseLineStyleGapScaleFlag(bool on) = 0;
  virtual bool getUseLineStyleTrueWidthFlag() const = 0;
  virtual void setUseLineStyleTrueWidthFlag(bool on) = 0;
  virtual double getLineStyleScale() const = 0;
  /// Ignores a zero scale; sets (never clears) the flag for a scale other
  /// than 1. The dash and gap scale setters do the same with theirs.
  virtual void setLineStyleScale(double scale) = 0;
  virtual double getLineStyleDashScale() const = 0;
  virtual void setLineStyleDashScale(double scale) = 0;
  virtual double getLineStyleGapScale() const = 0;
  virtual void setLineStyleGapScale(double scale) = 0;
  virtual double getLineStyleWidth() const = 0;
  virtual void setLineStyleWidth(double width) = 0;
  virtual double getLineStyleEndWidth() const = 0;
  virtual void setLineStyleEndWidth(double width) = 0;
  virtual double getLineStyleShift() const = 0;
  virtual void setLineStyleShift(double shift) = 0;
  virtual double getLineStyleFractionPhase() const = 0;
  virtual void setLineStyleFractionPhase(double phase) = 0;
  virtual ZaDgLsModWidthMode getWidthMode() const = 0;
  virtual void setWidthMode(ZaDgLsModWidthMode mode) = 0;
  virtual ZaDgLsModShiftMode getShiftMode() const = 0;
  virtual void setShiftMode(ZaDgLsModShiftMode mode) = 0;
  virtual ZaDgLsModCornerMode getCornerMode() const = 0;
  virtual void setCornerMode(ZaDgLsModCornerMode mode) = 0;
  virtual bool getUseLineStyleMultilineDataFlag() const = 0;
  virtual void setUseLineStyleMultilineDataFlag(bool on) = 0;
  virtual ZaDgLsMultilineDataType getMultilineDataType() const = 0;
  virtual void setMultilineDataType(ZaDgLsMultilineDataType type) = 0;
  /// False, leaving `indexes` alone, when none is held.
  virtual bool getMultilineProfileIndexes(ZaArray<std::uint32_t>& indexes) const = 0;
  virtual void setMultilineProfileIndexes(const ZaArray<std::uint32_t>& indexes) = 0;
  /// The overrides as the geometry interface takes them; the overall scale
  /// and the multiline data have no place there.
  virtual ZaGiDgLinetypeModifiers getGiModifiers() const = 0;
  virtual void setGiModifiers(const ZaGiDgLinetypeModifiers& modifiers) = 0;
};

class ZaDgLineStyleModificationLinkageImpl
    : public ZaDgLinkageImplBase<ZaDgLineStyleModificationLinkage, ZaDgLineStyleModificationLinkage::kPrimaryId> {
 public:
  /// Flags, the flagged doubles, and two multiline words when asked for.
  void getData(ZaBinaryData& data) const override;
  void readData(const std::uint8_t* record, std::uint32_t size) override;
  bool getUseLineStyleScaleFlag() const override { return has(kScaleBit); }
  void setUseLineStyleScaleFlag(bool on) override { set(kScaleBit, on); }
  bool getUseLineStyleDashScaleFlag() const override { return has(kDashBit); }
  void setUseLineStyleDashScaleFlag(bool on) override { set(kDashBit, on); }
  bool getUseLineStyleGapScaleFlag() const override { return has(kGapBit); }
  void setUseLineStyleGapScaleFlag(bool on) override { set(kGapBit, on); }
  bool getUseLineStyleTrueWidthFlag() const override { return has(kTrueWidthBit); }
  void setUseLineStyleTrueWidthFlag(bool on) override { set(kTrueWidthBit, on); }
  double getLineStyleScale() const override { return m_values[0]; }
  void setLineStyleScale(double scale) override { setScale(0, kScaleBit, scale); }
  double getLineStyleDashScale() const override { return m_values[1]; }
  void setLineStyleDashScale(double scale) override { setScale(1, kDashBit, scale); }
  double getLineStyleGapScale() const override { return m_values[2]; }
  void setLineStyleGapScale(double scale) override { setScale(2, kGapBit, scale); }
  double getLineStyleWidth() const override { return m_values[3]; }
  void setLineStyleWidth(double width) override;
  double getLineStyleEndWidth() const override { return m_values[4]; }
  void setLineStyleEndWidth(double width) override;
  double getLineStyleShift() const override { return m_values[5]; }
  void setLineStyleShift(double shift) override { m_values[5] = shift; }
  double getLineStyleFractionPhase() const override { return m_values[6]; }
  void setLineStyleFractionPhase(double phase) override { m_values[6] = phase; }
  ZaDgLsModWidthMode getWidthMode() const override;
  void setWidthMode(ZaDgLsModWidthMode mode) override;
  ZaDgLsModShiftMode getShiftMode() const override;
  void setShiftMode(ZaDgLsModShiftMode mode) override;
  ZaDgLsModCornerMode getCornerMode() const override;
  void setCornerMode(ZaDgLsModCornerMode mode) override;
  bool getUseLineStyleMultilineDataFlag() const override { return (m_flags & kMultilineBits) != 0; }
  void setUseLineStyleMultilineDataFlag(bool on) override;
  ZaDgLsMultilineDataType getMultilineDataType() const override { return m_multilineType; }
  void setMultilineDataType(ZaDgLsMultilineDataType type) override { m_multilineType = type; }
  bool getMultilineProfileIndexes(ZaArray<std::uint32_t>& indexes) const override;
  void setMultilineProfileIndexes(const ZaArray<std::uint32_t>& indexes) override { m_profiles = indexes; }
  ZaGiDgLinetypeModifiers getGiModifiers() const override;
  void setGiModifiers(const ZaGiDgLinetypeModifiers& modifiers) override;

  std::uint32_t getFlags() const { return m_flags; }

 private:
  static constexpr std::uint32_t kScaleBit = 0x1, kDashBit = 0x2, kGapBit = 0x4, kWidthBit = 0x8, kEndWidthBit = 0x10;
  static constexpr std::uint32_t kShiftBit = 0x20, kFractionBit = 0x40, kCenteredBit = 0x80;
  static constexpr std::uint32_t kMultilineBits = 0x1800, kTrueWidthBit = 0x2000;
  static constexpr std::uint32_t kBreakBit = 0x40000000, kRunThroughBit = 0x80000000;

  bool has(std::uint32_t bit) const { return (m_flags & bit) != 0; }
  void set(std::uint32_t bits, bool on) { m_flags = on ? (m_flags | bits) : (m_flags & ~bits); }
  void setScale(int slot, std::uint32_t bit, double scale);
  void readMultilineWords(ZaDgRecordReader& in);
  void multilineWords(std::uint32_t& mask, std::uint32_t& kind) const;

  std::uint32_t m_flags = 0;
  /// Scale, dash scale, gap scale, start width, end width, shift, fraction
  /// phase: the doubles of flag bits 0 to 6, in stored order.
  double m_values[7] = {1.0, 1.0, 1.0, 0.0, 0.0, 0.0, 0.0};
  // A linkage never given a type counts as one for profile lines.
  ZaDgLsMultilineDataType m_multilineType = kProfileLines;
  ZaArray<std::uint32_t> m_profiles;
};

/// The reader of primary id 0x79F9.
ZaDgAttributeLinkagePtr readLineStyleModificationLinkage(const std::uint8_t* record, std::uint32_t size);
