// The DXF blocks of cell styles and content formats, shared by the cell
// style map and the table grid records:
//
//   1 TABLEFORMAT_BEGIN  90 1  170 1  91 0  92 0  62 257  93 1
//     300 CONTENTFORMAT  1 CONTENTFORMAT_BEGIN ... 309 CONTENTFORMAT_END
//     171 0  94 1  95 32  302 GRIDFORMAT  1 GRIDFORMAT_BEGIN ... 309 GRIDFORMAT_END
//   309 TABLEFORMAT_END
//
// gives a cell style of type 1 with format data whose right grid line
// (type 32) carries data of its own.
#include "database/filing/ZaDbDxfFiler.h"
#include "database/objects/ZaDbTableStyle.h"
#include "database/root/ZaDbFileLiterals.h"

namespace zadb_cellstyle_dxf {
using namespace ZaDbFileLiterals::TableBlocks;

/// The opening rule of the inner blocks: true when the next item is a
/// group 1 `begin`; another group is pushed back, another word consumed.
bool opens(ZaDbDxfFiler* f, const wchar_t* begin) {
  // At the end of the file there is no item to fetch or push back. When the result is false
  // because of another group code, the caller's loop meets that group again as its next item.
  if (f->atEOF()) return false;
  if (f->nextItem() != 1) {
    f->pushBackItem();
    return false;
  }
  ZaString word;
  f->rdString(word);
  return word == ZaString(begin);
}

// Takes the text value of the current group off the filer. The group 309 branches call it just to
// consume the end word, whose spelling is not compared.
ZaString readWord(ZaDbDxfFiler* f) {
  ZaString word;
  f->rdString(word);
  return word;
}

// The group code has already been taken by nextItem, but ZaCmColor::dxfIn wants to meet the colour
// from its first group. Pushing the item back lets it read group 62 and whatever colour groups it
// takes after that.
void readColor(ZaDbDxfFiler* f, ZaCmColor& color) {
  f->pushBackItem();
  color.dxfIn(f, 0);
}

/// One group of the CONTENTFORMAT block; false at its end.
bool readContentGroup(ZaContentFormat& c, ZaDbDxfFiler* f, int code) {
  switch (code) {
    case 90: c.propertyFlags = f->rdInt32(); break;
    case 91: c.valueFlags = f->rdInt32(); break;
    case 92: c.dataType = f->rdInt32(); break;
    case 93: c.unitType = f->rdInt32(); break;
    case 94: c.alignment = f->rdInt32(); break;
    case 40: c.rotation = f->rdDouble(); break;
    case 140: c.scale = f->rdDouble(); break;
    case 144: c.textHeight = f->rdDouble(); break;
    // Inside the block, group 300 is the format string. The 300 that announces the block has been
    // consumed by readTableFormatGroup before this function sees a group, so the two do not clash.
    case 300: f->rdString(c.format); break;
    case 340: c.textStyleId = f->rdObjectId(); break;
    case 62: readColor(f, c.contentColor); break;
    case 309: readWord(f); return false;
    // An unknown group is skipped by leaving its value unread; the next nextItem call moves on.
    default: break;
  }
  return true;
}

// One group of the GRIDFORMAT block; false at its end. Codes 90 to 93 mean other things here than
// in the enclosing TABLEFORMAT block, so the block must be read by this function up to its own
// 309.
bool readGridGroup(ZaTableGridLine& line, ZaDbDxfFiler* f, int code) {
  switch (code) {
    case 90: line.overrideFlags = f->rdInt32(); break;
    case 91: line.lineStyle = f->rdInt32(); break;
    case 62: readColor(f, line.color); break;
    case 92: line.lineWeight = f->rdInt32(); break;
    case 340: line.linetypeId = f->rdObjectId(); break;
    // Any non-zero value becomes 1, the same rule that dxfOutGRIDFORMAT applies when writing.
    case 93: line.visibility = f->rdInt32() != 0 ? 1 : 0; break;
    case 40: line.doubleLineSpacing = f->rdDouble(); break;
    case 309: readWord(f); return false;
    default: break;
  }
  return true;
}

/// The block of the grid line announced after a group 95 type; a type
/// that is none of the six reads into a line that is dropped.
void readAnnouncedLine(ZaCellStyle& s, ZaDbDxfFiler* f, std::int32_t type) {
  ZaTableGridLine* into = s.getGridLine(type);
  ZaTableGridLine dropped;
  // The block has to be consumed even when its line is not kept. Otherwise its 90 to 93 groups
  // would overwrite fields of the cell style, and its 309 would end the TABLEFORMAT block early.
  if (!into) return ZaCellStyle::dxfInGRIDFORMAT(f, dropped);
  // The type and the mark are set before the block is read, so a line counts as present even if
  // its block turns out empty. dxfOutTABLEFORMAT relies on both: isSet selects the line, and
  // gridLineType becomes its group 95.
  into->gridLineType = type;
  into->isSet = true;
  ZaCellStyle::dxfInGRIDFORMAT(f, *into);
}

/// One group of the TABLEFORMAT block; false at its end.
bool readTableFormatGroup(ZaCellStyle& s, ZaDbDxfFiler* f, int code, std::int32_t& lineType) {
  switch (code) {
    case 90: s.formatKind = f->rdInt32(); break;
    case 170: s.hasFormatData = f->rdInt16(); break;
    case 91: s.overrideFlags = f->rdInt32(); break;
    case 92: s.cellFlags = f->rdInt32(); break;
    case 62:
      readColor(f, s.backgroundColor);
      // The fill flag has no group of its own in this block; it follows from the colour. It is
      // just switched on here, so a colour of method kNone leaves an earlier value standing.
      if (s.backgroundColor.colorMethod() != ZaCmEntityColor::kNone) s.backgroundFill = true;
      break;
    case 93: s.contentLayout = f->rdInt32(); break;
    case 300:
      // The word tells which block follows. After a match the nested reader takes everything up to
      // its own 309, and this loop goes on with the group behind it.
      if (readWord(f) == ZaString(kContentFormat)) s.dxfInCONTENTFORMAT(f);
      break;
    case 171: s.hasMargins = f->rdInt16(); break;
    case 301:
      if (readWord(f) == ZaString(kMargin)) s.dxfInCELLMARGIN(f);
      break;
    // Kept by the caller between groups, because the type arrives before the block it belongs to.
    // For 95 32, 302 GRIDFORMAT, the 32 is stored here and used when the 302 is met.
    case 95: lineType = f->rdInt32(); break;
    case 302:
      if (readWord(f) == ZaString(kGridFormat)) readAnnouncedLine(s, f, lineType);
      break;
    case 309: readWord(f); return false;
    // The group 94 count of lines ends up here unread: the lines are taken as they come, each
    // announced by its own 95 and 302.
    default: break;
  }
  return true;
}
}  // namespace zadb_cellstyle_dxf

