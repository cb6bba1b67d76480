// Measuring a cell whose content is a formula: evaluated and its value
// stored in the content while the table is open for write, the stored
// value left alone while it is open for read; the measured text carries
// the field. A table dragged without a dragged cache keeps no entities.
#include <gtest/gtest.h>

#include <string>

#include "TableTestRuntime.h"
#include "database/objects/ZaDbFieldList.h"
#include "entities/fields/ZaDbField.h"
#include "entities/fields/ZaFdFieldEngine.h"
#include "entities/fields/ZaFieldValue.h"
#include "entities/tables/ZaDbTableLayout.h"
#include "entities/text/ZaDbMText.h"

namespace zatest_ZaDbTableMeasureFieldTest {
namespace L = ZaDbTableLayout;

/// Gives every expression the real 3.
class SumEvaluator : public ZaStaticRxObject<ZaFdFieldEvaluator> {
 public:
  const ZaString& evaluatorId() const override { return m_id; }
  ZaString displayName() const override { return m_id; }
  ZaResult initialize(ZaDbField*) override { return eOk; }
  ZaResult compile(ZaDbField*, ZaDbDatabase*, ZaFdFieldResult* r) override {
    r->setEvaluationStatus(ZaDbField::kSuccess, 0, ZaString());
    return eOk;
  }
  ZaResult evaluate(ZaDbField*, int, ZaDbDatabase*, ZaFdFieldResult* r) override {
    ZaFieldValue v(3.0);
    r->setFieldValue(&v);
    r->setEvaluationStatus(ZaDbField::kSuccess, 0, ZaString());
    return eOk;
  }
  ZaResult format(ZaDbField*, ZaString&) override { return eNotApplicable; }

 private:
  ZaString m_id = L"AcExpr";
};

class SumLoader : public ZaStaticRxObject<ZaFdFieldEvaluatorLoader> {
 public:
  SumEvaluator evaluator;
  ZaFdFieldEvaluator* getEvaluator(const ZaString& id) override { return id == L"AcExpr" ? &evaluator : nullptr; }
  ZaFdFieldEvaluator* findEvaluator(ZaDbField* f, ZaString& id) override {
    if (f->fieldImpl()->fieldCode.find(L"\\AcExpr") < 0) return nullptr;
    id = L"AcExpr";
    return &evaluator;
  }
};

struct FieldRuntime : TableTestRuntime {
  ScopedRxClass<ZaFieldValue> fieldValue;
  ScopedRxClass<ZaDbField> field;
  ScopedRxClass<ZaDbFieldList> fieldList;
  FieldRuntime() { zadbInitFieldEngine(); }
  ~FieldRuntime() { zadbUninitFieldEngine(); }
};

struct FieldDrawing {
  FieldRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  SumLoader loader;
  FieldDrawing() {
    db->initialize();
    zadbGetFieldEngine()->registerEvaluatorLoader(&loader);
  }
  ~FieldDrawing() { zadbGetFieldEngine()->unregisterEvaluatorLoader(&loader); }

