// The DWG and DXF records of the data table: the counts and the name, then
// column by column its type, its name and one value per row in the form of
// the column's type.
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/tables/ZaDbDataTable.h"
#include "runtime/rx/ZaError.h"
#include "tables/ZaDbTableDxfSupport.h"

namespace zadb_datatable_file {
using Cell = ZaDbDataCell;

/// The most cells a record read from a file may make.
constexpr std::uint64_t kMaxCells = 1u << 20;

/// The value of a cell as its column's kind; a blank cell, or one of
/// another kind, gives the kind's zero so that the record stays whole.
template <class T>
T valueOf(const ZaSmartPtr<Cell>& cell, T zero) {
  // Covers both a blank cell and a null column, for which the writers pass an empty pointer.
  if (!cell) return zero;
  try {
    // The type of the caller's zero picks T and with it the overload of get: 0 asks for an int,
    // 0.0 for a double, false for a bool. A changed literal would ask the cell for another kind.
    T value = zero;
    cell->get(value);
    return value;
  } catch (const ZaError&) {
    // Only ZaError is turned into the zero; other exceptions pass on to the writer's caller.
    return zero;
  }
}

// The DWG values carry no tag, so the column's type is all that tells readDwgCell what to read.
// The two switches must pair the same calls case by case. An unlisted type writes nothing here and
// reads nothing there, which keeps the following fields in step.
void writeDwgCell(ZaDbDwgFiler* f, std::int32_t type, const ZaSmartPtr<Cell>& c) {
  switch (type) {
    case Cell::kCellInt32: f->wrInt32(valueOf(c, 0)); break;
    case Cell::kCellDouble: f->wrDouble(valueOf(c, 0.0)); break;
    case Cell::kCellString: f->wrString(valueOf(c, ZaString())); break;
    case Cell::kCellPoint: f->wrPoint3d(valueOf(c, ZaGePoint3d())); break;
    case Cell::kCellObjectId:
    // Plain object ids and hard pointers share one form in DWG; the column type filed before them
    // keeps the two apart.
    case Cell::kCellHardPointerId: f->wrHardPointerId(valueOf(c, ZaDbObjectId())); break;
    case Cell::kCellHardOwnerId: f->wrHardOwnershipId(valueOf(c, ZaDbObjectId())); break;
    case Cell::kCellSoftOwnerId: f->wrSoftOwnershipId(valueOf(c, ZaDbObjectId())); break;
    case Cell::kCellSoftPointerId: f->wrSoftPointerId(valueOf(c, ZaDbObjectId())); break;
    case Cell::kCellBool: f->wrBool(valueOf(c, false)); break;
    case Cell::kCellVector: f->wrVector3d(valueOf(c, ZaGeVector3d())); break;
    default: break;
  }
}

ZaSmartPtr<Cell> readDwgCell(ZaDbDwgFiler* f, std::int32_t type) {
  // The cell exists before the switch, so an unlisted type still gives the row a cell, one to
  // which no value was set.
  ZaSmartPtr<Cell> c = Cell::createObject();
  switch (type) {
    case Cell::kCellInt32: c->set(int(f->rdInt32())); break;
    case Cell::kCellDouble: c->set(f->rdDouble()); break;
    case Cell::kCellString: c->set(f->rdString()); break;
    case Cell::kCellPoint: c->set(f->rdPoint3d()); break;
    case Cell::kCellObjectId:
    // No kind is passed to set here, unlike in readDxfCell; the overload follows from what each
    // filer call returns.
    case Cell::kCellHardPointerId: c->set(f->rdHardPointerId()); break;
    case Cell::kCellHardOwnerId: c->set(f->rdHardOwnershipId()); break;
    case Cell::kCellSoftOwnerId: c->set(f->rdSoftOwnershipId()); break;
    case Cell::kCellSoftPointerId: c->set(f->rdSoftPointerId()); break;
    case Cell::kCellBool: c->set(f->rdBool()); break;
    case Cell::kCellVector: c->set(f->rdVector3d()); break;
    default: break;
  }
  return c;
}

// A range test that counts on each kind written by writeDwgCell lying between these two
// enumerators. dwgInFields uses it to tell the columns whose cells consume data from those whose
// cells take none.
bool filesValues(std::int32_t type) { return type >= Cell::kCellInt32 && type <= Cell::kCellVector; }

/// Refreshes the stored counts from the grid before a write.
void storeCounts(const ZaDbDataTable* t) {
  // The counts are changed through the implementation object, which lets the const write methods
  // call this.
  ZaDbDataTableImpl* r = t->dataTableImpl();
  r->storedColumnCount = std::int32_t(r->columns.length());
  // The first column alone gives the row count, and the writers apply it to each column, so
  // columns are expected to be equally long. No columns, or a null first one, gives 0.
  r->storedRowCount = r->columns.isEmpty() || !r->columns[0] ? 0 : std::int32_t(r->columns[0]->numCells());
}

// Each kind has its own group code, and readDxfCell maps the same code back to the kind. Here
// object ids (331) and hard pointers (340) stay distinct, while DWG files them alike.
void writeDxfCell(ZaDbDxfFiler* f, std::int32_t type, const ZaSmartPtr<Cell>& c) {
  switch (type) {
    case Cell::kCellInt32: f->wrInt32(93, valueOf(c, 0)); break;
    case Cell::kCellDouble: f->wrDouble(40, valueOf(c, 0.0)); break;
    // Text values use group 3 because 1 and 2 already carry the table's name and the column's
    // name.
    case Cell::kCellString: f->wrString(3, valueOf(c, ZaString())); break;
    case Cell::kCellPoint: f->wrPoint3d(10, valueOf(c, ZaGePoint3d())); break;
    case Cell::kCellObjectId: f->wrObjectId(331, valueOf(c, ZaDbObjectId())); break;
    case Cell::kCellHardOwnerId: f->wrObjectId(360, valueOf(c, ZaDbObjectId())); break;
    case Cell::kCellSoftOwnerId: f->wrObjectId(350, valueOf(c, ZaDbObjectId())); break;
    case Cell::kCellHardPointerId: f->wrObjectId(340, valueOf(c, ZaDbObjectId())); break;
    case Cell::kCellSoftPointerId: f->wrObjectId(330, valueOf(c, ZaDbObjectId())); break;
    case Cell::kCellBool: f->wrBool(71, valueOf(c, false)); break;
    case Cell::kCellVector: f->wrVector3d(11, valueOf(c, ZaGeVector3d())); break;
    default: break;
  }
}

/// The cell a DXF group holds, by its group code; null for other groups.
ZaSmartPtr<Cell> readDxfCell(ZaDbDxfFiler* f, int code) {
  ZaSmartPtr<Cell> c = Cell::createObject();
  switch (code) {
    case 93: c->set(int(f->rdInt32())); break;
    case 40: c->set(f->rdDouble()); break;
    case 3: {
      ZaString s;
      f->rdString(s);
      c->set(s);
      break;
    }
    case 10: {
      ZaGePoint3d p;
      f->rdPoint3d(p);
      c->set(p);
      break;
    }
    case 11: {
      ZaGeVector3d v;
      f->rdVector3d(v);
      c->set(v);
      break;
    }
    case 71: c->set(f->rdBool()); break;
    // The group code is the only sign of which kind of reference this is, so the kind is handed to
    // set along with the id.
    case 331: c->set(f->rdObjectId(), Cell::kCellObjectId); break;
    case 360: c->set(f->rdObjectId(), Cell::kCellHardOwnerId); break;
    case 350: c->set(f->rdObjectId(), Cell::kCellSoftOwnerId); break;
    case 340: c->set(f->rdObjectId(), Cell::kCellHardPointerId); break;
    case 330: c->set(f->rdObjectId(), Cell::kCellSoftPointerId); break;
    // The null result, not the cell made above, tells dxfInFields to pass over the group.
    default: return {};
  }
  return c;
}

// Version 1015 itself still counts as old. Only the writer asks this; the reader takes both
// markers.
bool usesOldMarker(const ZaDbFiler* f) { return f->dwgVersion() <= ZaDb::kDHL_1015; }
}  // namespace zadb_datatable_file

