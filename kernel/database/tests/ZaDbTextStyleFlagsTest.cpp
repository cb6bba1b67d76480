// The text style record's vertical, backwards, upside-down, prior size and
// TrueType accessors against the style value they read and write, and the
// prior size's input check ahead of the open check.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "ZaDbDatabase.h"
#include "ZaDbHostAppServices.h"
#include "ZaDbTableTestClasses.h"
#include "ZaDbTextStyleTableRecord.h"
#include "ZaTestSupport.h"
#include "ZaTestTable.h"

namespace zatest_ZaDbTextStyleFlagsTest {
struct StyleRuntime : DrawingRuntimeClasses {
  ZaStaticRxObject<ZaDbHostAppServices> host;
};

// Each flag setter changes its flag of the style value only, and the
// getter reads it back.
TEST(ZaDbTextStyleFlags, FlagsOverTheStyleValue) {
  struct Row {
    std::function<void(ZaDbTextStyleTableRecord*, bool)> set;
    std::function<bool(const ZaDbTextStyleTableRecord*)> get;
    std::function<bool(const ZaGiTextStyle&)> stored;
  };
  const Row cases[] = {
      {[](auto* r, bool b) { r->setIsVertical(b); }, [](auto* r) { return r->isVertical(); },
       [](auto& s) { return s.isVertical(); }},
      {[](auto* r, bool b) { r->setIsBackwards(b); }, [](auto* r) { return r->isBackwards(); },
       [](auto& s) { return s.isBackward(); }},
      {[](auto* r, bool b) { r->setIsUpsideDown(b); }, [](auto* r) { return r->isUpsideDown(); },
       [](auto& s) { return s.isUpsideDown(); }},
  };
  StyleRuntime rt;
  for (const Row& c : cases) {
    SCOPED_TRACE(tableRow(cases, c));
    ZaSmartPtr<ZaDbTextStyleTableRecord> rec = ZaDbTextStyleTableRecord::createObject();
    EXPECT_FALSE(c.get(rec.get()));
    c.set(rec.get(), true);
    const ZaGiTextStyle& style = rec->styleImpl()->m_style;
    EXPECT_TRUE(c.get(rec.get()));
    EXPECT_TRUE(c.stored(style));
    EXPECT_EQ(int(style.isVertical()) + int(style.isBackward()) + int(style.isUpsideDown()), 1);
    c.set(rec.get(), false);
    EXPECT_FALSE(c.stored(style));
  }
}

// Vertical text is also record flag 4.
TEST(ZaDbTextStyleFlags, VerticalKeepsTheRecordFlag) {
  StyleRuntime rt;
  ZaSmartPtr<ZaDbTextStyleTableRecord> rec = ZaDbTextStyleTableRecord::createObject();
  rec->setIsVertical(true);
  EXPECT_TRUE(rec->styleImpl()->testFlag(4));
  rec->setIsVertical(false);
  EXPECT_FALSE(rec->styleImpl()->testFlag(4));
}

// The prior size: 0.2 when new; a value not above 0 is refused before the
// record is asked to be writable, and leaves the size as it was.
TEST(ZaDbTextStyleFlags, PriorSize) {
  StyleRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(false);
  ZaSmartPtr<ZaDbTextStyleTableRecord> rec = ZaDbTextStyleTableRecord::createObject();
  db->addZaDbObject(rec.get());
  EXPECT_EQ(rec->priorSize(), 0.2);
  rec->setPriorSize(3.5);
  EXPECT_EQ(rec->styleImpl()->m_priorSize, 3.5);
  ZaDbSystemInternals::getImpl(rec.get())->setOpenMode(ZaDb::kNotOpen);
  const double refused[] = {0.0, -1.0, std::nan("")};
  for (const double& size : refused) {
    SCOPED_TRACE(tableRow(refused, size));
    EXPECT_EQ(thrownCode([&] { rec->setPriorSize(size); }), eInvalidInput);
  }
  EXPECT_EQ(thrownCode([&] { rec->setPriorSize(1.0); }), eNotOpenForWrite);
  EXPECT_EQ(thrownCode([&] { rec->priorSize(); }), eNotOpenForRead);
  ZaDbSystemInternals::getImpl(rec.get())->setOpenMode(ZaDb::kForWrite);
  EXPECT_EQ(rec->priorSize(), 3.5);
}

// The TrueType description comes from the style's descriptor.
TEST(ZaDbTextStyleFlags, FontReadsTheDescriptor) {
  StyleRuntime rt;
  ZaSmartPtr<ZaDbTextStyleTableRecord> rec = ZaDbTextStyleTableRecord::createObject();
  rec->styleImpl()->m_style.setFont(L"Arial", true, false, 161, 34);
  ZaString typeface;
  bool bold = false;
  bool italic = true;
  int charset = 0;
  int pitchAndFamily = 0;
  rec->font(typeface, bold, italic, charset, pitchAndFamily);
  EXPECT_EQ(typeface, ZaString(L"Arial"));
  EXPECT_TRUE(bold);
  EXPECT_FALSE(italic);
  EXPECT_EQ(charset, 161);
  EXPECT_EQ(pitchAndFamily, 34);
}
}  // namespace zatest_ZaDbTextStyleFlagsTest
