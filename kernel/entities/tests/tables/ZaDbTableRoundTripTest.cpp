// A table in a drawing: the audit of its table style; its saves for older
// releases (the plain block reference where a release knows no table, the
// round-trip xrecord's sections by release, and the load that reads them
// back); its break into sub-tables; the table style's cell style map.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

#include "DxfEntityTestSupport.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/object/ZaResBuf.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbTableStyle.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/root/ZaAuditInfo.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/objects/ZaDbFieldList.h"
#include "entities/fields/ZaDbField.h"
#include "entities/fields/ZaFieldValue.h"
#include "entities/fields/ZaValue.h"
#include "entities/tables/ZaDbCellStyleMap.h"
#include "entities/tables/ZaDbDataTable.h"
#include "database/root/ZaDbStub.h"
#include "entities/tables/ZaDbTable.h"
#include "entities/tables/ZaDbTableContent.h"
#include "entities/tables/ZaDbTableGeometry.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_ZaDbTableRoundTripTest {

struct TableDrawing {
  DxfEntityRuntime rt;
  ScopedRxClass<ZaValue> value;
  ScopedRxClass<ZaDbLinkedData> linkedData;
  ScopedRxClass<ZaDbLinkedTableData> tableData;
  ScopedRxClass<ZaDbFormattedTableData> formatted;
  ScopedRxClass<ZaDbTableContent> content;
  ScopedRxClass<ZaDbTableGeometry> geometry;
  ScopedRxClass<ZaDbTableStyle> tableStyle;
  ScopedRxClass<ZaDbDataCell> dataCell;
  ScopedRxClass<ZaDbDataColumn> dataColumn;
  ScopedRxClass<ZaDbDataTable> dataTable;
  ScopedRxClass<ZaDbXrecord> xrecord;
  ScopedRxClass<ZaDbTable> tableClass;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaDbObjectId blockId;

  TableDrawing() {
    db->initialize();
    ZaSmartPtr<ZaDbBlockTableRecord> block(new ZaDbBlockTableRecord, kZaRxObjAttach);
    block->setName(L"*T");
    ZaSmartPtr<ZaDbBlockTable> blocks = ZaDbBlockTable::cast(db->getBlockTableId().openObject(ZaDb::kForWrite).get());
    blockId = blocks->add(block.get());
  }
  /// A table of 2 rows and 3 columns, texts "a" to "f", in model space.
  ZaSmartPtr<ZaDbTable> addTable() {
    ZaSmartPtr<ZaDbTable> t = ZaDbTable::createObject();
    t->setBlockTableRecord(blockId);
    ZaDbTableImpl* r = ZaDbTableImpl::getImpl(t.get());
    r->numRows = 2;
    r->numColumns = 3;
    r->rowHeights.clear();
    r->columnWidths.clear();
    for (double h : {1.0, 2.0}) r->rowHeights.append(h);
    for (double w : {3.0, 4.0, 5.0}) r->columnWidths.append(w);
    r->cells.resize(2);
    const wchar_t* texts[] = {L"a", L"b", L"c", L"d", L"e", L"f"};
    for (unsigned row = 0; row < 2; ++row) {
      r->cells[row].resize(3);
      for (unsigned col = 0; col < 3; ++col) r->cells[row][col].setText(texts[row * 3 + col]);
    }
    r->tableStyleId = db->tablestyle();
    r->makeContent(t.get());
    ZaSmartPtr<ZaDbBlockTableRecord> space =
        ZaDbBlockTableRecord::cast(db->modelSpaceId().safeOpenObject(ZaDb::kForWrite).get());
    space->appendZaDbEntity(t.get());
    return t;
  }
};

/// The round-trip xrecord's items as "code:value" words.
std::vector<std::string> roundTripItems(ZaDbObject* table) {
  std::vector<std::string> out;
  if (table->extensionDictionary().isNull()) return out;
  ZaSmartPtr<ZaDbDictionary> dict =
      ZaDbDictionary::cast(table->extensionDictionary().openObject(ZaDb::kForRead).get());
  const ZaDbObjectId id = dict ? dict->getAt(ZaDbFileLiterals::kRoundTripXrecord) : ZaDbObjectId();
  ZaSmartPtr<ZaDbXrecord> xrec = ZaDbXrecord::cast(id.isNull() ? nullptr : id.openObject(ZaDb::kForRead).get());
  if (!xrec) return out;
  for (ZaSmartPtr<ZaResBuf> rb = xrec->rbChain(table->database()); rb; rb = rb->next()) {
    const int code = rb->restype();
    std::string word = std::to_string(code) + ":";
    if (code == 102 || code == 2) {
      const ZaString s = rb->getString();
      for (int i = 0; i < s.getLength(); ++i) word += char(s[i]);
    } else if (code >= 90 && code < 100) {
      word += std::to_string(rb->getInt32());
    } else if (code == 70) {
      word += std::to_string(rb->getInt16());
    }
    out.push_back(word);
  }
  return out;
}

/// An audit that keeps the last error it was told.
struct RecordingAudit : ZaAuditInfo {
  ZaString value, defaultValue;
  using ZaAuditInfo::printError;
  void printError(const ZaString&, const ZaString& v, const ZaString&, const ZaString& d) override {
    value = v;
    defaultValue = d;
  }
};

/// Extended data of `app`: its name, then one 16-bit value.
ZaSmartPtr<ZaResBuf> xDataOf(const wchar_t* app, std::int16_t value) {
  ZaSmartPtr<ZaResBuf> head = ZaResBuf::newRb(1001);
  head->setString(app);
  ZaSmartPtr<ZaResBuf> item = ZaResBuf::newRb(1070);
  item->setInt16(value);
  head->setNext(item.get());
  return head;
}

void decompose(ZaDbTable* t, ZaDb::SaveType type, ZaDb::DwgVersion version) {
  ZaDbSystemInternals::getImpl(t)->decomposeForSave(t, type, version);
}

}  // namespace zatest_ZaDbTableRoundTripTest

