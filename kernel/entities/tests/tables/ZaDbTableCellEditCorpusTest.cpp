// Real tables edited through the table's cell interface: values of each
// data type, typed text, formats, cell and row-kind properties and edge
// overrides. After the edits the rebuilt table block shows the new texts,
// and the table read back from a DXF save and from DWG saves of 2018 and
// 2007 shows what the edited table showed. Skipped when the drawings are
// absent.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "DxfEntityTestSupport.h"
#include "TableCorpusSupport.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/entity/ZaDbEntityContainer.h"
#include "database/objects/ZaDbTableStyle.h"
#include "database/root/ZaHandleTree.h"
#include "dwgio/dwg/ZaDwgSaveAs.h"
#include "dwgio/module/ZaDbIOModuleImpl.h"
#include "dwgio/testsupport/DwgTestSupport.h"
#include "entities/fields/ZaDbField.h"
#include "entities/fields/ZaValue.h"
#include "entities/tables/ZaDbDataTable.h"
#include "entities/tables/ZaDbTable.h"
#include "entities/tables/ZaDbTableGeometry.h"
#include "entities/text/ZaDbMText.h"
#include "runtime/io/ZaMemoryStream.h"

namespace zatest_ZaDbTableCellEditCorpusTest {
namespace fs = std::filesystem;
using S = ZaDbTableStyle;

using EditRuntime = TableCorpusRuntime;

std::string narrow(const ZaString& s) { return tableCorpusNarrow(s); }

fs::path realFile(const char* name) {
  return fs::path(ZA_CORPUS_DIR).parent_path() / "realworld" / "ezdxf" / "examples_dxf" / name;
}

ZaSmartPtr<ZaDbTable> onlyTable(ZaDbDatabase* db, ZaDb::OpenMode mode) {
  ZaSmartPtr<ZaDbTable> found;
  for (ZaHandleTreeIterator it(ZaDbDatabaseImpl::getImpl(db)->handleTree()); !it.done(); it.step()) {
    ZaSmartPtr<ZaDbObject> object = ZaDbObjectId(it.getCurrentObjectId()).openObject(ZaDb::kForRead);
    if (ZaDbTable::cast(object.get())) {
      EXPECT_FALSE(found) << "one table expected";
      object = nullptr;
      found = ZaDbTable::cast(ZaDbObjectId(it.getCurrentObjectId()).openObject(mode).get());
    }
  }
  return found;
}

/// What the cell interface shows of every cell: value type and text,
/// format, alignment, colours, text height and the four edges.
std::vector<std::string> facts(const ZaDbTable* t) {
  std::vector<std::string> out;
  const std::uint32_t rows = t->numRows(), columns = t->numColumns();
  for (std::uint32_t r = 0; r < rows; ++r)
    for (std::uint32_t c = 0; c < columns; ++c) {
      if (t->mergedFlag(r, c)) continue;
      std::string f = std::to_string(r) + "," + std::to_string(c) + " t" + std::to_string(t->value(r, c).dataType());
      f += " '" + narrow(t->textString(int(r), int(c), 0u)) + "' '" + narrow(t->format(r, c)) + "'";
      f += " a" + std::to_string(t->alignment(r, c));
      f += " bg" + std::to_string(t->backgroundColor(r, c).colorMethod()) + ":" +
           std::to_string(t->backgroundColor(r, c).colorIndex());
      f += " fg" + std::to_string(t->contentColor(r, c).colorIndex());
      f += " h" + std::to_string(t->textHeight(r, c));
      // An edge two cells share is the one the cell above or on the left
      // sees: the content may answer otherwise from the other side, older
      // files keep one value.
      for (ZaDb::CellEdgeMask e : {ZaDb::kTopMask, ZaDb::kRightMask, ZaDb::kBottomMask, ZaDb::kLeftMask}) {
        if ((e == ZaDb::kTopMask && r > 0 && !t->mergedFlag(r - 1, c)) ||
            (e == ZaDb::kLeftMask && c > 0 && !t->mergedFlag(r, c - 1)))
          continue;
        f += " e" + std::to_string(t->gridColor(r, c, e).colorIndex()) + "/" +
             std::to_string(t->gridVisibility(r, c, e)) + "/" + std::to_string(t->gridLineWeight(r, c, e));
      }
      out.push_back(f);
    }
  return out;
}

/// The texts of the table block's MText entities.
std::vector<std::string> blockTexts(const ZaDbTable* t) {
  std::vector<std::string> out;
  ZaSmartPtr<ZaDbBlockTableRecord> block =
      ZaDbBlockTableRecord::cast(t->blockTableRecord().openObject(ZaDb::kForRead).get());
  for (ZaSmartPtr<ZaDbObjectIterator> e = block->newIterator(); !e->done(); e->step(true, true))
    if (ZaSmartPtr<ZaDbMText> m = ZaDbMText::cast(e->entity(ZaDb::kForRead).get()))
      out.push_back(narrow(m->contents()));
  return out;
}

bool holds(const std::vector<std::string>& texts, const std::string& part) {
  for (const std::string& s : texts)
    if (s.find(part) != std::string::npos) return true;
  return false;
}

/// The drawing as the DXF save writes it for R2018.
std::string dxfWritten(ZaDbDatabase* db, const ZaDbDxfLoader& loader) {
  ZaSmartPtr<ZaMemoryStream> out = ZaMemoryStream::createNew(65536);
  zadbWriteDxf(db, loader.contents(), out.get(), ZaDb::kDxf, ZaDb::kDHL_1032, 16);
  std::string bytes(out->length(), '\0');
  out->seek(0, ZaDb::kSeekFromStart);
  out->getBytes(bytes.data(), std::uint32_t(bytes.size()));
  return bytes;
}

ZaCmColor aci(std::int16_t index) {
  ZaCmColor c;
  c.setColorIndex(index);
  return c;
}

/// The edits, on cells every test table has (rows 1 and 2 are a header or
/// data row, columns 0 to 2).
void edit(ZaDbTable* t) {
  t->setValue(1, 0, ZaValue(42));
  t->setValue(1, 1, ZaValue(2.5));
  t->setFormat(1, 1, L"%lu2%pr3");
  // Without its content the cell has no data type.
  t->resetValue(2, 0);
  t->setValue(2, 0, ZaString(L"17"), 4);
  t->setValue(2, 1, ZaValue(1.0, 2.0));
  t->setValue(2, 2, ZaString(L"plain words"), 0);
  t->setAlignment(1, 2, 5);
  t->setBackgroundColor(2, 0, aci(1));
  t->setContentColor(2, 1, aci(3));
  t->setTextHeight(1, 0, 0.4);
  t->setGridColor(aci(5), S::kBottom, S::kDataRow);
  t->setGridColor(1, 1, ZaDb::kLeftMask, aci(6));
  t->setGridVisibility(2, 2, ZaDb::kBottomMask, ZaDb::kInvisible);
  t->setGridLineWeight(1, 2, ZaDb::kTopMask, ZaDb::kLnWt050);
}

/// What the edits must show, read through the cell interface.
void expectEdited(const ZaDbTable* t) {
  EXPECT_EQ(t->value(1, 0).dataType(), ZaValue::kLong);
  EXPECT_EQ(int(t->value(1, 0)), 42);
  EXPECT_EQ(t->value(1, 1).dataType(), ZaValue::kDouble);
  EXPECT_EQ(narrow(t->format(1, 1)), "%lu2%pr3");
  // Signs and digits only: the first type of the order that takes it.
  EXPECT_EQ(t->value(2, 0).dataType(), ZaValue::kLong);
  EXPECT_EQ(t->value(2, 1).dataType(), ZaValue::kPoint);
  EXPECT_EQ(narrow(t->textString(2, 2, 0u)), "plain words");
  EXPECT_EQ(t->alignment(1, 2), 5);
  EXPECT_EQ(t->backgroundColor(2, 0).colorIndex(), 1);
  EXPECT_FALSE(t->isBackgroundColorNone(2, 0));
  EXPECT_EQ(t->contentColor(2, 1).colorIndex(), 3);
  EXPECT_DOUBLE_EQ(t->textHeight(1, 0), 0.4);
  EXPECT_EQ(t->gridColor(1, 1, ZaDb::kLeftMask).colorIndex(), 6);
  // The edge is shared: the neighbour on the left sees it too.
  EXPECT_EQ(t->gridColor(1, 0, ZaDb::kRightMask).colorIndex(), 6);
  EXPECT_EQ(t->gridVisibility(2, 2, ZaDb::kBottomMask), ZaDb::kInvisible);
  EXPECT_EQ(t->gridLineWeight(1, 2, ZaDb::kTopMask), ZaDb::kLnWt050);
  // The data rows' bottom line, on every edge it reaches.
  EXPECT_EQ(t->gridColor(2, 0, ZaDb::kBottomMask).colorIndex(), 5);
}

TEST(ZaDbTableCellEditCorpus, EditedTablesRebuildAndSurviveDxfAndDwgSaves) {
  EditRuntime rt;
  int edited = 0;
  for (const char* name : {"acad_table_simple.dxf", "acad_table_with_blk_ref.dxf"}) {
    const fs::path path = realFile(name);
    if (!fs::exists(path)) continue;
    SCOPED_TRACE(name);
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    ZaSmartPtr<ZaDbDxfLoader> loader = readDrawing(db.get(), dwgFileBytes(path));
    std::vector<std::string> want;
    {
      ZaSmartPtr<ZaDbTable> t = onlyTable(db.get(), ZaDb::kForWrite);
      ASSERT_TRUE(t);
      ASSERT_GE(t->numRows(), 3u);
      ASSERT_GE(t->numColumns(), 3u);
      edit(t.get());
      expectEdited(t.get());
      // Older files keep no row-level lines: this one is the edited table's.
      EXPECT_EQ(t->gridColor(S::kBottom, S::kDataRow).colorIndex(), 5);
      ASSERT_EQ(t->recomputeTableBlock(true), eOk);
      const std::vector<std::string> texts = blockTexts(t.get());
      EXPECT_TRUE(holds(texts, "42")) << ::testing::PrintToString(texts);
      EXPECT_TRUE(holds(texts, "17"));
      EXPECT_TRUE(holds(texts, "plain words"));
      want = facts(t.get());
      ++edited;
    }
    {
      SCOPED_TRACE("DXF R2018");
      ZaSmartPtr<ZaDbDatabase> again = ZaDbDatabase::createObject();
      const std::string written = dxfWritten(db.get(), *loader);
      readDrawing(again.get(), written);
      ZaSmartPtr<ZaDbTable> t = onlyTable(again.get(), ZaDb::kForRead);
      ASSERT_TRUE(t);
      expectEdited(t.get());
      EXPECT_EQ(facts(t.get()), want);
    }
    // R2018 files the content; R2007 the legacy grid with the content in
    // the round-trip record.
    for (ZaDb::DwgVersion v : {ZaDb::kDHL_1032, ZaDb::kDHL_1021}) {
      SCOPED_TRACE(testing::Message() << "DWG " << int(v));
      std::vector<std::uint8_t> out;
      ASSERT_NO_THROW(zadwgSaveAs(db.get(), v, out));
      DwgDrawing back(std::string(out.begin(), out.end()));
      ZaSmartPtr<ZaDbTable> t = onlyTable(back.db.get(), ZaDb::kForRead);
      ASSERT_TRUE(t);
      expectEdited(t.get());
      EXPECT_EQ(facts(t.get()), want);
    }
  }
  if (edited == 0) GTEST_SKIP() << "no drawings";
}
}  // namespace zatest_ZaDbTableCellEditCorpusTest
