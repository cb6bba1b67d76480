// Section settings filing: the set records only, by type and then by kind
// of geometry, in DWG and DXF. Counts come from outside bytes: records are
// read one by one and nothing is sized by a count.
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/section/ZaDbSectionSettings.h"
#include "runtime/rx/ZaError.h"

namespace slit = ZaDbFileLiterals::Section;
using Settings = ZaDbSectionSettingsImpl;

namespace zadb_section_settings_filing {
void dwgInGeometry(ZaDbDwgFiler* filer, Settings::GeometrySettings& g) {
  filer->rdInt32();
  g.geometry = filer->rdInt32();
  g.setFlags(filer->rdInt32());
  g.color.dwgIn(filer);
  g.layer = filer->rdString();
  g.linetype = filer->rdString();
  g.linetypeScale = filer->rdDouble();
  g.plotStyleName = filer->rdString();
  g.lineWeight = filer->rdInt32();
  g.faceTransparency = filer->rdInt16();
  g.edgeTransparency = filer->rdInt16();
  g.patternType = filer->rdInt16();
  g.patternName = filer->rdString();
  if (g.patternType == 1 && g.patternName.isEmpty()) g.patternName = slit::kPatternSolid;
  g.hatchAngle = filer->rdDouble();
  g.hatchSpacing = filer->rdDouble();
  g.hatchScale = filer->rdDouble();
}

void dwgOutGeometry(ZaDbDwgFiler* filer, std::int32_t type, const Settings::GeometrySettings& g) {
  filer->wrInt32(type);
  filer->wrInt32(g.geometry);
  filer->wrInt32(g.flags());
  g.color.dwgOut(filer);
  filer->wrString(g.layer);
  filer->wrString(g.linetype);
  filer->wrDouble(g.linetypeScale);
  filer->wrString(g.plotStyleName);
  filer->wrInt32(g.lineWeight);
  filer->wrInt16(std::int16_t(g.faceTransparency));
  filer->wrInt16(std::int16_t(g.edgeTransparency));
  filer->wrInt16(std::int16_t(g.patternType));
  filer->wrString(g.patternName);
  filer->wrDouble(g.hatchAngle);
  filer->wrDouble(g.hatchSpacing);
  filer->wrDouble(g.hatchScale);
}

/// A count of records that the rest of a file record cannot hold (each
/// takes more than one byte) ends the read.
void checkCount(ZaDbDwgFiler* filer, std::int32_t count) {
  if (count < 0 || std::uint64_t(count) > filer->bytesLeft()) throw ZaError(eInvalidInput);
}

void dwgInType(ZaDbDwgFiler* filer, Settings::TypeSettings& t) {
  t.type = filer->rdInt32();
  t.generation = filer->rdInt32();
  const std::int32_t sources = filer->rdInt32();
  checkCount(filer, sources);
  t.sourceObjects.clear();
  for (std::int32_t i = 0; i < sources; ++i) t.sourceObjects.push_back(filer->rdSoftPointerId());
  t.destinationBlock = filer->rdSoftPointerId();
  t.destinationFile = filer->rdString();
  const std::int32_t count = filer->rdInt32();
  checkCount(filer, count);
  for (std::int32_t i = 0; i < count; ++i) {
    Settings::GeometrySettings g;
    dwgInGeometry(filer, g);
    t.geometry[g.geometry] = g;
  }
}

void dwgOutType(ZaDbDwgFiler* filer, const Settings::TypeSettings& t) {
  filer->wrInt32(t.type);
  filer->wrInt32(t.generation);
  filer->wrInt32(std::int32_t(t.sourceObjects.size()));
  for (const ZaDbObjectId& id : t.sourceObjects) filer->wrSoftPointerId(id);
  filer->wrSoftPointerId(t.destinationBlock);
  filer->wrString(t.destinationFile);
  filer->wrInt32(std::int32_t(t.geometry.size()));
  for (const auto& [kind, g] : t.geometry) dwgOutGeometry(filer, t.type, g);
}
}  // namespace zadb_section_settings_filing

