// Contents of table grid cells in a drawing: moving and deleting contents,
// data types and formats, block contents with their attribute values,
// emptiness, formulas and the rewrite of their references, and what a
// save for an older version does to the drawing.
#include <gtest/gtest.h>

#include "DxfEntityTestSupport.h"
#include "database/database/ZaDbDatabase.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbFieldList.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/fields/ZaDbField.h"
#include "entities/fields/ZaFieldValue.h"
#include "entities/fields/ZaValue.h"
#include "entities/tables/ZaDbLinkedTableData.h"

namespace zatest_ZaDbLinkedTableDataContentTest {

// Exercises the contents of small 2 x 2 table grids: each test builds its grid, changes cells
// through the public calls and checks the result through getters or directly in the grid's
// implementation record. Grids without a drawing are enough for moving, typing and deleting
// contents; formulas, field texts and the save for an older version need one, since they create or
// look up drawing objects. Each test that uses a grid declares this runtime first, so it is
// destroyed last, after the grids and drawings that rely on the registered classes.
struct ContentRuntime : DxfEntityRuntime {
  ScopedRxClass<ZaValue> value;
  ScopedRxClass<ZaFieldValue> fieldValue;
  ScopedRxClass<ZaDbField> field;
  ScopedRxClass<ZaDbFieldList> fieldList;
  ScopedRxClass<ZaDbTableStyle> tableStyle;
  ScopedRxClass<ZaDbLinkedData> linkedData;
  ScopedRxClass<ZaDbLinkedTableData> tableData;
};

/// A 2 x 2 grid in `db` under its table style.
ZaSmartPtr<ZaDbLinkedTableData> gridIn(ZaDbDatabase* db) {
  // The arrays are sized directly in the implementation record, so cells start without contents.
  // With a null `db` the grid belongs to no drawing and is given no table style.
  ZaSmartPtr<ZaDbLinkedTableData> t = ZaDbLinkedTableData::createObject();
  ZaDbLinkedTableDataImpl* r = t->tableDataImpl();
  r->columnArray.setLogicalLength(2);
  r->rowArray.setLogicalLength(2);
  // Each row owns its cell array, so the column count has to be repeated for every row.
  for (ZaRowData& row : r->rowArray) row.cells.setLogicalLength(2);
  if (db) {
    db->addZaDbObject(t.get());
    r->tableStyleId = db->tablestyle();
  }
  return t;
}

ZaString textOf(ZaDbLinkedTableData* t, int row, int column, unsigned content) {
  return t->getText(row, column, content);
}

// Catches contents moved the wrong way and index checks that let bad
// moves through.
TEST(ZaDbLinkedTableDataContent, MoveAndCreate) {
  ContentRuntime rt;
  ZaSmartPtr<ZaDbLinkedTableData> t = gridIn(nullptr);
  // Index -1 appends and createContent returns the new index, which setText then fills, so the
  // three texts land at 0, 1 and 2.
  for (const wchar_t* s : {L"A", L"B", L"C"}) t->setText(0, 0, t->createContent(0, 0, -1), ZaString(s));
  EXPECT_EQ(t->numContents(0, 0), 3u);
  // A move takes the content out and shifts the ones between: ABC with 0 moved to 2 gives BCA,
  // where a swap would give CBA. Moving 2 back to 0 restores ABC.
  t->moveContent(0, 0, 0, 2);
  EXPECT_EQ(textOf(t.get(), 0, 0, 0) + textOf(t.get(), 0, 0, 1) + textOf(t.get(), 0, 0, 2), ZaString(L"BCA"));
  t->moveContent(0, 0, 2, 0);
  EXPECT_EQ(textOf(t.get(), 0, 0, 0) + textOf(t.get(), 0, 0, 1) + textOf(t.get(), 0, 0, 2), ZaString(L"ABC"));
  // Refused are a move onto itself, a target equal to the length (3 contents, so 2 is the last
  // index) and a negative source.
  for (auto [from, to] : {std::pair{1, 1}, {0, 3}, {-1, 0}}) {
    SCOPED_TRACE(from * 10 + to);
    EXPECT_THROW(t->moveContent(0, 0, from, to), ZaError);
  }
  // An index within the contents inserts there instead of appending, so the new content becomes 0
  // and "A" moves to 1.
  EXPECT_EQ(t->createContent(0, 0, 0), 0u);
  EXPECT_EQ(textOf(t.get(), 0, 0, 1), ZaString(L"A"));
  try {
    t->createContent(0, 0, -2);
    ADD_FAILURE() << "a negative index was taken";
  } catch (const ZaError& e) {
    EXPECT_EQ(e.code(), eInvalidIndex);
  }
  // On an unlocked empty cell setText makes content 0 itself. Here the lock has to be checked
  // before that, or the refused call would leave an empty content behind.
  t->setCellState(1, 0, ZaDb::kCellStateContentLocked);
  EXPECT_THROW(t->setText(1, 0, 0, ZaString(L"refused")), ZaError);
  EXPECT_EQ(t->numContents(1, 0), 0u);
}

// Catches data types that leave the override bit or the value behind.
TEST(ZaDbLinkedTableDataContent, DataTypesAndFormats) {
  ContentRuntime rt;
  ZaSmartPtr<ZaDbLinkedTableData> t = gridIn(nullptr);
  ZaValue::DataType type;
  ZaValue::UnitType unit;
  // Both variables are uninitialised, so the call has to fill them even for a cell that has no
  // contents.
  t->getDataType(0, 0, 0, type, unit);
  EXPECT_EQ(type, ZaValue::kGeneral);
  EXPECT_EQ(unit, ZaValue::kUnitless);
  t->setValue(0, 0, 0, ZaValue(42));
  t->setDataType(0, 0, 0, ZaValue::kDouble, ZaValue::kDistance);
  const ZaCellContent& c = t->tableDataImpl()->getCell(0, 0)->contents[0];
  EXPECT_EQ(c.value.dataType(), ZaValue::kDouble);
  EXPECT_EQ(c.contentFormat.propertyFlags & 0x1, 0x1);
  EXPECT_EQ(c.contentFormat.hasFormatData, 1);
  // kUnknown takes the data type override away again, clearing the bit that the kDouble call set.
  t->setDataType(0, 0, 0, ZaValue::kUnknown, ZaValue::kUnitless);
  EXPECT_EQ(t->tableDataImpl()->getCell(0, 0)->contents[0].contentFormat.propertyFlags & 0x1, 0);
  t->setDataFormat(0, 0, 0, ZaString(L"%lu2"));
  EXPECT_EQ(t->dataFormat(0, 0, 0), ZaString(L"%lu2"));
  EXPECT_THROW(t->setDataFormat(0, 0, 3, ZaString(L"%lu2")), ZaError);
  t->setCellState(0, 1, ZaDb::kCellStateFormatLocked);
  EXPECT_THROW(t->setDataFormat(0, 1, 0, ZaString(L"%lu2")), ZaError);
}

// Catches emptiness counted wrongly and range deletes that touch locked
// cells.
TEST(ZaDbLinkedTableDataContent, EmptinessAndRangeDelete) {
  ContentRuntime rt;
  ZaSmartPtr<ZaDbLinkedTableData> t = gridIn(nullptr);
  ZaDbLinkedTableDataImpl* r = t->tableDataImpl();
  EXPECT_TRUE(r->isContentEmpty(0, 0));
  // One content without a value still counts as empty, but two make the cell non-empty although
  // neither holds anything.
  t->createContent(0, 0, -1);
  EXPECT_TRUE(r->isContentEmpty(0, 0));
  t->createContent(0, 0, -1);
  EXPECT_FALSE(r->isContentEmpty(0, 0));
  t->setText(1, 0, 0, ZaString(L"x"));
  // Only (1, 0) has text, so row 1 is not empty while column 1, made of (0, 1) and (1, 1), still
  // is.
  EXPECT_FALSE(r->isRowEmpty(1, 0, -1));
  EXPECT_TRUE(r->isColumnEmpty(1, 0, -1));
  // The block content is appended directly, without a block id, and a cell holding just that
  // counts as empty.
  r->getCell(1, 1)->contents.append(ZaCellContent());
  r->getCell(1, 1)->contents[0].contentType = ZaCellContent::kBlock;
  EXPECT_TRUE(r->isContentEmpty(1, 1));
  // The range delete passes over the read-only cell without an error and still clears the others,
  // including the block content in (1, 1).
  t->setCellState(1, 0, ZaDb::kCellStateContentReadOnly);
  t->deleteContent(ZaCellRange{0, 0, 1, 1});
  EXPECT_EQ(t->numContents(0, 0), 0u);
  EXPECT_EQ(t->numContents(1, 0), 1u);
  EXPECT_EQ(t->numContents(1, 1), 0u);
}

// Catches block contents that lose their attribute order or values.
TEST(ZaDbLinkedTableDataContent, BlockAttributeValues) {
  ContentRuntime rt;
  ZaSmartPtr<ZaDbLinkedTableData> t = gridIn(nullptr);
  t->createContent(0, 0, -1);
  EXPECT_THROW(t->setBlockAttributeValue(0, 0, 0, ZaDbObjectId(), ZaString(L"v")), ZaError);
  // A null block id is accepted and still turns the content into a block content. The flags are
  // compared whole, so no other property bit may be set.
  t->setBlockTableRecordId(0, 0, 0, ZaDbObjectId());
  EXPECT_EQ(t->contentType(0, 0, 0), std::uint32_t(ZaCellContent::kBlock));
  EXPECT_EQ(t->tableDataImpl()->getCell(0, 0)->contents[0].contentFormat.propertyFlags, 0x8);
  t->createContent(0, 1, -1);
  try {
    t->setBlockAttributeValue(0, 1, 0, ZaDbObjectId(ZaDbObjectId::kNull), ZaString(L"v"));
    ADD_FAILURE();
  } catch (const ZaError& e) {
    EXPECT_EQ(e.code(), eInvalidInput);
  }
  // Cell (1, 1) has no contents, and unlike setText this setter does not make the first one.
  EXPECT_THROW(t->setBlockTableRecordId(1, 1, 0, ZaDbObjectId()), ZaError);
}

// `row` and `column` are zero-based positions while the formulas count rows from 1; a positive
// delta inserts and a negative one deletes. Both texts leave out the `\AcExpr ` prefix, which the
// loop adds.
struct FormulaCase {
  const char* name;
  int row, rowDelta, column, columnDelta;
  const wchar_t* before;
  const wchar_t* after;
};

// Catches references shifted or dropped wrongly; the cases are the
// documented rewrites.
TEST(ZaDbLinkedTableDataFormula, ReferencesAreRewritten) {
  // Two rows inserted at index 1 leave A1 (index 0) alone and turn A2 into A4. Deleting two there
  // removes rows 2 and 3, so A4 becomes A2. A lone reference to a deleted row becomes #ERR, but a
  // range starting in one gets row 0, as in A0:A2; a range starting in a deleted column gets #ERR.
  const FormulaCase cases[] = {
      {"insert 2 rows at 1", 1, 2, 0, 0, L"(A1+A2-B3)", L"(A1+A4-B5)"},
      {"delete 2 rows at 1", 1, -2, 0, 0, L"(A1+A4)", L"(A1+A2)"},
      {"delete 2 rows at 1, deleted ref", 1, -2, 0, 0, L"(A2+A4)", L"(#ERR+A2)"},
      {"delete 2 rows at 1, sum", 1, -2, 0, 0, L"(Sum(A1:A4))", L"(Sum(A1:A2))"},
      {"delete 2 rows at 1, sum from a deleted row", 1, -2, 0, 0, L"(Sum(A2:A4))", L"(Sum(A0:A2))"},
      {"delete 1 column at 1", 0, 0, 1, -1, L"(Sum(B1:C1))", L"(Sum(#ERR:B1))"},
      {"insert 1 column at 25", 0, 0, 25, 1, L"(Z1)", L"(AA1)"},
      {"insert 1 row at 5", 5, 1, 0, 0, L"(a1+b1)", L"(A1+B1)"},
      {"insert 1 row at 0, $A1", 0, 1, 0, 0, L"($A1)", L"($A2)"},
      {"insert 1 row at 0, $A$1", 0, 1, 0, 0, L"($A$1)", L"($A$1)"},
      {"insert 1 row at 0, A$1", 0, 1, 0, 0, L"(A$1)", L"(A$1)"},
      {"format suffix kept", 0, 1, 0, 0, L"(A1) \\f \"%lu2\"", L"(A2) \\f \"%lu2\""},
  };
  for (const FormulaCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ZaString before = ZaString(L"\\AcExpr ") + ZaString(c.before);
    // A `$` before the row number pins the row, so $A1 moves to $A2 while A$1 stays. References
    // come back in upper case even when nothing shifts, and text after the expression is kept.
    EXPECT_EQ(correctFormula(before, c.row, c.rowDelta, c.column, c.columnDelta),
              ZaString(L"\\AcExpr ") + ZaString(c.after));
  }
  // Without the `\AcExpr ` prefix the text is not treated as a formula and comes back unchanged.
  EXPECT_EQ(correctFormula(ZaString(L"(A1)"), 0, 1, 0, 0), ZaString(L"(A1)"));
}
// Catches formulas that do not become an expression field of the table
// style's drawing, read back unlike they were set, or plain text taken
// for a formula.
TEST(ZaDbLinkedTableDataFormula, SetGetAndDetect) {
  ContentRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  // This has to run before gridIn, which copies the drawing's table style id into the grid.
  db->initialize();
  ZaSmartPtr<ZaDbLinkedTableData> t = gridIn(db.get());
  ASSERT_FALSE(t->tableDataImpl()->tableStyleId.isNull());
  t->createContent(0, 0, -1);
  // The leading equals sign is dropped and the expression is put in parentheses, which is the form
  // getFormula returns.
  t->setFormula(0, 0, 0, ZaString(L"=A1+B1"));
  EXPECT_TRUE(t->hasFormula(0, 0, 0));
  EXPECT_EQ(t->getFormula(0, 0, 0), ZaString(L"(A1+B1)"));
  EXPECT_EQ(t->contentType(0, 0, 0), std::uint32_t(ZaCellContent::kField));
  ZaDbFieldPtr formula = ZaDbField::cast(t->getField(0, 0, 0, ZaDb::kForRead).get());
  ASSERT_TRUE(formula);
  EXPECT_EQ(formula->childCount(), 1);
  t->createContent(0, 1, -1);
  t->setFormula(0, 1, 0, ZaString(L"==A1"));
  EXPECT_EQ(t->getFormula(0, 1, 0), ZaString(L"(A1)"));
  t->createContent(1, 0, -1);
  // Without a leading equals sign the same expression is stored as plain text.
  t->setFormula(1, 0, 0, ZaString(L"A1+B1"));
  EXPECT_FALSE(t->hasFormula(1, 0, 0));
  EXPECT_EQ(t->getText(1, 0, 0), ZaString(L"A1+B1"));
  EXPECT_THROW(t->getFormula(1, 1, 0), ZaError);
  // Two rows inserted above the referenced ones move the references.
  t->tableDataImpl()->correctFormulas(0, 2, true);
  // A1 and B1 lie at row index 0, the insertion point itself, so both move down by two.
  EXPECT_EQ(t->getFormula(0, 0, 0), ZaString(L"(A3+B3)"));
  t->tableDataImpl()->collectFields();
  // The two formula cells give one id each; the plain text in (1, 0) adds none, and neither does
  // the child field.
  EXPECT_EQ(t->tableDataImpl()->fieldIdArray.length(), 2u);
  // An older table's formulas are evaluated automatically once loaded.
  {
    ZaDbFieldPtr f = ZaDbField::cast(t->getField(0, 0, 0, ZaDb::kForWrite).get());
    f->setEvaluationOption(ZaDbField::kOnDemand);
  }
  t->tableDataImpl()->setFormulaEvaluationOption();
  EXPECT_EQ(ZaDbField::cast(t->getField(0, 0, 0, ZaDb::kForRead).get())->evaluationOption(), int(ZaDbField::kAutomatic));
}

// Catches value options that change the wrong texts, and texts with
// field codes stored as plain text.
TEST(ZaDbLinkedTableDataContent, ValueOptionsAndFieldTexts) {
  ContentRuntime rt;
  ZaSmartPtr<ZaDbLinkedTableData> t = gridIn(nullptr);
  t->setValue(0, 0, 0, ZaValue(ZaString(L"1,5")));
  EXPECT_EQ(ZaString(t->getValue(0, 0, 0, ZaValue::kForExpression)), ZaString(L"1,5"));
  // The comma becomes a decimal point only with both options together; kForExpression alone leaves
  // "1,5" as it is.
  EXPECT_EQ(ZaString(t->getValue(0, 0, 0, ZaValue::FormatOption(ZaValue::kForExpression | ZaValue::kIgnoreMtextFormat))),
            ZaString(L"1.5"));
  t->setValue(0, 1, 0, ZaValue(ZaString(L"{\\fArial|b0|i0;plain}")));
  EXPECT_EQ(t->getText(0, 1, 0, ZaValue::kIgnoreMtextFormat), ZaString(L"plain"));
  EXPECT_EQ(t->getText(0, 1, 0), ZaString(L"{\\fArial|b0|i0;plain}"));
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  db->initialize();
  ZaSmartPtr<ZaDbLinkedTableData> g = gridIn(db.get());
  g->setText(0, 0, 0, ZaString(L"%<\\AcVar Filename>%"));
  EXPECT_EQ(g->contentType(0, 0, 0), std::uint32_t(ZaCellContent::kField));
  EXPECT_FALSE(g->getFieldId(0, 0, 0).isNull());
  // The text becomes a field object of the drawing, so the content must hold a real id besides
  // having the field type.
  g->setText(0, 1, 0, ZaString(L"no codes"));
  EXPECT_EQ(g->contentType(0, 1, 0), std::uint32_t(ZaCellContent::kValue));
}

// Catches a save for an older version that finds no field list for the
// table's fields, or makes a second one.
TEST(ZaDbLinkedTableDataContent, SaveForOlderVersionsMakesTheFieldList) {
  ContentRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  db->initialize();
  ZaSmartPtr<ZaDbLinkedTableData> t = gridIn(db.get());
  auto listId = [&] {
    ZaSmartPtr<ZaDbDictionary> nod =
        ZaDbDictionary::cast(db->getNamedObjectsDictionaryId().openObject(ZaDb::kForRead).get());
    return nod->getAt(ZaDbFileLiterals::kFieldListKey);
  };
  const ZaDbObjectId before = listId();
  // An existing list is removed first, so that the first save below has to make one and the second
  // has to find it.
  if (!before.isNull()) {
    ZaSmartPtr<ZaDbDictionary> nod =
        ZaDbDictionary::cast(db->getNamedObjectsDictionaryId().openObject(ZaDb::kForWrite).get());
    nod->remove(ZaDbFileLiterals::kFieldListKey);
  }
  ZaDbLinkedTableDataImpl* r = t->tableDataImpl();
  r->decomposeForSave(t.get(), ZaDb::kDwg, ZaDb::kDHL_1800);
  const ZaDbObjectId made = listId();
  EXPECT_FALSE(made.isNull());
  r->decomposeForSave(t.get(), ZaDb::kDwg, ZaDb::kDHL_1800);
  EXPECT_EQ(listId(), made);
  for (const ZaRowData& row : r->rowArray)
    for (const ZaCellData& c : row.cells) EXPECT_EQ(c.tableFormat.hasFormatData, 1);
}
}  // namespace zatest_ZaDbLinkedTableDataContentTest
