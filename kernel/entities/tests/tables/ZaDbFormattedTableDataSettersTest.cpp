// The setters of the formatted grid: when a value marks its record as
// overriding and when setting the inherited value removes the override,
// the grid lines kept on both sides of an edge, ranges, margins, the
// explicit override operations, field ids and a cell style taken as
// overrides; the errors; and formats set on a real table read back from
// DXF and DWG 2018 saves.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "DxfEntityTestSupport.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbTableStyle.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/root/ZaHandleTree.h"
#include "dwgio/dwg/ZaDwgSaveAs.h"
#include "dwgio/dxf/ZaDbDxfFilerImpl.h"
#include "dwgio/dxf/ZaDbDxfWriter.h"
#include "dwgio/testsupport/DwgTestSupport.h"
#include "entities/fields/ZaDbField.h"
#include "entities/fields/ZaValue.h"
#include "entities/tables/ZaDbDataTable.h"
#include "entities/tables/ZaDbTable.h"
#include "entities/tables/ZaDbTableGeometry.h"
#include "runtime/io/ZaMemoryStream.h"

namespace zatest_ZaDbFormattedTableDataSettersTest {
namespace fs = std::filesystem;
namespace F = ZaDbFileLiterals;

struct SetterRuntime : DwgLoaderRuntime<DxfEntityRuntime> {
  ScopedRxClass<ZaValue> value;
  ScopedRxClass<ZaDbLinkedData> linkedData;
  ScopedRxClass<ZaDbLinkedTableData> tableData;
  ScopedRxClass<ZaDbFormattedTableData> formatted;
  ScopedRxClass<ZaDbTableContent> content;
  ScopedRxClass<ZaDbTableGeometry> geometry;
  ScopedRxClass<ZaFieldValue> fieldValue;
  ScopedRxClass<ZaDbField> field;
  ScopedRxClass<ZaDbTableStyle> tableStyle;
  ScopedRxClass<ZaDbXrecord> xrecord;
  ScopedRxClass<ZaDbTable> table;
  ScopedRxClass<ZaDbDataCell> dataCell;
  ScopedRxClass<ZaDbDataColumn> dataColumn;
  ScopedRxClass<ZaDbDataTable> dataTable;
};

/// A rows x columns content of empty cells, without a table style.
ZaSmartPtr<ZaDbTableContent> plain(int rows, int columns) {
  ZaSmartPtr<ZaDbTableContent> c = ZaDbTableContent::createObject();
  c->setSize(rows, columns);
  return c;
}

/// The same in a drawing, on its standard table style, every row "_DATA".
struct Styled {
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaDbTableContent> c = ZaDbTableContent::createObject();
  const ZaCellStyle* data = nullptr;
  ZaSmartPtr<ZaDbTableStyle> style;
  Styled(int rows, int columns) {
    db->initialize();
    db->addZaDbObject(c.get());
    c->setTableStyleId(db->tablestyle());
    c->setSize(rows, columns);
    for (int r = 0; r < rows; ++r) c->setCellStyle(r, -1, F::kCellStyleData);
    style = ZaDbTableStyle::cast(db->tablestyle().safeOpenObject(ZaDb::kForRead).get());
    data = style->cellStyle(F::kCellStyleData);
  }
};

std::int32_t flags(const ZaCellStyle* f) { return f->propertyFlags | f->overrideFlags; }

// Where the value equals what the level inherits, the override goes (a
// row of a named style, a cell's own record, a content); a column and the
// table keep it whatever the value; a row without a style name keeps it.
TEST(ZaDbFormattedTableDataSetters, InheritedValuesRemoveTheOverride) {
  SetterRuntime rt;
  Styled s(3, 3);
  ZaDbTableContentImpl* d = s.c->contentImpl();
  const double styleHeight = s.data->textHeight;
  s.c->setTextHeight(1, -1, styleHeight);
  EXPECT_EQ(flags(d->getStyleData(1, -1, -1)) & 0x80, 0);
  s.c->setTextHeight(1, -1, styleHeight + 1.0);
  EXPECT_EQ(flags(d->getStyleData(1, -1, -1)) & 0x80, 0x80);
  EXPECT_DOUBLE_EQ(s.c->textHeight(1, 2), styleHeight + 1.0);

  // The cell's own record set to what its row resolves to.
  s.c->setRotation(2, 1, -1, s.c->rotation(2, -1));
  EXPECT_EQ(flags(d->getStyleData(2, 1, -1)) & 0x4, 0);
  s.c->setRotation(2, 1, -1, 0.5);
  EXPECT_DOUBLE_EQ(s.c->rotation(2, 1), 0.5);
  s.c->setRotation(2, 1, -1, s.c->rotation(2, -1));
  EXPECT_EQ(flags(d->getStyleData(2, 1, -1)) & 0x4, 0);

  // Columns and the table mark always, even the inherited value.
  s.c->setRotation(-1, 1, s.c->rotation(-1, 1));
  s.c->setRotation(-1, -1, s.c->rotation(-1, -1));
  EXPECT_EQ(flags(d->getStyleData(-1, 1, -1)) & 0x4, 0x4);
  EXPECT_EQ(flags(&d->tableFormat) & 0x4, 0x4);

  ZaSmartPtr<ZaDbTableContent> bare = plain(2, 2);
  bare->setTextHeight(0, -1, 0.25);
  EXPECT_EQ(flags(bare->contentImpl()->getStyleData(0, -1, -1)) & 0x80, 0x80);
}

// A content-level setter on a cell without contents makes content 0 first;
// a content past the end is refused after that.
TEST(ZaDbFormattedTableDataSetters, ContentSettersMakeTheFirstContent) {
  SetterRuntime rt;
  ZaSmartPtr<ZaDbTableContent> c = plain(2, 2);
  ZaCmColor red;
  red.setColorIndex(1);
  c->setContentColor(1, 1, 0, red);
  ASSERT_EQ(c->numContents(1, 1), 1u);
  EXPECT_EQ(c->contentColor(1, 1, 0), red);
  EXPECT_EQ(c->contentImpl()->getCell(1, 1)->contents[0].contentFormat.propertyFlags & 0x20, 0x20);
  EXPECT_THROW(c->setScale(0, 0, 1, 2.0), ZaError);
  EXPECT_EQ(c->numContents(0, 0), 1u);
  c->setScale(0, 0, 0, 2.0);
  EXPECT_DOUBLE_EQ(c->scale(0, 0, 0), 2.0);
  c->setScale(-1, 1, 3.0);
  EXPECT_EQ(c->contentImpl()->getStyleData(-1, 1, -1)->overrideFlags & 0x8, 0x8);
}

// Bad arguments and locked cells, each with the error its setter gives.
TEST(ZaDbFormattedTableDataSetters, RefusedArguments) {
  SetterRuntime rt;
  ZaSmartPtr<ZaDbTableContent> c = plain(2, 2);
  c->setCellState(1, 1, ZaDb::kCellStateFormatLocked);
  const ZaCmColor blue(ZaCmEntityColor::kByColor);
  struct Case {
    const char* name;
    std::function<void(ZaDbTableContent*)> call;
    ZaResult code;
  };
  const Case cases[] = {
      {"height 0", [](ZaDbTableContent* x) { x->setTextHeight(0, 0, 0.0); }, eInvalidInput},
      {"negative height", [](ZaDbTableContent* x) { x->setTextHeight(0, -1, -1.0); }, eInvalidInput},
      {"null text style", [](ZaDbTableContent* x) { x->setTextStyle(0, 0, ZaDbObjectId()); }, eInvalidInput},
      {"missing cell", [](ZaDbTableContent* x) { x->setRotation(5, 0, 0, 1.0); }, eInvalidInput},
      {"missing row", [](ZaDbTableContent* x) { x->setRotation(5, -1, 1.0); }, eInvalidInput},
      {"missing column", [](ZaDbTableContent* x) { x->setAlignment(-1, 9, 2); }, eInvalidInput},
      {"locked cell", [](ZaDbTableContent* x) { x->setRotation(1, 1, -1, 1.0); }, eIsWriteProtected},
      {"locked alignment", [](ZaDbTableContent* x) { x->setAlignment(1, 1, 5); }, eIsWriteProtected},
      {"locked background", [&](ZaDbTableContent* x) { x->setBackgroundColor(1, 1, blue); }, eIsWriteProtected},
      {"missing background", [&](ZaDbTableContent* x) { x->setBackgroundColor(0, 7, blue); }, eIsWriteProtected},
      {"locked layout", [](ZaDbTableContent* x) { x->setContentLayout(1, 1, 2); }, eIsWriteProtected},
      {"missing layout", [](ZaDbTableContent* x) { x->setContentLayout(-1, 0, 2); }, eInvalidInput},
      {"missing margin", [](ZaDbTableContent* x) { x->setMargin(0, -7, 1, 0.2); }, eInvalidInput},
      {"field past contents", [](ZaDbTableContent* x) { x->setFieldId(0, 0, 3, ZaDbObjectId(), 0); }, eInvalidInput},
      {"field of a missing cell", [](ZaDbTableContent* x) { x->setFieldId(0, 9, ZaDbObjectId(), 0); }, eInvalidInput},
      {"range past the grid",
       [](ZaDbTableContent* x) { x->setGridProperty(ZaCellRange{0, 0, 9, 1}, 1, ZaGridProperty()); }, eInvalidInput},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    try {
      k.call(c.get());
      ADD_FAILURE() << "no error";
    } catch (const ZaError& e) {
      EXPECT_EQ(e.code(), k.code);
    }
  }
  EXPECT_EQ(c->numContents(1, 1), 0u);
}

// Alignment, background, layout and flow: a column stores without a mark,
// a cell marks only against its row's value; the fill follows the colour.
TEST(ZaDbFormattedTableDataSetters, AlignmentBackgroundLayoutAndFlow) {
  SetterRuntime rt;
  ZaSmartPtr<ZaDbTableContent> c = plain(2, 2);
  ZaDbTableContentImpl* d = c->contentImpl();
  c->setAlignment(-1, 0, 5);
  EXPECT_EQ(d->getStyleData(-1, 0, -1)->alignment, 5);
  EXPECT_EQ(flags(d->getStyleData(-1, 0, -1)) & 0x10, 0);
  c->setAlignment(1, 0, 7);
  EXPECT_EQ(c->alignment(1, 0), 7);
  EXPECT_EQ(flags(d->getStyleData(1, 0, -1)) & 0x10, 0x10);

  ZaCmColor green;
  green.setColorIndex(3);
  c->setBackgroundColor(0, 1, green);
  EXPECT_TRUE(d->getStyleData(0, 1, -1)->backgroundFill);
  EXPECT_EQ(c->backgroundColor(0, 1), green);
  c->setBackgroundColor(0, 1, c->backgroundColor(0, -1));
  EXPECT_FALSE(d->getStyleData(0, 1, -1)->backgroundFill);
  EXPECT_EQ(flags(d->getStyleData(0, 1, -1)) & 0x200, 0);

  c->setContentLayout(1, 1, 2);
  EXPECT_EQ(c->contentLayout(1, 1), 2);
  c->setContentLayout(1, 1, 1);
  EXPECT_EQ(d->getStyleData(1, 1, -1)->overrideFlags & 0x4000, 0);

  c->setFlowDirection(1);
  EXPECT_EQ(c->flowDirection(), 1);
  c->setFlowDirection(0);
  EXPECT_EQ(c->flowDirection(), 0);
  EXPECT_EQ(d->tableFormat.overrideFlags & 0x10000, 0x10000);

  c->setAutoScale(1, 0, -1, true);
  EXPECT_TRUE(c->isAutoScale(1, 0, -1));
  c->setAutoScale(1, 0, -1, false);
  EXPECT_FALSE(c->isAutoScale(1, 0, -1));
  c->setAutoScale(0, -1, true);
  EXPECT_TRUE(c->isAutoScale(0, -1));
}

// A left edge also sets the right edge of the cell to its left when that
// one overrides the same property already, and leaves it alone otherwise;
// inside lines have no neighbour to follow.
TEST(ZaDbFormattedTableDataSetters, GridSettersKeepBothSidesOfAnEdge) {
  SetterRuntime rt;
  ZaSmartPtr<ZaDbTableContent> c = plain(2, 3);
  ZaDbTableContentImpl* d = c->contentImpl();
  c->setGridLineWeight(0, 1, 8, 50);
  EXPECT_EQ(d->getGridLine(0, 1, 8)->lineWeight, 50);
  EXPECT_TRUE(d->getGridLine(0, 1, 8)->isSet);
  EXPECT_NE(d->getGridLine(0, 0, 32)->lineWeight, 50);
  c->setGridLineWeight(0, 0, 32, 70);
  c->setGridLineWeight(0, 1, 8, 35);
  EXPECT_EQ(d->getGridLine(0, 0, 32)->lineWeight, 35);
  EXPECT_EQ(d->getGridLine(0, 0, 32)->overrideFlags, 2);
  c->setGridColor(0, 1, 8, ZaCmColor(ZaCmEntityColor::kByLayer));
  EXPECT_EQ(d->getGridLine(0, 0, 32)->overrideFlags, 2);
  c->setGridVisibility(1, 1, 1 | 4, 1);
  EXPECT_EQ(d->getGridLine(1, 1, 1)->visibility, 1);
  EXPECT_EQ(d->getGridLine(1, 1, 4)->visibility, 1);
  EXPECT_EQ(d->getGridLine(1, 1, 8)->visibility, 0);
  c->setGridDoubleLineSpacing(0, 2, 32, 0.5);
  c->setGridLineStyle(0, 2, 32, 2);
  EXPECT_DOUBLE_EQ(d->getGridLine(0, 2, 32)->doubleLineSpacing, 0.5);
  EXPECT_EQ(c->gridLineStyle(0, 2, 32), 2);
}

// A range with visibility hides all four edges of every cell even when
// only the outline is named; the other members go to the named lines only.
TEST(ZaDbFormattedTableDataSetters, RangeGridPropertyReachesEveryCell) {
  SetterRuntime rt;
  ZaSmartPtr<ZaDbTableContent> c = plain(3, 3);
  ZaDbTableContentImpl* d = c->contentImpl();
  ZaGridProperty p;
  p.propertyMask = 0x10 | 0x2;
  p.visibility = 1;
  p.lineWeight = 60;
  c->setGridProperty(ZaCellRange{0, 0, 1, 1}, 1 | 4 | 8 | 32, p);
  for (int r = 0; r <= 1; ++r)
    for (int j = 0; j <= 1; ++j)
      for (std::int32_t type : {1, 4, 8, 32}) {
        SCOPED_TRACE(testing::Message() << r << "," << j << " type " << type);
        EXPECT_EQ(d->getGridLine(r, j, type)->visibility, 1);
      }
  EXPECT_EQ(d->getGridLine(0, 0, 1)->lineWeight, 60);
  EXPECT_EQ(d->getGridLine(1, 1, 32)->lineWeight, 60);
  EXPECT_NE(d->getGridLine(0, 0, 32)->lineWeight, 60);
  EXPECT_EQ(d->getGridLine(2, 2, 1)->visibility, 0);
  p.propertyMask = 0x2;
  p.lineWeight = 13;
  c->setGridProperty(ZaCellRange{0, 0, 1, 1}, 2 | 16, p);
  EXPECT_EQ(d->getGridLine(0, 0, 32)->lineWeight, 13);
  EXPECT_EQ(d->getGridLine(1, 0, 1)->lineWeight, 13);
  EXPECT_NE(d->getGridLine(0, 0, 8)->lineWeight, 13);
}

// Margins of several bits take one value; removing the overrides keeps the
// values, which an override set again shows.
TEST(ZaDbFormattedTableDataSetters, MarginsAndOverrides) {
  SetterRuntime rt;
  ZaSmartPtr<ZaDbTableContent> c = plain(2, 2);
  ZaDbTableContentImpl* d = c->contentImpl();
  c->setMargin(0, 0, 1 | 8 | 32, 0.3);
  for (std::int32_t m : {1, 8, 32}) EXPECT_DOUBLE_EQ(c->margin(0, 0, m), 0.3);
  EXPECT_DOUBLE_EQ(c->margin(0, 0, 2), 0.06);
  EXPECT_EQ(d->getStyleData(0, 0, -1)->hasMargins, 1);

  c->setTextHeight(1, 1, 0, 0.4);
  c->setGridColor(1, 1, 4, ZaCmColor(ZaCmEntityColor::kByLayer));
  c->removeAllOverrides(1, 1);
  EXPECT_EQ(c->getOverride(1, 1, 0), 0);
  EXPECT_EQ(c->getOverride(1, 1, ZaDbTableStyle::GridLineType(4)), 0);
  EXPECT_DOUBLE_EQ(c->textHeight(1, 1, 0), 0.18);
  c->setOverride(1, 1, 0, 0x80);
  EXPECT_DOUBLE_EQ(c->textHeight(1, 1, 0), 0.4);
  c->setOverride(1, 1, ZaDbTableStyle::GridLineType(4 | 8), 8);
  EXPECT_EQ(c->getOverride(1, 1, ZaDbTableStyle::GridLineType(4)), 8);
  EXPECT_EQ(c->getOverride(1, 1, ZaDbTableStyle::GridLineType(8)), 8);
  EXPECT_EQ(c->getOverride(1, 1, ZaDbTableStyle::GridLineType(1)), 0);
}

// A field id makes content 0 a field content; with option 1 the field
// takes the cell's format, and an object that is no field is refused.
TEST(ZaDbFormattedTableDataSetters, FieldIds) {
  SetterRuntime rt;
  Styled s(2, 2);
  ZaSmartPtr<ZaDbField> field = ZaDbField::createObject();
  s.db->addZaDbObject(field.get());
  const ZaDbObjectId fieldId = field->objectId();
  field = ZaSmartPtr<ZaDbField>();
  s.c->contentImpl()->getStyleData(0, 1, -1)->format = L"%lu2%pr3";
  s.c->setFieldId(0, 1, fieldId, 1);
  const ZaCellContent& content = s.c->contentImpl()->getCell(0, 1)->contents[0];
  EXPECT_EQ(content.contentType, ZaCellContent::kField);
  EXPECT_EQ(content.objectId, fieldId);
  EXPECT_EQ(ZaDbField::cast(fieldId.safeOpenObject(ZaDb::kForRead).get())->getFormat(), ZaString(L"%lu2%pr3"));
  EXPECT_THROW(s.c->setFieldId(1, 1, 0, s.db->tablestyle(), 1), ZaError);
  s.c->setFieldId(1, 0, 0, s.db->tablestyle(), 0);
  EXPECT_EQ(s.c->contentImpl()->getCell(1, 0)->contents[0].objectId, s.db->tablestyle());
}

// A cell style taken as overrides: an override equal to the style's value
// goes, a differing value the record does not set comes in, a scale the
// record sets stays, grid lines and margins come whole.
TEST(ZaDbFormattedTableDataSetters, CellStyleTakenAsOverrides) {
  SetterRuntime rt;
  ZaSmartPtr<ZaDbTableContent> c = plain(1, 1);
  ZaDbTableContentImpl* d = c->contentImpl();
  ZaCellStyle style;
  style.cellClass = 2;
  style.textHeight = 0.5;
  style.alignment = 8;
  style.scale = 4.0;
  style.margins[2] = 0.7;
  style.gridLines[0].lineWeight = 211;
  ZaCellStyle* f = d->getStyleData(0, 0, -1);
  f->textHeight = 0.5;
  f->propertyFlags |= 0x80;
  f->scale = 2.0;
  f->propertyFlags |= 0x8;
  d->setCellStyleAsOverride(0, 0, style);
  EXPECT_EQ(f->cellClass, 2);
  EXPECT_EQ(flags(f) & 0x80, 0);
  EXPECT_EQ(f->alignment, 8);
  EXPECT_EQ(flags(f) & 0x10, 0x10);
  EXPECT_DOUBLE_EQ(f->scale, 2.0);
  EXPECT_DOUBLE_EQ(f->margins[2], 0.7);
  EXPECT_EQ(f->gridLines[0].lineWeight, 211);
  EXPECT_EQ(flags(f) & 0x4, 0);
}

// --- A real table --------------------------------------------------------------------------

fs::path realFile(const char* name) {
  return fs::path(ZA_CORPUS_DIR).parent_path() / "realworld" / "ezdxf" / "examples_dxf" / name;
}

ZaDbObjectId firstTable(ZaDbDatabase* db) {
  for (ZaHandleTreeIterator it(ZaDbDatabaseImpl::getImpl(db)->handleTree()); !it.done(); it.step()) {
    ZaSmartPtr<ZaDbObject> object = ZaDbObjectId(it.getCurrentObjectId()).openObject(ZaDb::kForRead);
    if (object && ZaDbTable::cast(object.get())) return object->objectId();
  }
  return ZaDbObjectId();
}

std::string dxfWritten(ZaDbDatabase* db, const ZaDbDxfLoader& loader) {
  ZaSmartPtr<ZaMemoryStream> out = ZaMemoryStream::createNew(65536);
  ZaSmartPtr<ZaDbDxfWriter> writer = ZaRxObjectImpl<ZaDbDxfWriter>::createObject();
  ZaSmartPtr<ZaDbCommonDxfFilerImpl> filer = ZaRxObjectImpl<ZaDbAsciiDxfFilerImpl>::createObject().get();
  writer->setDwgVer(ZaDb::kDHL_1032, ZaDb::MaintReleaseVer(0));
  writer->openW(out.get());
  writer->startDbSaving(db);
  writer->setFiler(filer.get());
  writer->writeDatabase(loader.contents());
  writer->setFiler(nullptr);
  std::string bytes(out->length(), '\0');
  out->seek(0, ZaDb::kSeekFromStart);
  out->getBytes(bytes.data(), std::uint32_t(bytes.size()));
  return bytes;
}

/// What the setters below change, as the getters resolve it: the content's
/// text height, the cell record's rotation, the cell's alignment, the row's
/// background, an edge's lineweight, a cell margin, a cell's background and
/// a content's rotation.
std::vector<std::string> formatsOf(const ZaDbTableContent* c) {
  auto number = [](double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", v);
    return std::string(text);
  };
  return {number(c->textHeight(1, 1, 0)),
          number(c->rotation(2, 0)),
          std::to_string(c->alignment(2, 2)),
          std::to_string(c->backgroundColor(2, -1).colorIndex()),
          std::to_string(c->gridLineWeight(1, 2, 8)),
          number(c->margin(1, 0, 1)),
          std::to_string(c->backgroundColor(1, 0).colorIndex()),
          number(c->rotation(2, 1, 0))};
}

/// The items the legacy cells carry, which are all a DXF file keeps.
std::vector<std::string> legacyItems(const std::vector<std::string>& all) {
  return {all[0], all[2], all[6], all[7]};
}

// Formats set on the content of a real table are what a DWG 2018 save
// read back gives, and, for those its legacy cells carry, a DXF save.
TEST(ZaDbFormattedTableDataSetters, FormatsOfARealTableSurviveSaving) {
  const fs::path path = realFile("acad_table_simple.dxf");
  if (!fs::exists(path)) GTEST_SKIP() << "drawing absent";
  SetterRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaDbDxfLoader> loader = readDrawing(db.get(), dwgFileBytes(path));
  const ZaDbObjectId id = firstTable(db.get());
  ASSERT_FALSE(id.isNull());
  std::vector<std::string> want;
  {
    ZaSmartPtr<ZaDbTable> t = ZaDbTable::cast(id.safeOpenObject(ZaDb::kForWrite).get());
    const ZaSmartPtr<ZaDbTableContent> c = t->content();
    ZaCmColor yellow;
    yellow.setColorIndex(2);
    c->setTextHeight(1, 1, 0, 4.5);
    c->setRotation(2, 0, -1, 0.25);
    c->setAlignment(2, 2, 9);
    c->setBackgroundColor(2, -1, yellow);
    c->setGridLineWeight(1, 2, 8, 53);
    c->setMargin(1, 0, 1, 0.75);
    c->setBackgroundColor(1, 0, yellow);
    c->setRotation(2, 1, 0, 0.5);
    want = formatsOf(c.get());
    EXPECT_EQ(want, (std::vector<std::string>{"4.5", "0.25", "9", "2", "53", "0.75", "2", "0.5"}));
    ZaDbTableImpl::getImpl(t.get())->layoutChanged = true;
  }
  ZaSmartPtr<ZaDbDatabase> fromDxf = ZaDbDatabase::createObject();
  readDrawing(fromDxf.get(), dxfWritten(db.get(), *loader));
  {
    ZaSmartPtr<ZaDbTable> back = ZaDbTable::cast(firstTable(fromDxf.get()).safeOpenObject(ZaDb::kForRead).get());
    ASSERT_TRUE(back);
    EXPECT_EQ(legacyItems(formatsOf(back->content().get())), legacyItems(want)) << "DXF";
  }
  std::vector<std::uint8_t> dwg;
  ASSERT_NO_THROW(zadwgSaveAs(db.get(), ZaDb::kDHL_1032, dwg));
  DwgDrawing fromDwg(std::string(dwg.begin(), dwg.end()));
  ZaSmartPtr<ZaDbTable> back = ZaDbTable::cast(firstTable(fromDwg.db.get()).safeOpenObject(ZaDb::kForRead).get());
  ASSERT_TRUE(back);
  EXPECT_EQ(formatsOf(back->content().get()), want) << "DWG";
}
// A grid line and a grid property agree on all six members, whatever the
// property's mask says; spacings may differ by 1e-10.
TEST(ZaDbFormattedTableDataGrid, GridLineComparedWithAProperty) {
  struct Case {
    const char* what;
    void (*change)(ZaGridProperty&);
    bool equal;
  };
  const Case cases[] = {
      {"defaults, empty mask", [](ZaGridProperty&) {}, true},
      {"full mask", [](ZaGridProperty& p) { p.propertyMask = 0x3F; }, true},
      {"spacing within 1e-10", [](ZaGridProperty& p) { p.doubleLineSpacing += 0.9e-10; }, true},
      {"spacing beyond 1e-10", [](ZaGridProperty& p) { p.doubleLineSpacing += 1e-9; }, false},
      {"lineweight", [](ZaGridProperty& p) { p.lineWeight = 50; }, false},
      {"visibility", [](ZaGridProperty& p) { p.visibility = 1; }, false},
      {"colour", [](ZaGridProperty& p) { p.color.setColorIndex(1); }, false},
      {"line style", [](ZaGridProperty& p) { p.lineStyle = 2; }, false},
      {"linetype", [](ZaGridProperty& p) { p.linetypeId = ZaDbObjectId(reinterpret_cast<ZaDbStub*>(0x20)); }, false},
  };
  ZaTableGridLine line;
  line.gridLineType = 4;
  line.overrideFlags = 0x3F;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ZaGridProperty p;
    c.change(p);
    EXPECT_EQ(compareGridLines(line, p), c.equal);
  }
}
}  // namespace zatest_ZaDbFormattedTableDataSettersTest