namespace sfil = zadb_section_settings_filing;

void Settings::dwgInSettings(ZaDbDwgFiler* filer) {
  m_currentType = filer->rdInt32();
  const std::int32_t count = filer->rdInt32();
  sfil::checkCount(filer, count);
  for (std::int32_t i = 0; i < count; ++i) {
    TypeSettings t;
    sfil::dwgInType(filer, t);
    m_current[t.type] = t;
  }
}

void Settings::dwgOutSettings(ZaDbDwgFiler* filer) const {
  filer->wrInt32(m_currentType);
  filer->wrInt32(std::int32_t(m_current.size()));
  for (const auto& [type, t] : m_current) sfil::dwgOutType(filer, t);
}

ZaResult ZaDbSectionSettings::dwgInFields(ZaDbDwgFiler* filer) {
  assertWriteEnabled();
  const ZaResult result = ZaDbObject::dwgInFields(filer);
  if (result != eOk) return result;
  settingsImpl()->dwgInSettings(filer);
  return eOk;
}

ZaResult ZaDbSectionSettings::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  const ZaResult result = ZaDbObject::dwgOutFields(filer);
  if (result != eOk) return result;
  settingsImpl()->dwgOutSettings(filer);
  return eOk;
}

// ----- DXF -----

namespace zadb_section_settings_filing {
void dxfOutGeometry(ZaDbDxfFiler* filer, std::int32_t type, const Settings::GeometrySettings& g) {
  filer->wrString(2, slit::kGeometrySettings);
  filer->wrInt32(90, type);
  filer->wrInt32(91, g.geometry);
  filer->wrInt32(92, g.flags());
  g.color.dxfOut(filer, 0);
  filer->wrString(8, g.layer);
  filer->wrString(6, g.linetype);
  filer->wrDouble(40, g.linetypeScale);
  filer->wrString(1, g.plotStyleName);
  if (filer->dwgVersion() > ZaDb::kDHL_1014) filer->wrInt16(370, std::int16_t(g.lineWeight));
  filer->wrInt16(70, std::int16_t(g.faceTransparency));
  filer->wrInt16(71, std::int16_t(g.edgeTransparency));
  filer->wrInt16(72, std::int16_t(g.patternType));
  filer->wrString(2, g.patternName);
  filer->wrDouble(41, g.hatchAngle);
  filer->wrDouble(42, g.hatchSpacing);
  filer->wrDouble(43, g.hatchScale);
  filer->wrString(3, slit::kGeometrySettingsEnd);
}

void dxfOutType(ZaDbDxfFiler* filer, const Settings::TypeSettings& t) {
  filer->wrString(1, slit::kTypeSettings);
  filer->wrInt32(90, t.type);
  filer->wrInt32(91, t.generation);
  filer->wrInt32(92, std::int32_t(t.sourceObjects.size()));
  for (const ZaDbObjectId& id : t.sourceObjects) filer->wrObjectId(330, id);
  filer->wrObjectId(331, t.destinationBlock);
  filer->wrString(1, t.destinationFile);
  filer->wrInt32(93, std::int32_t(t.geometry.size()));
  for (const auto& [kind, g] : t.geometry) dxfOutGeometry(filer, t.type, g);
  filer->wrString(3, slit::kTypeSettingsEnd);
}

bool more(ZaDbDxfFiler* filer) { return !filer->atEOF() && !filer->atEndOfObject(); }

void dxfInGeometry(ZaDbDxfFiler* filer, Settings::GeometrySettings& g) {
  while (more(filer)) {
    switch (filer->nextItem()) {
      case 1: g.plotStyleName = filer->rdString(); break;
      case 2:
        g.patternName = filer->rdString();
        if (g.patternType == 1 && g.patternName.isEmpty()) g.patternName = slit::kPatternSolid;
        break;
      case 3: filer->rdString(); return;
      case 6: g.linetype = filer->rdString(); break;
      case 8: g.layer = filer->rdString(); break;
      case 40: g.linetypeScale = filer->rdDouble(); break;
      case 41: g.hatchAngle = filer->rdDouble(); break;
      case 42: g.hatchSpacing = filer->rdDouble(); break;
      case 43: g.hatchScale = filer->rdDouble(); break;
      case 62: filer->pushBackItem(), g.color.dxfIn(filer, 0); break;
      case 70: g.faceTransparency = filer->rdInt16(); break;
      case 71: g.edgeTransparency = filer->rdInt16(); break;
      case 72: g.patternType = filer->rdInt16(); break;
      case 90: filer->rdInt32(); break;
      case 91: g.geometry = filer->rdInt32(); break;
      case 92: g.setFlags(filer->rdInt32()); break;
      case 370: g.lineWeight = filer->rdInt16(); break;
      default: break;
    }
  }
}

void readSources(ZaDbDxfFiler* filer, Settings::TypeSettings& t) {
  while (more(filer)) {
    if (filer->nextItem() != 330) {
      filer->pushBackItem();
      return;
    }
    t.sourceObjects.push_back(filer->rdObjectId());
  }
}

ZaResult readGeometryRecords(ZaDbDxfFiler* filer, Settings::TypeSettings& t, std::int32_t count) {
  for (std::int32_t i = 0; i < count && more(filer); ++i) {
    if (filer->nextItem() != 2) return eBadDxfSequence;
    if (filer->rdString().iCompare(slit::kGeometrySettings) != 0) continue;
    Settings::GeometrySettings g;
    dxfInGeometry(filer, g);
    t.geometry[g.geometry] = g;
  }
  return eOk;
}

ZaResult dxfInType(ZaDbDxfFiler* filer, Settings::TypeSettings& t) {
  while (more(filer)) {
    switch (filer->nextItem()) {
      case 1: t.destinationFile = filer->rdString(); break;
      case 3:
        if (filer->rdString().iCompare(slit::kTypeSettingsEnd) == 0) return eOk;
        break;
      case 90: t.type = filer->rdInt32(); break;
      case 91: t.generation = filer->rdInt32(); break;
      case 92: filer->rdInt32(), readSources(filer, t); break;
      case 331: t.destinationBlock = filer->rdObjectId(); break;
      case 93:
        if (const ZaResult r = readGeometryRecords(filer, t, filer->rdInt32()); r != eOk) return r;
        break;
      default: break;
    }
  }
  return eOk;
}
}  // namespace zadb_section_settings_filing

