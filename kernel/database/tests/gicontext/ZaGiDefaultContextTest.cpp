#include "database/gicontext/ZaGiDefaultContext.h"

#include <gtest/gtest.h>

#include "database/testsupport/DbTestObjects.h"
#include "runtime/gi/GiTextStyle.h"
#include "runtime/testsupport/RxTestRuntime.h"

namespace zatest_ZaGiDefaultContextTest {

// A context over a fixed database object.
class TestContext : public ZaGiDefaultContext {
 public:
  ZaRxObject* database() const override { return db; }
  ZaSmartPtr<ZaGiDrawable> openDrawable(ZaDbStub*) override { return {}; }
  std::uint32_t paletteBackground() const override { return 0; }
  void setPlotGeneration(bool) override {}
  void setPaletteBackground(std::uint32_t) override {}
  ZaRxObject* db = nullptr;
};
using Context = ZaStaticRxObject<TestContext>;

// Catches stub mapping that dereferences null stubs or reads the wrong fields.
TEST(ZaGiDefaultContext, StubMapping) {
  Context ctx;
  EXPECT_EQ(ctx.getIDByStub(nullptr), 0u);
  EXPECT_EQ(ctx.getDatabaseByStub(nullptr), nullptr);
  EXPECT_EQ(ctx.getOwnerIDByStub(nullptr), nullptr);
  ZaStaticRxObject<FakeStyle> db;
  ZaDbStub owner(&db, ZaDbHandle(1u));
  ZaDbStub id(&db, ZaDbHandle(0x1Fu));
  id.setOwner(&owner);
  EXPECT_EQ(ctx.getIDByStub(&id), 0x1Fu);
  EXPECT_EQ(ctx.getDatabaseByStub(&id), &db);
  EXPECT_EQ(ctx.getOwnerIDByStub(&id), &owner);
  EXPECT_EQ(ctx.getStubByID(0x1F), nullptr);  // no database
}

// Catches persistent ids not being looked up through the database extension.
TEST(ZaGiDefaultContext, StubByIdGoesThroughTheExtension) {
  ScopedRxRuntime rt;
  ScopedRxClass<ZaDbBaseDatabasePE> c1;
  ScopedRxClass<ZaBaseDatabasePEImpl> c2;
  ScopedRxClass<FakeDb> c3;
  ZaStaticRxObject<FakeDb> db;
  Context ctx;
  ctx.db = &db;
  EXPECT_EQ(ctx.getStubByID(0x2A), nullptr);  // no extension yet
  ZaStaticRxObject<TestDatabasePE> pe;
  FakeDb::desc()->addX(ZaDbBaseDatabasePE::desc(), &pe);
  ctx.getStubByID(0x2A);
  EXPECT_EQ(pe.lastHandle, 0x2Au);
  FakeDb::desc()->delX(ZaDbBaseDatabasePE::desc());
}

// Catches a default style other than simplex at size 1 or unsupported switches that pass.
TEST(ZaGiDefaultContext, DefaultsAndUnsupportedSwitches) {
  Context ctx;
  ZaGiTextStyle style;
  ctx.getDefaultTextStyle(style);
  EXPECT_DOUBLE_EQ(style.textSize(), 1.0);
  EXPECT_DOUBLE_EQ(style.xScale(), 1.0);
  EXPECT_DOUBLE_EQ(style.obliquingAngle(), 0.0);
  EXPECT_DOUBLE_EQ(style.trackingPercent(), 0.75);
  EXPECT_EQ(std::wstring(style.ttfdescriptor().fileName().c_str()), L"simplex.shx");
  EXPECT_TRUE(style.bigFontFileName().isEmpty());
  EXPECT_FALSE(ctx.isZeroTextNormals());
  EXPECT_FALSE(ctx.useGsModel());
  EXPECT_EQ(ctx.hatchAsPolygon(), ZaGiDefaultContext::kHatchAsPolygonOff);
  EXPECT_ZA_ERROR(ctx.enableGsModel(true), eNotImplementedYet);
  EXPECT_ZA_ERROR(ctx.setHatchAsPolygon(ZaGiDefaultContext::kHatchAsPolygonOn), eNotImplementedYet);
}

}  // namespace zatest_ZaGiDefaultContextTest
