// Linkages holding element properties the fixed record has no room for: the
// extrusion thickness with its direction, the material by name and palette
// index, and the infinite-line type of a line.
#pragma once

#include <cstdint>

#include "dgn/linkage/ZaDgAttributeLinkage.h"
#include "geometry/basics/ZaGeVector3d.h"
#include "runtime/text/ZaString.h"

namespace ZaDg {
/// How far a line runs: 0 between its points, 1 and 2 from one point on,
/// 3 both ways.
enum ZaDgInfiniteLineType : std::uint32_t {
  kFiniteLine = 0,
  kInfiniteFromEnd = 1,
  kInfiniteFromStart = 2,
  kInfiniteBothWays = 3,
};
}  // namespace ZaDg

class ZaDgThicknessLinkage : public ZaDgAttributeLinkage {
 public:
  ZA_DECLARE_MEMBERS(ZaDgThicknessLinkage);
  static constexpr std::uint16_t kPrimaryId = 0x56D4;
  virtual double getThickness() const = 0;
  virtual void setThickness(double thickness) = 0;
  virtual ZaGeVector3d getThicknessDirection() const = 0;
  /// Normalises a direction of nonzero length; the thickness type becomes 2.
  virtual void setThicknessDirection(const ZaGeVector3d& direction) = 0;
};

class ZaDgThicknessLinkageImpl : public ZaDgLinkageImplBase<ZaDgThicknessLinkage, ZaDgThicknessLinkage::kPrimaryId> {
 public:
  /// The type and the thickness, or the type and thickness times direction.
  void getData(ZaBinaryData& data) const override;
  double getThickness() const override { return m_thickness; }
  void setThickness(double thickness) override { m_thickness = thickness; }
  ZaGeVector3d getThicknessDirection() const override { return m_direction; }
  void setThicknessDirection(const ZaGeVector3d& direction) override;

  std::uint32_t getThicknessType() const { return m_type; }
  void setThicknessType(std::uint32_t type) { m_type = type; }

 private:
  double m_thickness = 0.0;
  ZaGeVector3d m_direction{0, 0, 0};
  std::uint32_t m_type = 0;
};

class ZaDgMaterialLinkage : public ZaDgAttributeLinkage {
 public:
  ZA_DECLARE_MEMBERS(ZaDgMaterialLinkage);
  static constexpr std::uint16_t kPrimaryId = 0x4F5A;
  static constexpr int kMaxNameLength = 29;
  /// Fills the linkage from a whole record; throws ZaError(eEndOfFile) when
  /// the record ends inside the name.
  virtual void readData(const std::uint8_t* record, std::uint32_t size) = 0;
  virtual ZaString getMaterialName() const = 0;
  /// Keeps the first 29 characters.
  virtual void setMaterialName(const ZaString& name) = 0;
  virtual std::uint16_t getPaletteIndex() const = 0;
  virtual void setPaletteIndex(std::uint16_t index) = 0;
};

class ZaDgMaterialLinkageImpl : public ZaDgLinkageImplBase<ZaDgMaterialLinkage, ZaDgMaterialLinkage::kPrimaryId> {
 public:
  void getData(ZaBinaryData& data) const override;
  void readData(const std::uint8_t* record, std::uint32_t size) override;
  ZaString getMaterialName() const override { return m_name; }
  void setMaterialName(const ZaString& name) override;
  std::uint16_t getPaletteIndex() const override { return m_paletteIndex; }
  void setPaletteIndex(std::uint16_t index) override { m_paletteIndex = index; }

 private:
  ZaString m_name;
  std::uint16_t m_paletteIndex = 0;
  std::uint16_t m_paletteWord = 0;
  std::uint32_t m_materialWord1 = 0x4F5A1017;
  std::uint32_t m_materialWord2 = 0x0020EBA0;
};

class ZaDgInfiniteLineLinkage : public ZaDgAttributeLinkage {
 public:
  ZA_DECLARE_MEMBERS(ZaDgInfiniteLineLinkage);
  static constexpr std::uint16_t kPrimaryId = 0x56E9;
  virtual ZaDg::ZaDgInfiniteLineType getInfiniteLineType() const = 0;
  virtual void setInfiniteLineType(ZaDg::ZaDgInfiniteLineType type) = 0;
};

class ZaDgInfiniteLineLinkageImpl : public ZaDgLinkageImplBase<ZaDgInfiniteLineLinkage, ZaDgInfiniteLineLinkage::kPrimaryId> {
 public:
  void getData(ZaBinaryData& data) const override;
  ZaDg::ZaDgInfiniteLineType getInfiniteLineType() const override { return m_type; }
  void setInfiniteLineType(ZaDg::ZaDgInfiniteLineType type) override { m_type = type; }

 private:
  ZaDg::ZaDgInfiniteLineType m_type = ZaDg::kInfiniteBothWays;
};

/// The readers of the three kinds; none refuses a record, and a record too
/// short for its form throws ZaError(eEndOfFile).
ZaDgAttributeLinkagePtr zadgReadThicknessLinkage(const std::uint8_t* record, std::uint32_t size);
ZaDgAttributeLinkagePtr zadgReadMaterialLinkage(const std::uint8_t* record, std::uint32_t size);
ZaDgAttributeLinkagePtr zadgReadInfiniteLineLinkage(const std::uint8_t* record, std::uint32_t size);
