// The display attribute linkages (primary id 0x41): fill colour, gradient
// fill, transparency, material and display style of an element, told apart
// by the display attribute type that starts the payload, and the gradient
// fill they carry.
//
// The record 41 10 00 10 | 08 00 00 00 05 00 00 00 00 00 00 00 (header
// word, type 8, marker 0, colour index 5, reserved) is a fill colour
// linkage of colour index 5.
#pragma once

#include <cstdint>
#include <vector>

#include "dgn/linkage/ZaDgAttributeLinkage.h"

namespace ZaDg {
/// 0 override material, 1 by-level material, 2 element material.
using ZaDgMaterialType = std::uint32_t;
}  // namespace ZaDg

/// One colour stop of a gradient: position 0 to 1, colour red in bits 0-7,
/// green 8-15, blue 16-23.
struct ZaDgGradientKey {
  double position = 0.0;
  std::uint32_t color = 0;
  bool operator==(const ZaDgGradientKey&) const = default;
};

/// A colour gradient: angle, white intensity (tint, 0 to 1), shift, type,
/// invert and outline flags and at least two keys.
class ZaDgGradientFill {
 public:
  enum ZaDgGradientType : std::int32_t {
    kLinear = 1,
    kCurved = 2,
    kCylindrical = 3,
    kSpherical = 4,
    kHemispherical = 5,
  };
  double getAngle() const { return m_angle; }
  void setAngle(double angle) { m_angle = angle; }
  double getWhiteIntensity() const { return m_whiteIntensity; }
  /// Clamped to 0..1.
  void setWhiteIntensity(double tint);
  double getShift() const { return m_shift; }
  void setShift(double shift) { m_shift = shift; }
  /// A stored type outside 1..5 reads as kLinear.
  ZaDgGradientType getGradientType() const;
  void setGradientType(std::int32_t type) { m_type = type; }
  bool getInvertFlag() const { return m_invert; }
  void setInvertFlag(bool on) { m_invert = on; }
  bool getOutlineFlag() const { return m_outline; }
  void setOutlineFlag(bool on) { m_outline = on; }
  std::uint16_t getKeyCount() const { return std::uint16_t(m_keys.size()); }
  /// Throws ZaError(eInvalidIndex) for an index not below the count.
  ZaDgGradientKey getKey(std::uint16_t index) const;
  void setKeyColor(std::uint16_t index, std::uint32_t color);
  void addKey(const ZaDgGradientKey& key) { m_keys.push_back(key); }
  void deleteKey(std::uint16_t index);
  /// Replaces the keys only with two or more keys all placed in 0..1
  /// (within 1e-10); false, keys unchanged, otherwise.
  bool setKeys(const std::vector<ZaDgGradientKey>& keys);

 private:
  double m_angle = 0.0;
  double m_whiteIntensity = 1.0;
  double m_shift = 0.0;
  std::int32_t m_type = kLinear;
  bool m_invert = false;
  bool m_outline = false;
  std::vector<ZaDgGradientKey> m_keys{{0.0, 0x000000}, {1.0, 0xFFFFFF}};
};

class ZaDgDisplayStyleLinkage : public ZaDgAttributeLinkage {
 public:
  ZA_DECLARE_MEMBERS(ZaDgDisplayStyleLinkage);
  static constexpr std::uint16_t kPrimaryId = 0x41;
  /// Parses a whole record; one under 16 bytes throws ZaError(eEndOfFile).
  virtual bool readData(const std::uint8_t* record, std::uint32_t size) = 0;
  virtual std::uint32_t getDisplayStyleEntryId() const = 0;
  virtual void setDisplayStyleEntryId(std::uint32_t entryId) = 0;
};

class ZaDgFillColorLinkage : public ZaDgAttributeLinkage {
 public:
  ZA_DECLARE_MEMBERS(ZaDgFillColorLinkage);
  virtual std::uint32_t getColorIndex() const = 0;
  virtual void setColorIndex(std::uint32_t colorIndex) = 0;
};

