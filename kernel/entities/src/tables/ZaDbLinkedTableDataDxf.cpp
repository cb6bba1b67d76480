// The DXF form of the table grid: a tree of blocks, each opened by a group
// 1 "<name>_BEGIN" and closed by a group 309 "<name>_END". Every record
// comes in three layers (linked, formatted, table):
//
//   300 COLUMN  1 LINKEDTABLEDATACOLUMN_BEGIN 300 <name> 91 0 301 CUSTOMDATA
//     1 DATAMAP_BEGIN 90 0 309 DATAMAP_END 309 LINKEDTABLEDATACOLUMN_END
//   1 FORMATTEDTABLEDATACOLUMN_BEGIN 300 COLUMNTABLEFORMAT
//     1 TABLEFORMAT_BEGIN 90 3 170 0 309 TABLEFORMAT_END 309 FORMATTEDTABLEDATACOLUMN_END
//   1 TABLECOLUMN_BEGIN 90 0 40 63.5 309 TABLECOLUMN_END
//
// is one column of width 63.5 without overrides. Counts are bounded by the
// cell limit; records beyond the counts a file declares are refused.
#include <algorithm>

#include "database/database/ZaDbDatabase.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbFieldList.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/fields/ZaDbField.h"
#include "entities/tables/ZaDbLinkedTableData.h"
#include "runtime/rx/ZaError.h"
#include "tables/ZaDbTableDxfSupport.h"

