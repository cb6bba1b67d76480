// Table styles: the default style of a new drawing, the row accessors and
// their checks, the R2010 and legacy DWG forms (cell styles placed by id,
// the flow direction in the table-level flags) and the DXF row blocks.
#include <gtest/gtest.h>

#include "database/testsupport/ZaDbCoreTestObjects.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/objects/ZaDbMLeaderStyle.h"
#include "database/objects/ZaDbTableStyle.h"
#include "database/root/ZaDbStub.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/root/ZaAuditInfo.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/testsupport/ZaDbTableTestClasses.h"
#include "database/testsupport/ZaDbTestDatabase.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "database/object/ZaResBuf.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbTableStyleTest {

struct TableStyleRuntime : CoreRuntime {
  NewDrawingClasses drawing;
  ScopedRxClass<ZaDbTableStyle> tableStyle;
  ScopedRxClass<ZaDbMLeaderStyle> mleaderStyle;
  ScopedRxClass<ZaResBuf> resBuf;
  ScopedRxClass<ZaDbFiler> filer;
  ScopedRxClass<ZaDbDwgFiler> dwgFiler;
  ScopedRxClass<ZaDbDxfFiler> dxfFiler;
  ZaStaticRxObject<ZaDbHostAppServices> host;
};

ZaSmartPtr<ZaDbTableStyle> newStyle(ZaDbDatabase* db, const wchar_t* name) {
  ZaSmartPtr<ZaDbTableStyle> style = ZaDbTableStyle::createObject();
  style->postTableStyleToDb(db, name);
  return style;
}

/// Writes `style` with a filer of `version` and reads it into a new style.
ZaSmartPtr<ZaDbTableStyle> throughDwg(ZaDbDatabase* db, const ZaDbTableStyle* style, ZaDb::DwgVersion version,
                                      bool* consumed, ZaDb::FilerType type = ZaDb::kFileFiler) {
  TestController ctrl;
  ctrl.db = db;
  ctrl.version = version;
  TestDwgFiler out, in;
  out.ctrl = in.ctrl = &ctrl;
  out.type = in.type = type;
  style->dwgOutFields(&out);
  in.bytes = out.bytes;
  ZaSmartPtr<ZaDbTableStyle> back = newStyle(db, L"Back");
  EXPECT_EQ(back->dwgInFields(&in), eOk);
  *consumed = in.pos == in.bytes.size();
  return back;
}

ZaDbObjectId tsStandardTextStyle(ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbSymbolTable> styles = ZaDbSymbolTable::cast(db->getTextStyleTableId().safeOpenObject().get());
  return styles->getAt(L"Standard");
}

}  // namespace zatest_ZaDbTableStyleTest
namespace zatest_ZaDbTableStyleTest {

// "Standard" is current, described "Standard", with the heights, margins
// and alignments of the drawing's measurement; the multileader style comes
// after it.
TEST(ZaDbTableStyle, NewDrawingStandardStyle) {
  TableStyleRuntime rt;
  const struct {
    ZaDb::MeasurementValue measurement;
    double title, data, margin;
  } rows[] = {{ZaDb::kEnglish, 0.25, 0.18, 0.06}, {ZaDb::kMetric, 6.0, 4.5, 1.5}};
  for (const auto& row : rows) {
    SCOPED_TRACE(int(row.measurement));
    ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true, row.measurement);
    ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db.get());
    ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(db->getTableStyleDictionaryId(false).openObject().get());
    ASSERT_TRUE(dict);
    EXPECT_EQ(dict->getAt(L"Standard"), impl->getCTABLESTYLE());
    ZaSmartPtr<ZaDbTableStyle> style = ZaDbTableStyle::cast(impl->getCTABLESTYLE().openObject().get());
    ASSERT_TRUE(style);
    EXPECT_EQ(style->getName(), ZaString(L"Standard"));
    EXPECT_EQ(style->description(), ZaString(L"Standard"));
    EXPECT_DOUBLE_EQ(style->textHeight(ZaDbTableStyle::kTitleRow), row.title);
    EXPECT_DOUBLE_EQ(style->textHeight(ZaDbTableStyle::kHeaderRow), row.data);
    EXPECT_EQ(style->alignment(ZaDbTableStyle::kDataRow), 2);
    EXPECT_EQ(style->alignment(ZaDbTableStyle::kHeaderRow), 5);
    EXPECT_DOUBLE_EQ(style->styleImpl()->legacyHorzMargin, row.margin);
    EXPECT_DOUBLE_EQ(style->styleImpl()->cellStyles[1].margins[4], row.margin);
    EXPECT_TRUE(style->isBackgroundColorNone(ZaDbTableStyle::kTitleRow));
    EXPECT_EQ(style->numCellStyles(), 3);
    EXPECT_LT(impl->getCTABLESTYLE().getHandle(), impl->getCMLEADERSTYLE().getHandle());
  }
}

