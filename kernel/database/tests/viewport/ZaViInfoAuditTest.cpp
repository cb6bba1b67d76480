// The audit of the view fields: each bad value is reported with its
// messages and repaired only when the audit fixes; the counts follow. View
// and tiled viewport records run it in their audit, with their view width.
// The visual style a loaded view takes for its render mode.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "database/root/ZaAuditInfo.h"
#include "database/objects/ZaDbDictionaryWithDefault.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/testsupport/ZaDbTableTestClasses.h"
#include "database/symtab/ZaDbViewTableRecord.h"
#include "database/symtab/ZaDbViewportTableRecord.h"
#include "runtime/testsupport/ZaTestSupport.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_ZaViInfoAuditTest {
/// Message texts are their numbers.
class NumberedHost : public ZaDbHostAppServices {
 public:
  ZaString formatMessage(unsigned int number, va_list*) override { return ZaString(std::to_wstring(number).c_str()); }
};

struct AuditRuntime : DrawingRuntimeClasses {
  ScopedRxClass<ZaDbSymbolTableRecord> record;
  ScopedRxClass<ZaDbAbstractViewTableRecord> abstractView;
  ScopedRxClass<ZaDbViewTableRecord> view;
  ZaStaticRxObject<NumberedHost> host;
};

std::string auditNarrow(const ZaString& s) { return std::string(static_cast<const char*>(s)); }

/// Each report as "value | validation | default".
class ViAuditLog : public ZaAuditInfo {
 public:
  std::vector<std::string> rows;
  void printError(const ZaRxObject*, const ZaString& value, const ZaString& validation,
                  const ZaString& fix) override {
    rows.push_back(auditNarrow(value) + " | " + auditNarrow(validation) + " | " + auditNarrow(fix));
  }
};

