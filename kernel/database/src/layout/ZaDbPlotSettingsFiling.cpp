// The page setup's DWG and DXF forms.
//
// DXF, after the common object groups:
//   100 AcDbPlotSettings / 1 <name> / 2 none_device / 4 <media> / 6 <view>
//   40..43 margins / 44,45 paper size / 46,47 origin / 48,49 and 140,141 the
//   window / 142,143 custom scale / 70 flags / 72,73,74 units, rotation, type
//   7 style sheet / 75 scale type / 76,77,78 shade plot / 147 scale factor
//   148,149 paper image origin / 333 shade plot object
#include "database/layout/ZaDbPlotSettings.h"

#include <iterator>

#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/root/ZaDbFileLiterals.h"

namespace zadb_plotsettings_filing {

using Data = ZaDbPlotSettingsData;

// The plain double groups and the fields they carry.
struct DoubleGroup {
  int code;
  // A pointer to member, so one table row serves both directions: readDouble stores through it and
  // writeDoublesFrom reads through it.
  double Data::*field;
};
// Row order is the order in which writeDoublesFrom writes. Group 147 falls in none of the ranges
// dxfOutPageSetup asks for; it is written there on its own.
constexpr DoubleGroup kDoubles[] = {
    {40, &Data::m_leftMargin},      {41, &Data::m_bottomMargin},  {42, &Data::m_rightMargin},
    {43, &Data::m_topMargin},       {44, &Data::m_paperWidth},    {45, &Data::m_paperHeight},
    {142, &Data::m_customPaperUnits}, {143, &Data::m_customDrawingUnits}, {147, &Data::m_stdScaleFactor},
};

// The x (and code + 1 the y) groups of the 2D points.
struct PointGroup {
  int code;
  ZaGePoint2d Data::*field;
};
// Only the x code is listed: 46 stands for 46 and 47, 140 for 140 and 141. A y code must not also
// appear in kDoubles, because readDouble searches that table first.
constexpr PointGroup kPoints[] = {
    {46, &Data::m_plotOrigin}, {48, &Data::m_windowMin}, {140, &Data::m_windowMax}, {148, &Data::m_paperImageOrigin}};

// The 16-bit groups besides the flags word.
struct ShortGroup {
  int code;
  std::int16_t Data::*field;
};
constexpr ShortGroup kShorts[] = {
    {72, &Data::m_paperUnits}, {73, &Data::m_plotRotation},      {74, &Data::m_plotType},          {75, &Data::m_stdScaleType},
    {76, &Data::m_shadePlot},  {77, &Data::m_shadePlotResLevel}, {78, &Data::m_shadePlotCustomDPI},
};

// Takes a value from the filer only when the code matches. Code 49 is not in kDoubles, then
// matches 48 + 1 and sets the y of m_windowMin. On false nothing has been read, and dxfInGroup
// goes on to the next reader.
bool readDouble(Data& d, ZaDbDxfFiler* filer, int code) {
  for (const DoubleGroup& g : kDoubles)
    if (g.code == code) return (d.*g.field = filer->rdDouble(), true);
  for (const PointGroup& g : kPoints) {
    if (g.code == code) return ((d.*g.field).x = filer->rdDouble(), true);
    if (g.code + 1 == code) return ((d.*g.field).y = filer->rdDouble(), true);
  }
  return false;
}

bool readShort(Data& d, ZaDbDxfFiler* filer, int code) {
  for (const ShortGroup& g : kShorts)
    if (g.code == code) return (d.*g.field = filer->rdInt16(), true);
  return false;
}

bool readText(ZaDbPlotSettingsImpl& d, ZaDbDxfFiler* filer, int code) {
  switch (code) {
    case 1: d.m_name = filer->rdString(); return true;
    case 2: d.m_plotCfgName = filer->rdString(); return true;
    case 4: d.m_canonicalMediaName = filer->rdString(); return true;
    case 7: d.m_styleSheet = filer->rdString(); return true;
    case 6: d.readPlotViewName(filer->database(), filer->rdString()); return true;
    case 70: d.m_plotFlags = filer->rdUInt16(); return true;
    case 333: d.m_shadePlotId = filer->rdObjectId(); return true;
    default: return false;
  }
}

// Writes the doubles first and then the points whose x code lies between from and to, both ends
// included. The y group is not tested against the range: 46 to 141 gives 46, 47, 48, 49, 140 and
// 141.
void writeDoublesFrom(const Data& d, ZaDbDxfFiler* filer, int from, int to) {
  for (const DoubleGroup& g : kDoubles)
    if (g.code >= from && g.code <= to) filer->wrDouble(g.code, d.*g.field);
  for (const PointGroup& g : kPoints) {
    if (g.code < from || g.code > to) continue;
    filer->wrDouble(g.code, (d.*g.field).x);
    filer->wrDouble(g.code + 1, (d.*g.field).y);
  }
}

}  // namespace zadb_plotsettings_filing

