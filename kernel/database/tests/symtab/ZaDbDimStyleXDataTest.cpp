// The dimension style values kept in extended data: the jog symbol height,
// DIMTALN and DIMBREAK, read from and written into their pair lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/database/ZaDbDatabaseImpl.h"
#include "database/object/ZaResBuf.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/testsupport/ZaDbSysVarTestSupport.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbDimStyleXDataTest {
using namespace zatest_sysvar_support;

struct StyleRuntime : SysVarRuntime {
  ScopedRxClass<ZaDbDimStyleTableRecord> dimStyle;
  ScopedRxClass<ZaDbDimStyleTable> dimStyleTable;
  ZaSmartPtr<ZaDbDatabase> db = host.createDatabase(true);
  ZaSmartPtr<ZaDbDimStyleTableRecord> style() {
    return ZaDbDimStyleTableRecord::cast(db->getDimStyleStandardId().safeOpenObject(ZaDb::kForWrite).get());
  }
};

/// A chain "1001 app" followed by (group, value) items: 1070 integers,
/// 1040 reals.
ZaSmartPtr<ZaResBuf> chainOf(const wchar_t* app, const std::vector<std::pair<int, double>>& items) {
  ZaSmartPtr<ZaResBuf> head = ZaResBuf::newRb(1001), tail = head;
  head->setString(app);
  for (const auto& [group, value] : items) {
    tail = tail->setNext(ZaResBuf::newRb(group).get());
    if (group == 1070) tail->setInt16(std::int16_t(value));
    else tail->setDouble(value);
  }
  return head;
}

/// The items after the 1001 item as "group:value".
std::vector<std::string> itemsOf(const ZaDbObject* object, const wchar_t* app) {
  std::vector<std::string> out;
  ZaSmartPtr<ZaResBuf> rb = object->xData(app);
  for (rb = rb ? rb->next() : rb; rb; rb = rb->next())
    out.push_back(std::to_string(rb->restype()) + ":" +
                  (rb->restype() == 1070 ? std::to_string(rb->getInt16()) : std::to_string(rb->getDouble())));
  return out;
}
}  // namespace zatest_ZaDbDimStyleXDataTest
using namespace zatest_ZaDbDimStyleXDataTest;

// Catches a reader that takes the first real it meets instead of the pair
// of its code, and a public getter that does not fall back to 1.5 for an
// absent or zero height.
TEST(ZaDbDimStyleXData, JogSymbolHeightFromItsPair) {
  StyleRuntime rt;
  ZaSmartPtr<ZaDbDimStyleTableRecord> style = rt.style();
  EXPECT_EQ(style->jogSymbolHeight(), 1.5);
  EXPECT_EQ(ZaDbDimStyleTableRecordImpl::jogSymbolHeight(style.get()), 0.0);
  rt.db->newRegApp(L"ACAD_DSTYLE_DIMJAG");
  style->setXData(chainOf(L"ACAD_DSTYLE_DIMJAG", {{1070, 392}, {1070, 1}, {1070, 388}, {1040, 2.0}}).get());
  EXPECT_EQ(style->jogSymbolHeight(), 2.0);
  style->setXData(chainOf(L"ACAD_DSTYLE_DIMJAG", {{1070, 388}, {1040, 0.0}}).get());
  EXPECT_EQ(style->jogSymbolHeight(), 1.5);
}

// Catches a setter that rebuilds the list (losing or reordering the other
// pairs) or appends a second pair of its code.
TEST(ZaDbDimStyleXData, SettersChangeOnlyTheirPair) {
  StyleRuntime rt;
  ZaSmartPtr<ZaDbDimStyleTableRecord> style = rt.style();
  rt.db->newRegApp(L"ACAD_DSTYLE_DIMJAG");
  style->setXData(chainOf(L"ACAD_DSTYLE_DIMJAG", {{1070, 392}, {1070, 1}, {1070, 388}, {1040, 2.0}}).get());
  style->setJogSymbolHeight(3.0);
  EXPECT_EQ(itemsOf(style.get(), L"ACAD_DSTYLE_DIMJAG"),
            (std::vector<std::string>{"1070:392", "1070:1", "1070:388", "1040:3.000000"}));
  style->setXData(chainOf(L"ACAD_DSTYLE_DIMJAG", {{1070, 392}, {1070, 1}}).get());
  style->setJogSymbolHeight(4.0);
  EXPECT_EQ(itemsOf(style.get(), L"ACAD_DSTYLE_DIMJAG"),
            (std::vector<std::string>{"1070:392", "1070:1", "1070:388", "1040:4.000000"}));

  // Without data of its own, each setter registers its application.
  EXPECT_FALSE(style->getDIMTALN());
  style->setDIMTALN(true);
  EXPECT_TRUE(style->getDIMTALN());
  EXPECT_EQ(itemsOf(style.get(), L"ACAD_DSTYLE_DIMTALN"), (std::vector<std::string>{"1070:392", "1070:1"}));
  style->setDIMTALN(false);
  EXPECT_FALSE(style->getDIMTALN());
  style->setDIMBREAK(0.5);
  EXPECT_EQ(style->getDIMBREAK(), 0.5);
  EXPECT_EQ(itemsOf(style.get(), L"ACAD_DSTYLE_DIMBREAK"), (std::vector<std::string>{"1070:391", "1040:0.500000"}));
  EXPECT_FALSE(rt.db->regAppIdOf(L"ACAD_DSTYLE_DIMTALN").isNull());
  EXPECT_FALSE(rt.db->regAppIdOf(L"ACAD_DSTYLE_DIMBREAK").isNull());
}

// Catches a DIMBREAK default that ignores the drawing's measurement.
TEST(ZaDbDimStyleXData, BreakDefaultFollowsMeasurement) {
  StyleRuntime rt;
  EXPECT_EQ(rt.style()->getDIMBREAK(), 0.125);
  ZaDbDatabaseImpl::getImpl(rt.db.get())->setMEASUREMENT(ZaDb::kMetric);
  EXPECT_EQ(rt.style()->getDIMBREAK(), 3.75);
  ZaSmartPtr<ZaDbDimStyleTableRecord> loose(new ZaDbDimStyleTableRecord, kZaRxObjAttach);
  EXPECT_EQ(loose->getDIMBREAK(), 0.125);
}