namespace zatest_ZaDbTableRoundTripTest {

TEST(ZaDbTableAudit, ATableWithoutItsStyleGetsTheCurrentOne) {
  TableDrawing d;
  ZaSmartPtr<ZaDbTable> t = d.addTable();
  ZaDbTableImpl* r = ZaDbTableImpl::getImpl(t.get());
  RecordingAudit info;
  info.setFixErrors(true);
  // The drawing's own style: nothing to report.
  t->audit(&info);
  EXPECT_EQ(info.numErrors(), 0);
  r->tableStyleId = ZaDbObjectId();
  r->content->setTableStyleId(ZaDbObjectId());
  t->audit(&info);
  EXPECT_EQ(info.numErrors(), 1);
  EXPECT_EQ(info.value, ZaString(L"TableStyle (0)"));
  EXPECT_EQ(info.defaultValue, ZaString(L"Set to Default"));
  EXPECT_EQ(t->tableStyle(), d.db->tablestyle());
  EXPECT_EQ(t->content()->tableStyleId(), d.db->tablestyle());
  // Without a database the audit is refused.
  ZaSmartPtr<ZaDbTable> loose = ZaDbTable::createObject();
  EXPECT_THROW(ZaDbTableImpl::getImpl(loose.get())->audit(&info), ZaError);
}

TEST(ZaDbTableRoundTrip, CellChecksumWeighsEachCharacterByItsPlace) {
  EXPECT_EQ(ZaCell::roundTripChecksum(L"abc"), 97.0 + 2 * 98.0 + 3 * 99.0);
  EXPECT_EQ(ZaCell::roundTripChecksum(L""), 0.0);
  // A character beyond 127 counts as a signed byte.
  EXPECT_EQ(ZaCell::roundTripChecksum(L"a\u00FF"), 97.0 - 2.0);
}

// The sections each release's save keeps in the round-trip xrecord.
TEST(ZaDbTableRoundTrip, SavesKeepTheSectionsTheirReleaseLacks) {
  const std::vector<std::string> k2008 = {"102:ACAD_ROUNDTRIP_2008_TABLE_ENTITY", "360:", "70:2", "90:1", "10:",
                                          "90:0", "90:1", "361:"};
  const std::vector<std::string> kPre2007 = {"102:ACAD_ROUNDTRIP_PRE2007_TABLE", "90:2", "91:3",
                                             "2:ACAD_ROUNDTRIP_PRE2007_TABLECELL", "360:"};
  std::vector<std::string> both = k2008;
  both.insert(both.end(), kPre2007.begin(), kPre2007.end());
  const struct Row {
    const char* name;
    ZaDb::SaveType type;
    ZaDb::DwgVersion version;
    std::vector<std::string> items;
  } rows[] = {
      {"DWG R2004", ZaDb::kDwg, ZaDb::kDHL_1800, both},
      {"DWG R2000", ZaDb::kDwg, ZaDb::kDHL_1015, both},
      {"DWG R2007", ZaDb::kDwg, ZaDb::kDHL_1021, k2008},
      {"DWG R2018", ZaDb::kDwg, ZaDb::kDHL_1032, {}},
      {"DXF R2018", ZaDb::kDxf, ZaDb::kDHL_1032, k2008},
      {"DXF R2000", ZaDb::kDxf, ZaDb::kDHL_1015, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TableDrawing d;
    ZaSmartPtr<ZaDbTable> t = d.addTable();
    decompose(t.get(), row.type, row.version);
    EXPECT_EQ(roundTripItems(t.get()), row.items);
  }
}

// Releases without tables, and R2000 without SAVEROUNDTRIP, get a block
// reference of the table block under the table's handle, which keeps the
// table's extended data and extension dictionary (a replacement that
// takes neither loses them from the file).
TEST(ZaDbTableRoundTrip, ReleasesWithoutTablesGetTheTableBlock) {
  const struct Row {
    const char* name;
    ZaDb::SaveType type;
    ZaDb::DwgVersion version;
    bool roundTrip;
  } rows[] = {
      {"DWG R12", ZaDb::kDwg, ZaDb::kDHL_1009, true},
      {"DXF R12", ZaDb::kDxf, ZaDb::kDHL_1009, true},
      {"DXF R14", ZaDb::kDxf, ZaDb::kDHL_1014, true},
      {"DWG R2000 without SAVEROUNDTRIP", ZaDb::kDwg, ZaDb::kDHL_1015, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TableDrawing d;
    ZaStaticRxObject<ZaDbHostAppServices> host;
    host.setSAVEROUNDTRIP(row.roundTrip);
    ZaDbBaseHostAppServices* was = d.db->appServices();
    ZaDbDatabaseImpl::getImpl(d.db.get())->setAppServices(&host);
    ZaSmartPtr<ZaDbTable> t = d.addTable();
    t->setPosition(ZaGePoint3d(4, 5, 0));
    d.db->addRegApp(L"TABLEAPP");
    t->setXData(xDataOf(L"TABLEAPP", 7).get());
    t->createXrecord(L"KEPT")->setFromRbChain(ZaResBuf::newRb(70).get());
    const ZaDbObjectId id = t->objectId(), dictId = t->extensionDictionary();
    const ZaDbHandle handle = t->objectId().getHandle();
    decompose(t.get(), row.type, row.version);
    t.release();
    ZaSmartPtr<ZaDbObject> now = id.openObject(ZaDb::kForRead);
    ZaDbDatabaseImpl::getImpl(d.db.get())->setAppServices(was);
    ASSERT_TRUE(now);
    EXPECT_FALSE(ZaDbTable::cast(now.get()));
    ZaSmartPtr<ZaDbBlockReference> ref = ZaDbBlockReference::cast(now.get());
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref->objectId().getHandle(), handle);
    EXPECT_EQ(ref->blockTableRecord(), d.blockId);
    EXPECT_TRUE(ref->position().isEqualTo(ZaGePoint3d(4, 5, 0)));
    ZaSmartPtr<ZaResBuf> x = ref->xData(L"TABLEAPP");
    ASSERT_TRUE(x && x->next());
    EXPECT_EQ(x->next()->getInt16(), 7);
    ASSERT_FALSE(dictId.isNull());
    EXPECT_EQ(ref->extensionDictionary(), dictId);
    ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(dictId.openObject(ZaDb::kForRead).get());
    ASSERT_TRUE(dict);
    EXPECT_TRUE(dict->has(L"KEPT"));
    EXPECT_EQ(dict->ownerId(), id);
  }
}

// An R2004 save read back: the content comes from its copy, which holds
// what the file's legacy grid lost, and the grid stays as read; the xrecord of a table the save listed
// for recomposition goes, that of a table another program wrote stays.
TEST(ZaDbTableRoundTrip, LoadTakesTheContentFromItsCopy) {
  for (const bool listed : {true, false}) {
    SCOPED_TRACE(listed ? "listed" : "not listed");
    TableDrawing d;
    ZaSmartPtr<ZaDbTable> t = d.addTable();
    ZaDbTableImpl* r = ZaDbTableImpl::getImpl(t.get());
    r->cells[0][1].value = ZaValue(2.5);
    r->makeContent(t.get());
    decompose(t.get(), ZaDb::kDwg, ZaDb::kDHL_1800);
    if (!listed) ZaDbDatabaseImpl::getImpl(d.db.get())->clearRecomposeSet();
    // A file whose grid kept the cell's text only.
    r->cells[0][1].setText(L"2.5");
    r->contentStale = true;
    r->composeForLoad(t.get(), ZaDb::kDwg, ZaDb::kDHL_1800);
    const ZaCellData& cell = t->content()->contentImpl()->rowArray[0].cells[1];
    ASSERT_EQ(cell.contents.size(), 1u);
    EXPECT_EQ(cell.contents[0].value.dataType(), ZaValue::kDouble);
    // The file's grid stays as read.
    EXPECT_EQ(r->cells[0][1].value.dataType(), ZaValue::kString);
    EXPECT_EQ(t->textString(1, 2), ZaString(L"f"));
    EXPECT_EQ(t->content()->contentImpl()->rows(), 2);
    EXPECT_EQ(t->content()->columnWidth(2), 5.0);
    EXPECT_EQ(roundTripItems(t.get()).empty(), listed);
  }
}

// Catches a restored content whose locked cells keep the copy's formats
// instead of the legacy grid's, formats written onto unlocked cells, a
// lock lost on the way, a covered merge cell that does not take its
// range's border, and a content of another size written to.
TEST(ZaDbTableRoundTrip, LockedFormatsComeBackFromTheLegacyGrid) {
  TableDrawing d;
  ZaSmartPtr<ZaDbTable> t = d.addTable();
  ZaDbTableImpl* r = ZaDbTableImpl::getImpl(t.get());
  for (unsigned col : {0u, 1u}) {
    ZaCell& c = r->cells[1][col];
    c.overrides.setValue(135, 0.7);
    c.overrides.setValue(130, std::int16_t(8));
  }
  r->cells[0][1].mergedWidth = 2;
  r->cells[0][2].mergedFlag = true;
  r->cells[0][1].overrides.setValue(136, ZaCmColor(ZaCmEntityColor::kByColor));
  ZaSmartPtr<ZaDbTableContent> copy = ZaDbTableContent::createObject();
  copy->copyFrom(t->content().get());
  ZaDbTableContentImpl* data = copy->contentImpl();
  constexpr std::uint32_t kLocked = ZaDb::kCellStateFormatLocked;
  data->getCell(1, 1)->state = kLocked;
  data->getCell(0, 2)->state = kLocked;
  r->copyLockedFormat(t.get(), copy.get());
  const ZaCellData& locked = *data->getCell(1, 1);
  EXPECT_EQ(locked.state, kLocked);
  ASSERT_EQ(locked.contents.size(), 1u);
  EXPECT_DOUBLE_EQ(locked.contents[0].contentFormat.textHeight, 0.7);
  EXPECT_EQ(locked.tableFormat.alignment, 8);
  EXPECT_NE(locked.tableFormat.propertyFlags & 0x10, 0);
  const ZaCellData& open = *data->getCell(1, 0);
  EXPECT_NE(open.contents[0].contentFormat.textHeight, 0.7);
  EXPECT_EQ(open.tableFormat.propertyFlags & 0x10, 0);
  const ZaTableGridLine* top = data->getCell(0, 2)->tableFormat.getGridLine(1);
  ASSERT_TRUE(top);
  EXPECT_TRUE(top->isSet);
  EXPECT_EQ(top->overrideFlags & 8, 8);

  ZaSmartPtr<ZaDbTableContent> other = ZaDbTableContent::createObject();
  other->contentImpl()->setSize(3, 3);
  other->contentImpl()->getCell(1, 1)->state = kLocked;
  r->copyLockedFormat(t.get(), other.get());
  EXPECT_EQ(other->contentImpl()->getCell(1, 1)->tableFormat.propertyFlags, 0);
}

// A file in the legacy model gives the table-wide override values; their
// flags are made from them on load (override k is bit k - 1). Catches
// flags left as the record gave them, and flags remade for an R2010 or
// later DWG, whose content rules.
TEST(ZaDbTableRoundTrip, LegacyLoadsMakeTheOverrideFlagsFromTheValues) {
  const struct Row {
    const char* name;
    ZaDb::SaveType type;
    ZaDb::DwgVersion version;
    std::uint32_t flags;
  } rows[] = {
      {"DWG R2004", ZaDb::kDwg, ZaDb::kDHL_1800, 1u << 4},
      {"DXF R2018", ZaDb::kDxf, ZaDb::kDHL_1032, 1u << 4},
      {"DWG R2018", ZaDb::kDwg, ZaDb::kDHL_1032, 1u << 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TableDrawing d;
    ZaSmartPtr<ZaDbTable> t = d.addTable();
    ZaDbTableImpl* r = ZaDbTableImpl::getImpl(t.get());
    r->tableOverrideValues.setValue(5, ZaTableVariant(0.25));
    r->tableOverrideFlags = 1u << 1;
    r->composeForLoad(t.get(), row.type, row.version);
    EXPECT_EQ(r->tableOverrideFlags, row.flags);
  }
}

// A DXF file keeps no evaluation option for a table's formulas: once its
// round-trip record is read back, each formula updates automatically.
// Catches the option left as it was after a DXF load, set by a DWG load,
// and set for a table that has no round-trip record to compose.
TEST(ZaDbTableRoundTrip, DxfLoadEvaluatesFormulasAutomatically) {
  const struct Row {
    const char* name;
    ZaDb::SaveType type;
    bool roundTrip;
    int option;
  } rows[] = {
      {"DXF", ZaDb::kDxf, true, ZaDbField::kAutomatic},
      {"DWG R2007", ZaDb::kDwg, true, ZaDbField::kOnDemand},
      {"DXF without round-trip record", ZaDb::kDxf, false, ZaDbField::kOnDemand},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TableDrawing d;
    ScopedRxClass<ZaFieldValue> fieldValue;
    ScopedRxClass<ZaDbField> field;
    ScopedRxClass<ZaDbFieldList> fieldList;
    ZaSmartPtr<ZaDbTable> t = d.addTable();
    t->setFormula(0, 0, 0u, L"=1+2");
    const ZaDbObjectId fieldId = t->content()->getFieldId(0, 0, 0);
    ZaDbField::cast(fieldId.safeOpenObject(ZaDb::kForWrite).get())->setEvaluationOption(ZaDbField::kOnDemand);
    const ZaDb::DwgVersion version = row.type == ZaDb::kDxf ? ZaDb::kDHL_1032 : ZaDb::kDHL_1021;
    if (row.roundTrip) decompose(t.get(), row.type, version);
    ZaDbSystemInternals::getImpl(t.get())->composeForLoad(t.get(), row.type, version);
    ASSERT_TRUE(t->content()->hasFormula(0, 0, 0));
    ZaDbFieldPtr formula = ZaDbField::cast(t->content()->getFieldId(0, 0, 0).safeOpenObject(ZaDb::kForRead).get());
    EXPECT_EQ(formula->evaluationOption(), row.option);
  }
}

// A copy kept for an older release and carried on into an R2010 or later
// file is older than the content that file holds when their counts differ:
// the file's content stays, with what only the content carries.
TEST(ZaDbTableRoundTrip, ANewerFileKeepsItsContentOverACopyOfOtherCounts) {
  TableDrawing d;
  ZaSmartPtr<ZaDbTable> t = d.addTable();
  ZaDbTableImpl* r = ZaDbTableImpl::getImpl(t.get());
  decompose(t.get(), ZaDb::kDwg, ZaDb::kDHL_1021);
  ZaDbDatabaseImpl::getImpl(d.db.get())->clearRecomposeSet();
  t->insertRows(1, 1.0, 1);
  t->content()->contentImpl()->getCell(2, 0)->toolTip = L"tip";
  r->composeForLoad(t.get(), ZaDb::kDwg, ZaDb::kDHL_1032);
  ASSERT_EQ(t->content()->contentImpl()->rows(), 3);
  EXPECT_EQ(t->content()->contentImpl()->getCell(2, 0)->toolTip, ZaString(L"tip"));
  EXPECT_EQ(t->textString(2, 0), ZaString(L"d"));
}

}  // namespace zatest_ZaDbTableRoundTripTest

namespace zatest_ZaDbTableRoundTripTest {

/// `rows` rows of height 1 and columns 3, 3 and 4 wide; the legacy rows
/// give the content's cell styles (title, header, then data).
ZaSmartPtr<ZaDbTable> tableOfRows(TableDrawing& d, unsigned rows) {
  ZaSmartPtr<ZaDbTable> t = d.addTable();
  ZaDbTableImpl* r = ZaDbTableImpl::getImpl(t.get());
  r->numRows = rows;
  r->rowHeights.clear();
  r->columnWidths.clear();
  for (unsigned i = 0; i < rows; ++i) r->rowHeights.append(1.0);
  for (double w : {3.0, 3.0, 4.0}) r->columnWidths.append(w);
  r->cells.resize(rows);
  for (ZaArray<ZaCell>& row : r->cells) row.resize(3);
  r->makeContent(t.get());
  return t;
}

std::string rangesOf(const ZaDbTable* t) {
  std::string out;
  for (const ZaBreakRowRange& r : t->breakData().rowRanges) {
    char text[96];
    std::snprintf(text, sizeof text, "%d-%d h%g (%g,%g) ", r.startRow, r.endRow, r.height, r.offset.x, r.offset.y);
    out += text;
  }
  return out;
}

// The ranges of the break calculation: sub-tables no taller than the break
// height, side by side or one after another, merged rows kept together,
// no break inside or just after the repeated label rows.
TEST(ZaDbTableBreak, RowsRunIntoSubTablesByTheBreakHeight) {
  const struct Row {
    const char* name;
    unsigned rows;
    std::int32_t option, flow;
    double height;
    int mergeTop, mergeBottom;
    const char* ranges;
  } rows[] = {
      {"flow right", 5, 1, 1, 2.0, -1, -1, "0-1 h2 (0,0) 2-3 h2 (10.99,0) 4-4 h1 (21.98,0) "},
      {"flow down", 5, 1, 2, 2.0, -1, -1, "0-1 h2 (0,0) 2-3 h2 (0,-2.99) 4-4 h1 (0,-5.98) "},
      {"merged rows stay together", 5, 1, 1, 2.0, 2, 4, "0-1 h2 (0,0) 2-4 h3 (10.99,0) "},
      {"repeated top labels, no break height", 6, 3, 1, 0.0, -1, -1,
       "0-2 h3 (0,0) 3-3 h3 (10.99,0) 4-4 h3 (21.98,0) 5-5 h3 (32.97,0) "},
      {"fits under the break height", 3, 1, 1, 5.0, -1, -1, "0-2 h3 (0,0) "},
      {"breaking off", 3, 0, 1, 1.0, -1, -1, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TableDrawing d;
    ZaSmartPtr<ZaDbTable> t = tableOfRows(d, row.rows);
    ZaDbTableImpl* r = ZaDbTableImpl::getImpl(t.get());
    if (row.mergeTop >= 0) {
      ZaCellRange m;
      m.topRow = row.mergeTop;
      m.bottomRow = row.mergeBottom;
      m.leftColumn = m.rightColumn = 0;
      r->content->contentImpl()->mergedRanges.append(m);
    }
    r->breakData.breakOption = row.option;
    r->breakData.flowDirection = row.flow;
    if (row.height > 0.0) {
      ZaBreakHeight h;
      h.height = row.height;
      r->breakData.breakHeights.append(h);
    }
    ZaDbTableImpl::calcBreakData(t.get());
    EXPECT_EQ(rangesOf(t.get()), row.ranges);
  }
}

}  // namespace zatest_ZaDbTableRoundTripTest

namespace zatest_ZaDbTableRoundTripTest {

// A broken table reports each sub-table at the table's position plus its
// offset; its extents cover every sub-table with the label rows it
// repeats. With breaking off nothing is reported and the array is kept.
TEST(ZaDbTableBreak, SubTablesAreReportedAndMakeTheExtents) {
  const struct Row {
    const char* name;
    unsigned rows;
    std::int32_t option, flow;
    double height;
    std::vector<double> xs, ys, heights;
    ZaGePoint3d min, max;
  } rows[] = {
      {"flow down", 5, 1, 2, 2.0, {100, 100, 100}, {0, -2.99, -5.98}, {2, 2, 1}, {100, -6.98, 0}, {110, 0, 0}},
      {"top labels repeat", 6, 3, 1, 0.0, {100, 110.99, 121.98, 132.97}, {0, 0, 0, 0}, {3, 3, 3, 3},
       {100, -3, 0}, {142.97, 0, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TableDrawing d;
    ZaSmartPtr<ZaDbTable> t = tableOfRows(d, row.rows);
    t->setPosition(ZaGePoint3d(100, 0, 0));
    ZaBreakData& b = ZaDbTableImpl::getImpl(t.get())->breakData;
    b.breakOption = row.option;
    b.flowDirection = row.flow;
    if (row.height > 0.0) b.breakHeights.append(ZaBreakHeight{ZaGeVector3d(), row.height, 2});
    ZaArray<ZaDbSubTable> subs;
    ASSERT_EQ(t->getSubTablesInfo(subs), int(row.xs.size()));
    for (unsigned i = 0; i < subs.length(); ++i) {
      EXPECT_NEAR(subs[i].position.x, row.xs[i], 1e-9) << i;
      EXPECT_NEAR(subs[i].position.y, row.ys[i], 1e-9) << i;
      EXPECT_NEAR(subs[i].height, row.heights[i], 1e-9) << i;
    }
    ZaGeExtents3d box;
    ASSERT_EQ(t->getGeomExtents(box), eOk);
    EXPECT_TRUE(box.minPoint().isEqualTo(row.min, ZaGeTol(1e-9))) << box.minPoint().x << ' ' << box.minPoint().y;
    EXPECT_TRUE(box.maxPoint().isEqualTo(row.max, ZaGeTol(1e-9))) << box.maxPoint().x << ' ' << box.maxPoint().y;

    b.breakOption = 0;
    EXPECT_EQ(t->getSubTablesInfo(subs), 0);
    EXPECT_EQ(subs.length(), row.xs.size());
  }
  // Clearing the settings keeps the first sub-table of a split.
  TableDrawing d;
  ZaBreakData b;
  b.flowDirection = 4;
  b.breakSpacing = 3.0;
  b.rowRanges.append(ZaBreakRowRange());
  b.firstSubTable = ZaDbTable::createObject();
  b.clear();
  EXPECT_EQ(b.flowDirection, 1);
  EXPECT_EQ(b.breakSpacing, 0.99);
  EXPECT_TRUE(b.rowRanges.isEmpty());
  EXPECT_TRUE(b.firstSubTable);
}

}  // namespace zatest_ZaDbTableRoundTripTest

namespace zatest_ZaDbTableRoundTripTest {

// A manual position of sub-table 1 places it; sub-table 2, without an
// entry of its own, follows it by one flow step.
TEST(ZaDbTableBreak, ManualPositionsMoveTheSubTablesAfterThem) {
  TableDrawing d;
  ZaSmartPtr<ZaDbTable> t = tableOfRows(d, 5);
  ZaBreakData& b = ZaDbTableImpl::getImpl(t.get())->breakData;
  b.breakOption = 1 | 8;
  ZaBreakHeight first, second;
  first.height = 2.0;
  second.flags = 1;
  second.offset = ZaGeVector3d(50, 0, 0);
  b.breakHeights.append(first);
  b.breakHeights.append(second);
  ZaDbTableImpl::calcBreakData(t.get());
  EXPECT_EQ(rangesOf(t.get()), "0-1 h2 (0,0) 2-3 h2 (50,0) 4-4 h1 (60.99,0) ");
}

}  // namespace zatest_ZaDbTableRoundTripTest

namespace zatest_ZaDbTableRoundTripTest {

// A table style saved for DWG up to R2007 or for DXF keeps its cell styles
// in a cell style map of its extension dictionary; the load of the style
// the save listed takes them back, its own styles too, and drops the map.
TEST(ZaDbTableStyleCellStyleMap, SavesKeepTheCellStylesInAMap) {
  const struct Row {
    const char* name;
    ZaDb::SaveType type;
    ZaDb::DwgVersion version;
    bool map;
  } rows[] = {
      {"DWG R2004", ZaDb::kDwg, ZaDb::kDHL_1800, true},
      {"DWG R2007", ZaDb::kDwg, ZaDb::kDHL_1021, true},
      {"DWG R2018", ZaDb::kDwg, ZaDb::kDHL_1032, false},
      {"DXF R2018", ZaDb::kDxf, ZaDb::kDHL_1032, true},
  };
  ScopedRxClass<ZaDbCellStyleMap> mapClass;
  ZaDbTableStyleImpl::setCellStyleMapHooks(&ZaDbCellStyleMap::makeFor, &ZaDbCellStyleMap::stylesOf);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TableDrawing d;
    ZaSmartPtr<ZaDbTableStyle> style =
        ZaDbTableStyle::cast(d.db->tablestyle().safeOpenObject(ZaDb::kForWrite).get());
    ZaDbTableStyleImpl* s = style->styleImpl();
    s->addCellStyle(L"Notes");
    const unsigned count = s->cellStyles.length();
    style->convertForSave(row.version, row.type);
    const ZaDbObjectId dictId = style->extensionDictionary();
    ZaSmartPtr<ZaDbDictionary> dict =
        ZaDbDictionary::cast(dictId.isNull() ? nullptr : dictId.openObject(ZaDb::kForRead).get());
    const ZaDbObjectId mapId =
        dict ? dict->getAt(ZaDbFileLiterals::TableStyleRecords::kCellStyleMapKey) : ZaDbObjectId();
    dict.release();
    ASSERT_EQ(!mapId.isNull(), row.map);
    if (!row.map) continue;
    ZaSmartPtr<ZaDbCellStyleMap> map = ZaDbCellStyleMap::cast(mapId.openObject(ZaDb::kForRead).get());
    ASSERT_TRUE(map);
    EXPECT_EQ(map->mapImpl()->cellStyles.length(), count);
    map.release();
    // A file that kept the standard styles only.
    s->cellStyles.setLogicalLength(3);
    static_cast<ZaDbStub*>(style->objectId())->setFlag(ZaDbStub::kStubComposed, false);
    style->composeForLoad(row.type, row.version, nullptr);
    ASSERT_EQ(s->cellStyles.length(), count);
    EXPECT_EQ(s->cellStyles.last().name, ZaString(L"Notes"));
    EXPECT_EQ(s->cellStyles[1].name, ZaString(L"_TITLE"));
    EXPECT_TRUE(mapId.isErased());
  }
  ZaDbTableStyleImpl::setCellStyleMapHooks(nullptr, nullptr);
}

// A round-trip record that lists cell style maps (102 marker, then 360
// ids) gives their styles back by id for a style the save listed, and
// goes; for a style the save did not list it stays, and the legacy
// values give the margins instead. The legacy record's margins win in
// DXF files.
TEST(ZaDbTableStyleCellStyleMap, RoundTripRecordListingMapsGivesTheirStylesBack) {
  ScopedRxClass<ZaDbCellStyleMap> mapClass;
  ZaDbTableStyleImpl::setCellStyleMapHooks(&ZaDbCellStyleMap::makeFor, &ZaDbCellStyleMap::stylesOf);
  for (const bool listed : {true, false}) {
    SCOPED_TRACE(listed ? "listed" : "not listed");
    TableDrawing d;
    ZaSmartPtr<ZaDbTableStyle> style =
        ZaDbTableStyle::cast(d.db->tablestyle().safeOpenObject(ZaDb::kForWrite).get());
    ZaDbTableStyleImpl* s = style->styleImpl();
    ZaArray<ZaCellStyle> kept;
    kept.append(s->cellStyles[1]);
    kept.append(s->cellStyles[0]);
    kept.append(ZaCellStyle());
    kept[0].cellStyleId = 3;  // the data style
    kept[0].textHeight = 7.0;
    kept[1].cellStyleId = 1;  // the title style
    kept[1].textHeight = 9.0;
    kept[2].cellStyleId = 101;
    kept[2].name = L"Notes";
    ZaSmartPtr<ZaDbObject> map = ZaDbCellStyleMap::makeFor(kept);
    d.db->addZaDbObject(map.get());
    ZaSmartPtr<ZaResBuf> head = ZaResBuf::newRb(102);
    head->setString(ZaDbFileLiterals::TableStyleRecords::kCellStyleMapKey);
    ZaSmartPtr<ZaResBuf> item = ZaResBuf::newRb(360);
    item->setObjectId(map->objectId());
    head->setNext(item.get());
    style->createXrecord(ZaDbFileLiterals::kRoundTripXrecord)->setFromRbChain(head.get());
    const ZaDbObjectId xrecId = ZaDbDictionary::cast(style->extensionDictionary().openObject().get())
                                    ->getAt(ZaDbFileLiterals::kRoundTripXrecord);
    map.release();
    if (listed) ZaDbDatabaseImpl::getImpl(d.db.get())->addToRecompose(style->objectId());
    s->legacyHorzMargin = 0.25;
    s->legacyVertMargin = 0.125;
    static_cast<ZaDbStub*>(style->objectId())->setFlag(ZaDbStub::kStubComposed, false);
    style->composeForLoad(ZaDb::kDxf, ZaDb::kDHL_1032, nullptr);
    EXPECT_EQ(xrecId.isErased(), listed);
    EXPECT_DOUBLE_EQ(s->tableCellStyle.margins[1], 0.25);
    EXPECT_DOUBLE_EQ(s->tableCellStyle.margins[2], 0.125);
    if (!listed) {
      EXPECT_EQ(s->cellStyles.length(), 3u);
      EXPECT_EQ(s->cellStyles[1].cellFlags, 0x8000);  // the legacy defaults
      continue;
    }
    ASSERT_EQ(s->cellStyles.length(), 4u);
    EXPECT_DOUBLE_EQ(s->cellStyles[0].textHeight, 7.0);
    EXPECT_DOUBLE_EQ(s->cellStyles[1].textHeight, 9.0);
    EXPECT_EQ(s->cellStyles[3].name, ZaString(L"Notes"));
    EXPECT_DOUBLE_EQ(s->tableCellStyle.margins[4], 0.06);
  }
  ZaDbTableStyleImpl::setCellStyleMapHooks(nullptr, nullptr);
}

}  // namespace zatest_ZaDbTableRoundTripTest

// --- The table block rebuilt into the drawing --------------------------------------------
#include "entities/curves/ZaDbLine.h"
#include "entities/text/ZaDbMText.h"

namespace zatest_ZaDbTableRoundTripTest {

struct BlockContents {
  std::vector<ZaDbObjectId> ids;
  std::vector<std::string> texts;
  int lines = 0;
};

BlockContents contentsOf(const ZaDbObjectId& blockId) {
  BlockContents out;
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(blockId.openObject(ZaDb::kForRead).get());
  for (ZaSmartPtr<ZaDbObjectIterator> it = block->newIterator(); !it->done(); it->step(true, true)) {
    ZaSmartPtr<ZaDbEntity> e = it->entity(ZaDb::kForRead, false);
    out.ids.push_back(e->objectId());
    if (ZaSmartPtr<ZaDbMText> m = ZaDbMText::cast(e.get())) {
      std::string s;
      const ZaString c = m->contents();
      for (int i = 0; i < c.getLength(); ++i) s += char(c[i]);
      out.texts.push_back(s);
    }
    if (ZaDbLine::cast(e.get())) ++out.lines;
  }
  return out;
}

TEST(ZaDbTableRecompute, RebuildFillsTheBlockAndKeepsItsEntitiesOnTheNextRebuild) {
  TableDrawing d;
  ZaSmartPtr<ZaDbTable> t = d.addTable();
  ASSERT_EQ(t->recomputeTableBlock(true), eOk);
  const BlockContents first = contentsOf(d.blockId);
  EXPECT_EQ(first.texts, (std::vector<std::string>{"a", "b", "c", "d", "e", "f"}));
  // Three horizontal lines and four vertical ones run through whole rows
  // and columns of equal edges.
  EXPECT_GE(first.lines, 7);
  // Title rows flow top to bottom.
  EXPECT_EQ(ZaDbTableImpl::getImpl(t.get())->tableValueFlags & 0x16, 0x16);

  // Unforced with the graphics unchanged: nothing happens.
  ASSERT_EQ(t->recomputeTableBlock(false), eOk);
  EXPECT_EQ(contentsOf(d.blockId).ids, first.ids);
  // Forced: every entity keeps its id.
  ASSERT_EQ(t->recomputeTableBlock(true), eOk);
  EXPECT_EQ(contentsOf(d.blockId).ids, first.ids);
  // One column fewer: the surplus goes, the rest keep their ids.
  ZaDbTableImpl* r = ZaDbTableImpl::getImpl(t.get());
  r->numColumns = 2;
  r->columnWidths.setLogicalLength(2);
  for (auto& row : r->cells) row.setLogicalLength(2);
  r->makeContent(t.get());
  ASSERT_EQ(t->recomputeTableBlock(true), eOk);
  const BlockContents fewer = contentsOf(d.blockId);
  EXPECT_EQ(fewer.texts, (std::vector<std::string>{"a", "b", "d", "e"}));
  ASSERT_LT(fewer.ids.size(), first.ids.size());
  EXPECT_TRUE(std::equal(fewer.ids.begin(), fewer.ids.end(), first.ids.begin()));
  for (std::size_t i = fewer.ids.size(); i < first.ids.size(); ++i) EXPECT_TRUE(first.ids[i].isErased());
}

TEST(ZaDbTableRecompute, ATableWhoseBlockIsGoneGetsANewOne) {
  TableDrawing d;
  ZaSmartPtr<ZaDbTable> t = d.addTable();
  {
    ZaSmartPtr<ZaDbObject> block = d.blockId.openObject(ZaDb::kForWrite);
    block->erase(true);
  }
  ASSERT_EQ(t->recomputeTableBlock(true), eOk);
  const ZaDbObjectId made = t->blockTableRecord();
  ASSERT_NE(made, d.blockId);
  EXPECT_TRUE(static_cast<ZaDbStub*>(made)->hasFlag(ZaDbStub::kStubHardReferenced));
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(made.openObject(ZaDb::kForRead).get());
  ASSERT_TRUE(block);
  EXPECT_TRUE(block->isAnonymous());
  EXPECT_EQ(ZaString(block->getName()).left(2), ZaString(L"*T"));
  block.release();
  EXPECT_EQ(contentsOf(made).texts.size(), 6u);
}

TEST(ZaDbTableRecompute, StyleIdsThatCannotBeUsedAreRefused) {
  TableDrawing d;
  ZaSmartPtr<ZaDbTable> t = d.addTable();
  const BlockContents before = contentsOf(d.blockId);
  t->content()->contentImpl()->tableStyleId = ZaDbObjectId();
  // A table read or appended (not new) with no style.
  static_cast<ZaDbObjectImpl*>(ZaDbSystemInternals::getImpl(t.get()))->setFlag(ZaDbObjectImpl::kNewObject, false);
  EXPECT_EQ(t->recomputeTableBlock(true), eInvalidInput);
  EXPECT_EQ(contentsOf(d.blockId).ids, before.ids);
}

}  // namespace zatest_ZaDbTableRoundTripTest

namespace zatest_ZaDbTableRoundTripTest {

// A broken table's block: each sub-table at its place, those after the
// first headed by the repeated title and header rows; every sub-table's
// edges run down its own rows only.
TEST(ZaDbTableRecompute, ABrokenTableShowsItsSubTablesWithTheirLabelRows) {
  TableDrawing d;
  ZaSmartPtr<ZaDbTable> t = tableOfRows(d, 6);
  ZaBreakData& b = ZaDbTableImpl::getImpl(t.get())->breakData;
  b.breakOption = 1 | 2;
  b.flowDirection = 1;
  ASSERT_EQ(t->recomputeTableBlock(true), eOk);
  EXPECT_EQ(rangesOf(t.get()), "0-2 h3 (0,0) 3-3 h3 (10.99,0) 4-4 h3 (21.98,0) 5-5 h3 (32.97,0) ");
  // Each vertical line by its x: the lowest and highest y it reaches.
  std::map<long, std::pair<double, double>> vertical;
  int horizontal = 0;
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(d.blockId.openObject(ZaDb::kForRead).get());
  for (ZaSmartPtr<ZaDbObjectIterator> it = block->newIterator(); !it->done(); it->step(true, true)) {
    ZaSmartPtr<ZaDbLine> l = ZaDbLine::cast(it->entity(ZaDb::kForRead, false).get());
    if (!l) continue;
    const ZaGePoint3d a = l->startPoint(), e = l->endPoint();
    if (std::abs(a.y - e.y) < 1e-9) {
      ++horizontal;
      continue;
    }
    auto& range = vertical.try_emplace(std::lround(a.x * 100), std::make_pair(0.0, 0.0)).first->second;
    range.first = std::min({range.first, a.y, e.y});
    range.second = std::max({range.second, a.y, e.y});
  }
  std::vector<long> xs;
  for (const auto& [x, range] : vertical) {
    xs.push_back(x);
    EXPECT_NEAR(range.first, -3.0, 1e-9) << x;
    EXPECT_NEAR(range.second, 0.0, 1e-9) << x;
  }
  EXPECT_EQ(xs, (std::vector<long>{0, 300, 600, 1000, 1099, 1399, 1699, 2099, 2198, 2498, 2798, 3198, 3297, 3597,
                                   3897, 4297}));
  // Four edges across each sub-table's three rows.
  EXPECT_EQ(horizontal, 16);
}

}  // namespace zatest_ZaDbTableRoundTripTest

namespace zatest_ZaDbTableRoundTripTest {

std::string rowStyles(ZaDbTable* t) {
  std::string out;
  const ZaSmartPtr<ZaDbTableContent> c = t->content();
  for (int r = 0; r < c->contentImpl()->rows(); ++r) {
    const ZaString s = c->cellStyle(r, -1);
    for (int i = 0; i < s.getLength(); ++i) out += char(s[i]);
    out += ' ';
  }
  return out;
}

TEST(ZaDbTableProperties, SizesScaleAndRowsRelabel) {
  TableDrawing d;
  ZaSmartPtr<ZaDbTable> t = tableOfRows(d, 3);
  const ZaSmartPtr<ZaDbTableContent> c = t->content();
  for (auto [j, w] : {std::pair{0, 10.0}, {1, 20.0}, {2, 30.0}}) c->setColumnWidth(j, w);
  t->setWidth(90.0);
  EXPECT_EQ(c->columnWidth(0), 15.0);
  EXPECT_EQ(c->columnWidth(1), 30.0);
  EXPECT_EQ(c->columnWidth(2), 45.0);
  for (double bad : {0.0, -1.0}) {
    EXPECT_THROW(t->setWidth(bad), ZaError);
    EXPECT_THROW(t->setHeight(bad), ZaError);
    EXPECT_THROW(t->setColumnWidth(bad), ZaError);
    EXPECT_THROW(t->setRowHeight(3u, bad), ZaError);
  }
  t->setHorzCellMargin(0.5);
  EXPECT_EQ(t->horzCellMargin(), 0.5);
  EXPECT_EQ(c->margin(-1, -1, 8), 0.5);
  EXPECT_NE(t->vertCellMargin(), 0.5);

  EXPECT_EQ(rowStyles(t.get()), "_TITLE _HEADER _DATA ");
  t->suppressTitleRow(true);
  EXPECT_EQ(rowStyles(t.get()), "_HEADER _DATA _DATA ");
  EXPECT_TRUE(t->isTitleSuppressed());
  EXPECT_FALSE(t->isHeaderSuppressed());
  // Kinds without their row.
  EXPECT_EQ(t->alignment(2), 1);
  EXPECT_TRUE(t->isBackgroundColorNone(2));
  t->suppressTitleRow(false);
  EXPECT_EQ(rowStyles(t.get()), "_TITLE _HEADER _DATA ");
  t->suppressHeaderRow(true);
  EXPECT_EQ(rowStyles(t.get()), "_TITLE _DATA _DATA ");
  EXPECT_EQ(t->textHeight(4), 0.0);
  EXPECT_GT(t->textHeight(1), 0.0);
}

// Switching the flow keeps the table where it is: top to bottom moves the
// corner up by the table's height, bottom to top down.
TEST(ZaDbTableProperties, FlowDirectionMovesTheCorner) {
  TableDrawing d;
  ZaSmartPtr<ZaDbTable> t = tableOfRows(d, 4);
  const ZaGePoint3d at = t->position();
  t->setFlowDirection(0);
  EXPECT_EQ(t->position(), at);
  t->setFlowDirection(1);
  EXPECT_EQ(t->flowDirection(), 1);
  EXPECT_TRUE(t->flowsBottomToTop());
  EXPECT_NEAR(t->position().y, at.y - 4.0, 1e-12);
  t->setFlowDirection(0);
  EXPECT_NEAR(t->position().y, at.y, 1e-12);
}

}  // namespace zatest_ZaDbTableRoundTripTest

namespace zatest_ZaDbTableRoundTripTest {

/// The largest x any line of the block reaches.
double rightmostLine(const ZaDbObjectId& blockId) {
  double x = -1e300;
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(blockId.openObject(ZaDb::kForRead).get());
  for (ZaSmartPtr<ZaDbObjectIterator> it = block->newIterator(); !it->done(); it->step(true, true))
    if (ZaSmartPtr<ZaDbLine> l = ZaDbLine::cast(it->entity(ZaDb::kForRead, false).get()))
      x = std::max({x, l->startPoint().x, l->endPoint().x});
  return x;
}

// A table whose width a property changed shows it once closed; with its
// regeneration suppressed it keeps the block it had.
TEST(ZaDbTableProperties, ClosingAfterAChangeRebuildsTheBlock) {
  TableDrawing d;
  ZaSmartPtr<ZaDbTable> t = tableOfRows(d, 2);
  ASSERT_EQ(t->recomputeTableBlock(true), eOk);
  EXPECT_NEAR(rightmostLine(d.blockId), 10.0, 1e-9);
  t->setWidth(20.0);
  t->downgradeOpen();
  EXPECT_NEAR(rightmostLine(t->blockTableRecord()), 20.0, 1e-9);
  t->upgradeOpen();
  t->suppressRegenerateTable(true);
  t->setWidth(30.0);
  t->downgradeOpen();
  EXPECT_NEAR(rightmostLine(t->blockTableRecord()), 20.0, 1e-9);
}

}  // namespace zatest_ZaDbTableRoundTripTest
