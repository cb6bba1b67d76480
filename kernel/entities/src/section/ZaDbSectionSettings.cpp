// Section settings: registration, the built-in defaults, the lookup that
// answers set values before defaults, and the getters and setters.
#include "entities/section/ZaDbSectionSettings.h"

#include "database/root/ZaDbFileLiterals.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"

namespace slit = ZaDbFileLiterals::Section;
using Settings = ZaDbSectionSettingsImpl;

ZA_DEFINE_RX_COMMON_MEMBERS(ZaDbSectionSettings, ZaDbObject)
ZaRxObjectPtr ZaDbSectionSettings::pseudoConstructor() {
  return ZaRxObjectPtr(new ZaDbSectionSettings, kZaRxObjAttach);
}
void ZaDbSectionSettings::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  if (g_pZaDbSectionSettingsDesc) throw ZaError(eExtendedError);
  g_pZaDbSectionSettingsDesc =
      newZaRxClass(slit::kSettingsClassName, ZaDbObject::desc(), &pseudoConstructor, ZaDb::kDHL_2100a, 0, 0x400,
                   slit::kSettingsDxfName, ZaDbFileLiterals::kObjectDbxClasses, appNameChangeFunc, 0x180);
}

ZaDbSectionSettings::ZaDbSectionSettings() : ZaDbObject(new ZaDbSectionSettingsImpl) {}

Settings* Settings::getImpl(const ZaDbSectionSettings* settings) { return settings->settingsImpl(); }

Settings::GeometrySettings::GeometrySettings()
    : plotStyleName(slit::kPlotStyleByColor), layer(slit::kLayerZero), linetype(slit::kLinetypeContinuous) {}

std::int32_t Settings::GeometrySettings::flags() const {
  return (visibility ? 1 : 0) | (hiddenLine ? 2 : 0) | (hatchVisibility ? 4 : 0) | (divisionLines ? 8 : 0);
}

void Settings::GeometrySettings::setFlags(std::int32_t f) {
  visibility = (f & 1) != 0;
  hiddenLine = (f & 2) != 0;
  hatchVisibility = (f & 4) != 0;
  divisionLines = (f & 8) != 0;
}

// ----- Defaults -----

namespace zadb_section_settings {
/// One row of the built-in defaults: kind, visible, colour index (0 by
/// layer), dashed linetype, lineweight, layer "0" (else empty), hatch
/// visible, pattern type, "SOLID" pattern name, face and edge transparency,
/// hidden line.
struct DefaultRow {
  std::int32_t type, kind;
  bool visible;
  std::int16_t colorIndex;
  bool dashed;
  std::int32_t lineWeight;
  bool layerZero, hatchVisible;
  std::int32_t patternType;
  bool solid;
  int transparency;
  bool hiddenLine;
};
constexpr DefaultRow kDefaults[] = {
    {2, 2, true, 8, false, -1, true, true, 1, true, 0, false},
    {2, 4, true, 0, false, -1, true, false, 0, false, 0, true},
    {2, 8, false, 1, true, -1, true, false, 0, false, 0, true},
    {2, 16, true, 1, true, -1, true, false, 0, false, 0, false},
    {4, 1, true, 0, false, -1, true, false, 0, false, 0, false},
    {4, 2, true, 8, false, -1, true, true, 1, true, 0, false},
    {4, 4, false, 0, false, -1, true, false, 0, false, 0, false},
    {4, 8, false, 1, true, -1, true, false, 0, false, 0, false},
    {4, 16, false, 0, false, -1, true, false, 0, false, 0, false},
    {1, 1, false, 8, false, -3, false, false, 0, false, 0, false},
    {1, 2, true, 8, false, -3, false, true, 1, true, 0, false},
    {1, 4, false, 8, false, -1, true, false, 0, true, 0, false},
    {1, 8, false, 1, true, -3, false, false, 0, false, 50, false},
    {1, 16, false, 8, false, -1, true, false, 0, true, 0, false},
};

Settings::GeometrySettings entryOf(const DefaultRow& row) {
  Settings::GeometrySettings g;
  g.geometry = row.kind;
  g.visibility = row.visible;
  if (row.colorIndex != 0) g.color.setColorIndex(row.colorIndex);
  if (row.dashed) g.linetype = slit::kLinetypeDashed;
  g.lineWeight = row.lineWeight;
  if (!row.layerZero) g.layer = ZaString();
  g.hatchVisibility = row.hatchVisible;
  g.patternType = row.patternType;
  if (row.solid) g.patternName = slit::kPatternSolid;
  g.faceTransparency = g.edgeTransparency = row.transparency;
  g.hiddenLine = row.hiddenLine;
  g.divisionLines = false;
  return g;
}
}  // namespace zadb_section_settings