class ZaDgGradientFillLinkage : public ZaDgAttributeLinkage {
 public:
  ZA_DECLARE_MEMBERS(ZaDgGradientFillLinkage);
  /// Parses a whole record; false for one too short for its keys.
  virtual bool readData(const std::uint8_t* record, std::uint32_t size) = 0;
  virtual double getAngle() const = 0;
  virtual void setAngle(double angle) = 0;
  virtual double getWhiteIntensity() const = 0;
  virtual void setWhiteIntensity(double tint) = 0;
  virtual ZaDgGradientFill::ZaDgGradientType getGradientType() const = 0;
  virtual void setGradientType(ZaDgGradientFill::ZaDgGradientType type) = 0;
  virtual bool getInvertFlag() const = 0;
  virtual void setInvertFlag(bool on) = 0;
  virtual bool getOutlineFlag() const = 0;
  virtual void setOutlineFlag(bool on) = 0;
  virtual std::uint16_t getKeyCount() const = 0;
  virtual ZaDgGradientKey getKey(std::uint16_t index) const = 0;
  virtual void setKeyColor(std::uint16_t index, std::uint32_t color) = 0;
  virtual void addKey(const ZaDgGradientKey& key) = 0;
  virtual void deleteKey(std::uint16_t index) = 0;
  virtual ZaDgGradientFill getGradientFill() const = 0;
  virtual void setGradientFill(const ZaDgGradientFill& fill) = 0;
};

class ZaDgInternalMaterialLinkage : public ZaDgAttributeLinkage {
 public:
  ZA_DECLARE_MEMBERS(ZaDgInternalMaterialLinkage);
  virtual std::uint64_t getMaterialTableRecordId() const = 0;
  virtual void setMaterialTableRecordId(std::uint64_t id) = 0;
  virtual ZaDg::ZaDgMaterialType getMaterialType() const = 0;
  virtual void setMaterialType(ZaDg::ZaDgMaterialType type) = 0;
};

class ZaDgTransparencyLinkage : public ZaDgAttributeLinkage {
 public:
  ZA_DECLARE_MEMBERS(ZaDgTransparencyLinkage);
  /// 0 opaque, 1 fully transparent; not clamped.
  virtual double getTransparency() const = 0;
  virtual void setTransparency(double transparency) = 0;
};

/// The header every display attribute linkage holds (primary id 0x41).
template <class Interface>
using ZaDgDisplayAttributeLinkageBase = ZaDgLinkageImplBase<Interface, ZaDgDisplayStyleLinkage::kPrimaryId>;

class ZaDgDisplayStyleLinkageImpl : public ZaDgDisplayAttributeLinkageBase<ZaDgDisplayStyleLinkage> {
 public:
  void getData(ZaBinaryData& data) const override;
  bool readData(const std::uint8_t* record, std::uint32_t size) override;
  std::uint32_t getDisplayStyleEntryId() const override { return m_entryId; }
  void setDisplayStyleEntryId(std::uint32_t entryId) override { m_entryId = entryId; }

 private:
  std::uint32_t m_entryId = 0;
  std::uint16_t m_word16 = 1;
  std::uint32_t m_word32 = 0;
};

class ZaDgFillColorLinkageImpl : public ZaDgDisplayAttributeLinkageBase<ZaDgFillColorLinkage> {
 public:
  void getData(ZaBinaryData& data) const override;
  std::uint32_t getColorIndex() const override { return m_colorIndex; }
  void setColorIndex(std::uint32_t colorIndex) override { m_colorIndex = colorIndex; }

 private:
  std::uint32_t m_colorIndex = 0;
};