bool ZaDbPlotSettingsImpl::dxfInGroup(ZaDbDxfFiler* filer, int code) {
  namespace F = zadb_plotsettings_filing;
  return F::readText(*this, filer, code) || F::readDouble(*this, filer, code) || F::readShort(*this, filer, code);
}

void ZaDbPlotSettingsImpl::dxfOutPageSetup(ZaDbDxfFiler* filer) const {
  namespace F = zadb_plotsettings_filing;
  filer->wrString(1, m_name);
  filer->wrName(2, m_plotCfgName);
  filer->wrString(4, m_canonicalMediaName);
  filer->wrName(6, plotViewName());
  F::writeDoublesFrom(*this, filer, 40, 45);
  // Points before doubles: the window's lower-left corner (48, 49) comes
  // before its upper-right (140, 141) and the custom scale.
  F::writeDoublesFrom(*this, filer, 46, 141);
  F::writeDoublesFrom(*this, filer, 142, 143);
  // The flags are unsigned in memory and go out as a signed 16-bit value; the cast keeps the bits,
  // so 0x8000 is written as -32768.
  filer->wrInt16(70, std::int16_t(m_plotFlags));
  filer->wrInt16(72, m_paperUnits);
  filer->wrInt16(73, m_plotRotation);
  filer->wrInt16(74, m_plotType);
  filer->wrName(7, m_styleSheet);
  filer->wrInt16(75, m_stdScaleType);
  // For versions up to kDHL_1015 these three values travel in the round-trip xrecord that
  // decomposeForSave writes.
  if (filer->dwgVersion() > ZaDb::kDHL_1015) {
    filer->wrInt16(76, m_shadePlot);
    filer->wrInt16(77, m_shadePlotResLevel);
    filer->wrInt16(78, m_shadePlotCustomDPI);
  }
  filer->wrDouble(147, m_stdScaleFactor);
  F::writeDoublesFrom(*this, filer, 148, 149);
  // For versions above kDHL_1009 and up to kDHL_1800 the id goes into the xrecord under 330
  // instead. A null id is left out.
  if (filer->dwgVersion() > ZaDb::kDHL_1800 && !m_shadePlotId.isNull()) filer->wrObjectId(333, m_shadePlotId);
}