Settings::ZaDbSectionSettingsImpl() {
  init(ZaDbSectionSettings::kType2d);
  init(ZaDbSectionSettings::kType3d);
  init(ZaDbSectionSettings::kTypeLive);
}

void Settings::init(std::int32_t type) {
  TypeSettings& record = m_defaults[type];
  record.type = type;
  for (const auto& row : zadb_section_settings::kDefaults)
    if (row.type == type) record.geometry[row.kind] = zadb_section_settings::entryOf(row);
}

Settings::TypeSettings& Settings::defaultRecord(std::int32_t type) {
  auto [it, added] = m_defaults.try_emplace(type);
  if (added) it->second.type = type;
  return it->second;
}

Settings::GeometrySettings Settings::defaultEntry(std::int32_t type, std::int32_t kind) {
  const TypeSettings& record = defaultRecord(type);
  const auto it = record.geometry.find(kind);
  if (it != record.geometry.end()) return it->second;
  GeometrySettings fresh;
  return fresh;
}

// ----- Lookup -----

Settings::TypeSettings& Settings::readRecord(std::int32_t type, std::int32_t geometry) {
  const auto it = m_current.find(type);
  if (it != m_current.end() && (geometry <= 0 || it->second.geometry.count(geometry))) return it->second;
  return defaultRecord(type);
}

const Settings::GeometrySettings& Settings::readEntry(std::int32_t type, std::int32_t geometry) {
  return readRecord(type, geometry).geometry[geometry];
}

Settings::TypeSettings& Settings::writeRecord(std::int32_t type, std::int32_t geometry) {
  auto [it, added] = m_current.try_emplace(type);
  if (added) it->second.type = type;
  for (std::int32_t kind = 1; kind <= 16; kind <<= 1)
    if ((geometry & kind) && !it->second.geometry.count(kind)) it->second.geometry[kind] = defaultEntry(type, kind);
  return it->second;
}

void Settings::reset() {
  for (auto& [type, record] : m_current) {
    const TypeSettings& defaults = defaultRecord(type);
    record.generation = defaults.generation;
    record.sourceObjects = defaults.sourceObjects;
    record.destinationBlock = defaults.destinationBlock;
    record.destinationFile = defaults.destinationFile;
    for (auto& [kind, entry] : record.geometry) entry = defaultEntry(type, kind);
  }
}

void Settings::reset(std::int32_t type) {
  m_current.erase(type);
  TypeSettings record = defaultRecord(type);
  record.geometry.clear();
  m_current[type] = record;
}

// ----- Object level -----

ZaDbSectionSettings::SectionType ZaDbSectionSettings::currentSectionType() const {
  return assertReadEnabled(), SectionType(settingsImpl()->m_currentType);
}
void ZaDbSectionSettings::setCurrentSectionType(SectionType type) {
  assertWriteEnabled(), settingsImpl()->m_currentType = type;
}
void ZaDbSectionSettings::reset() { assertWriteEnabled(), settingsImpl()->reset(); }
void ZaDbSectionSettings::reset(SectionType type) { assertWriteEnabled(), settingsImpl()->reset(type); }

// ----- Type level -----

ZaDbSectionSettings::Generation ZaDbSectionSettings::generationOptions(SectionType type) const {
  return assertReadEnabled(), Generation(settingsImpl()->readRecord(type, 0).generation);
}
void ZaDbSectionSettings::setGenerationOptions(SectionType type, Generation options) {
  assertWriteEnabled(), settingsImpl()->writeRecord(type, 0).generation = options;
}
void ZaDbSectionSettings::getSourceObjects(SectionType type, ZaDbObjectIdArray& ids) const {
  assertReadEnabled(), ids = settingsImpl()->readRecord(type, 0).sourceObjects;
}
void ZaDbSectionSettings::setSourceObjects(SectionType type, const ZaDbObjectIdArray& ids) {
  assertWriteEnabled(), settingsImpl()->writeRecord(type, 0).sourceObjects = ids;
}
ZaDbObjectId ZaDbSectionSettings::destinationBlock(SectionType type) const {
  return assertReadEnabled(), settingsImpl()->readRecord(type, 0).destinationBlock;
}
void ZaDbSectionSettings::setDestinationBlock(SectionType type, const ZaDbObjectId& id) {
  assertWriteEnabled(), settingsImpl()->writeRecord(type, 0).destinationBlock = id;
}
ZaString ZaDbSectionSettings::destinationFile(SectionType type) const {
  return assertReadEnabled(), settingsImpl()->readRecord(type, 0).destinationFile;
}
void ZaDbSectionSettings::setDestinationFile(SectionType type, const ZaString& fileName) {
  assertWriteEnabled(), settingsImpl()->writeRecord(type, 0).destinationFile = fileName;
}

