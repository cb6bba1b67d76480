// The table template: capturing a table and stamping it onto another, its
// DWG and DXF records, the table style's template with the merge of its
// cell styles, and a real drawing's table captured, stamped and carried
// through DWG 2018 and DXF saves as the table style's template.
#include <gtest/gtest.h>

#include <filesystem>

#include "TableEditTestSupport.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/root/ZaHandleTree.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "entities/tables/ZaDbCellStyleMap.h"
#include "dwgio/dwg/ZaDwgSaveAs.h"
#include "dwgio/dxf/ZaDbDxfLoader.h"
#include "dwgio/testsupport/DwgTestSupport.h"
#include "dwgio/testsupport/DxfTestSupport.h"
#include "runtime/io/ZaMemoryStream.h"

namespace zatest_ZaDbTableTemplateTest {
namespace fs = std::filesystem;

/// The table classes with the table style's hooks, as the entities module
/// installs them.
struct TemplateFileRuntime : DwgLoaderRuntime<TableEditRuntime> {
  ScopedRxClass<ZaDbCellStyleMap> map;
  TemplateFileRuntime() {
    ZaDbTableStyle::setTemplateHooks(&ZaDbTableTemplate::mergeIntoStyle, &ZaDbTableTemplate::isTemplate);
    ZaDbTableStyleImpl::setCellStyleMapHooks(&ZaDbCellStyleMap::makeFor, &ZaDbCellStyleMap::stylesOf);
  }
  ~TemplateFileRuntime() {
    ZaDbTableStyleImpl::setCellStyleMapHooks(nullptr, nullptr);
    ZaDbTableStyle::setTemplateHooks(nullptr, nullptr);
  }
};

constexpr auto kAll = ZaDb::TableCopyOption(ZaDb::kTableCopyRowHeights | ZaDb::kTableCopyColumnWidths);

/// What a template must carry of a grid: texts, sizes, merges, styles,
/// states and the formats of cells and contents, as one string.
std::string layoutOf(const ZaDbLinkedTableData* data) {
  const ZaDbLinkedTableDataImpl* d = data->tableDataImpl();
  std::string out = gridTexts(data) + " | " + mergeTexts(data) + " |";
  for (int r = 0; r < d->numRows(); ++r) out += " h" + std::to_string(d->getRow(r)->height) + "s" +
                                                 std::to_string(d->getRow(r)->cellStyleId);
  for (int c = 0; c < d->numColumns(); ++c) out += " w" + std::to_string(d->getColumnData(c)->width);
  for (int r = 0; r < d->numRows(); ++r)
    for (int c = 0; c < d->numColumns(); ++c) {
      const ZaCellData* cell = d->getCell(r, c);
      const ZaCellStyle& f = cell->tableFormat;
      out += " [" + std::to_string(cell->state) + "," + std::to_string(cell->cellStyleId) + "," +
             std::to_string(f.textHeight) + "," + std::to_string(f.alignment) + "," +
             std::to_string(f.overrideFlags) + "," + std::to_string(cell->contents.length());
      for (const ZaCellContent& k : cell->contents)
        out += "," + std::to_string(k.contentType) + ":" + std::to_string(k.contentFormat.textHeight);
      out += "]";
    }
  return out;
}

/// A table of 3 x 4 texts with one merge, sizes and a format.
ZaSmartPtr<ZaDbTable> sampleTable() {
  ZaSmartPtr<ZaDbTable> table = ZaDbTable::createObject();
  table->setSize(3, 4);
  ZaSmartPtr<ZaDbTableContent> c = table->content();
  fillGrid(c.get(), 3, 4);
  ZaDbTableContentImpl* d = c->contentImpl();
  d->merge({1, 1, 2, 2});
  for (int r = 0; r < 3; ++r) d->getRow(r)->height = 1.5 + r;
  for (int k = 0; k < 4; ++k) d->getColumnData(k)->width = 4.0 + k;
  d->getCell(0, 3)->tableFormat.textHeight = 0.5;
  d->getCell(0, 3)->tableFormat.alignment = 5;
  return table;
}

// Catches a capture that keeps the template's old size or leftovers, loses
// sizes or merges, and a stamp that leaves the table's size.
TEST(ZaDbTableTemplate, CaptureAndCreateTable) {
  TableEditRuntime rt;
  ZaSmartPtr<ZaDbTable> table = sampleTable();
  ZaSmartPtr<ZaDbTableTemplate> t = ZaDbTableTemplate::createObject();
  fillGrid(t.get(), 5, 6);
  setMerges(t.get(), {{0, 0, 4, 5}});
  EXPECT_EQ(t->capture(nullptr, kAll), eInvalidInput);
  EXPECT_EQ(t->numRows(), 5);
  ASSERT_EQ(t->capture(table.get(), kAll), eOk);
  EXPECT_EQ(t->numRows(), 3);
  EXPECT_EQ(t->numColumns(), 4);
  EXPECT_EQ(layoutOf(t.get()), layoutOf(table->content().get()));

  // The table's own service captures the same.
  ZaSmartPtr<ZaDbTableTemplate> byTable = ZaDbTableTemplate::createObject();
  table->createTemplate(byTable.get(), kAll);
  EXPECT_EQ(layoutOf(byTable.get()), layoutOf(table->content().get()));
  EXPECT_ZA_ERROR(table->createTemplate(nullptr, kAll), eNullObjectPointer);

  ZaSmartPtr<ZaDbTable> stamped = ZaDbTable::createObject();
  EXPECT_EQ(stamped->content()->numRows(), 1);
  EXPECT_EQ(t->createTable(nullptr, kAll), eInvalidInput);
  ASSERT_EQ(t->createTable(stamped.get(), kAll), eOk);
  EXPECT_EQ(stamped->numRows(), 3u);
  EXPECT_EQ(stamped->numColumns(), 4u);
  EXPECT_EQ(layoutOf(stamped->content().get()), layoutOf(table->content().get()));

  // The class as files name it, below the table content.
  EXPECT_EQ(std::string((const char*)ZaDbTableTemplate::desc()->dxfName()), "TABLETEMPLATE");
  EXPECT_EQ(ZaDbTableTemplate::desc()->myParent(), ZaDbTableContent::desc());
  EXPECT_ZA_ERROR(ZaDbTableTemplate::rxInit(), eExtendedError);

  ZaSmartPtr<ZaDbTableTemplate> empty = ZaDbTableTemplate::createObject();
  empty->clear();
  EXPECT_ZA_ERROR(empty->createTable(stamped.get(), kAll), eInvalidInput);
  EXPECT_EQ(stamped->numRows(), 3u);
  EXPECT_EQ(gridTexts(stamped->content().get()).substr(0, 11), "00 01 02 03");
}

// Catches a template record that differs from the content's in DWG, a DXF
// record without its empty section, and a failed content part reported
// as success.
TEST(ZaDbTableTemplate, RecordsAreTheContentsAndAnEmptySection) {
  TableEditRuntime rt;
  ZaSmartPtr<ZaDbTable> table = sampleTable();
  ZaSmartPtr<ZaDbTableTemplate> t = ZaDbTableTemplate::createObject();
  ASSERT_EQ(t->capture(table.get(), kAll), eOk);
  TestController ctrl;
  ctrl.version = ZaDb::kDHL_1032;
  TestDwgFiler asTemplate, asContent;
  asTemplate.ctrl = asContent.ctrl = &ctrl;
  ASSERT_EQ(t->dwgOutFields(&asTemplate), eOk);
  ASSERT_EQ(t->ZaDbTableContent::dwgOutFields(&asContent), eOk);
  EXPECT_EQ(asTemplate.bytes, asContent.bytes);
  asTemplate.pos = asContent.pos = 0;
  ZaSmartPtr<ZaDbTableTemplate> back = ZaDbTableTemplate::createObject();
  ASSERT_EQ(back->dwgInFields(&asTemplate), eOk);
  ZaSmartPtr<ZaDbTableContent> content = ZaDbTableContent::createObject();
  ASSERT_EQ(content->dwgInFields(&asContent), eOk);
  EXPECT_EQ(layoutOf(back.get()), layoutOf(content.get()));
  EXPECT_EQ(gridTexts(back.get()), gridTexts(t.get()));
  EXPECT_EQ(asTemplate.pos, asTemplate.bytes.size());

  TestDxfFiler dxf;
  dxf.ctrl = &ctrl;
  ASSERT_EQ(t->dxfOutFields(&dxf), eOk);
  ASSERT_GE(dxf.items.size(), 3u);
  EXPECT_EQ(dxf.items[dxf.items.size() - 2]->restype(), 340);
  EXPECT_EQ(dxf.items.back()->restype(), 100);
  EXPECT_EQ(tableEditNarrow(dxf.items.back()->getString()), "AcDbTableTemplate");
  dxf.pos = 0;
  ZaSmartPtr<ZaDbTableTemplate> fromDxf = ZaDbTableTemplate::createObject();
  ASSERT_EQ(fromDxf->dxfInFields(&dxf), eOk);
  EXPECT_EQ(gridTexts(fromDxf.get()), gridTexts(t.get()));
  EXPECT_EQ(mergeTexts(fromDxf.get()), mergeTexts(t.get()));

  // A column count no record can hold fails the grid part.
  for (std::size_t i = 0; i + 1 < dxf.items.size(); ++i)
    if (dxf.items[i]->restype() == 100 && tableEditNarrow(dxf.items[i]->getString()) == "AcDbLinkedTableData") {
      dxf.items[i + 1]->setInt32(1 << 30);
      break;
    }
  dxf.pos = 0;
  ZaSmartPtr<ZaDbTableTemplate> bad = ZaDbTableTemplate::createObject();
  EXPECT_EQ(bad->dxfInFields(&dxf), eInvalidDrawing);
}

/// A drawing with a second table style "Source" holding a cell style
/// "Notes", and a template of three rows (title, header, notes) in that
/// style, whose cell (2, 1) names "Notes" itself.
struct MergeDrawing {
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaDbObjectId target, templateId, sourceId;
  std::uint32_t notes = 0;
  MergeDrawing() {
    db->initialize();
    target = db->tablestyle();
    ZaSmartPtr<ZaDbTableStyle> source = ZaDbTableStyle::createObject();
    sourceId = source->postTableStyleToDb(db.get(), L"Source");
    source->setDatabaseDefaults(db.get());
    source->styleImpl()->addCellStyle(L"Notes");
    notes = std::uint32_t(source->cellStyleId(L"Notes"));
    ZaSmartPtr<ZaDbTableTemplate> t = ZaDbTableTemplate::createObject();
    t->ZaDbLinkedTableData::setSize(3, 2);
    t->setTableStyleId(sourceId);
    ZaDbLinkedTableDataImpl* d = t->tableDataImpl();
    d->getRow(0)->cellStyleId = std::uint32_t(source->cellStyleId(L"_TITLE"));
    d->getRow(1)->cellStyleId = std::uint32_t(source->cellStyleId(L"_HEADER"));
    d->getRow(2)->cellStyleId = notes;
    d->getCell(2, 1)->cellStyleId = notes;
    templateId = db->addZaDbObject(t.get());
  }
  std::string ids() {
    ZaSmartPtr<ZaDbTableTemplate> t = ZaDbTableTemplate::cast(templateId.safeOpenObject(ZaDb::kForRead).get());
    const ZaDbLinkedTableDataImpl* d = t->tableDataImpl();
    std::string out;
    for (int r = 0; r < 3; ++r) out += std::to_string(d->getRow(r)->cellStyleId) + " ";
    return out + std::to_string(d->getCell(2, 1)->cellStyleId);
  }
};

// Catches styles the target lacks copied in despite option 8 (the rows then
// take the standard style of their place, the cells none), not copied
// without it, equal styles added again as copies, and the template not
// taken over.
TEST(ZaDbTableTemplate, SetTemplateMergesCellStyles) {
  TemplateFileRuntime rt;
  {
    MergeDrawing m;
    ZaSmartPtr<ZaDbTableStyle> style = ZaDbTableStyle::cast(m.target.safeOpenObject(ZaDb::kForWrite).get());
    const int before = style->numCellStyles();
    style->setTemplate(m.templateId, 8);
    EXPECT_EQ(m.ids(), "1 2 3 0");
    EXPECT_EQ(style->numCellStyles(), before);
    EXPECT_EQ(style->getTemplate(), m.templateId);
  }
  {
    MergeDrawing m;
    ZaSmartPtr<ZaDbTableStyle> style = ZaDbTableStyle::cast(m.target.safeOpenObject(ZaDb::kForWrite).get());
    style->setTemplate(m.templateId, 1);
    const std::uint32_t copied = std::uint32_t(style->cellStyleId(L"Notes"));
    EXPECT_NE(copied, 0u);
    EXPECT_EQ(m.ids(), "1 2 " + std::to_string(copied) + " " + std::to_string(copied));
    EXPECT_EQ(style->cellStyleId(L"Copy of _TITLE"), 0);
    // A new template replaces the old one, which is erased.
    MergeDrawing other;
    ZaSmartPtr<ZaDbTableTemplate> second = ZaDbTableTemplate::createObject();
    second->setTableStyleId(m.target);
    second->tableDataImpl()->getRow(0)->cellStyleId = 1;
    const ZaDbObjectId secondId = m.db->addZaDbObject(second.get());
    second.release();
    style->setTemplate(secondId, 8);
    EXPECT_TRUE(m.templateId.isErased());
    EXPECT_EQ(style->getTemplate(), secondId);
    EXPECT_ZA_ERROR(style->setTemplate(m.target, 0), eNotThatKindOfClass);
  }
}

// Catches option 4 (apply as cell overrides) leaving the template's cells
// as they were, overriding cells of a style that agrees with this one, or
// renumbering the cells it overrides.
TEST(ZaDbTableTemplate, SetTemplateAppliesDifferingStylesAsCellOverrides) {
  TemplateFileRuntime rt;
  MergeDrawing m;
  {
    ZaSmartPtr<ZaDbTableStyle> source = ZaDbTableStyle::cast(m.sourceId.safeOpenObject(ZaDb::kForWrite).get());
    ZaCellStyle& title = source->styleImpl()->cellStyles[1];
    ASSERT_EQ(title.name, ZaString(L"_TITLE"));
    title.textHeight = 0.7;
    title.alignment = 8;
  }
  ZaSmartPtr<ZaDbTableStyle> style = ZaDbTableStyle::cast(m.target.safeOpenObject(ZaDb::kForWrite).get());
  style->setTemplate(m.templateId, 4);
  const std::uint32_t copied = std::uint32_t(style->cellStyleId(L"Notes"));
  EXPECT_EQ(m.ids(), "1 2 " + std::to_string(copied) + " " + std::to_string(copied));
  ZaSmartPtr<ZaDbTableTemplate> t = ZaDbTableTemplate::cast(m.templateId.safeOpenObject(ZaDb::kForRead).get());
  const ZaDbLinkedTableDataImpl* d = t->tableDataImpl();
  constexpr std::int32_t kHeightAndAlignment = 0x80 | 0x10;
  for (int c = 0; c < 2; ++c) {
    SCOPED_TRACE(c);
    const ZaCellStyle& title = d->getCell(0, c)->tableFormat;
    EXPECT_DOUBLE_EQ(title.textHeight, 0.7);
    EXPECT_EQ(title.alignment, 8);
    EXPECT_EQ(title.overrideFlags & kHeightAndAlignment, kHeightAndAlignment);
    EXPECT_EQ(d->getCell(1, c)->tableFormat.overrideFlags, 0);
  }
  EXPECT_DOUBLE_EQ(t->textHeight(0, 0), 0.7);
}

ZaSmartPtr<ZaDbTable> firstTable(ZaDbDatabase* db) {
  for (ZaHandleTreeIterator it(ZaDbDatabaseImpl::getImpl(db)->handleTree()); !it.done(); it.step()) {
    ZaSmartPtr<ZaDbObject> object = ZaDbObjectId(it.getCurrentObjectId()).openObject(ZaDb::kForWrite);
    if (ZaSmartPtr<ZaDbTable> t = ZaDbTable::cast(object.get())) return t;
  }
  return {};
}

std::string dxfBytes(ZaDbDatabase* db) { return dxfBytesOf(db, ZaDbDxfContents(), ZaDb::kDxf, ZaDb::kDHL_1032); }

/// The layout of the template the table style of that handle holds.
/// With `owned`, the style must own it, as a style read from a file does.
std::string styleTemplateLayout(ZaDbDatabase* db, const ZaDbHandle& style, bool owned = true) {
  ZaSmartPtr<ZaDbTableStyle> s =
      ZaDbTableStyle::cast(db->getZaDbObjectId(style).safeOpenObject(ZaDb::kForRead).get());
  if (!s) return "no style";
  ZaSmartPtr<ZaDbTableTemplate> t =
      ZaDbTableTemplate::cast(s->getTemplate().isNull() ? nullptr : s->getTemplate().openObject(ZaDb::kForRead).get());
  if (!t) return "no template";
  if (owned) {
    // Taken back by the style, not left parked in its extension dictionary.
    EXPECT_EQ(t->ownerId(), s->objectId());
    EXPECT_EQ(s->styleImpl()->templateId, s->getTemplate());
    ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(
        s->extensionDictionary().isNull() ? nullptr : s->extensionDictionary().openObject(ZaDb::kForRead).get());
    EXPECT_FALSE(dict && dict->has(ZaDbFileLiterals::TableStyleRecords::kTemplateKey));
  } else {
    EXPECT_TRUE(t->ownerId() == s->objectId() || t->ownerId() == s->extensionDictionary());
  }
  return layoutOf(t.get());
}

// Catches a real table whose layout, formats or contents do not survive a
// capture and a stamp, and a style's template lost or changed by DWG 2018
// and DXF saves (the drawing holds no template: the test makes one).
TEST(ZaDbTableTemplate, RealTableCapturedStampedAndSavedWithItsStyle) {
  const fs::path path =
      fs::path(ZA_CORPUS_DIR).parent_path() / "realworld" / "ezdxf" / "examples_dxf" / "acad_table_simple.dxf";
  if (!fs::exists(path)) GTEST_SKIP() << "acad_table_simple.dxf absent";
  TemplateFileRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  readDrawing(db.get(), dwgFileBytes(path));
  ZaSmartPtr<ZaDbTable> table = firstTable(db.get());
  ASSERT_TRUE(table.get());
  const std::string original = layoutOf(table->content().get());
  ZaSmartPtr<ZaDbTableTemplate> t = ZaDbTableTemplate::createObject();
  ASSERT_EQ(t->capture(table.get(), kAll), eOk);
  EXPECT_EQ(layoutOf(t.get()), original);
  ZaSmartPtr<ZaDbTable> stamped = ZaDbTable::createObject();
  ASSERT_EQ(t->createTable(stamped.get(), kAll), eOk);
  EXPECT_EQ(layoutOf(stamped->content().get()), original);
  EXPECT_EQ(stamped->content()->tableStyleId(), table->content()->tableStyleId());

  const ZaDbObjectId styleId = table->content()->tableStyleId();
  table.release();
  const ZaDbObjectId templateId = db->addZaDbObject(t.get());
  t.release();
  {
    ZaSmartPtr<ZaDbTableStyle> style = ZaDbTableStyle::cast(styleId.safeOpenObject(ZaDb::kForWrite).get());
    ASSERT_TRUE(style.get());
    style->setTemplate(templateId, 8);
    EXPECT_EQ(style->getTemplate(), templateId);
  }
  const std::string kept = styleTemplateLayout(db.get(), styleId.getHandle());
  ASSERT_NE(kept, "no template");

  std::vector<std::uint8_t> dwg;
  zadwgSaveAs(db.get(), ZaDb::kDHL_1032, dwg, nullptr, 7);
  DwgDrawing fromDwg(std::string(dwg.begin(), dwg.end()));
  EXPECT_EQ(styleTemplateLayout(fromDwg.db.get(), styleId.getHandle()), kept);

  const std::string dxf = dxfBytes(db.get());
  EXPECT_NE(dxf.find("TABLETEMPLATE"), std::string::npos);
  EXPECT_NE(dxf.find("ACAD_ROUNDTRIP_2008_TABLESTYLE_TEMPLATE"), std::string::npos);
  EXPECT_EQ(styleTemplateLayout(db.get(), styleId.getHandle(), false), kept);
  ZaSmartPtr<ZaDbDatabase> fromDxf = ZaDbDatabase::createObject();
  readDrawing(fromDxf.get(), dxf);
  EXPECT_EQ(styleTemplateLayout(fromDxf.get(), styleId.getHandle()), kept);

  // Removing the template erases it.
  ZaSmartPtr<ZaDbTableStyle> style = ZaDbTableStyle::cast(styleId.safeOpenObject(ZaDb::kForWrite).get());
  EXPECT_EQ(style->removeTemplate(), templateId);
  EXPECT_TRUE(style->getTemplate().isNull());
  EXPECT_TRUE(templateId.isErased());
}

// Catches a table of the corpus drawings whose cells, sizes, merges or
// formats a capture and a stamp do not carry over.
TEST(ZaDbTableTemplate, CorpusTablesCapturedAndStamped) {
  TemplateFileRuntime rt;
  int seen = 0;
  for (const char* name : {"example_2007.dwg", "example_2018.dwg"}) {
    const fs::path path = fs::path(ZA_CORPUS_DIR) / "dwg" / name;
    if (!fs::exists(path)) continue;
    SCOPED_TRACE(name);
    DwgDrawing drawing(dwgFileBytes(path));
    ZaSmartPtr<ZaDbTable> table = firstTable(drawing.db.get());
    ASSERT_TRUE(table.get());
    ZaSmartPtr<ZaDbTableTemplate> t = ZaDbTableTemplate::createObject();
    ASSERT_EQ(t->capture(table.get(), kAll), eOk);
    ZaSmartPtr<ZaDbTable> stamped = ZaDbTable::createObject();
    ASSERT_EQ(t->createTable(stamped.get(), kAll), eOk);
    EXPECT_EQ(layoutOf(stamped->content().get()), layoutOf(table->content().get()));
    EXPECT_EQ(int(stamped->numRows()), table->content()->numRows());
    ++seen;
  }
  if (seen == 0) GTEST_SKIP() << "no corpus drawings";
}

}  // namespace zatest_ZaDbTableTemplateTest
