/*
 * Checks how the DXF filer layer turns typed calls into group-code items and back, with an
 * in-memory test filer as both source and target. Optional writers, markers, writeRb and copyItem
 * append to the filer's item list, and the tests compare its codes in order. Reading calls take
 * items from the front, one after another, so each test depends on the sequence in which items
 * were added. References also need a controller that supplies a database.
 */
#include "database/filing/ZaDbDxfFiler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "runtime/testsupport/RxTestRuntime.h"
#include "database/testsupport/ZaDbTestDatabase.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbDxfFilerTest {

struct FilerRuntime {
  ScopedRxRuntime runtime;
  ScopedRxClass<ZaResBuf> resBuf;
};
using Codes = std::vector<int>;

// Optional writers writing defaults, or skipping values that differ.
TEST(ZaDbDxfFiler, OptionalWriters) {
  FilerRuntime rt;
  TestDxfFiler f;
  f.wrInt16Opt(70, 0, 0);
  f.wrStringOpt(1, ZaString());
  f.wrObjectIdOpt(330, ZaDbObjectId());
  // The z values differ by 1e-12, yet nothing is written: points match their default within a
  // tolerance.
  f.wrPoint3dOpt(10, ZaGePoint3d(1, 1, 1e-12), ZaGePoint3d(1, 1, 0));
  EXPECT_EQ(f.codes(), Codes{});
  // Doubles get no such tolerance: a difference of 1e-15 is enough to write code 40.
  f.wrDoubleOpt(40, 1.0, 1.0 + 1e-15);
  f.wrDoubleOpt(41, std::numeric_limits<double>::quiet_NaN(), 0.0);
  f.wrBoolOpt(290, true, false);
  EXPECT_EQ(f.codes(), (Codes{40, 41, 290}));
  // With defaults on, the three calls skipped above do write, and their codes follow the earlier
  // 40, 41, 290.
  f.defaults = true;
  f.wrInt16Opt(70, 0, 0);
  f.wrStringOpt(1, ZaString());
  f.wrObjectIdOpt(330, ZaDbObjectId());
  EXPECT_EQ(f.codes(), (Codes{40, 41, 290, 70, 1, 330}));
}

// Marker codes or texts wrong.
TEST(ZaDbDxfFiler, Markers) {
  FilerRuntime rt;
  TestDxfFiler f;
  f.wrSubclassMarker(L"AcDbEntity");
  f.wrEmbeddedObjectStart();
  ASSERT_EQ(f.codes(), (Codes{100, 101}));
  EXPECT_EQ(f.items[0]->getString(), ZaString(L"AcDbEntity"));
  EXPECT_EQ(f.items[1]->getString(), ZaString(L"Embedded Object"));
}

// Items read with the wrong reader for their kind, references kept as ids
// instead of handles, value-less codes reading a value.
TEST(ZaDbDxfFiler, NextRbAndWriteRb) {
  FilerRuntime rt;
  TestDatabase db;
  ZaDbObjectId id = db.add(0x33);
  TestController ctrl;
  ctrl.db = &db;
  TestDxfFiler in;
  in.ctrl = &ctrl;
  in.add(1003).setString(L"Walls");
  in.add(330).setHandle(ZaDbHandle(0x33u));
  // Code 80 carries no value here; nextRb still returns it, but writeRb later adds no item for it.
  in.add(80);
  in.add(6).setString(L"DASHED");
  ZaSmartPtr<ZaResBuf> a = in.nextRb(), b = in.nextRb(), c = in.nextRb(), d = in.nextRb();
  EXPECT_EQ(a->getString(), ZaString(L"Walls"));
  EXPECT_EQ(b->getHandle(), ZaDbHandle(0x33u));
  EXPECT_EQ(c->restype(), 80);

  TestDxfFiler out;
  out.ctrl = &ctrl;
  out.writeRb(b);
  out.writeRb(c);
  out.writeRb(d);
  EXPECT_EQ(out.codes(), (Codes{330, 6}));
  // The handle 0x33 was resolved to an object id through the controller's database, which is why
  // the filer without a controller throws eNoDatabase.
  EXPECT_EQ(out.items[0]->getHandle(), id.getHandle());
  TestDxfFiler noDb;
  EXPECT_EQ(thrownCode([&] { noDb.writeRb(b); }), eNoDatabase);
}

// copyItem dropping the value or the code.
TEST(ZaDbDxfFiler, CopyItem) {
  FilerRuntime rt;
  TestDxfFiler src, dst;
  src.add(10).setPoint3d(ZaGePoint3d(1, 2, 3));
  src.add(80);
  src.add(40).setDouble(2.5);
  // Each call consumes one source item. The second takes code 80 and writes nothing, so three
  // calls leave two items.
  dst.copyItem(&src);
  dst.copyItem(&src);
  dst.copyItem(&src);
  ASSERT_EQ(dst.codes(), (Codes{10, 40}));
  EXPECT_EQ(dst.items[0]->getPoint3d(), ZaGePoint3d(1, 2, 3));
  EXPECT_EQ(dst.items[1]->getDouble(), 2.5);
}

// Base answers: refusals, and the version without a controller.
TEST(ZaDbDxfFiler, BaseAnswers) {
  FilerRuntime rt;
  TestDxfFiler f;
  EXPECT_EQ(thrownCode([&] { f.filerStatus(); }), eNotApplicable);
  EXPECT_EQ(thrownCode([&] { f.tell(); }), eNotApplicable);
  // The qualified name runs the base version even if the test filer overrides it.
  EXPECT_EQ(thrownCode([&] { f.ZaDbDxfFiler::atSubclassData(L"X"); }), eNotApplicable);
  ZaDb::MaintReleaseVer maint{};
  EXPECT_EQ(f.dwgVersion(&maint), 33);
  EXPECT_EQ(int(maint), 55);
  EXPECT_EQ(f.database(), nullptr);
  EXPECT_EQ(f.getAuditInfo(), nullptr);
}

}  // namespace zatest_ZaDbDxfFilerTest