ZaResult ZaDbDataTable::dwgOutFields(ZaDbDwgFiler* f) const {
  using namespace zadb_datatable_file;
  assertReadEnabled();
  ZaResult result = ZaDbObject::dwgOutFields(f);
  // A failure in the base part ends the write before any field of the table goes out.
  if (result != eOk) return result;
  // Must come before the counts are written, since the row loop below also runs to storedRowCount.
  storeCounts(this);
  const ZaDbDataTableImpl* t = dataTableImpl();
  f->wrInt16(t->version);
  f->wrInt32(t->storedColumnCount);
  f->wrInt32(t->storedRowCount);
  f->wrString(t->tableName);
  for (const ZaSmartPtr<ZaDbDataColumn>& c : t->columns) {
    // A null column is still filed, with type 0 and an empty name, so that the number of column
    // records agrees with the count written above.
    const std::int32_t type = c ? std::int32_t(c->columnType()) : 0;
    f->wrInt32(type);
    f->wrString(c ? c->columnName() : ZaString());
    for (std::int32_t row = 0; row < t->storedRowCount; ++row)
      writeDwgCell(f, type, c ? c->getCellAt(std::uint32_t(row)) : ZaSmartPtr<Cell>());
  }
  return eOk;
}

ZaResult ZaDbDataTable::dwgInFields(ZaDbDwgFiler* f) {
  using namespace zadb_datatable_file;
  assertWriteEnabled();
  ZaDbObject::dwgInFields(f);
  ZaDbDataTableImpl* t = dataTableImpl();
  // Reading replaces the earlier columns. If a later check throws, the table keeps what had been
  // read up to that point.
  t->columns.clear();
  t->version = f->rdInt16();
  t->storedColumnCount = f->rdInt32();
  t->storedRowCount = f->rdInt32();
  t->tableName = f->rdString();
  // A column takes at least its type and name; the cells of all columns
  // together stay within the cell limit.
  if (t->storedColumnCount > 0) zadbCheckCount(f, t->storedColumnCount, 1);
  // A negative row count reads as no rows; the column types and names are still read.
  const std::int32_t rows = std::max(t->storedRowCount, 0);
  // Both factors are clamped to zero or more and widened to 64 bits first, so the product cannot
  // wrap. 1024 columns of 1024 rows make exactly 1048576 cells and pass; one more row throws.
  if (std::uint64_t(rows) * std::uint64_t(std::max(t->storedColumnCount, 0)) > kMaxCells)
    throw ZaError_DwgObjectImproperlyRead();
  for (std::int32_t i = 0; i < t->storedColumnCount; ++i) {
    ZaSmartPtr<ZaDbDataColumn> column = ZaDbDataColumn::createObject();
    // The raw number is kept beside the cast one because filesValues and readDwgCell work on it.
    const std::int32_t type = f->rdInt32();
    column->setColumnType(ZaDbDataCell::CellType(type));
    column->setColumnName(f->rdString());
    // A filed value takes at least a bit.
    if (filesValues(type) && std::uint64_t(rows) > f->bytesLeft() * 8) throw ZaError_DwgObjectImproperlyRead();
    // With 10 bytes left the check above lets at most 80 rows through. A type without filed values
    // skips that check and gets its blank cells under the cell limit alone.
    for (std::int32_t row = 0; row < rows; ++row) column->appendCell(readDwgCell(f, type));
    // Appended only once its cells are read, so a column that fails midway never joins the table.
    t->columns.append(column);
  }
  return eOk;
}

