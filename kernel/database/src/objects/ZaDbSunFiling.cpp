// The sun in DWG and DXF files, saved to older versions and loaded from
// them.
#include "database/database/ZaDbDatabase.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/root/ZaDbFileLiterals.h"
#include "filing/ZaDbSavedByMark.h"
#include "database/objects/ZaDbSun.h"
#include "database/object/ZaResBuf.h"

namespace zadb_sunfiling {
// Writes the sun to DWG and DXF and reads it back, the base class data first in each case. DWG
// fields carry no labels, so dwgInFields() has to read them in exactly the order and widths that
// dwgOutFields() writes. DXF fields are found by group code and may come in any order. Both
// readers ignore a shadow map size that isMapSize() rejects and keep the one already set. The last
// two methods adapt the sun when a drawing is saved to or loaded from an older version.
constexpr std::int32_t kVersion = 1;
// A day has 24 * 60 * 60 * 1000 = 86400000 milliseconds, and counting starts at 0.
constexpr std::uint32_t kLastMillisecond = 86399999;

/// Shadow map sizes a file may set: powers of two from 64 to 4096.
bool isMapSize(int size) { return size >= 64 && size <= 4096 && (size & (size - 1)) == 0; }

ZaDb::DwgVersion versionOf(const ZaDbDxfFiler* f) { return f->dwgVersion(); }
}  // namespace zadb_sunfiling

ZaResult ZaDbSun::dwgOutFields(ZaDbDwgFiler* f) const {
  assertReadEnabled();
  ZaResult result = ZaDbObject::dwgOutFields(f);
  if (result != eOk) return result;
  const ZaDbSunImpl& s = *sunImpl();
  // The version leads the record, because the reader decides by it whether to read on.
  f->wrInt32(zadb_sunfiling::kVersion);
  f->wrBool(s.m_on);
  s.m_color.dwgOut(f);
  f->wrDouble(s.m_intensity);
  f->wrBool(s.m_shadow.shadowsOn());
  s.m_dateTime.dwgOut(f);
  f->wrBool(s.m_dayLightSavings);
  f->wrInt32(s.m_shadow.shadowType());
  f->wrInt16(std::int16_t(s.m_shadow.shadowMapSize()));
  f->wrUInt8(s.m_shadow.shadowMapSoftness());
  return eOk;
}

ZaResult ZaDbSun::dwgInFields(ZaDbDwgFiler* f) {
  assertWriteEnabled();
  ZaResult result = ZaDbObject::dwgInFields(f);
  if (result != eOk) return result;
  ZaDbSunImpl& s = *sunImpl();
  // A version of zero or less ends the reading with success, and the sun keeps the values it had.
  if (f->rdInt32() <= 0) return eOk;
  s.m_on = f->rdBool();
  s.m_color.dwgIn(f);
  s.m_intensity = f->rdDouble();
  s.m_shadow.setShadowsOn(f->rdBool());
  s.m_dateTime.dwgIn(f);
  s.m_dayLightSavings = f->rdBool();
  s.m_shadow.setShadowType(ZaGiShadowParameters::ShadowType(f->rdInt32()));
  // Going through the unsigned type turns a negative value into one of at least 32768, which
  // isMapSize() rejects. A size such as 3000 also fails, as it is no power of two.
  const int mapSize = std::uint16_t(f->rdInt16());
  if (zadb_sunfiling::isMapSize(mapSize)) s.m_shadow.setShadowMapSize(std::uint16_t(mapSize));
  s.m_shadow.setShadowMapSoftness(f->rdUInt8());
  return eOk;
}