TEST(ZaViInfoAudit, ReportsAndRepairs) {
  struct Row {
    std::function<void(ZaViInfo&)> spoil;
    const char* report;
    std::function<bool(const ZaViInfo&)> repaired;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Row cases[] = {
      {[](auto& v) { v.m_viewHeight = 0.0; }, "660 | 553 | 568", [](auto& v) { return v.m_viewHeight == 1.0; }},
      {[&](auto& v) { v.m_viewHeight = nan; }, "660 | 553 | 568", [](auto& v) { return v.m_viewHeight == 1.0; }},
      {[](auto& v) { v.m_lensLength = -5.0; }, "661 | 553 | 568", [](auto& v) { return v.m_lensLength == 50.0; }},
      {[](auto& v) { v.m_viewDirection = ZaGeVector3d(0.0005, 0, 0); }, "662 | 563 | 575",
       [](auto& v) { return v.m_viewDirection.isEqualTo(ZaGeVector3d(0, 0, 1)); }},
      {[](auto& v) { v.m_viewDirection = ZaGeVector3d(0, 2e100, 1); }, "662 | 563 | 575",
       [](auto& v) { return v.m_viewDirection.isEqualTo(ZaGeVector3d(0, 0, 1)); }},
      {[](auto& v) { v.m_viewMode = 0x35; }, "663 | 563 | 576", [](auto& v) { return v.m_viewMode == 0x15; }},
      {[](auto& v) { v.m_renderMode = 7; }, "664 | 558 | 569", [](auto& v) { return v.m_renderMode == 0; }},
      {[](auto& v) { v.m_twist = -1e101; }, "665 | 563 | 568", [](auto& v) { return v.m_twist == 0.0; }},
  };
  AuditRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(false);
  for (const Row& c : cases) {
    for (const bool fix : {false, true}) {
      SCOPED_TRACE(tableRow(cases, c) + (fix ? " fixing" : ""));
      ZaSmartPtr<ZaDbViewTableRecord> rec = ZaDbViewTableRecord::createObject();
      db->addZaDbObject(rec.get());
      ZaViInfo& vi = rec->viewImpl()->m_view;
      c.spoil(vi);
      ViAuditLog log;
      log.setFixErrors(fix);
      vi.auditViInfo(&log, rec.get());
      ASSERT_EQ(log.rows.size(), 1u);
      EXPECT_EQ(log.rows[0], c.report);
      EXPECT_EQ(log.numErrors(), 1);
      EXPECT_EQ(log.numFixes(), fix ? 1 : 0);
      EXPECT_EQ(c.repaired(vi), fix);
    }
  }
}

// Sound fields, a direction just beyond the zero tolerance among them,
// report nothing and count nothing.
TEST(ZaViInfoAudit, SoundFieldsPass) {
  AuditRuntime rt;
  ZaViInfo vi;
  vi.m_viewDirection = ZaGeVector3d(0.002, 0, 0);
  vi.m_viewMode = 31;
  vi.m_renderMode = 6;
  ViAuditLog log;
  log.setFixErrors(true);
  vi.auditViInfo(&log, nullptr);
  EXPECT_TRUE(log.rows.empty());
  EXPECT_EQ(log.numErrors(), 0);
}

// A view and a tiled viewport record audit their view fields and their
// view width: a zero height and a zero width are both reported and fixed.
TEST(ZaViInfoAudit, RecordsAuditTheirViewFields) {
  AuditRuntime rt;
  ScopedRxClass<ZaDbViewportTableRecord> viewport;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(false);
  ZaSmartPtr<ZaDbViewTableRecord> view = ZaDbViewTableRecord::createObject();
  ZaSmartPtr<ZaDbViewportTableRecord> tiled = ZaDbViewportTableRecord::createObject();
  for (ZaDbAbstractViewTableRecord* rec : {static_cast<ZaDbAbstractViewTableRecord*>(view.get()),
                                          static_cast<ZaDbAbstractViewTableRecord*>(tiled.get())}) {
    SCOPED_TRACE(zaDbGetObjectName(rec).c_str());
    rec->setName(L"V");  // an empty name is an audit finding of its own
    db->addZaDbObject(rec);
    auto* impl = static_cast<ZaDbAbstractViewTableRecordImpl*>(ZaDbSystemInternals::getImpl(rec));
    impl->m_view.m_viewHeight = 0.0;
    impl->m_viewWidth = 0.0;
    ViAuditLog log;
    log.setFixErrors(true);
    impl->audit(&log);
    ASSERT_GE(log.rows.size(), 2u);
    EXPECT_EQ(log.rows[0], "660 | 553 | 568");
    EXPECT_EQ(log.rows[1], "659 | 553 | 568");
    EXPECT_EQ(impl->m_view.m_viewHeight, 1.0);
    EXPECT_EQ(impl->m_viewWidth, 1.0);
    EXPECT_EQ(log.numFixes(), log.numErrors());
  }
}

// Files up to AC1018 pick the visual style by render mode (others
// "2dWireframe"); later files take "2dWireframe" and lose the render mode;
// a view that has a style, or no drawing, is left alone.
TEST(ZaViInfoAudit, RenderModeBecomesAVisualStyle) {
  AuditRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  ZaSmartPtr<ZaDbDictionary> styles =
      ZaDbDictionary::cast(db->getVisualStyleDictionaryId(true).safeOpenObject(ZaDb::kForWrite).get());
  std::map<std::wstring, ZaDbObjectId> ids;
  for (const wchar_t* name : {L"Wireframe", L"Hidden", L"Flat", L"Gouraud", L"FlatWithEdges", L"GouraudWithEdges",
                              L"2dWireframe"}) {
    ZaSmartPtr<ZaDbPlaceHolder> holder(new ZaDbPlaceHolder, kZaRxObjAttach);
    db->addZaDbObject(holder.get(), styles->objectId());
    ids[name] = styles->setAt(name, holder.get());
  }
  styles = nullptr;
  struct Row {
    ZaDb::DwgVersion version;
    int renderMode;
    const wchar_t* style;
    int renderModeAfter;
  };
  const Row cases[] = {{ZaDb::kDHL_1015, 1, L"Wireframe", 1},        {ZaDb::kDHL_1015, 2, L"Hidden", 2},
                       {ZaDb::kDHL_1800, 3, L"Flat", 3},             {ZaDb::kDHL_1800, 4, L"Gouraud", 4},
                       {ZaDb::kDHL_1015, 5, L"FlatWithEdges", 5},    {ZaDb::kDHL_1015, 6, L"GouraudWithEdges", 6},
                       {ZaDb::kDHL_1015, 0, L"2dWireframe", 0},      {ZaDb::kDHL_1021, 2, L"2dWireframe", 0}};
  for (const Row& c : cases) {
    SCOPED_TRACE(tableRow(cases, c));
    ZaSmartPtr<ZaDbViewTableRecord> view = ZaDbViewTableRecord::createObject();
    db->addZaDbObject(view.get());
    ZaViInfo& vi = static_cast<ZaDbAbstractViewTableRecordImpl*>(ZaDbSystemInternals::getImpl(view.get()))->m_view;
    vi.m_renderMode = std::uint8_t(c.renderMode);
    vi.composeForLoadRenderMode(view.get(), ZaDb::kDwg, c.version);
    EXPECT_EQ(vi.m_visualStyleId, ids[c.style]);
    EXPECT_EQ(vi.m_renderMode, c.renderModeAfter);
    // A style once given stays.
    vi.composeForLoadRenderMode(view.get(), ZaDb::kDwg, ZaDb::kDHL_1021);
    EXPECT_EQ(vi.m_visualStyleId, ids[c.style]);
  }
  ZaSmartPtr<ZaDbViewTableRecord> loose = ZaDbViewTableRecord::createObject();
  ZaViInfo& vi = static_cast<ZaDbAbstractViewTableRecordImpl*>(ZaDbSystemInternals::getImpl(loose.get()))->m_view;
  vi.m_renderMode = 2;
  vi.composeForLoadRenderMode(loose.get(), ZaDb::kDwg, ZaDb::kDHL_1021);
  EXPECT_TRUE(vi.m_visualStyleId.isNull());
  EXPECT_EQ(vi.m_renderMode, 2);
}
}  // namespace zatest_ZaViInfoAuditTest