// Writes the announcing group 300 as well as the block. The reader splits this:
// readTableFormatGroup takes the 300, and dxfInCONTENTFORMAT starts at the group 1 begin word.
void ZaContentFormat::dxfOutCONTENTFORMAT(ZaDbDxfFiler* f) const {
  using namespace ZaDbFileLiterals::TableBlocks;
  f->wrString(300, kContentFormat);
  f->wrString(1, kContentFormatBegin);
  f->wrInt32(90, propertyFlags);
  f->wrInt32(91, valueFlags);
  f->wrInt32(92, dataType);
  f->wrInt32(93, unitType);
  f->wrString(300, format);
  f->wrDouble(40, rotation);
  f->wrDouble(140, scale);
  f->wrInt32(94, alignment);
  contentColor.dxfOut(f, 0);
  f->wrObjectId(340, textStyleId);
  f->wrDouble(144, textHeight);
  f->wrString(309, kContentFormatEnd);
}

void ZaContentFormat::dxfInCONTENTFORMAT(ZaDbDxfFiler* f) {
  using namespace zadb_cellstyle_dxf;
  // Without the begin word the fields keep their present values, and control goes back to the
  // enclosing block.
  if (!opens(f, kContentFormatBegin)) return;
  while (!f->atEOF())
    if (!readContentGroup(*this, f, f->nextItem())) return;
}

void ZaCellStyle::dxfOutCELLMARGIN(ZaDbDxfFiler* f) const {
  using namespace ZaDbFileLiterals::TableBlocks;
  f->wrString(301, kMargin);
  f->wrString(1, kCellMarginBegin);
  for (double m : margins) f->wrDouble(40, m);
  f->wrString(309, kCellMarginEnd);
}

