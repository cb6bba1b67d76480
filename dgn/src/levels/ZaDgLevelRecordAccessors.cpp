// The level record's own accessors: the stored values and flag bits with
// their 0/1 check, the materials and the true colours of its colour fields.
#include "dgn/colors/ZaDgColorTable.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/levels/ZaDgLevelTable.h"
#include "dgn/colors/ZaDgSymbologyResolution.h"
#include "dgn/linestyles/ZaDgLineStyleTable.h"
#include "runtime/color/ZaCmColorBase.h"
#include "runtime/gi/GiTraits.h"
#include "runtime/rx/RxDictionary.h"
#include "runtime/rx/RxInit.h"

namespace {
// What the flag setters return for a value other than 0 or 1; the flags then stay as they were.
constexpr std::uint32_t kInvalidInput = 5;
}  // namespace

// The setters made here store the value as it comes and report 0 for success. They do not check
// for write access, which the public record's setters do before reaching the data.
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
  // The index is a position within m_assigned, not a colour index, so the entry is reached by
  // stepping from the start. Positions can shift when entries come or go. Past the end the result
  // is a default material.
  if (index >= m_assigned.size()) return ZaDgAssignedMaterial();
  auto it = m_assigned.begin();
  std::advance(it, index);
  return {it->first, it->second};
}

void CDGLevel::addAssignedMaterial(const ZaDgAssignedMaterial& material, bool) {
  // Each colour index holds one material name, so adding a second material for the same colour
  // replaces the first.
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
  // Colour and name must both match: if the colour has since been given another material, that
  // entry stays.
  if (it != m_assigned.end() && it->second.compare(material.materialName) == 0) m_assigned.erase(it);
}

ZaDgCmColor CDGLevel::extendedColor(std::uint32_t index) const {
  // A record not yet resident in a database has no id to ask, so its own database pointer supplies
  // the colour table.
  ZaRxObject* database = isDBRO() ? elementId().database() : ownDatabase();
  ZaDgCmColor color;
  ZaDgColorTable::getExtendedColor(database, index, color);
  return color;
}

// Gives a default colour when the override field holds no true-colour reference. Callers that must
// tell the two apart need isTrueColorOverride().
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
  // A handle of 0 means that no material is set, so it is not looked up; the result is then a null
  // id, as it is for a level without a database.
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

void ZaDgLevelTableRecord::getElementColor(ZaCmColorBase& color) const {
  // The value is cut to 16 bits and then read as signed: a stored 0xFFFFFFFF arrives as -1, and
  // 200 stays 200.
  color.setColorIndex(std::int16_t(std::uint16_t(data().elementColor)));
}

void ZaDgLevelTableRecord::setElementColor(const ZaCmColorBase& color) {
  setElementColorIndex(std::uint16_t(color.colorIndex()));
}

void ZaDgLevelTableRecord::getOverrideColor(ZaCmColorBase& color) const {
  color.setColorIndex(std::int16_t(std::uint16_t(data().overrideColor)));
}

void ZaDgLevelTableRecord::setOverrideColor(const ZaCmColorBase& color) {
  setOverrideColorIndex(std::uint16_t(color.colorIndex()));
}

namespace {
// The handle and name of a material record; 0 and empty for anything
// else. The material class is looked up by name: it lives with the
// materials, above the levels.
std::uint64_t materialRecord(const ZaDgElementId& id, ZaString& name) {
  // Emptied first so that each early return below leaves handle and name agreeing on "no
  // material".
  name = ZaString();
  if (id.isNull()) return 0;
  ZaRxClass* materialClass = ZaRxClass::cast(zarxClassDictionary()->getAt(L"ZaDgMaterialTableRecord").get());
  ZaDgElementPtr element = id.openObject(ZaDg::kForRead);
  // If the material class is not registered in the dictionary, the id cannot be checked and counts
  // as no material.
  if (element.isNull() || !materialClass || !element->isA()->isDerivedFrom(materialClass)) return 0;
  if (ZaDgTableRecordPtr record = ZaDgTableRecord::cast(element.get()); !record.isNull()) name = record->getName();
  const std::uint64_t handle = std::uint64_t(id.getHandle());
  // A name without a handle would leave the level half assigned, so both are dropped together.
  if (handle == 0) name = ZaString();
  return handle;
}
}  // namespace

// Handle, name and palette change as one. A null id or an element that is no material clears all
// three. The palette is emptied even for a valid material, so a caller that wants one has to set
// it after this call.
void ZaDgLevelTableRecord::setOverrideMaterial(const ZaDgElementId& id) {
  assertWriteEnabled();
  ZaString name;
  rec().setOverrideMaterialId(materialRecord(id, name));
  rec().setOverrideMaterialName(name);
  rec().setOverrideMaterialPalette(ZaString());
}