namespace zadb_plotsettings_filing {

// Must consume just what dwgOutPageSetup wrote for the version: nothing up to kDHL_1015, three
// shorts up to kDHL_1800, and the id as well after that. Where the id is not in the stream the
// field keeps its value, and composeForLoad can fill it from the xrecord.
void readShadePlot(Data& d, ZaDbDwgFiler* filer) {
  if (filer->dwgVersion() <= ZaDb::kDHL_1015) {
    d.m_shadePlot = 0;
    d.m_shadePlotResLevel = 2;
    d.m_shadePlotCustomDPI = 300;
    return;
  }
  d.m_shadePlot = filer->rdInt16();
  d.m_shadePlotResLevel = filer->rdInt16();
  d.m_shadePlotCustomDPI = filer->rdInt16();
  if (filer->dwgVersion() > ZaDb::kDHL_1800) d.m_shadePlotId = filer->rdSoftPointerId();
}

// Points of the page setup are pairs of doubles in every filer (in files
// each coordinate is a bit-coded double, not a raw point).
ZaGePoint2d readXY(ZaDbDwgFiler* filer) {
  // x is read into a local first because C++ does not fix the order in which the arguments of a
  // call are evaluated; with both reads inside the constructor call, y could be read as x.
  const double x = filer->rdDouble();
  return ZaGePoint2d(x, filer->rdDouble());
}

void writeXY(ZaDbDwgFiler* filer, const ZaGePoint2d& p) {
  filer->wrDouble(p.x);
  filer->wrDouble(p.y);
}

// The stream has no tags here, so position alone tells what a value is. A change of order or type
// has to be made in writePaper too. The margins run left, bottom, right, top.
void readPaper(Data& d, ZaDbDwgFiler* filer) {
  d.m_leftMargin = filer->rdDouble();
  d.m_bottomMargin = filer->rdDouble();
  d.m_rightMargin = filer->rdDouble();
  d.m_topMargin = filer->rdDouble();
  d.m_paperWidth = filer->rdDouble();
  d.m_paperHeight = filer->rdDouble();
  d.m_canonicalMediaName = filer->rdString();
  d.m_plotOrigin = readXY(filer);
  d.m_paperUnits = filer->rdInt16();
  d.m_plotRotation = filer->rdInt16();
  d.m_plotType = filer->rdInt16();
  d.m_windowMin = readXY(filer);
  d.m_windowMax = readXY(filer);
}

void writePaper(const Data& d, ZaDbDwgFiler* filer) {
  filer->wrDouble(d.m_leftMargin);
  filer->wrDouble(d.m_bottomMargin);
  filer->wrDouble(d.m_rightMargin);
  filer->wrDouble(d.m_topMargin);
  filer->wrDouble(d.m_paperWidth);
  filer->wrDouble(d.m_paperHeight);
  filer->wrString(d.m_canonicalMediaName);
  writeXY(filer, d.m_plotOrigin);
  filer->wrInt16(d.m_paperUnits);
  filer->wrInt16(d.m_plotRotation);
  filer->wrInt16(d.m_plotType);
  writeXY(filer, d.m_windowMin);
  writeXY(filer, d.m_windowMax);
}

}  // namespace zadb_plotsettings_filing

void ZaDbPlotSettingsImpl::dwgInPageSetup(ZaDbDwgFiler* filer) {
  namespace F = zadb_plotsettings_filing;
  // Only filers other than the file filer carry the requested media name, ahead of everything
  // else. dwgOutPageSetup makes the same test; if the two differed, the later reads would shift.
  if (filer->filerType() != ZaDb::kFileFiler) m_requestedMediaName = filer->rdString();
  m_name = filer->rdString();
  m_plotCfgName = filer->rdString();
  m_plotFlags = std::uint16_t(filer->rdInt16());
  F::readPaper(*this, filer);
  if (filer->dwgVersion() <= ZaDb::kDHL_1015) {
    readPlotViewName(filer->database(), filer->rdString());
  } else {
    m_plotViewId = filer->rdHardPointerId();
  }
  m_customPaperUnits = filer->rdDouble();
  m_customDrawingUnits = filer->rdDouble();
  m_styleSheet = filer->rdString();
  m_stdScaleType = filer->rdInt16();
  m_stdScaleFactor = filer->rdDouble();
  m_paperImageOrigin = zadb_plotsettings_filing::readXY(filer);
  F::readShadePlot(*this, filer);
}

void ZaDbPlotSettingsImpl::dwgOutPageSetup(ZaDbDwgFiler* filer) const {
  if (filer->filerType() != ZaDb::kFileFiler) filer->wrString(m_requestedMediaName);
  filer->wrString(m_name);
  filer->wrString(m_plotCfgName);
  // The model bit is worked out afresh from isModelLayout on each write: the stored bit is masked
  // off and the other flags pass through unchanged.
  const std::uint16_t model = isModelLayout() ? ZaDbPlotSettings::kModelType : 0;
  filer->wrInt16(std::int16_t((m_plotFlags & ~ZaDbPlotSettings::kModelType) | model));
  zadb_plotsettings_filing::writePaper(*this, filer);
  if (filer->dwgVersion() <= ZaDb::kDHL_1015) {
    filer->wrString(plotViewName());
  } else {
    filer->wrHardPointerId(m_plotViewId);
  }
  filer->wrDouble(m_customPaperUnits);
  filer->wrDouble(m_customDrawingUnits);
  filer->wrString(m_styleSheet);
  filer->wrInt16(m_stdScaleType);
  filer->wrDouble(m_stdScaleFactor);
  zadb_plotsettings_filing::writeXY(filer, m_paperImageOrigin);
  if (filer->dwgVersion() <= ZaDb::kDHL_1015) return;
  filer->wrInt16(m_shadePlot);
  filer->wrInt16(m_shadePlotResLevel);
  filer->wrInt16(m_shadePlotCustomDPI);
  if (filer->dwgVersion() > ZaDb::kDHL_1800) filer->wrSoftPointerId(m_shadePlotId);
}

