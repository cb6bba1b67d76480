// A dimension style of an external reference stored in a drawing file is
// dropped when the file is read (loading the reference makes it anew),
// and reported to the read's audit; the drawing's own styles stay.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/database/ZaDbHostAppServices.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/root/ZaAuditInfo.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "dwgio/dwg/ZaDwgSaveAs.h"
#include "dwgio/testsupport/DwgTestSupport.h"

namespace zatest_ZaDwgDependentDimStyleTest {

// Builds one drawing in memory, saves it at two versions and reads each result back twice, without
// and with an audit, to see which dimension styles survive. drawing() makes the source, hasStyle()
// looks names up in the source and in each copy, and Report keeps the audit's messages. The
// databases use the host held here, so a test declares its Runtime before them.
struct Runtime : DwgLoaderRuntime<DxfRuntime> {
  ZaStaticRxObject<ZaDbHostAppServices> host;
};

/// Collects what the read reports.
class Report : public ZaAuditInfo {
 public:
  void printError(const ZaString& name, const ZaString& value, const ZaString& validation,
                  const ZaString& defaultValue) override {
    // Each call becomes one row, its four columns joined in argument order, so one search can span
    // several columns.
    rows.push_back(std::wstring(name.c_str()) + L" | " + value.c_str() + L" | " + validation.c_str() + L" | " +
                   defaultValue.c_str());
  }
  using ZaAuditInfo::printError;
  std::vector<std::wstring> rows;
};

/// A drawing with its own style "OWN" and the style "SITE|ARCH" of the
/// external reference "SITE".
ZaSmartPtr<ZaDbDatabase> drawing(Runtime& rt) {
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  ZaSmartPtr<ZaDbBlockTableRecord> site = ZaDbBlockTableRecord::createObject();
  site->setName(L"SITE");
  db->addZaDbObject(site.get());
  site->setPathName(L"site.dwg");
  ZaSmartPtr<ZaDbDimStyleTable> table =
      ZaDbDimStyleTable::cast(db->getDimStyleTableId().openObject(ZaDb::kForWrite).get());
  for (const wchar_t* name : {L"OWN", L"SITE|ARCH"}) {
    ZaSmartPtr<ZaDbDimStyleTableRecord> style(new ZaDbDimStyleTableRecord, kZaRxObjAttach);
    style->setName(name);
    table->add(style.get());
    // Only "SITE|ARCH" starts with S, so "OWN" gets no reference block and stays the drawing's own
    // style.
    if (name[0] == L'S') style->setXrefBlockId(site->objectId());
  }
  return db;
}

// A missing table also gives false, so a check that a style is absent needs another that finds
// "OWN".
bool hasStyle(ZaDbDatabase* db, const wchar_t* name) {
  ZaSmartPtr<ZaDbDimStyleTable> table =
      ZaDbDimStyleTable::cast(db->getDimStyleTableId().openObject(ZaDb::kForRead).get());
  return table && table->has(name);
}

TEST(ZaDwgDependentDimStyle, DroppedOnReadAndReported) {
  Runtime rt;
  ZaSmartPtr<ZaDbDatabase> db = drawing(rt);
  // Without this, the later check for absence would pass even if the style had never been in the
  // source.
  ASSERT_TRUE(hasStyle(db.get(), L"SITE|ARCH"));
  for (ZaDb::DwgVersion version : {ZaDb::kDHL_1015, ZaDb::kDHL_1032}) {
    SCOPED_TRACE(int(version));
    std::vector<std::uint8_t> out;
    ASSERT_NO_THROW(zadwgSaveAs(db.get(), version, out, nullptr, 3));
    for (bool audited : {false, true}) {
      Report report;
      ZaSmartPtr<ZaDbDatabase> back = ZaDbDatabase::createObject();
      ZaDbDatabaseImpl::getImpl(back.get())->setAppServices(&rt.host);
      ZaSmartPtr<ZaFlatMemStream> s = ZaFlatMemStream::createNew(out.data(), out.size());
      // Declared after the database, so the controller is released first at the end of each pass.
      ZaSmartPtr<ZaDbFilerControllerImpl> controller = zadbReadDrawing(back.get(), s.get(), audited ? &report : nullptr);
      EXPECT_TRUE(hasStyle(back.get(), L"OWN"));
      EXPECT_FALSE(hasStyle(back.get(), L"SITE|ARCH"));
      if (!audited) continue;
      ASSERT_EQ(report.rows.size(), 1u);
      // The name column is left open; the text covers value, validation and default.
      EXPECT_NE(report.rows[0].find(L"Duplicate record name \"SITE|ARCH\" | Invalid | Removed"), std::wstring::npos);
      EXPECT_EQ(report.numErrors(), 1);
      EXPECT_EQ(report.numFixes(), 1);
    }
  }
}

}  // namespace zatest_ZaDwgDependentDimStyleTest