void ZaDgLevelTableRecord::setByLevelMaterial(const ZaDgElementId& id) {
  assertWriteEnabled();
  ZaString name;
  rec().setByLevelMaterialId(materialRecord(id, name));
  rec().setByLevelMaterialName(name);
  rec().setByLevelMaterialPalette(ZaString());
}

void ZaDgLevelTableRecord::setOverrideMaterialName(const ZaString& name) {
  assertWriteEnabled();
  rec().setOverrideMaterialName(name);
}

void ZaDgLevelTableRecord::setOverrideMaterialPalette(const ZaString& palette) {
  assertWriteEnabled();
  rec().setOverrideMaterialPalette(palette);
}

void ZaDgLevelTableRecord::setByLevelMaterialName(const ZaString& name) {
  assertWriteEnabled();
  rec().setByLevelMaterialName(name);
}

void ZaDgLevelTableRecord::setByLevelMaterialPalette(const ZaString& palette) {
  assertWriteEnabled();
  rec().setByLevelMaterialPalette(palette);
}

ZaResult ZaDgLevelTableRecord::subErase(bool erasing) {
  // The level with entry id 64 cannot be erased, but undoing an erase is still let through.
  // subSetAttributes treats the same id as a default level.
  if (erasing && getEntryId() == 64) return eCannotBeErasedByCaller;
  return ZaDgTableRecord::subErase(erasing);
}

// ----- The level as a layer -----
namespace {
constexpr std::uint32_t kLayerFrozen = 0x40000, kLayerOff = 0x80000, kLayerPlottable = 0x100000;
constexpr std::uint32_t kLayerDefault = 0x20000;

std::uint32_t withFlag(std::uint32_t flags, std::uint32_t flag, bool on) { return on ? flags | flag : flags & ~flag; }

// DGN colour indices name colours of the palette; another index draws as
// index 0.
ZaCmEntityColor layerColor(std::uint32_t index) {
  ZaDgCmEntityColor color;
  color.setColorIndex(std::int16_t(index <= 255 ? index : 0));
  return color;
}

// The built-in styles 1 to 7 have a form of their own for a weight above 0.
ZaDbStub* layerLineType(const ZaDgDatabase* database, std::uint32_t entryId, std::uint32_t weight) {
  if (!database || entryId == 0) return nullptr;
  ZaSmartPtr<ZaDgLineStyleTable> table = database->getLineStyleTable(ZaDg::kForRead);
  if (table.isNull()) return nullptr;
  const auto* impl = dynamic_cast<const ZaDgLineStyleTableImpl*>(table->impl());
  // Style 3 with weight 2 takes the special form, while style 3 with weight 0 or style 12 with
  // weight 2 comes from the table. If the table has another implementation class, the plain lookup
  // serves for every style.
  const ZaDgElementId id = weight != 0 && entryId <= 7 && impl ? impl->getLineStyleForNonZeroLineWeight(entryId)
                                                              : table->getAt(entryId, false);
  return id.stub();
}
}  // namespace

std::uint32_t ZaDgLevelTableRecord::subSetAttributes(ZaGiDrawableTraits* traits) const {
  // Starts from the base class's flags and then forces three bits from the level's own state, so
  // those bits never keep the base's value.
  std::uint32_t flags = ZaDgTableRecord::subSetAttributes(traits);
  flags = withFlag(flags, kLayerFrozen, getIsFrozenFlag());
  // The sense is reversed: the level stores "displayed" while the layer flag means "off".
  flags = withFlag(flags, kLayerOff, !getIsDisplayedFlag());
  flags = withFlag(flags, kLayerPlottable, getIsPlotFlag());
  // Traits that are null or not layer traits still get correct flags back; only the colour, line
  // type and weight are left out. queryX hands over a reference, which the release() below gives
  // back.
  ZaGiLayerTraits* layer = traits ? static_cast<ZaGiLayerTraits*>(traits->queryX(ZaGiLayerTraits::desc())) : nullptr;
  if (layer) {
    // 0xFFFFFFFF means that the level has no colour of its own, so the colour already in the
    // traits is left alone.
    if (data().elementColor != 0xFFFFFFFFu) layer->setColor(layerColor(data().elementColor));
    layer->setLinetype(layerLineType(zadgDatabaseOf(database()), data().elementLineStyle, data().elementLineWeight));
    layer->setLineweight(ZaDb::LineWeight(data().elementLineWeight));
    layer->release();
  }
  // The bit is only added for entry ids 0 and 64. For other levels it stays as the base class
  // returned it.
  if (getEntryId() == 0 || getEntryId() == 64) flags |= kLayerDefault;
  return flags;
}