class ZaDgGradientFillLinkageImpl : public ZaDgDisplayAttributeLinkageBase<ZaDgGradientFillLinkage> {
 public:
  void getData(ZaBinaryData& data) const override;
  bool readData(const std::uint8_t* record, std::uint32_t size) override;
  double getAngle() const override { return m_fill.getAngle(); }
  void setAngle(double angle) override { m_fill.setAngle(angle); }
  double getWhiteIntensity() const override { return m_fill.getWhiteIntensity(); }
  void setWhiteIntensity(double tint) override { m_fill.setWhiteIntensity(tint); }
  ZaDgGradientFill::ZaDgGradientType getGradientType() const override { return m_fill.getGradientType(); }
  void setGradientType(ZaDgGradientFill::ZaDgGradientType type) override { m_fill.setGradientType(type); }
  bool getInvertFlag() const override { return m_fill.getInvertFlag(); }
  void setInvertFlag(bool on) override { m_fill.setInvertFlag(on); }
  bool getOutlineFlag() const override { return m_fill.getOutlineFlag(); }
  void setOutlineFlag(bool on) override { m_fill.setOutlineFlag(on); }
  std::uint16_t getKeyCount() const override { return m_fill.getKeyCount(); }
  ZaDgGradientKey getKey(std::uint16_t index) const override { return m_fill.getKey(index); }
  void setKeyColor(std::uint16_t index, std::uint32_t color) override { m_fill.setKeyColor(index, color); }
  void addKey(const ZaDgGradientKey& key) override { m_fill.addKey(key); }
  void deleteKey(std::uint16_t index) override { m_fill.deleteKey(index); }
  ZaDgGradientFill getGradientFill() const override { return m_fill; }
  void setGradientFill(const ZaDgGradientFill& fill) override { m_fill = fill; }
  /// Completes keys read from a record: an empty array becomes black to
  /// white; missing ends at 0 and 1 are added (see the .cpp).
  void correctKeyData(std::vector<ZaDgGradientKey>& keys) const;

 private:
  ZaDgGradientFill m_fill;
};

class ZaDgInternalMaterialLinkageImpl : public ZaDgDisplayAttributeLinkageBase<ZaDgInternalMaterialLinkage> {
 public:
  void getData(ZaBinaryData& data) const override;
  std::uint64_t getMaterialTableRecordId() const override { return m_materialId; }
  void setMaterialTableRecordId(std::uint64_t id) override { m_materialId = id; }
  /// Code 12 gives 0, 13 gives 1, anything else 2.
  ZaDg::ZaDgMaterialType getMaterialType() const override;
  /// 0 stores code 12, 1 code 13, any other value 14.
  void setMaterialType(ZaDg::ZaDgMaterialType type) override;

 private:
  std::uint64_t m_materialId = 0;
  std::uint16_t m_typeCode = 14;
};

class ZaDgTransparencyLinkageImpl : public ZaDgDisplayAttributeLinkageBase<ZaDgTransparencyLinkage> {
 public:
  void getData(ZaBinaryData& data) const override;
  double getTransparency() const override { return m_transparency; }
  void setTransparency(double transparency) override { m_transparency = transparency; }

 private:
  double m_transparency = 0.0;
};

/// The reader of primary id 0x41: the linkage of the record's display
/// attribute type, or null (the factory keeps a proxy) for other types and
/// records too short for their kind. Records under 8 bytes, and display
/// style records under 16, throw ZaError(eEndOfFile).
ZaDgAttributeLinkagePtr readDisplayAttributeLinkage(const std::uint8_t* record, std::uint32_t size);

/// The fill colour index of the element's first fill linkage (a fill
/// colour or gradient fill linkage decides); false for no solid fill.
bool zadgDisplayAttributeFillColor(const ZaDgLinkageData& linkages, std::uint32_t& colorIndex);

/// The fill, gradient, material and transparency classes; the display
/// style class and the reader of id 0x41 come later in the start-up.
void zadgInitDisplayAttributeLinkageClasses();
void zadgInitDisplayStyleLinkageClass();
void zadgUninitDisplayAttributeLinkageClasses();