namespace zadb_ltd_dxf {
using namespace ZaDbFileLiterals::TableBlocks;
using zadb_table_dxf::readWord;
using zadb_table_dxf::sectionEnds;

/// The cells a record may still hold while it is read.
struct Budget {
  std::uint32_t cellsLeft = ZaDbLinkedTableDataImpl::kMaxCells;
};

/// A count of a file, refused (eInvalidDrawing) when negative or beyond
/// the cell limit.
unsigned checkedCount(std::int32_t n) {
  if (n < 0 || std::uint32_t(n) > ZaDbLinkedTableDataImpl::kMaxCells) throw ZaError(eInvalidDrawing);
  return unsigned(n);
}

/// The record at the current index, which then advances; ZaError_InvalidIndex
/// past the count the file declared.
template <class T>
T& nextOf(ZaArray<T>& items, unsigned& index) {
  // With two records declared, two calls give items 0 and 1 and the third throws. The index moves
  // on as the reference is handed out, so a record that is only partly read still uses up its
  // place.
  if (index >= items.length()) throw ZaError_InvalidIndex();
  return items[index++];
}

/// Reads the groups of a block up to its end marker `end` (other end
/// markers are passed over) or the end of the section.
template <class F>
void readBlock(ZaDbDxfFiler* f, const wchar_t* end, F onGroup) {
  // Running out of section ends the block just as its marker does, and the caller is not told
  // which it was. onGroup sees each code except 309 and may leave a group's value unread, as the
  // default cases below do.
  while (!sectionEnds(f)) {
    const int code = f->nextItem();
    // An end marker with another name belongs to an inner block that no handler took as a whole;
    // stopping at it would cut the outer block short.
    if (code == 309) {
      if (readWord(f) == ZaString(end)) return;
      continue;
    }
    onGroup(code);
  }
}

bool isWord(ZaDbDxfFiler* f, const wchar_t* word) { return readWord(f) == ZaString(word); }

// --- Custom data ---------------------------------------------------------------

void writeDataMap(ZaDbDxfFiler* f, const ZaArray<ZaCustomData>& items) {
  f->wrString(1, kDataMapBegin);
  f->wrInt32(90, std::int32_t(items.length()));
  for (const ZaCustomData& item : items) {
    f->wrString(300, item.key);
    f->wrString(301, kDataMapValue);
    item.value.dxfOutFields(f);
  }
  f->wrString(309, kDataMapEnd);
}

void readDataMap(ZaDbDxfFiler* f, ZaArray<ZaCustomData>& items) {
  if (sectionEnds(f)) return;
  // A group other than 1 is pushed back so that the calling loop sees it as its own next item; the
  // items stay as they were.
  if (f->nextItem() != 1) return f->pushBackItem();
  if (!isWord(f, kDataMapBegin)) return;
  // Keys and values advance separately and pair up by order: the first 300 and the first 301 with
  // kDataMapValue both fill item 0. The count in group 90 has to come before them, as nextOf
  // throws on an array still empty.
  unsigned key = 0, value = 0;
  readBlock(f, kDataMapEnd, [&](int code) {
    if (code == 90) items.setLogicalLength(checkedCount(f->rdInt32()));
    else if (code == 300) f->rdString(nextOf(items, key).key);
    else if (code == 301 && isWord(f, kDataMapValue)) nextOf(items, value).value.dxfInFields(f);
  });
}

// --- Contents --------------------------------------------------------------------

void writeContent(ZaDbDxfFiler* f, const ZaCellContent& c) {
  f->wrString(302, kContent);
  f->wrString(1, kCellContentBegin);
  f->wrInt32(90, std::int32_t(c.contentType));
  if (c.contentType == ZaCellContent::kValue) {
    f->wrString(300, kValue);
    c.value.dxfOutFields(f);
  } else if (c.contentType == ZaCellContent::kField || c.contentType == ZaCellContent::kBlock) {
    f->wrObjectId(340, c.objectId);
  }
  f->wrInt32(91, std::int32_t(c.attributes.length()));
  for (unsigned i = 0; i < c.attributes.length(); ++i) {
    f->wrObjectId(330, c.attributes[i].attDefId);
    f->wrString(301, c.attributes[i].value);
    f->wrInt32(92, std::int32_t(i + 1));
  }
  f->wrString(309, kCellContentEnd);
  f->wrString(1, kFormattedContentBegin);
  f->wrInt16(170, std::int16_t(c.hasContentFormat));
  if (c.hasContentFormat != 0) c.contentFormat.dxfOutCONTENTFORMAT(f);
  f->wrString(309, kFormattedContentEnd);
}

void readLinkedContent(ZaDbDxfFiler* f, ZaCellContent& c) {
  // The cursor moves only on group 92, so each attribute must arrive with 92 last: 330, 301, 92
  // fill attribute 0 and the next three groups attribute 1. Groups 330 and 301 test the bounds by
  // hand because nextOf would advance too early.
  unsigned attribute = 0;
  readBlock(f, kCellContentEnd, [&](int code) {
    switch (code) {
      case 90: c.contentType = std::uint32_t(f->rdInt32()); break;
      case 300: if (isWord(f, kValue)) c.value.dxfInFields(f); break;
      case 340: c.objectId = f->rdObjectId(); break;
      case 91: c.attributes.setLogicalLength(checkedCount(f->rdInt32())); break;
      case 330: if (attribute >= c.attributes.length()) throw ZaError_InvalidIndex();
        c.attributes[attribute].attDefId = f->rdObjectId(); break;
      case 301: if (attribute >= c.attributes.length()) throw ZaError_InvalidIndex();
        f->rdString(c.attributes[attribute].value); break;
      case 92: nextOf(c.attributes, attribute).index = f->rdInt32(); break;
      default: break;
    }
  });
}

void readContent(ZaDbDxfFiler* f, ZaCellContent& c) {
  while (!sectionEnds(f)) {
    const int code = f->nextItem();
    // A value met outside the linked block is not kept. Reading it into a scratch object consumes
    // its groups as a unit, so this loop does not have to interpret them one by one.
    if (code == 300 && isWord(f, kValue)) {
      ZaValue scratch;
      scratch.dxfInFields(f);
    }
    if (code != 1) continue;
    const ZaString word = readWord(f);
    if (word == ZaString(kCellContentBegin)) readLinkedContent(f, c);
    // After readLinkedContent the word is still the linked one, so the loop goes on to the
    // formatted block; only that block, or the end of the section, finishes a content.
    if (word != ZaString(kFormattedContentBegin)) continue;
    readBlock(f, kFormattedContentEnd, [&](int group) {
      if (group == 170) c.hasContentFormat = f->rdInt16();
      else if (group == 300 && isWord(f, kContentFormat)) c.contentFormat.dxfInCONTENTFORMAT(f);
    });
    return;
  }
}

// --- Cells -------------------------------------------------------------------------

void writeTableFormat(ZaDbDxfFiler* f, const wchar_t* begin, const wchar_t* word, const ZaCellStyle& s,
                      const wchar_t* end) {
  f->wrString(1, begin);
  f->wrString(300, word);
  s.dxfOutTABLEFORMAT(f);
  f->wrString(309, end);
}

void writeCell(ZaDbDxfFiler* f, const ZaCellData& c) {
  f->wrString(300, kCell);
  f->wrString(1, kLinkedCellBegin);
  f->wrInt32(90, std::int32_t(c.state));
  f->wrString(300, c.toolTip);
  f->wrInt32(91, c.customData);
  f->wrString(301, kCustomData);
  writeDataMap(f, c.customDataItems);
  // Flags 3 are stored as 1, and readLinkedCell turns 1 back into 3; 0 and 2 pass through
  // unchanged. The test below uses the value in memory, not the one written.
  f->wrInt32(92, c.linkFlags == 3 ? 1 : std::int32_t(c.linkFlags));
  if (c.linkFlags != 0) {
    f->wrObjectId(340, c.dataLinkId);
    f->wrInt32(93, c.linkedRowCount);
    f->wrInt32(94, c.linkedColumnCount);
    f->wrInt32(96, c.linkExtra);
  }
  f->wrInt32(95, std::int32_t(c.contents.length()));
  for (const ZaCellContent& content : c.contents) writeContent(f, content);
  f->wrString(309, kLinkedCellEnd);
  writeTableFormat(f, kFormattedCellBegin, kCellTableFormat, c.tableFormat, kFormattedCellEnd);
  f->wrString(1, kTableCellBegin);
  f->wrInt32(90, std::int32_t(c.cellStyleId));
  f->wrInt32(91, std::int32_t(c.geometryPresent));
  if (c.geometryPresent != 0) {
    // This is a second group 91 after the one for geometryPresent, and it follows only when that
    // is nonzero. readTableCell tells the two apart by order alone, so no further use of 91 fits
    // into this block.
    f->wrInt32(91, std::int32_t(c.geometryFlags));
    f->wrDouble(40, c.geometryValueA);
    f->wrDouble(41, c.geometryValueB);
    f->wrObjectId(330, c.geometryOwnerId);
    f->wrInt32(92, std::int32_t(c.geometryCount));
  }
  f->wrString(309, kTableCellEnd);
}

void readLinkedCell(ZaDbDxfFiler* f, ZaCellData& c) {
  readBlock(f, kLinkedCellEnd, [&](int code) {
    switch (code) {
      case 90: c.state = std::uint32_t(f->rdInt32()); break;
      case 300: f->rdString(c.toolTip); break;
      case 91: c.customData = f->rdInt32(); break;
      case 301: if (isWord(f, kCustomData)) readDataMap(f, c.customDataItems); break;
      case 92: c.linkFlags = std::uint32_t(f->rdInt32()); if (c.linkFlags == 1) c.linkFlags = 3; break;
      case 340: c.dataLinkId = f->rdObjectId(); break;
      case 93: c.linkedRowCount = f->rdInt32(); break;
      case 94: c.linkedColumnCount = f->rdInt32(); break;
      case 96: c.linkExtra = f->rdInt32(); break;
      case 302:
        if (isWord(f, kContent)) {
          // The count in group 95 is not used on reading: contents are appended as they come, so
          // the limit is tested before each append. It applies to one cell and does not draw on
          // the Budget.
          if (c.contents.length() >= ZaDbLinkedTableDataImpl::kMaxCells) throw ZaError(eInvalidDrawing);
          ZaCellContent content;
          readContent(f, content);
          c.contents.append(content);
        }
        break;
      default: break;
    }
  });
}

void readTableCell(ZaDbDxfFiler* f, ZaCellData& c) {
  // Flips with each group 91: 91 1 followed by 91 4 gives geometryPresent 1 and geometryFlags 4,
  // while a lone 91 0 sets only geometryPresent.
  bool presentNext = true;
  readBlock(f, kTableCellEnd, [&](int code) {
    switch (code) {
      case 90: c.cellStyleId = std::uint32_t(f->rdInt32()); break;
      case 91:
        (presentNext ? c.geometryPresent : c.geometryFlags) = std::uint32_t(f->rdInt32());
        presentNext = !presentNext;
        break;
      case 40: c.geometryValueA = f->rdDouble(); break;
      case 41: c.geometryValueB = f->rdDouble(); break;
      case 330: c.geometryOwnerId = f->rdObjectId(); break;
      case 92: c.geometryCount = std::uint32_t(f->rdInt32()); break;
      default: break;
    }
  });
}

/// The formatted block of a column, row or cell: the table format after
/// its announcing word.
void readFormatted(ZaDbDxfFiler* f, const wchar_t* word, ZaCellStyle& s, const wchar_t* end) {
  readBlock(f, end, [&](int code) {
    if (code == 300 && isWord(f, word)) s.dxfInTABLEFORMAT(f);
  });
}

// Groups between the blocks are skipped, and the table block ends the cell at once. Reading on
// would swallow the 300 that announces the next cell.
void readCell(ZaDbDxfFiler* f, ZaCellData& c) {
  while (!sectionEnds(f)) {
    if (f->nextItem() != 1) continue;
    const ZaString word = readWord(f);
    if (word == ZaString(kLinkedCellBegin)) readLinkedCell(f, c);
    else if (word == ZaString(kFormattedCellBegin)) readFormatted(f, kCellTableFormat, c.tableFormat, kFormattedCellEnd);
    else if (word == ZaString(kTableCellBegin)) return readTableCell(f, c);
  }
}

// --- Rows and columns --------------------------------------------------------

void writeRow(ZaDbDxfFiler* f, const ZaRowData& r) {
  f->wrString(301, kRow);
  f->wrString(1, kLinkedRowBegin);
  // The row's own length is written, where the DWG form writes columns() cells for each row. It
  // has to precede the cells because readRow sizes the array by it before nextOf hands any out.
  f->wrInt32(90, std::int32_t(r.cells.length()));
  for (const ZaCellData& c : r.cells) writeCell(f, c);
  f->wrInt32(91, r.customData);
  f->wrString(301, kCustomData);
  writeDataMap(f, r.customDataItems);
  f->wrString(309, kLinkedRowEnd);
  writeTableFormat(f, kFormattedRowBegin, kRowTableFormat, r.tableFormat, kFormattedRowEnd);
  f->wrString(1, kTableRowBegin);
  f->wrInt32(90, std::int32_t(r.cellStyleId));
  f->wrDouble(40, r.height);
  f->wrString(309, kTableRowEnd);
}

void readTableRow(ZaDbDxfFiler* f, ZaRowData& r) {
  readBlock(f, kTableRowEnd, [&](int code) {
    if (code == 90) r.cellStyleId = std::uint32_t(f->rdInt32());
    else if (code == 40) r.height = f->rdDouble();
  });
}

// Only growth is charged: a row going from 3 to 5 cells with 10 left takes 2 and leaves 8. Cutting
// a row gives nothing back. The comparison precedes the subtraction so that the unsigned budget
// cannot wrap.
void resizeCells(ZaRowData& r, std::int32_t n, Budget& budget) {
  const unsigned count = checkedCount(n);
  const unsigned grown = count > r.cells.length() ? count - r.cells.length() : 0;
  if (grown > budget.cellsLeft) throw ZaError(eInvalidDrawing);
  budget.cellsLeft -= grown;
  r.cells.setLogicalLength(count);
}

/// One group 1 item inside a row; true once the row has ended.
bool readRowBlock(ZaDbDxfFiler* f, ZaRowData& r) {
  const ZaString word = readWord(f);
  if (word == ZaString(kFormattedRowBegin)) readFormatted(f, kRowTableFormat, r.tableFormat, kFormattedRowEnd);
  if (word != ZaString(kTableRowBegin)) return false;
  readTableRow(f, r);
  return true;
}

void readRow(ZaDbDxfFiler* f, ZaRowData& r, Budget& budget) {
  if (sectionEnds(f)) return;
  if (f->nextItem() != 1) return f->pushBackItem();
  if (!isWord(f, kLinkedRowBegin)) return;
  unsigned cell = 0;
  while (!sectionEnds(f)) {
    switch (f->nextItem()) {
      case 90: resizeCells(r, f->rdInt32(), budget); break;
      // readCell takes a cell up to the end of its table block, so the cell's own groups 90 and 91
      // do not reach this switch, where they would resize the row or replace its custom data.
      case 300: if (isWord(f, kCell)) readCell(f, nextOf(r.cells, cell)); break;
      case 91: r.customData = f->rdInt32(); break;
      case 301: if (isWord(f, kCustomData)) readDataMap(f, r.customDataItems); break;
      // The linked block's end marker does not end the row.
      case 309: readWord(f); break;
      case 1: if (readRowBlock(f, r)) return; break;
      default: break;
    }
  }
}

void writeColumn(ZaDbDxfFiler* f, const ZaColumnData& c) {
  f->wrString(300, kColumn);
  f->wrString(1, kLinkedColumnBegin);
  f->wrString(300, c.name);
  f->wrInt32(91, c.customData);
  f->wrString(301, kCustomData);
  writeDataMap(f, c.customDataItems);
  f->wrString(309, kLinkedColumnEnd);
  writeTableFormat(f, kFormattedColumnBegin, kColumnTableFormat, c.tableFormat, kFormattedColumnEnd);
  f->wrString(1, kTableColumnBegin);
  f->wrInt32(90, std::int32_t(c.cellStyleId));
  f->wrDouble(40, c.width);
  f->wrString(309, kTableColumnEnd);
}

// Only a block whose first group is 300 with the expected word is read here. Any other first group
// is pushed back, the format stays as it was, and readColumn's loop goes on from that group.
void readFormattedColumn(ZaDbDxfFiler* f, ZaColumnData& c) {
  if (sectionEnds(f)) return;
  if (f->nextItem() != 300) return f->pushBackItem();
  if (!isWord(f, kColumnTableFormat)) return;
  readBlock(f, kFormattedColumnEnd, [&](int code) {
    if (code == 1 && isWord(f, kTableFormatBegin)) c.tableFormat.dxfInTABLEFORMAT(f);
  });
}

void readColumn(ZaDbDxfFiler* f, ZaColumnData& c) {
  while (!sectionEnds(f)) {
    if (f->nextItem() != 1) continue;
    const ZaString word = readWord(f);
    if (word == ZaString(kLinkedColumnBegin)) {
      readBlock(f, kLinkedColumnEnd, [&](int code) {
        if (code == 300) f->rdString(c.name);
        else if (code == 91) c.customData = f->rdInt32();
        else if (code == 301 && isWord(f, kCustomData)) readDataMap(f, c.customDataItems);
      });
    } else if (word == ZaString(kFormattedColumnBegin)) {
      readFormattedColumn(f, c);
    } else if (word == ZaString(kTableColumnBegin)) {
      return readBlock(f, kTableColumnEnd, [&](int code) {
        if (code == 90) c.cellStyleId = std::uint32_t(f->rdInt32());
        else if (code == 40) c.width = f->rdDouble();
      });
    }
  }
}

void resizeRows(ZaArray<ZaRowData>& rows, std::int32_t n, Budget& budget) {
  const unsigned count = checkedCount(n);
  // The cells of rows about to be cut go back to the budget, which has to happen while those rows
  // still exist. Going from 3 rows of 4 cells to 1 row returns 8; a larger count returns nothing.
  for (unsigned i = count; i < rows.length(); ++i) budget.cellsLeft += rows[i].cells.length();
  rows.setLogicalLength(count);
}

/// The field contents' field read for its owner, as a save for an earlier
/// version needs them resolvable.
void touchFields(const ZaDbLinkedTableDataImpl& t) {
  for (const ZaRowData& row : t.rowArray)
    for (int j = 0; j < t.columns() && unsigned(j) < row.cells.length(); ++j)
      for (const ZaCellContent& c : row.cells[unsigned(j)].contents) {
        if (c.contentType != ZaCellContent::kField || c.objectId.isNull()) continue;
        ZaSmartPtr<ZaDbField> field = ZaDbField::cast(c.objectId.openObject(ZaDb::kForRead).get());
        // Only the act of opening the owner counts here, so the result is dropped. A content that
        // is no ZaDbField, or a field without an owner, is passed over.
        if (field && !field->ownerId().isNull()) (void)field->ownerId().openObject(ZaDb::kForRead);
      }
}
}  // namespace zadb_ltd_dxf

