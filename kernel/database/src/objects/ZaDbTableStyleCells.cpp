// Cell style records in DWG: the table format of a style and its grid
// lines (only the lines with data of their own are filed).
#include "database/filing/ZaDbDwgFiler.h"
#include "database/objects/ZaDbTableStyle.h"

namespace zadb_cellstyle {

/// Colour indexes outside 0..257 read as 256.
void repairIndex(ZaCmColor& color) {
  if (color.colorMethod() != ZaCmEntityColor::kByACI) return;
  const std::int16_t index = color.colorIndex();
  if (index < 0 || index > ZaCmColor::MaxColorIndex) color.setColorIndex(256);
}

/// Copies, undo records and pages in memory keep a cell style whole: a
/// style composed after a load has table-level margins without the flag
/// that files them.
bool inMemory(const ZaDbDwgFiler* f) { return f->filerType() != ZaDb::kFileFiler; }

}  // namespace zadb_cellstyle

void ZaContentFormat::dwgOut(ZaDbDwgFiler* f) const {
  f->wrInt32(propertyFlags);
  f->wrInt32(valueFlags);
  f->wrInt32(dataType);
  f->wrInt32(unitType);
  f->wrString(format);
  f->wrDouble(rotation);
  f->wrDouble(scale);
  f->wrInt32(alignment);
  contentColor.dwgOutAsTrueColor(f);
  f->wrHardPointerId(textStyleId);
  f->wrDouble(textHeight);
}

void ZaContentFormat::dwgIn(ZaDbDwgFiler* f, bool repairColour) {
  propertyFlags = f->rdInt32();
  valueFlags = f->rdInt32();
  dataType = f->rdInt32();
  unitType = f->rdInt32();
  format = f->rdString();
  rotation = f->rdDouble();
  scale = f->rdDouble();
  alignment = f->rdInt32();
  contentColor.dwgInAsTrueColor(f);
  if (repairColour) zadb_cellstyle::repairIndex(contentColor);
  textStyleId = f->rdHardPointerId();
  textHeight = f->rdDouble();
}

void ZaTableGridLine::dwgOut(ZaDbDwgFiler* f) const {
  f->wrInt32(gridLineType);
  f->wrInt32(overrideFlags);
  f->wrInt32(lineStyle);
  color.dwgOutAsTrueColor(f);
  f->wrInt32(lineWeight);
  f->wrHardPointerId(linetypeId);
  f->wrInt32(visibility != 0 ? 1 : 0);
  f->wrDouble(doubleLineSpacing);
}

bool ZaTableGridLine::dwgIn(ZaDbDwgFiler* f) {
  gridLineType = f->rdInt32();
  if (gridLineType == 0) return false;
  overrideFlags = f->rdInt32();
  lineStyle = f->rdInt32();
  color.dwgInAsTrueColor(f);
  zadb_cellstyle::repairIndex(color);
  lineWeight = f->rdInt32();
  linetypeId = f->rdHardPointerId();
  visibility = f->rdInt32() != 0 ? 1 : 0;
  doubleLineSpacing = f->rdDouble();
  return true;
}

void ZaCellStyle::dwgOut(ZaDbDwgFiler* f) const {
  f->wrInt32(formatKind);
  f->wrInt16(std::int16_t(hasFormatData));
  if (hasFormatData == 0 && !zadb_cellstyle::inMemory(f)) return;
  f->wrInt32(overrideFlags);
  f->wrInt32(cellFlags);
  backgroundColor.dwgOutAsTrueColor(f);
  f->wrInt32(contentLayout);
  ZaContentFormat::dwgOut(f);
  f->wrInt16(std::int16_t(hasMargins));
  if (hasMargins == 1 || zadb_cellstyle::inMemory(f))
    for (double m : margins) f->wrDouble(m);
  std::int32_t present = 0;
  for (const ZaTableGridLine& line : gridLines) present += line.isSet ? 1 : 0;
  f->wrInt32(present);
  for (const ZaTableGridLine& line : gridLines)
    if (line.isSet) line.dwgOut(f);
}

namespace zadb_cellstyle {
/// The lines after their count, each into the element of its type; lines
/// of no known type are dropped.
void readLines(ZaCellStyle& s, ZaDbDwgFiler* f) {
  const std::int32_t count = f->rdInt32();
  // A grid line takes more than a byte; a count the stream cannot hold is
  // a damaged record, not a loop over zeros.
  if (count > 0) zadbCheckCount(f, count, 1);
  for (std::int32_t i = 0; i < count; ++i) {
    ZaTableGridLine line;
    line.dwgIn(f);
    if (ZaTableGridLine* into = s.getGridLine(line.gridLineType)) {
      *into = line;
      into->isSet = true;
    }
  }
}
}  // namespace zadb_cellstyle

bool ZaCellStyle::dwgIn(ZaDbDwgFiler* f) {
  formatKind = f->rdInt32();
  hasFormatData = f->rdInt16();
  if (hasFormatData == 0 && !zadb_cellstyle::inMemory(f)) return true;
  overrideFlags = f->rdInt32();
  cellFlags = f->rdInt32();
  backgroundColor.dwgInAsTrueColor(f);
  if (backgroundColor.colorMethod() != ZaCmEntityColor::kNone) backgroundFill = true;
  zadb_cellstyle::repairIndex(backgroundColor);
  contentLayout = f->rdInt32();
  ZaContentFormat::dwgIn(f, true);
  hasMargins = f->rdInt16();
  if (hasMargins == 1 || zadb_cellstyle::inMemory(f))
    for (double& m : margins) m = f->rdDouble();
  zadb_cellstyle::readLines(*this, f);
  return true;
}