// ----- Geometry level -----

#define ZA_SECTION_SETTING(Getter, Setter, Type, Field)                                 \
  Type ZaDbSectionSettings::Getter(SectionType type, Geometry geometry) const {        \
    assertReadEnabled();                                                               \
    return Type(settingsImpl()->readEntry(type, geometry).Field);                      \
  }                                                                                    \
  void ZaDbSectionSettings::Setter(SectionType type, Geometry geometry, Type value) {  \
    assertWriteEnabled();                                                              \
    settingsImpl()->forEachKind(type, geometry, [&](Settings::GeometrySettings& g) {   \
      g.Field = value;                                                                 \
    });                                                                                \
  }

ZA_SECTION_SETTING(visibility, setVisibility, bool, visibility)
ZA_SECTION_SETTING(linetypeScale, setLinetypeScale, double, linetypeScale)
ZA_SECTION_SETTING(lineWeight, setLineWeight, ZaDb::LineWeight, lineWeight)
ZA_SECTION_SETTING(faceTransparency, setFaceTransparency, int, faceTransparency)
ZA_SECTION_SETTING(edgeTransparency, setEdgeTransparency, int, edgeTransparency)
ZA_SECTION_SETTING(hatchVisibility, setHatchVisibility, bool, hatchVisibility)
ZA_SECTION_SETTING(hatchAngle, setHatchAngle, double, hatchAngle)
ZA_SECTION_SETTING(hatchSpacing, setHatchSpacing, double, hatchSpacing)
ZA_SECTION_SETTING(hatchScale, setHatchScale, double, hatchScale)
ZA_SECTION_SETTING(hiddenLine, setHiddenLine, bool, hiddenLine)
ZA_SECTION_SETTING(divisionLines, setDivisionLines, bool, divisionLines)
#undef ZA_SECTION_SETTING

#define ZA_SECTION_REF_SETTING(Getter, Setter, Type, Field)                                   \
  Type ZaDbSectionSettings::Getter(SectionType type, Geometry geometry) const {              \
    assertReadEnabled();                                                                     \
    return settingsImpl()->readEntry(type, geometry).Field;                                  \
  }                                                                                          \
  void ZaDbSectionSettings::Setter(SectionType type, Geometry geometry, const Type& value) { \
    assertWriteEnabled();                                                                    \
    settingsImpl()->forEachKind(type, geometry, [&](Settings::GeometrySettings& g) {         \
      g.Field = value;                                                                       \
    });                                                                                      \
  }

ZA_SECTION_REF_SETTING(color, setColor, ZaCmColor, color)
ZA_SECTION_REF_SETTING(plotStyleName, setPlotStyleName, ZaString, plotStyleName)
ZA_SECTION_REF_SETTING(layer, setLayer, ZaString, layer)
ZA_SECTION_REF_SETTING(linetype, setLinetype, ZaString, linetype)
#undef ZA_SECTION_REF_SETTING

void ZaDbSectionSettings::getHatchPattern(SectionType type, Geometry geometry, std::int32_t& patternType,
                                          ZaString& patternName) const {
  assertReadEnabled();
  for (std::int32_t kind = 1; kind <= 16; kind <<= 1) {
    if (!(geometry & kind)) continue;
    const Settings::GeometrySettings& g = settingsImpl()->readEntry(type, kind);
    patternType = g.patternType;
    patternName = g.patternName;
    return;
  }
}

void ZaDbSectionSettings::setHatchPattern(SectionType type, Geometry geometry, std::int32_t patternType,
                                          const ZaString& patternName) {
  assertWriteEnabled();
  settingsImpl()->forEachKind(type, geometry, [&](Settings::GeometrySettings& g) {
    g.patternType = patternType;
    g.patternName = patternName;
  });
}