void ZaDbLinkedTableDataImpl::dxfOut(ZaDbDxfFiler* f) const {
  using namespace zadb_ltd_dxf;
  f->wrSubclassMarker(ZaDbFileLiterals::TableData::kLinkedTableDataClassName);
  f->wrInt32(90, std::int32_t(columnArray.length()));
  for (const ZaColumnData& c : columnArray) writeColumn(f, c);
  f->wrInt32(91, std::int32_t(rowArray.length()));
  for (const ZaRowData& r : rowArray) writeRow(f, r);
  // Unlike in dwgOut, the field list is written whatever the filer and version, and collectFields
  // runs first so that the count and the ids come from the same state.
  const_cast<ZaDbLinkedTableDataImpl*>(this)->collectFields();
  f->wrInt32(92, std::int32_t(fieldIdArray.length()));
  for (const ZaDbObjectId& id : fieldIdArray) f->wrObjectId(360, id);
}

void ZaDbLinkedTableDataImpl::dxfIn(ZaDbDxfFiler* f) {
  using namespace zadb_ltd_dxf;
  Budget budget;
  // Rows already in the table count against the limit too. std::min holds the budget at 0 should
  // they exceed it, where a plain subtraction would wrap to a huge allowance.
  for (const ZaRowData& r : rowArray) budget.cellsLeft -= std::min(budget.cellsLeft, r.cells.length());
  unsigned column = 0, row = 0, field = 0;
  while (!sectionEnds(f)) {
    // Codes such as 90, 91, 300 and 301 mean other things inside the records, which works because
    // readColumn and readRow consume a record as a whole. Each count must precede its records, as
    // nextOf throws past the current length.
    switch (f->nextItem()) {
      case 90: columnArray.setLogicalLength(checkedCount(f->rdInt32())); break;
      case 91: resizeRows(rowArray, f->rdInt32(), budget); break;
      case 92: fieldIdArray.setLogicalLength(checkedCount(f->rdInt32())); break;
      case 300: if (isWord(f, kColumn)) readColumn(f, nextOf(columnArray, column)); break;
      case 301: if (isWord(f, kRow)) readRow(f, nextOf(rowArray, row), budget); break;
      case 360: nextOf(fieldIdArray, field) = f->rdObjectId(); break;
      default: break;
    }
  }
}

