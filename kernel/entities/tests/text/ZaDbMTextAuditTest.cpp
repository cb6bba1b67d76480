// The MText's audit: out-of-range enumerations, the text style and the
// round-trip entry of its extension dictionary.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EntCurveTestSupport.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaAuditInfo.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/text/ZaDbMText.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_ZaDbMTextAuditTest {
struct Log : ZaAuditInfo {
  std::vector<std::string> rows;
  void printError(const ZaRxObject*, const ZaString& value, const ZaString& validation, const ZaString& fix) override {
    auto n = [](const ZaString& s) { return std::string(static_cast<const char*>(s)); };
    rows.push_back(n(value) + " | " + n(validation) + " | " + n(fix));
  }
};

ZaDbMTextImpl* implOf(ZaDbMText* m) { return static_cast<ZaDbMTextImpl*>(ZaDbSystemInternals::getImpl(m)); }

// Each bad value is reported once, counted once, and repaired only when
// the audit fixes; flow directions 2 and 4 pass.
TEST(ZaDbMTextAudit, EnumerationsOutOfRange) {
  CurveFixture f;
  ScopedRxClass<ZaDbMText> mtext;
  for (bool fix : {false, true}) {
    SCOPED_TRACE(fix);
    auto m = makeEnt<ZaDbMText>();
    ZaMTextRendererData& d = implOf(m.get())->renderData;
    d.lineSpacingStyle = 3, d.attachment = 10, d.flowDirection = 6;
    Log log;
    log.setFixErrors(fix);
    implOf(m.get())->audit(&log);
    EXPECT_EQ(log.rows, (std::vector<std::string>{"Line spacing style (3) | Not 1 or 2 | Set to 1",
                                                  "Attachment point (10) | Not 1..9 | Set to 1",
                                                  "Drawing direction (6) | Not 1..5 | Set to 1"}));
    EXPECT_EQ(log.numErrors(), 3);
    EXPECT_EQ(log.numFixes(), fix ? 3 : 0);
    EXPECT_EQ(d.lineSpacingStyle, fix ? 1 : 3);
    EXPECT_EQ(d.attachment, fix ? 1 : 10);
    EXPECT_EQ(d.flowDirection, fix ? 1 : 6);
  }
  for (std::uint8_t flow : {std::uint8_t(2), std::uint8_t(4)}) {
    auto m = makeEnt<ZaDbMText>();
    implOf(m.get())->renderData.flowDirection = flow;
    Log log;
    implOf(m.get())->audit(&log);
    EXPECT_TRUE(log.rows.empty());
  }
}

// A round-trip key that holds anything but an xrecord is reported and, when
// fixing, erased; the extension dictionary it leaves empty is released.
TEST(ZaDbMTextAudit, RoundTripEntryThatIsNoXrecord) {
  CurveFixture f;
  ScopedRxClass<ZaDbMText> mtext;
  ScopedRxClass<ZaDbDictionary> dictionaryClass;
  auto made = makeEnt<ZaDbMText>();
  const ZaDbObjectId id = f.db->append(f.db->modelSpaceId(), made.detach());
  {
    ZaSmartPtr<ZaDbMText> m = f.write<ZaDbMText>(id);
    m->createExtensionDictionary();
    ZaSmartPtr<ZaDbDictionary> ext = f.write<ZaDbDictionary>(m->extensionDictionary());
    ZaSmartPtr<ZaDbDictionary> entry(new ZaDbDictionary, kZaRxObjAttach);
    f.db->addZaDbObject(entry.get(), ext->objectId());
    ext->setAt(ZaDbFileLiterals::kMTextRoundTripKey, entry.get());
  }
  Log log;
  log.setFixErrors(true);
  ZaSmartPtr<ZaDbMText> m = f.write<ZaDbMText>(id);
  m->audit(&log);
  bool reported = false;
  for (const std::string& row : log.rows)
    reported = reported || row.rfind("Extension dictionary entry \"ACAD_MTEXT_RT\" ", 0) == 0;
  EXPECT_TRUE(reported);
  EXPECT_TRUE(m->extensionDictionary().isNull());
}
}  // namespace zatest_ZaDbMTextAuditTest
