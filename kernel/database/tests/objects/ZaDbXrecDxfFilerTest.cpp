// The xrecord DXF filer: fields written through it land in the xrecord at
// push and read back in order; push-back rules.
#include <gtest/gtest.h>

#include "database/testsupport/DbEntityTestSupport.h"
#include "database/objects/ZaDbXrecDxfFiler.h"
#include "database/objects/ZaDbXrecord.h"

namespace zatest_ZaDbXrecDxfFilerTest {

struct XrecRuntime {
  EntityFixture f;
  ScopedRxClass<ZaDbXrecord> xrecord;
  ScopedRxClass<ZaDbXrecordIterator> iterator;
};

// Writes appear in the xrecord only at push; every kind reads back; 2D
// values travel as 3D points; a second push-back is refused.
TEST(ZaDbXrecDxfFiler, WriteThenRead) {
  XrecRuntime rt;
  ZaSmartPtr<ZaDbXrecord> xrec(new ZaDbXrecord, kZaRxObjAttach);
  ZaDbXrecDxfFiler* out = new ZaDbXrecDxfFiler(xrec.get(), rt.f.db.get());
  out->wrString(1, L"text");
  out->wrInt16(70, -2);
  out->wrDouble(40, 2.5);
  out->wrPoint2d(10, ZaGePoint2d(1, 2));
  EXPECT_FALSE(xrec->rbChain());
  out->push();
  out->wrInt32(90, 7);
  out->push();
  out->push();  // nothing pending: nothing appended
  out->release();

  ZaDbXrecDxfFiler* in = new ZaDbXrecDxfFiler(xrec.get(), rt.f.db.get());
  EXPECT_EQ(in->nextItem(), 1);
  EXPECT_EQ(in->rdString(), ZaString(L"text"));
  EXPECT_EQ(in->nextItem(), 70);
  in->pushBackItem();
  EXPECT_ZA_ERROR(in->pushBackItem(), eNotApplicable);
  EXPECT_FALSE(in->atEOF());
  EXPECT_EQ(in->nextItem(), 70);
  EXPECT_EQ(in->rdInt16(), -2);
  EXPECT_EQ(in->nextItem(), 40);
  EXPECT_EQ(in->rdDouble(), 2.5);
  EXPECT_EQ(in->nextItem(), 10);
  ZaGePoint3d p;
  in->rdPoint3d(p);
  EXPECT_EQ(p, ZaGePoint3d(1, 2, 0));
  EXPECT_EQ(in->nextItem(), 90);
  EXPECT_EQ(in->rdInt32(), 7);
  EXPECT_TRUE(in->atEOF());
  in->release();
}

}  // namespace zatest_ZaDbXrecDxfFilerTest