// The margins all share group 40 and are told apart by their order alone, so reader and writer
// must keep the array order.
void ZaCellStyle::dxfInCELLMARGIN(ZaDbDxfFiler* f) {
  using namespace zadb_cellstyle_dxf;
  if (!opens(f, kCellMarginBegin)) return;
  unsigned next = 0;
  while (!f->atEOF()) {
    const int code = f->nextItem();
    if (code == 309) return (void)readWord(f);
    // Takes at most six values; a seventh is skipped rather than written past the array. With
    // fewer, the remaining margins keep the values they had.
    if (code == 40 && next < 6) margins[next++] = f->rdDouble();
  }
}

void ZaCellStyle::dxfOutGRIDFORMAT(ZaDbDxfFiler* f, const ZaTableGridLine& line) {
  using namespace ZaDbFileLiterals::TableBlocks;
  f->wrString(302, kGridFormat);
  f->wrString(1, kGridFormatBegin);
  f->wrInt32(90, line.overrideFlags);
  f->wrInt32(91, line.lineStyle);
  line.color.dxfOut(f, 0);
  f->wrInt32(92, line.lineWeight);
  f->wrObjectId(340, line.linetypeId);
  f->wrInt32(93, line.visibility != 0 ? 1 : 0);
  f->wrDouble(40, line.doubleLineSpacing);
  f->wrString(309, kGridFormatEnd);
}

void ZaCellStyle::dxfInGRIDFORMAT(ZaDbDxfFiler* f, ZaTableGridLine& line) {
  using namespace zadb_cellstyle_dxf;
  if (!opens(f, kGridFormatBegin)) return;
  while (!f->atEOF())
    if (!readGridGroup(line, f, f->nextItem())) return;
}

void ZaCellStyle::dxfOutTABLEFORMAT(ZaDbDxfFiler* f) const {
  using namespace ZaDbFileLiterals::TableBlocks;
  f->wrString(1, kTableFormatBegin);
  f->wrInt32(90, formatKind);
  f->wrInt16(170, std::int16_t(hasFormatData));
  // Without format data the block shrinks to 90, 170 and the closing 309. In the same way,
  // hasMargins of 0 leaves out the whole margin block but not its group 171.
  if (hasFormatData != 0) {
    f->wrInt32(91, overrideFlags);
    f->wrInt32(92, cellFlags);
    backgroundColor.dxfOut(f, 0);
    f->wrInt32(93, contentLayout);
    dxfOutCONTENTFORMAT(f);
    f->wrInt16(171, std::int16_t(hasMargins));
    if (hasMargins != 0) dxfOutCELLMARGIN(f);
    // The count comes before the lines, so it is worked out in a pass of its own. Both loops must
    // test isSet alike, or group 94 would disagree with the blocks that follow.
    std::int32_t present = 0;
    for (const ZaTableGridLine& line : gridLines) present += line.isSet ? 1 : 0;
    f->wrInt32(94, present);
    for (const ZaTableGridLine& line : gridLines) {
      if (!line.isSet) continue;
      f->wrInt32(95, line.gridLineType);
      dxfOutGRIDFORMAT(f, line);
    }
  }
  f->wrString(309, kTableFormatEnd);
}

// Needs no begin word: a group 1 still ahead falls to the default branch and is skipped. Reading
// ends at the block's own 309 or at the end of the file.
void ZaCellStyle::dxfInTABLEFORMAT(ZaDbDxfFiler* f) {
  // Holds the latest group 95 value. It is 0 until one arrives, so a GRIDFORMAT block before that
  // is looked up under type 0.
  std::int32_t lineType = 0;
  while (!f->atEOF())
    if (!zadb_cellstyle_dxf::readTableFormatGroup(*this, f, f->nextItem(), lineType)) return;
}

void ZaCellStyle::dxfOut(ZaDbDxfFiler* f) const {
  using namespace ZaDbFileLiterals::TableBlocks;
  f->wrString(1, kCellStyleBegin);
  f->wrInt32(90, cellStyleId);
  f->wrInt32(91, cellClass);
  f->wrString(300, name);
  f->wrString(309, kCellStyleEnd);
}

// Reads the short CELLSTYLE block by group code, in whatever order the groups come. Fields whose
// group is absent keep their values, and a begin word still ahead is skipped.
void ZaCellStyle::dxfIn(ZaDbDxfFiler* f) {
  while (!f->atEOF()) {
    switch (f->nextItem()) {
      case 90: cellStyleId = f->rdInt32(); break;
      case 91: cellClass = f->rdInt32(); break;
      case 300: f->rdString(name); break;
      case 309: zadb_cellstyle_dxf::readWord(f); return;
      default: break;
    }
  }
}