ZaResult ZaDbPlotSettings::dwgInFields(ZaDbDwgFiler* filer) {
  assertWriteEnabled();
  ZaResult result = ZaDbObject::dwgInFields(filer);
  if (result != eOk) return result;
  ZaDbPlotSettingsImpl::getImpl(this)->dwgInPageSetup(filer);
  // Comes after the fields are read, since it compares the new names with those the dependencies
  // hold. The count argument is true only for a file filer.
  ZaDbPlotSettingsImpl::getImpl(this)->syncFileDependencies(database(), filer->filerType() == ZaDb::kFileFiler);
  return eOk;
}

void ZaDbPlotSettingsImpl::syncFileDependencies(ZaDbDatabase* db, bool count) {
  if (m_styleSheet != m_styleSheetDependency.fileName()) m_styleSheetDependency.setFileName(m_styleSheet, db, count);
  const int n = m_plotCfgName.getLength();
  // The length test comes first, so right(4) is asked only of names with four characters or more.
  // Case is ignored: Plotter.PC3 qualifies, none_device does not.
  const bool pc3 = n >= 4 && m_plotCfgName.right(4).iCompare(L".pc3") == 0;
  if (pc3 && m_plotCfgName != m_plotCfgDependency.fileName()) m_plotCfgDependency.setFileName(m_plotCfgName, db, count);
}

void ZaDbPlotSettings::subClose() {
  ZaDbPlotSettingsImpl* d = ZaDbPlotSettingsImpl::getImpl(this);
  // Names may have changed while the object was open for write, so the dependencies are brought up
  // to date before they are closed. An object open only for read skips this.
  if (isWriteEnabled()) d->syncFileDependencies(database(), true);
  d->m_plotCfgDependency.subClose(database());
  d->m_styleSheetDependency.subClose(database());
  ZaDbObject::subClose();
}

ZaResult ZaDbPlotSettings::subErase(bool erasing) {
  // The base class goes first: if it refuses, the dependencies keep their state. Unerasing takes
  // the same path with erasing false.
  const ZaResult result = ZaDbObject::subErase(erasing);
  if (result != eOk) return result;
  ZaDbPlotSettingsImpl* d = ZaDbPlotSettingsImpl::getImpl(this);
  d->m_plotCfgDependency.subErase(erasing, database());
  d->m_styleSheetDependency.subErase(erasing, database());
  return eOk;
}

ZaResult ZaDbPlotSettings::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  ZaResult result = ZaDbObject::dwgOutFields(filer);
  if (result != eOk) return result;
  ZaDbPlotSettingsImpl::getImpl(this)->dwgOutPageSetup(filer);
  return eOk;
}

ZaResult ZaDbPlotSettings::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  ZaResult result = ZaDbObject::dxfInFields(filer);
  if (result != eOk) return result;
  if (!filer->atSubclassData(ZaDbFileLiterals::kPlotSettingsClassName)) return eOk;
  ZaDbPlotSettingsImpl* d = ZaDbPlotSettingsImpl::getImpl(this);
  // Groups 76 to 78 are not written for versions up to kDHL_1015, so the defaults must be in place
  // before the loop; groups that are present overwrite them.
  d->m_shadePlot = 0;
  d->m_shadePlotResLevel = 2;
  d->m_shadePlotCustomDPI = 300;
  while (!filer->atEOF()) {
    int code = filer->nextItem();
    if (code == 100) {
      // The next subclass marker is put back so that the reader of a derived class, such as a
      // layout, can find it in its turn.
      filer->pushBackItem();
      break;
    }
    d->dxfInGroup(filer, code);  // other groups are skipped
  }
  d->syncFileDependencies(database(), filer->filerType() == ZaDb::kFileFiler);
  return eOk;
}

ZaResult ZaDbPlotSettings::dxfOutFields(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  ZaResult result = ZaDbObject::dxfOutFields(filer);
  if (result != eOk) return result;
  filer->wrSubclassMarker(ZaDbFileLiterals::kPlotSettingsClassName);
  ZaDbPlotSettingsImpl::getImpl(this)->dxfOutPageSetup(filer);
  return eOk;
}
