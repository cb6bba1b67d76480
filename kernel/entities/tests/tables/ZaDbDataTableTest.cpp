// The data table: its grid operations, its DWG and DXF records in the
// versions that carry them (the id kinds each form keeps, columns of no
// kind, the marker of older files), counts a record cannot hold, and what
// a save for older files does with it.
#include <gtest/gtest.h>

#include <sstream>

#include "DxfEntityTestSupport.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "entities/tables/ZaDbDataTable.h"

namespace zatest_ZaDbDataTableTest {

struct DataTableRuntime : DxfEntityRuntime {
  ScopedRxClass<ZaDbDataCell> cell;
  ScopedRxClass<ZaDbDataColumn> column;
  ScopedRxClass<ZaDbDataTable> table;
};

using CellPtr = ZaSmartPtr<ZaDbDataCell>;
using Row = ZaArray<CellPtr>;

template <class T>
CellPtr cellOf(const T& value) {
  CellPtr c = ZaDbDataCell::createObject();
  c->set(value);
  return c;
}

/// Three columns (doubles, texts, points) of two rows.
ZaSmartPtr<ZaDbDataTable> sampleTable() {
  ZaSmartPtr<ZaDbDataTable> t = ZaDbDataTable::createObject();
  t->setTableName(L"sizes");
  t->appendColumn(ZaDbDataCell::kCellDouble, L"d");
  t->appendColumn(ZaDbDataCell::kCellString, L"s");
  t->appendColumn(ZaDbDataCell::kCellPoint, L"p");
  for (int r = 0; r < 2; ++r) {
    Row row;
    row.append(cellOf(1127.0 + r));
    row.append(cellOf(ZaString(r ? L"b" : L"a")));
    row.append(cellOf(ZaGePoint3d(r, 2, 3)));
    t->appendRow(row);
  }
  return t;
}

std::string narrow(const ZaString& s) {
  std::string out;
  for (int i = 0; i < s.getLength(); ++i) out += char(s.getAt(i) < 128 ? s.getAt(i) : '?');
  return out;
}

/// Every column and cell: type codes and values as text.
std::string dump(const ZaDbDataTable* t) {
  std::ostringstream o;
  o << narrow(t->tableName()) << ' ' << t->numColumns() << 'x' << t->numRows() << '\n';
  for (std::uint32_t i = 0; i < t->numColumns(); ++i) {
    ZaSmartPtr<ZaDbDataColumn> c = t->getColumnAt(i);
    o << c->columnType() << ' ' << narrow(c->columnName()) << ':';
    for (std::uint32_t r = 0; r < c->numCells(); ++r) {
      CellPtr cell = c->getCellAt(r);
      o << ' ' << cell->type() << '=';
      double d = 0;
      ZaString s;
      ZaGePoint3d p;
      switch (cell->type()) {
        case ZaDbDataCell::kCellDouble: cell->get(d); o << d; break;
        case ZaDbDataCell::kCellString: cell->get(s); o << narrow(s); break;
        case ZaDbDataCell::kCellPoint: cell->get(p); o << p.x << ',' << p.y << ',' << p.z; break;
        default: break;
      }
    }
    o << '\n';
  }
  return o.str();
}

// Catches a row count taken from the wrong place and unchecked indices.
TEST(ZaDbDataTable, GridOperations) {
  DataTableRuntime rt;
  ZaSmartPtr<ZaDbDataTable> t = sampleTable();
  EXPECT_EQ(t->numColumns(), 3u);
  EXPECT_EQ(t->numRows(), 2u);
  EXPECT_EQ(t->getColumnAt(99), nullptr);
  EXPECT_THROW(t->columnNameAt(99), ZaError);
  EXPECT_THROW(t->insertColumnAt(3, ZaDbDataCell::kCellInt32, L"x"), ZaError);
  EXPECT_THROW(t->insertRowAt(2, Row()), ZaError);
  EXPECT_THROW(t->appendRow(Row()), ZaError);
  EXPECT_THROW(t->getCellAt(2, 0), ZaError);
  EXPECT_EQ(t->columnIndexAtName(L"s"), 1);
  Row row;
  row.append(CellPtr());
  row.append(CellPtr());
  t->getRowAt(1, row);
  ASSERT_EQ(row.length(), 5u);
  EXPECT_EQ(row[2].get(), t->getCellAt(1, 0).get());
  // Cells are found as the same object, not by an equal value.
  EXPECT_EQ(t->getColumnAt(0)->getIndexAtCell(t->getCellAt(1, 0)), 1u);
  EXPECT_EQ(t->getColumnAt(0)->getIndexAtCell(cellOf(1128.0)), 0xFFFFFFFFu);
  // A new column gets a blank cell per row.
  t->appendColumn(ZaDbDataCell::kCellDouble, L"new");
  EXPECT_EQ(t->getColumnAt(3)->numCells(), 2u);
  EXPECT_EQ(t->getCellAt(0, 3)->type(), ZaDbDataCell::kCellUnknown);
  ZaSmartPtr<ZaDbDataTable> empty = ZaDbDataTable::createObject();
  empty->appendRow(Row());
  EXPECT_EQ(empty->numRows(), 0u);
  empty->setNumColsGrowSize(4);
  empty->setNumColsGrowSize(0);
  EXPECT_EQ(empty->numColsGrowSize(), 4u);
}

// Catches a vector kept apart from points and id kinds kept apart.
TEST(ZaDbDataTable, CellKinds) {
  DataTableRuntime rt;
  CellPtr v = cellOf(ZaGeVector3d(1, 2, 3));
  EXPECT_EQ(v->type(), ZaDbDataCell::kCellVector);
  ZaGePoint3d p;
  v->get(p);
  EXPECT_EQ(p, ZaGePoint3d(1, 2, 3));
  CellPtr id = ZaDbDataCell::createObject();
  id->set(ZaDbObjectId(), ZaDbDataCell::kCellSoftOwnerId);
  EXPECT_EQ(id->type(), ZaDbDataCell::kCellSoftOwnerId);
  double d = 0;
  EXPECT_THROW(id->get(d), ZaError);
  id->init();
  EXPECT_EQ(id->type(), ZaDbDataCell::kCellUnknown);
}

class ZaDbDataTableFiling : public ::testing::TestWithParam<ZaDb::DwgVersion> {};

// Catches any field the writers and readers do not walk alike.
TEST_P(ZaDbDataTableFiling, RoundTrips) {
  DataTableRuntime rt;
  TestController ctrl;
  ctrl.version = GetParam();
  ZaSmartPtr<ZaDbDataTable> t = sampleTable();
  TestDwgFiler out;
  out.ctrl = &ctrl;
  ASSERT_EQ(t->dwgOutFields(&out), eOk);
  TestDwgFiler in;
  in.ctrl = &ctrl;
  in.bytes = out.bytes;
  ZaSmartPtr<ZaDbDataTable> dwg = ZaDbDataTable::createObject();
  ASSERT_EQ(dwg->dwgInFields(&in), eOk);
  EXPECT_EQ(in.bytesLeft(), 0u);
  EXPECT_EQ(dump(dwg.get()), dump(t.get()));
  TestDxfFiler f;
  f.ctrl = &ctrl;
  ASSERT_EQ(t->dxfOutFields(&f), eOk);
  f.pos = 0;
  ZaSmartPtr<ZaDbDataTable> dxf = ZaDbDataTable::createObject();
  ASSERT_EQ(dxf->dxfInFields(&f), eOk);
  EXPECT_EQ(dump(dxf.get()), dump(t.get()));
}

INSTANTIATE_TEST_SUITE_P(Versions, ZaDbDataTableFiling,
                         ::testing::Values(ZaDb::kDHL_1021, ZaDb::kDHL_1024, ZaDb::kDHL_1032));

// Catches the id kinds each form keeps, columns of no kind, blank cells
// that would stop a save, and the marker of R2000 files.
TEST(ZaDbDataTableFiling, KindsAndMarkers) {
  DataTableRuntime rt;
  TestController ctrl;
  ZaSmartPtr<ZaDbDataTable> t = ZaDbDataTable::createObject();
  t->appendColumn(ZaDbDataCell::kCellHardOwnerId, L"owners");
  Row row;
  row.append(ZaDbDataCell::createObject());
  row[0]->set(ZaDbObjectId(), ZaDbDataCell::kCellHardOwnerId);
  t->appendRow(row);
  t->appendColumn(ZaDbDataCell::kCellUnknown, L"none");
  t->appendColumn(ZaDbDataCell::kCellDouble, L"blank");
  TestDwgFiler out;
  out.ctrl = &ctrl;
  ASSERT_EQ(t->dwgOutFields(&out), eOk);
  TestDwgFiler in;
  in.ctrl = &ctrl;
  in.bytes = out.bytes;
  ZaSmartPtr<ZaDbDataTable> dwg = ZaDbDataTable::createObject();
  ASSERT_EQ(dwg->dwgInFields(&in), eOk);
  EXPECT_EQ(dwg->getCellAt(0, 0)->type(), ZaDbDataCell::kCellObjectId);
  EXPECT_EQ(dwg->getColumnAt(1)->numCells(), 1u);
  double d = -1;
  dwg->getCellAt(0, 2)->get(d);
  EXPECT_EQ(d, 0.0);
  for (ZaDb::DwgVersion v : {ZaDb::kDHL_1015, ZaDb::kDHL_1800}) {
    SCOPED_TRACE(int(v));
    ctrl.version = v;
    TestDxfFiler f;
    f.ctrl = &ctrl;
    ASSERT_EQ(t->dxfOutFields(&f), eOk);
    bool oldMarker = false;
    for (const auto& rb : f.items)
      oldMarker = oldMarker || (rb->restype() == 100 && rb->getString() == ZaString(L"ACDBDATATABLE"));
    EXPECT_EQ(oldMarker, v == ZaDb::kDHL_1015);
    f.pos = 0;
    ZaSmartPtr<ZaDbDataTable> dxf = ZaDbDataTable::createObject();
    ASSERT_EQ(dxf->dxfInFields(&f), eOk);
    EXPECT_EQ(dxf->getCellAt(0, 0)->type(), ZaDbDataCell::kCellHardOwnerId);
    EXPECT_EQ(dxf->getColumnAt(1)->numCells(), 0u);
    EXPECT_EQ(dxf->getColumnAt(2)->numCells(), 1u);
  }
}

// Catches counts that make cells before the stream is known to hold them.
TEST(ZaDbDataTableFiling, CountsBeyondTheRecordAreRefused) {
  DataTableRuntime rt;
  TestController ctrl;
  ZaSmartPtr<ZaDbDataTable> t = ZaDbDataTable::createObject();
  TestDwgFiler out;
  out.ctrl = &ctrl;
  ASSERT_EQ(t->dwgOutFields(&out), eOk);
  // Version (2), columns (4), rows (4), the empty name's length (2).
  const std::size_t columnsAt = out.bytes.size() - 10;
  for (auto [columns, rows] : {std::pair{0x7FFFFFFFu, 0u}, {1u, 0x7FFFFFFFu}}) {
    SCOPED_TRACE(columns);
    TestDwgFiler in;
    in.ctrl = &ctrl;
    in.bytes = out.bytes;
    for (int b = 0; b < 4; ++b) {
      in.bytes[columnsAt + b] = std::uint8_t(columns >> (8 * b));
      in.bytes[columnsAt + 4 + b] = std::uint8_t(rows >> (8 * b));
    }
    ZaSmartPtr<ZaDbDataTable> back = ZaDbDataTable::createObject();
    EXPECT_THROW(back->dwgInFields(&in), ZaError);
  }
}
}  // namespace zatest_ZaDbDataTableTest
