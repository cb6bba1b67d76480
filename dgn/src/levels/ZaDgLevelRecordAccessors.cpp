// The level record's own accessors: the stored values and flag bits with
// their 0/1 check, the materials and the true colours of its colour fields.
#include "dgn/colors/ZaDgColorTable.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/levels/ZaDgLevelTable.h"

namespace {
constexpr std::uint32_t kInvalidInput = 5;
}  // namespace

#define ZA_DG_LEVEL_VALUE(stem, field)                                  \
  std::uint32_t CDGLevel::Get##stem() const { return m_data.field; }   \
  Dgn8::Error CDGLevel::Set##stem(std::uint32_t value) {               \
    m_data.field = value;                                               \
    return Dgn8::Error(0);                                              \
  }
ZA_DG_LEVEL_VALUE(Code, code)
ZA_DG_LEVEL_VALUE(ElementColor, elementColor)
ZA_DG_LEVEL_VALUE(ElementFillColor, elementFillColor)
ZA_DG_LEVEL_VALUE(ElementLineStyle, elementLineStyle)
ZA_DG_LEVEL_VALUE(ElementLineWeight, elementLineWeight)
ZA_DG_LEVEL_VALUE(OverrideColor, overrideColor)
ZA_DG_LEVEL_VALUE(OverrideFillColor, overrideFillColor)
ZA_DG_LEVEL_VALUE(OverrideLineStyle, overrideLineStyle)
ZA_DG_LEVEL_VALUE(OverrideLineWeight, overrideLineWeight)
#undef ZA_DG_LEVEL_VALUE

#define ZA_DG_LEVEL_BIT(stem, mask)                                                         \
  Dgn8::Bool CDGLevel::Get##stem() const { return (m_data.flags & (mask)) ? 1 : 0; }      \
  Dgn8::Error CDGLevel::Set##stem(Dgn8::Bool on) {                                        \
    if (on != 0 && on != 1) return Dgn8::Error(kInvalidInput);                            \
    m_data.flags = std::uint16_t(on ? (m_data.flags | (mask)) : (m_data.flags & ~(mask))); \
    return Dgn8::Error(0);                                                                \
  }
ZA_DG_LEVEL_BIT(UsingOverrideColor, 0x0001u)
ZA_DG_LEVEL_BIT(UsingOverrideLineStyle, 0x0002u)
ZA_DG_LEVEL_BIT(UsingOverrideLineWeight, 0x0004u)
ZA_DG_LEVEL_BIT(UsingOverrideFillColor, 0x0008u)
ZA_DG_LEVEL_BIT(IsDisplayed, 0x0020u)
#undef ZA_DG_LEVEL_BIT

ZaDgAssignedMaterial CDGLevel::getAssignedMaterial(std::uint32_t index) const {
  if (index >= m_assigned.size()) return ZaDgAssignedMaterial();
  auto it = m_assigned.begin();
  std::advance(it, index);
  return {it->first, it->second};
}

void CDGLevel::addAssignedMaterial(const ZaDgAssignedMaterial& material, bool) {
  m_assigned[material.colorIndex] = material.materialName;
}

void CDGLevel::setAssignedMaterial(std::uint32_t index, const ZaDgAssignedMaterial& material, bool update) {
  if (index < m_assigned.size()) addAssignedMaterial(material, update);
}

void CDGLevel::deleteAssignedMaterial(std::uint32_t index, bool) {
  if (index >= m_assigned.size()) return;
  auto it = m_assigned.begin();
  std::advance(it, index);
  m_assigned.erase(it);
}

void CDGLevel::deleteAssignedMaterial(const ZaDgAssignedMaterial& material, bool) {
  auto it = m_assigned.find(material.colorIndex);
  if (it != m_assigned.end() && it->second.compare(material.materialName) == 0) m_assigned.erase(it);
}

ZaDgCmColor CDGLevel::extendedColor(std::uint32_t index) const {
  ZaRxObject* database = isDBRO() ? elementId().database() : ownDatabase();
  ZaDgCmColor color;
  ZaDgColorTable::getExtendedColor(database, index, color);
  return color;
}

ZaDgCmColor CDGLevel::getTrueColorOverride() const {
  return isTrueColorOverride() ? extendedColor(m_data.overrideColor) : ZaDgCmColor();
}

ZaDgCmColor CDGLevel::getTrueColorElement() const {
  return isTrueColorElement() ? extendedColor(m_data.elementColor) : ZaDgCmColor();
}

// ----- The public level record -----
namespace {
ZaDgElementId materialOf(const ZaDgLevelTableRecord& level, std::uint64_t handle) {
  ZaDgDatabase* database = zadgDatabaseOf(level.database());
  return database && handle ? database->getElementId(ZaDbHandle(handle)) : ZaDgElementId();
}
}  // namespace

ZaDgElementId ZaDgLevelTableRecord::getOverrideMaterial() const {
  return materialOf(*this, rec().getOverrideMaterialId());
}

ZaDgElementId ZaDgLevelTableRecord::getByLevelMaterial() const {
  return materialOf(*this, rec().getByLevelMaterialId());
}

void ZaDgLevelTableRecord::setAssignedMaterial(std::uint32_t index, const ZaDgAssignedMaterial& material) {
  assertWriteEnabled();
  rec().setAssignedMaterial(index, material, true);
}

void ZaDgLevelTableRecord::addAssignedMaterial(const ZaDgAssignedMaterial& material) {
  assertWriteEnabled();
  rec().addAssignedMaterial(material, true);
}

void ZaDgLevelTableRecord::deleteAssignedMaterial(std::uint32_t index) {
  assertWriteEnabled();
  rec().deleteAssignedMaterial(index, true);
}

ZaCmEntityColor ZaDgLevelTableRecord::getTrueColorOverride() const {
  return rec().getTrueColorOverride().entityColor();
}