ZaResult ZaDbDataTable::dxfOutFields(ZaDbDxfFiler* f) const {
  using namespace zadb_datatable_file;
  assertReadEnabled();
  ZaResult result = ZaDbObject::dxfOutFields(f);
  if (result != eOk) return result;
  // The marker has to precede the table's own groups, as dxfInFields looks for it before taking
  // any of them.
  f->wrSubclassMarker(usesOldMarker(f) ? ZaDbFileLiterals::TableData::kDataTableOldMarker
                                       : ZaDbFileLiterals::TableData::kDataTableClassName);
  storeCounts(this);
  const ZaDbDataTableImpl* t = dataTableImpl();
  f->wrInt16(70, t->version);
  f->wrInt32(90, t->storedColumnCount);
  f->wrInt32(91, t->storedRowCount);
  f->wrString(1, t->tableName);
  for (const ZaSmartPtr<ZaDbDataColumn>& c : t->columns) {
    const std::int32_t type = c ? std::int32_t(c->columnType()) : 0;
    // Group 92 must lead each column: the reader opens a new column on it and gives the name and
    // values that follow to that column.
    f->wrInt32(92, type);
    f->wrString(2, c ? c->columnName() : ZaString());
    for (std::int32_t row = 0; row < t->storedRowCount; ++row)
      writeDxfCell(f, type, c ? c->getCellAt(std::uint32_t(row)) : ZaSmartPtr<Cell>());
  }
  return eOk;
}