ZaResult ZaDbSun::dxfOutFields(ZaDbDxfFiler* f) const {
  assertReadEnabled();
  ZaResult result = ZaDbObject::dxfOutFields(f);
  if (result != eOk) return result;
  const ZaDbSunImpl& s = *sunImpl();
  f->wrSubclassMarker(ZaDbFileLiterals::kSunClassName);
  f->wrInt32(90, zadb_sunfiling::kVersion);
  f->wrBool(290, s.m_on);
  // Offset 1 places the colour at group 63, where dxfInFields() looks for it.
  s.m_color.dxfOut(f, 1);
  f->wrDouble(40, s.m_intensity);
  f->wrBool(291, s.m_shadow.shadowsOn());
  f->wrInt32(91, std::int32_t(s.m_dateTime.timeStamp().julianDay()));
  f->wrInt32(92, std::int32_t(s.m_dateTime.timeStamp().msecsPastMidnight()));
  f->wrBool(292, s.m_dayLightSavings);
  f->wrUInt16(70, std::uint16_t(s.m_shadow.shadowType()));
  f->wrUInt16(71, s.m_shadow.shadowMapSize());
  f->wrUInt8(280, s.m_shadow.shadowMapSoftness());
  return eOk;
}

ZaResult ZaDbSun::dxfInFields(ZaDbDxfFiler* f) {
  assertWriteEnabled();
  ZaResult result = ZaDbObject::dxfInFields(f);
  if (result != eOk) return result;
  // Without the sun's own subclass section there is nothing to read, and that is not an error.
  if (!f->atSubclassData(ZaDbFileLiterals::kSunClassName)) return eOk;
  ZaDbSunImpl& s = *sunImpl();
  ZaTimeStamp& stamp = s.m_dateTime.timeStamp();
  // Stops before extended data, which is not part of the sun's fields. A group that occurs twice
  // overwrites the earlier value.
  while (!f->atEOF() && !f->atEndOfObject() && !f->atExtendedData()) {
    switch (f->nextItem()) {
      case 40: s.m_intensity = f->rdDouble(); break;
      // The colour reads its own group code, so the item already taken is put back first.
      case 63: f->pushBackItem(); s.m_color.dxfIn(f, 1); break;
      case 70: s.m_shadow.setShadowType(ZaGiShadowParameters::ShadowType(f->rdInt16())); break;
      case 71: {
        const int size = std::uint16_t(f->rdInt16());
        if (zadb_sunfiling::isMapSize(size)) s.m_shadow.setShadowMapSize(std::uint16_t(size));
        break;
      }
      // The version is read past but not used.
      case 90: f->rdInt32(); break;
      case 91: stamp.setJulianDay(std::uint32_t(f->rdInt32())); break;
      // Keeps the time within one day. A negative value becomes a huge unsigned one and is cut as
      // well: -1 turns into 4294967295 and ends as 86399999.
      case 92: stamp.setMsecsPastMidnight(std::min(std::uint32_t(f->rdInt32()), zadb_sunfiling::kLastMillisecond)); break;
      case 280: s.m_shadow.setShadowMapSoftness(f->rdUInt8()); break;
      case 290: s.m_on = f->rdBool(); break;
      case 291: s.m_shadow.setShadowsOn(f->rdBool()); break;
      case 292: s.m_dayLightSavings = f->rdBool(); break;
      default: break;
    }
  }
  return eOk;
}

void ZaDbSunImpl::decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  // For the oldest versions, and for DXF up to kDHL_1800, the sun is erased instead of converted,
  // and no mark is added.
  if (version <= ZaDb::kDHL_1009 || (version <= ZaDb::kDHL_1800 && saveType == ZaDb::kDxf)) {
    object->erase(true);
    return;
  }
  ZaDbObjectImpl::decomposeForSave(object, saveType, version);
  // Reached for DWG only at these versions. composeForLoad() takes the mark off again under the
  // same version limit.
  if (version <= ZaDb::kDHL_1800) zadbAppendSavedByMark(object);
}

void ZaDbSunImpl::composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  ZaDbObjectImpl::composeForLoad(object, saveType, version);
  if (version <= ZaDb::kDHL_1800) zadbRemoveSavedByMark(object);
}
