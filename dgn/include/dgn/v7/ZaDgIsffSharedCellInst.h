// The shared cell instance of a V7 design file (type 35): a placement of a
// shared cell definition named by its six-character name and unique id,
// with its range, rotation, origin and the overrides of its symbology.
//
// After the 36 header bytes (the same in 2D and 3D files):
//   36 override flags   38 RAD50 name     42 class map   44 levels used
//   52 range (six ints) 76 rotation       148 origin (12 bytes, plain or
//   an association)     160 element id    164 name (6)   170 unique id\0
#pragma once

#include <cstdint>

#include "dgn/v7/ZaDgIsffInterfaces.h"
#include "dgn/v7/ZaDgIsffRecords.h"

/// A shared cell instance; it owns no component records. Its element id
/// is the instance's association id; one other than 0 becomes the
/// record's fixed record index as it is read. An instance made afresh has
/// no overrides, class map 1, level 1 used, a zero range and origin and
/// the identity rotation.
class CIsffSharedCellInst : public CDispHeader, public I_dgSharedCellInst {
 public:
  using CDispHeader::CDispHeader;
  I_dgEntity* GetEntityItf() override { return this; }
  /// The instance's own id field, whatever its linkages hold.
  std::uint32_t GetAssocID() const override { return m_elementId; }
  /// Stores the id field only; properties and linkages stay as they are.
  void SetAssocID(std::uint32_t id) override { m_elementId = id; }
  /// A record shorter than its fields throws ZaError(eEndOfFile).
  void read(CIsffStream& in) override;
  void write(CIsffOutStream& out) const override;

  std::uint16_t GetOverrides() const { return m_overrides; }
  std::uint32_t GetElementId() const { return m_elementId; }
  const CIsffRad50& GetRad50Name() const { return m_rad50; }
  const VN_VERTEX_A* GetOrigin(VN_COORD_MODE& mode) const override;
  ZaString GetName() const override;
  void GetCellRange(VN_VERTEX& low, VN_VERTEX& high) const override;
  std::uint16_t GetCLSMap() const override { return m_classMap; }
  void SetCLSMap(std::uint16_t map) override { m_classMap = map; }
  std::uint64_t GetLevelsUsed() const override { return m_levels; }
  const CMatrix33& GetRotationMatrix() const override { return m_rotation; }
  bool IsColorOverridden() const override { return flag(kColorOverride); }
  bool IsLevelOverridden() const override { return flag(kLevelOverride); }
  bool IsLStyleOverridden() const override { return flag(kStyleOverride); }
  bool IsLWeightOverridden() const override { return flag(kWeightOverride); }
  bool IsClassOverriden() const override { return flag(kClassOverride); }
  bool IsRelativeOverriden() const override { return flag(kRelativeOverride); }
  bool IsAssocPointOverriden() const override { return flag(kAssocOrigin); }
  void SetOrigin(const VN_VERTEX_A& origin, VN_COORD_MODE mode) override;
  void SetName(const ZaString& name) override;
  void SetCellRange(const VN_VERTEX& low, const VN_VERTEX& high) override;
  void SetLevelsUsed(std::uint64_t levels) override { m_levels = levels; }
  void SetRotationMatrix(const CMatrix33& rotation) override { m_rotation = rotation; }
  void SetLevelOverridden(bool on) override { setFlag(kLevelOverride, on); }
  void SetColorOverridden(bool on) override { setFlag(kColorOverride, on); }
  void SetLStyleOverridden(bool on) override { setFlag(kStyleOverride, on); }
  void SetLWeightOverridden(bool on) override { setFlag(kWeightOverride, on); }
  ZaString GetUniqueID() const override;

 private:
  bool flag(std::uint16_t bit) const { return (m_overrides & bit) != 0; }
  void setFlag(std::uint16_t bit, bool on) {
    m_overrides = std::uint16_t(on ? m_overrides | bit : m_overrides & ~unsigned(bit));
  }
  void takeElementId(CIsffStream& in);
  void correctOrigin();

  std::uint16_t m_overrides = 0;
  CIsffRad50 m_rad50;
  std::uint16_t m_classMap = 1;
  std::uint64_t m_levels = 1;
  VN_VERTEX m_rangeLow, m_rangeHigh;
  CMatrix33 m_rotation;
  VN_VERTEX_A m_origin;
  std::uint32_t m_elementId = 0;
  ZaString m_name, m_uniqueId;
};