ZaResult ZaDbDataTable::dxfInFields(ZaDbDxfFiler* f) {
  using namespace zadb_datatable_file;
  assertWriteEnabled();
  ZaResult result = ZaDbObject::dxfInFields(f);
  if (result != eOk) return result;
  // Either marker is taken whatever the version: the older files' record
  // names the data table in upper case.
  if (!f->atSubclassData(ZaDbFileLiterals::TableData::kDataTableClassName) &&
      !f->atSubclassData(ZaDbFileLiterals::TableData::kDataTableOldMarker))
    return eOk;
  // Reached only after a marker matched; without one the table keeps its columns.
  ZaDbDataTableImpl* t = dataTableImpl();
  t->columns.clear();
  // Made before the first group 92, so a name or value that comes earlier has a column to go to
  // and ends up in the first one.
  ZaSmartPtr<ZaDbDataColumn> current = ZaDbDataColumn::createObject();
  bool typed = false;
  while (!zadb_table_dxf::sectionEnds(f)) {
    const int code = f->nextItem();
    switch (code) {
      case 1: f->rdString(t->tableName); break;
      case 2: {
        ZaString name;
        f->rdString(name);
        current->setColumnName(name);
        break;
      }
      case 70: t->version = f->rdInt16(); break;
      // The two counts are stored but do not steer the reading; the columns follow from the groups
      // 92 and the rows from the value groups.
      case 90: t->storedColumnCount = f->rdInt32(); break;
      case 91: t->storedRowCount = f->rdInt32(); break;
      case 92:
        // For the groups 92, 2, 93, 93, 92, 2, 93 the second 92 appends the first column with its
        // two cells, and the last column is appended after the loop. The first 92 has nothing
        // finished to append.
        if (typed) {
          t->columns.append(current);
          current = ZaDbDataColumn::createObject();
        }
        typed = true;
        current->setColumnType(ZaDbDataCell::CellType(f->rdInt32()));
        break;
      default:
        // The cell's kind comes from the group code, not from the column's type, and values are
        // appended in the order they arrive.
        if (ZaSmartPtr<Cell> cell = readDxfCell(f, code)) current->appendCell(cell);
        break;
    }
  }
  // The last column has no group 92 after it to append it. If none came at all, the table stays
  // without columns.
  if (typed) t->columns.append(current);
  return eOk;
}