void Settings::dxfOutSettings(ZaDbDxfFiler* filer) const {
  filer->wrSubclassMarker(slit::kSettingsClassName);
  filer->wrInt32(90, m_currentType);
  filer->wrInt32(91, std::int32_t(m_current.size()));
  for (const auto& [type, t] : m_current) sfil::dxfOutType(filer, t);
}

ZaResult Settings::dxfInSettings(ZaDbDxfFiler* filer) {
  while (sfil::more(filer)) {
    const int code = filer->nextItem();
    if (code == 90) m_currentType = filer->rdInt32();
    if (code != 91) continue;
    const std::int32_t count = filer->rdInt32();
    for (std::int32_t i = 0; i < count && sfil::more(filer); ++i) {
      if (filer->nextItem() != 1) return eBadDxfSequence;
      if (filer->rdString().iCompare(slit::kTypeSettings) != 0) continue;
      TypeSettings t;
      const ZaResult result = sfil::dxfInType(filer, t);
      if (result != eOk) return result;
      m_current[t.type] = t;
    }
  }
  return eOk;
}

ZaResult ZaDbSectionSettings::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  const ZaResult result = ZaDbObject::dxfInFields(filer);
  if (result != eOk) return result;
  if (!filer->atSubclassData(slit::kSettingsClassName)) return eOk;
  return settingsImpl()->dxfInSettings(filer);
}

ZaResult ZaDbSectionSettings::dxfOutFields(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  const ZaResult result = ZaDbObject::dxfOutFields(filer);
  if (result != eOk) return result;
  settingsImpl()->dxfOutSettings(filer);
  return eOk;
}