ZaResult ZaDbLinkedTableData::dxfOutFields(ZaDbDxfFiler* f) const {
  assertReadEnabled();
  ZaResult result = ZaDbLinkedData::dxfOutFields(f);
  if (result != eOk) return result;
  tableDataImpl()->dxfOut(f);
  return eOk;
}

ZaResult ZaDbLinkedTableData::dxfInFields(ZaDbDxfFiler* f) {
  assertWriteEnabled();
  ZaResult result = ZaDbLinkedData::dxfInFields(f);
  if (result != eOk) return result;
  // A missing subclass marker is not a failure: the table stays as it is and the result is eOk.
  if (!f->atSubclassData(ZaDbFileLiterals::TableData::kLinkedTableDataClassName)) return eOk;
  try {
    tableDataImpl()->dxfIn(f);
  } catch (const ZaError& e) {
    // Only eInvalidDrawing, as raised by checkedCount and resizeCells, becomes a result; any other
    // error travels on to the caller. Neither way undoes what was read, so the columns and rows
    // filled so far remain.
    if (e.code() != eInvalidDrawing) throw;
    return eInvalidDrawing;
  }
  return eOk;
}

void ZaDbLinkedTableDataImpl::decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType,
                                               ZaDb::DwgVersion version) {
  ZaDbObjectImpl::decomposeForSave(object, saveType, version);
  // An object outside a database skips only this part; the cell formats below are marked
  // regardless.
  if (ZaDbDatabase* db = object->database()) {
    ZaSmartPtr<ZaDbObject> opened = db->getNamedObjectsDictionaryId().safeOpenObject(ZaDb::kForWrite);
    ZaSmartPtr<ZaDbDictionary> nod = opened;  // another class throws
    // An existing entry is kept, and without a class descriptor no list is created. The new list
    // joins the database before the dictionary is pointed at it.
    if (nod->getAt(ZaDbFileLiterals::kFieldListKey).isNull() && ZaDbFieldList::desc()) {
      ZaSmartPtr<ZaDbFieldList> list = ZaDbFieldList::createObject();
      db->addZaDbObject(list.get());
      nod->setAt(ZaDbFileLiterals::kFieldListKey, list.get());
    }
  }
  const int n = columns();
  // The inner loop stops at the shorter of columns() and the row's length, so a short row passes
  // here although the DWG writeRow would refuse it. Cells beyond columns() keep their flag.
  for (ZaRowData& row : rowArray)
    for (int j = 0; j < n && unsigned(j) < row.cells.length(); ++j) row.cells[unsigned(j)].tableFormat.hasFormatData = 1;
  zadb_ltd_dxf::touchFields(*this);
}