// Row masks above 7 and line masks of 64 or more are refused before any
// change; a background no longer none takes colour index 7; grid lines are
// reached by single bits only.
TEST(ZaDbTableStyle, RowAccessors) {
  TableStyleRuntime rt;
  ZaSmartPtr<ZaDbTableStyle> style = ZaDbTableStyle::createObject();
  EXPECT_ZA_ERROR(style->setAlignment(10, ZaDbTableStyle::kDataRow), eInvalidInput);
  EXPECT_ZA_ERROR(style->setAlignment(5, 8), eInvalidInput);
  EXPECT_ZA_ERROR(style->setTextHeight(0.0, 1), eInvalidInput);
  EXPECT_ZA_ERROR(style->setGridColor(ZaCmColor(), 64, 1), eInvalidInput);
  EXPECT_ZA_ERROR(style->setBitFlags(16), eInvalidInput);
  EXPECT_ZA_ERROR(style->setFlowDirection(2), eInvalidInput);
  EXPECT_ZA_ERROR(style->format(ZaDbTableStyle::RowType(3)), eInvalidInput);

  style->setBackgroundColorNone(false, ZaDbTableStyle::kTitleRow);
  EXPECT_FALSE(style->isBackgroundColorNone(ZaDbTableStyle::kTitleRow));
  EXPECT_EQ(style->backgroundColor(ZaDbTableStyle::kTitleRow).colorIndex(), 7);
  EXPECT_TRUE(style->isBackgroundColorNone(ZaDbTableStyle::kDataRow));

  ZaCmColor red;
  red.setColorIndex(1);
  style->setGridColor(red, ZaDbTableStyle::kTop | ZaDbTableStyle::kBottom, ZaDbTableStyle::kHeaderRow);
  EXPECT_EQ(style->gridColor(ZaDbTableStyle::kTop, ZaDbTableStyle::kHeaderRow).colorIndex(), 1);
  EXPECT_EQ(style->gridColor(ZaDbTableStyle::kBottom, ZaDbTableStyle::kHeaderRow).colorIndex(), 1);
  EXPECT_EQ(style->gridColor(ZaDbTableStyle::kInsideHorz, ZaDbTableStyle::kHeaderRow).colorMethod(),
            ZaCmEntityColor::kByBlock);
  EXPECT_EQ(style->gridLineWeight(ZaDbTableStyle::GridLineType(3), ZaDbTableStyle::kDataRow), -3);

  style->setHorzCellMargin(0.2);
  EXPECT_DOUBLE_EQ(style->horzCellMargin(), 0.2);
  EXPECT_DOUBLE_EQ(style->styleImpl()->cellStyles[0].margins[3], 0.2);
  EXPECT_EQ(style->styleImpl()->cellStyles[0].hasMargins, 0);
}

// Names: a comma or 255 characters are refused, 254 pass.
TEST(ZaDbTableStyle, Names) {
  TableStyleRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  ZaSmartPtr<ZaDbTableStyle> style = newStyle(db.get(), L"Mine");
  EXPECT_ZA_ERROR(style->setName(L"a,b"), eInvalidInput);
  EXPECT_ZA_ERROR(style->setName(ZaString(std::wstring(255, L'a').c_str())), eInvalidInput);
  EXPECT_ZA_ERROR(style->setName(L"Standard"), eInvalidInput);
  style->setName(ZaString(std::wstring(254, L'a').c_str()));
  EXPECT_EQ(style->getName().getLength(), 254);
  EXPECT_ZA_ERROR(ZaDbTableStyle::createObject()->getName(), eOwnerNotSet);
}