  ZaSmartPtr<ZaDbTable> table() {
    ZaSmartPtr<ZaDbTable> t = ZaDbTable::createObject();
    ZaDbTableImpl* r = ZaDbTableImpl::getImpl(t.get());
    r->numRows = 1;
    r->numColumns = 1;
    r->rowHeights.append(1.0);
    r->columnWidths.append(2.0);
    r->cells.resize(1);
    r->cells[0].resize(1);
    r->tableStyleId = db->tablestyle();
    r->makeContent(t.get());
    ZaSmartPtr<ZaDbBlockTableRecord> space =
        ZaDbBlockTableRecord::cast(db->modelSpaceId().safeOpenObject(ZaDb::kForWrite).get());
    space->appendZaDbEntity(t.get());
    return t;
  }
};

/// The content's stored value made stale: what the last evaluation would
/// have left when the cells it reads changed since.
void makeStale(ZaDbTable* t) { t->content()->contentImpl()->getCell(0, 0)->contents[0].value = ZaValue(ZaString(L"7")); }

std::string narrowOf(const ZaString& s) {
  std::string out;
  for (int i = 0; i < s.getLength(); ++i) out += char(s.getAt(i));
  return out;
}

/// The value the content holds, as text.
std::string text(ZaDbTable* t) {
  const ZaString s = ZaValue(t->content()->contentImpl()->getCell(0, 0)->contents[0].value).format();
  std::string out;
  for (int i = 0; i < s.getLength(); ++i) out += char(s.getAt(i));
  return out;
}

/// A table whose one cell holds the formula "=1+2", evaluated once as a
/// drawing's fields are when it is saved.
ZaDbObjectId formulaTable(FieldDrawing& d) {
  ZaSmartPtr<ZaDbTable> t = d.table();
  t->setFormula(0, 0, 0u, L"=1+2");
  ZaArray<ZaDbObjectId> ids;
  ids.append(t->content()->getFieldId(0, 0, 0));
  zadbEvaluateFields(d.db.get(), 255, nullptr, &ids);
  return t->objectId();
}

TEST(ZaDbTableMeasureField, AFormulaIsEvaluatedWhileTheTableIsOpenForWrite) {
  FieldDrawing d;
  const ZaDbObjectId id = formulaTable(d);
  {
    ZaSmartPtr<ZaDbTable> t = ZaDbTable::cast(id.safeOpenObject(ZaDb::kForRead).get());
    ASSERT_TRUE(t->content()->hasFormula(0, 0, 0));
    makeStale(t.get());
    ZaCellCalcCache read;
    L::calcTextCell(t.get(), 0, 0, 2.0, 1.0, read, -1);
    EXPECT_EQ(text(t.get()), "7");
  }
  ZaSmartPtr<ZaDbTable> t = ZaDbTable::cast(id.safeOpenObject(ZaDb::kForWrite).get());
  ZaCellCalcCache written;
  L::calcTextCell(t.get(), 0, 0, 2.0, 1.0, written, -1);
  EXPECT_EQ(text(t.get()), "3");
  ZaSmartPtr<ZaDbMText> measured = ZaDbMText::cast(written.entity.get());
  ASSERT_TRUE(measured);
  // A copy of the cell's field, outside the drawing: the cell keeps its own.
  ZaSmartPtr<ZaDbObject> attached = measured->getField(L"TEXT", ZaDb::kForRead);
  ASSERT_TRUE(attached);
  EXPECT_TRUE(attached->objectId().isNull());
  ZaSmartPtr<ZaDbObject> own = t->content()->getFieldId(0, 0, 0).openObject(ZaDb::kForRead);
  EXPECT_EQ(own->ownerId(), t->objectId());
  EXPECT_TRUE(written.hasContent);
}

// A locked cell is opened up for the store and locked again.
TEST(ZaDbTableMeasureField, ALockedCellStaysLocked) {
  FieldDrawing d;
  ZaSmartPtr<ZaDbTable> t = ZaDbTable::cast(formulaTable(d).safeOpenObject(ZaDb::kForWrite).get());
  makeStale(t.get());
  const ZaSmartPtr<ZaDbTableContent> c = t->content();
  c->setCellState(0, 0, ZaDb::kCellStateContentLocked);
  ASSERT_FALSE(c->isContentEditable(0, 0));
  ZaCellCalcCache cache;
  L::calcTextCell(t.get(), 0, 0, 2.0, 1.0, cache, -1);
  EXPECT_EQ(text(t.get()), "3");
  EXPECT_EQ(c->cellState(0, 0), ZaDb::kCellStateContentLocked);
}

// A turned formula cell is shown by its measured text in the rebuilt
// block; the text's field is a copy, so the cell keeps its own field.
TEST(ZaDbTableMeasureField, TheRebuiltBlockLeavesTheCellItsField) {
  FieldDrawing d;
  ZaSmartPtr<ZaDbTable> t = ZaDbTable::cast(formulaTable(d).safeOpenObject(ZaDb::kForWrite).get());
  t->content()->setRotation(0, 0, 0, 0.5);
  ASSERT_EQ(t->recomputeTableBlock(true), eOk);
  ZaSmartPtr<ZaDbObject> own = t->content()->getFieldId(0, 0, 0).openObject(ZaDb::kForRead);
  ASSERT_TRUE(own);
  EXPECT_EQ(own->ownerId(), t->objectId());
  int texts = 0;
  ZaSmartPtr<ZaDbBlockTableRecord> block =
      ZaDbBlockTableRecord::cast(t->blockTableRecord().openObject(ZaDb::kForRead).get());
  for (ZaSmartPtr<ZaDbObjectIterator> it = block->newIterator(); !it->done(); it->step(true, true))
    texts += ZaDbMText::cast(it->entity(ZaDb::kForRead, false).get()) ? 1 : 0;
  EXPECT_EQ(texts, 1);
}

// Dragged without a dragged cache, a cell is measured but keeps no entity.
TEST(ZaDbTableMeasureField, ADraggedTableWithoutACacheKeepsNoEntity) {
  FieldDrawing d;
  ZaSmartPtr<ZaDbTable> t = d.table();
  t->content()->setText(0, 0, 0, L"moving");
  ZaDbTableImpl* r = ZaDbTableImpl::getImpl(t.get());
  r->setIsDragging(true);
  ZaCellCalcCache cache;
  L::calcTextCell(t.get(), 0, 0, 2.0, 1.0, cache, -1);
  EXPECT_TRUE(cache.hasContent);
  EXPECT_GT(cache.height, 0.0);
  EXPECT_FALSE(cache.entity);
  r->createDraggedCache();
  L::calcTextCell(t.get(), 0, 0, 2.0, 1.0, cache, -1);
  EXPECT_TRUE(cache.entity);
  r->clearDraggedCache();
  r->setIsDragging(false);
}
}  // namespace zatest_ZaDbTableMeasureFieldTest