// Cell styles by name: new names counted from "Cell Style (2)", ids from
// 101 and reused after a delete, the standard three kept, copies that keep
// their own name and id.
TEST(ZaDbTableStyle, CellStylesByName) {
  TableStyleRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true, ZaDb::kMetric);
  ZaSmartPtr<ZaDbTableStyle> style = newStyle(db.get(), L"Mine");
  EXPECT_EQ(style->createCellStyle(), ZaString(L"Cell Style"));
  EXPECT_EQ(style->createCellStyle(), ZaString(L"Cell Style (2)"));
  ASSERT_TRUE(style->cellStyle(L"Cell Style"));
  EXPECT_EQ(style->cellStyle(L"Cell Style")->cellStyleId, 101);
  EXPECT_EQ(style->cellStyle(L"Cell Style (2)")->cellStyleId, 102);
  EXPECT_DOUBLE_EQ(style->cellStyle(L"Cell Style")->textHeight, 4.5);
  EXPECT_EQ(style->cellStyle(L"Cell Style")->textStyleId, tsStandardTextStyle(db.get()));
  EXPECT_ZA_ERROR(style->createCellStyle(L"Cell Style"), eInvalidInput);

  ZaString unique;
  style->getUniqueCellStyleName(L"_DATA", unique);
  EXPECT_EQ(unique, ZaString(L"_DATA (2)"));
  for (const wchar_t* standard : {L"_DATA", L"_TITLE", L"_HEADER"}) {
    SCOPED_TRACE(std::wstring(standard).size());
    EXPECT_ZA_ERROR(style->deleteCellStyle(standard), eInvalidInput);
    EXPECT_ZA_ERROR(style->renameCellStyle(standard, L"Other"), eInvalidInput);
  }
  EXPECT_ZA_ERROR(style->renameCellStyle(L"Cell Style", L"Cell Style (2)"), eInvalidInput);
  EXPECT_ZA_ERROR(style->renameCellStyle(L"Missing", L"Other"), eInvalidInput);
  EXPECT_ZA_ERROR(style->deleteCellStyle(L"Missing"), eInvalidInput);

  style->deleteCellStyle(L"Cell Style (2)");
  EXPECT_EQ(style->numCellStyles(), 4);
  style->createCellStyle(L"Notes");
  EXPECT_EQ(style->cellStyle(L"Notes")->cellStyleId, 102);
  style->renameCellStyle(L"Notes", L"Remarks");
  EXPECT_FALSE(style->cellStyle(L"Notes"));

  style->copyCellStyle(L"_DATA", L"Remarks");
  const ZaCellStyle* remarks = style->cellStyle(L"Remarks");
  EXPECT_EQ(remarks->cellStyleId, 102);
  EXPECT_EQ(remarks->alignment, style->cellStyle(L"_DATA")->alignment);
  EXPECT_EQ(remarks->cellClass, style->cellStyle(L"_DATA")->cellClass);
  style->setTextHeight(7.0, ZaDbTableStyle::kTitleRow);
  style->createCellStyle(L"Twin", L"_TITLE");
  EXPECT_DOUBLE_EQ(style->cellStyle(L"Twin")->textHeight, 7.0);
  EXPECT_EQ(style->cellStyle(L"Twin")->cellStyleId, 103);
  style->createCellStyle(L"Nothing", L"Missing");
  EXPECT_FALSE(style->cellStyle(L"Nothing"));
  EXPECT_ZA_ERROR(style->copyCellStyle(L"Missing", L"Remarks"), eInvalidInput);
  EXPECT_ZA_ERROR(style->copyCellStyle(nullptr, L"_DATA", L"Remarks"), eInvalidInput);
}

// The audit reports a standard cell style without a text style once and
// gives it "Standard" only when fixing.
TEST(ZaDbTableStyle, AuditOfTextStyles) {
  TableStyleRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  ZaSmartPtr<ZaDbTableStyle> made = newStyle(db.get(), L"Mine");
  made->setDatabaseDefaults();
  const ZaDbObjectId id = made->objectId();
  made.release();
  for (bool fix : {false, true}) {
    SCOPED_TRACE(fix);
    {
      ZaSmartPtr<ZaDbTableStyle> style = ZaDbTableStyle::cast(id.safeOpenObject(ZaDb::kForWrite).get());
      style->styleImpl()->cellStyles[2].textStyleId = ZaDbObjectId();
    }
    ZaAuditInfo info;
    info.setFixErrors(fix);
    ZaSmartPtr<ZaDbTableStyle> style =
        ZaDbTableStyle::cast(id.safeOpenObject(fix ? ZaDb::kForWrite : ZaDb::kForRead).get());
    style->audit(&info);
    EXPECT_EQ(info.numErrors(), 1);
    EXPECT_EQ(info.numFixes(), fix ? 1 : 0);
    EXPECT_EQ(style->styleImpl()->cellStyles[2].textStyleId, fix ? tsStandardTextStyle(db.get()) : ZaDbObjectId());
  }
}

// From R2010 the cell styles are filed themselves: the title style goes
// first and comes back to its place by id, added styles follow, the flow
// direction travels in the table-level flags. Older forms keep the row
// properties, with data types only from R2007 on.
TEST(ZaDbTableStyle, DwgForms) {
  TableStyleRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  ZaSmartPtr<ZaDbTableStyle> style = newStyle(db.get(), L"Filed");
  style->setFlowDirection(1);
  style->setTextHeight(0.5, ZaDbTableStyle::kTitleRow);
  style->setDataType(2, 0, ZaDbTableStyle::kHeaderRow);
  ZaCellStyle extra;
  extra.name = L"Extra";
  extra.cellStyleId = 101;
  extra.hasFormatData = 1;
  extra.hasMargins = 1;
  extra.margins[5] = 0.3;
  extra.gridLines[5].isSet = true;
  extra.gridLines[5].lineWeight = 50;
  style->styleImpl()->cellStyles.append(extra);
  const struct {
    ZaDb::DwgVersion version;
    bool cellStyles, dataTypes;
  } rows[] = {{ZaDb::kDHL_1024, true, true}, {ZaDb::kDHL_1021, false, true}, {ZaDb::kDHL_1015, false, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(int(row.version));
    bool consumed = false;
    ZaSmartPtr<ZaDbTableStyle> back = throughDwg(db.get(), style.get(), row.version, &consumed);
    EXPECT_TRUE(consumed);
    EXPECT_EQ(back->flowDirection(), 1);
    EXPECT_DOUBLE_EQ(back->styleImpl()->cellStyles[1].textHeight, 0.5);
    EXPECT_EQ(back->styleImpl()->cellStyles[1].name, ZaString(L"_TITLE"));
    std::int32_t type = 0, unit = 0;
    back->getDataType(type, unit, ZaDbTableStyle::kHeaderRow);
    EXPECT_EQ(type, row.dataTypes ? 2 : 4);
    EXPECT_EQ(back->numCellStyles(), row.cellStyles ? 4 : 3);
    if (row.cellStyles) {
      const ZaCellStyle& again = back->styleImpl()->cellStyles[3];
      EXPECT_EQ(again.name, ZaString(L"Extra"));
      EXPECT_DOUBLE_EQ(again.margins[5], 0.3);
      EXPECT_TRUE(again.gridLines[5].isSet);
      EXPECT_FALSE(again.gridLines[4].isSet);
      EXPECT_EQ(again.gridLines[5].lineWeight, 50);
    }
    back->erase();
  }
  // A copy in memory keeps what only older files carry as well: the older
  // record's margins and flags of a style read from one, and the
  // table-level margins a style composed after the load has without their
  // flag.
  style->styleImpl()->legacyHorzMargin = 0.06;
  style->styleImpl()->legacyVertMargin = 0.09;
  style->styleImpl()->bitFlags = 5;
  style->styleImpl()->tableCellStyle.hasMargins = 0;
  style->styleImpl()->tableCellStyle.margins[1] = 1.5;
  for (ZaDb::FilerType type : {ZaDb::kCopyFiler, ZaDb::kUndoFiler, ZaDb::kPageFiler}) {
    bool consumed = false;
    ZaSmartPtr<ZaDbTableStyle> back = throughDwg(db.get(), style.get(), ZaDb::kDHL_1032, &consumed, type);
    EXPECT_TRUE(consumed);
    EXPECT_DOUBLE_EQ(back->styleImpl()->legacyHorzMargin, 0.06);
    EXPECT_DOUBLE_EQ(back->styleImpl()->legacyVertMargin, 0.09);
    EXPECT_EQ(back->styleImpl()->bitFlags, 5);
    EXPECT_DOUBLE_EQ(back->styleImpl()->tableCellStyle.margins[1], 1.5);
    EXPECT_EQ(back->numCellStyles(), 4);
    back->erase();
  }
  // A cell style without format data is its kind and the flag alone.
  TestController ctrl;
  TestDwgFiler bare, probe;
  bare.ctrl = probe.ctrl = &ctrl;
  ZaCellStyle().dwgOut(&bare);
  probe.wrInt32(1);
  probe.wrInt16(0);
  EXPECT_EQ(bare.bytes, probe.bytes);
}

// Row groups before the first text style name go to the data style; each
// name moves to the next row; a fourth is refused. A 280 first is the flags
// byte, a later one the title switch.
TEST(ZaDbTableStyle, DxfRows) {
  TableStyleRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  TestController ctrl;
  ctrl.db = db.get();
  TestDxfFiler in;
  in.ctrl = &ctrl;
  in.add(100).setString(L"AcDbTableStyle");
  in.add(280).setInt8(3);
  in.add(3).setString(L"Mine");
  in.add(280).setInt8(1);
  in.add(140).setDouble(0.3);
  in.add(7).setString(L"Standard");
  in.add(170).setInt16(4);
  in.add(7).setString(L"NoSuchStyle");
  in.add(285).setInt8(0);
  ZaSmartPtr<ZaDbTableStyle> style = newStyle(db.get(), L"Mine");
  ASSERT_EQ(style->dxfInFields(&in), eOk);
  const ZaDbTableStyleImpl& s = *style->styleImpl();
  EXPECT_EQ(s.filedFlags, 3);
  EXPECT_TRUE(s.titleSuppressed);
  EXPECT_EQ(s.description, ZaString(L"Mine"));
  EXPECT_DOUBLE_EQ(s.cellStyles[0].textHeight, 0.3);
  EXPECT_FALSE(s.cellStyles[0].textStyleId.isNull());
  EXPECT_EQ(s.cellStyles[0].alignment, 4);
  EXPECT_TRUE(s.cellStyles[1].textStyleId.isNull());
  EXPECT_EQ(s.cellStyles[1].gridLines[1].visibility, 1);

  TestDxfFiler four;
  four.ctrl = &ctrl;
  four.add(100).setString(L"AcDbTableStyle");
  for (int i = 0; i < 4; ++i) four.add(7).setString(L"Standard");
  EXPECT_ZA_ERROR(newStyle(db.get(), L"Four")->dxfInFields(&four), eInvalidIndex);
}

// Files before R2007 keep the row data types and formats in the round-trip
// xrecord, which a load takes back and removes; files up to R12 drop the
// style; the legacy margins of older files give the cell margins, the
// title row merged.
TEST(ZaDbTableStyle, OlderVersionConversion) {
  TableStyleRuntime rt;
  ScopedRxClass<ZaDbXrecord> xrecord;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  ZaSmartPtr<ZaDbTableStyle> style = newStyle(db.get(), L"Mine");
  style->setDatabaseDefaults();
  style->setFormat(L"%lu2", ZaDbTableStyle::kTitleRow);
  style->setDataType(4, 2, ZaDbTableStyle::kHeaderRow);
  style->setFlowDirection(1);
  const ZaDbObjectId id = style->objectId();
  style.release();
  {
    ZaSmartPtr<ZaDbTableStyle> saved = ZaDbTableStyle::cast(id.safeOpenObject(ZaDb::kForWrite).get());
    saved->convertForSave(ZaDb::kDHL_1800, ZaDb::kDwg);
    EXPECT_EQ(saved->styleImpl()->tableCellStyle.cellFlags & 0x10000, 0x10000);
    ASSERT_FALSE(saved->extensionDictionary().isNull());
    // A load reads the legacy record: the row data are gone from it.
    ZaDbTableStyleImpl* s = saved->styleImpl();
    s->cellStyles[1].format = ZaString();
    s->cellStyles[2].dataType = 0;
    s->legacyHorzMargin = 0.5;
    static_cast<ZaDbStub*>(id)->setFlag(ZaDbStub::kStubComposed, false);
    saved->composeForLoad(ZaDb::kDwg, ZaDb::kDHL_1800, nullptr);
    EXPECT_EQ(s->cellStyles[1].format, ZaString(L"%lu2"));
    EXPECT_EQ(s->cellStyles[2].dataType, 4);
    EXPECT_EQ(s->cellStyles[2].unitType, 2);
    EXPECT_TRUE(saved->extensionDictionary().isNull());
    EXPECT_DOUBLE_EQ(s->tableCellStyle.margins[1], 0.5);
    EXPECT_DOUBLE_EQ(s->cellStyles[0].margins[3], 0.5);
    EXPECT_EQ(s->cellStyles[1].cellFlags, 0x8000);
  }
  ZaSmartPtr<ZaDbTableStyle> r12 = ZaDbTableStyle::cast(id.safeOpenObject(ZaDb::kForWrite).get());
  static_cast<ZaDbStub*>(id)->setFlag(ZaDbStub::kStubSaveReached, false);
  r12->convertForSave(ZaDb::kDHL_1009, ZaDb::kDwg);
  r12.release();
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(db->getTableStyleDictionaryId(false).openObject().get());
  EXPECT_TRUE(dict->getAt(L"Mine").isNull());
}

}  // namespace zatest_ZaDbTableStyleTest
