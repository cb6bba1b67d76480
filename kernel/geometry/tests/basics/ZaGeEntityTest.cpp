// Tests of the entity handles, their implementation roots and the kind texts.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "GeTestSupport.h"
#include "geometry/basics/ZaGeEntity2d.h"
#include "geometry/basics/ZaGeEntity2dImpl.h"
#include "geometry/basics/ZaGeEntity3d.h"
#include "geometry/basics/ZaGeEntity3dImpl.h"
#include "geometry/basics/ZaGeHeap.h"
#include "geometry/basics/ZaGeMatrix2d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/basics/ZaGeNotImplemented.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_ZaGeEntityTest {

// A pooled implementation that only knows transformBy, copy and isEqualTo.
class MovablePointImpl : public ZaGeEntity3dImpl {
 public:
  ZA_GEHEAP_OPERATORS(MovablePointImpl)
  explicit MovablePointImpl(const ZaGePoint3d& p) : pt(p) {}
  bool isKindOf(ZaGe::EntityId k) const override {
    return k == ZaGe::kPosition3d || ZaGeEntity3dImpl::isKindOf(k);
  }
  ZaGe::EntityId type() const override { return ZaGe::kPosition3d; }
  ZaGeEntity3dImpl* copy() const override { return geHeapNew<MovablePointImpl>(*this); }
  bool isEqualTo(const ZaGeEntity3dImpl& o, const ZaGeTol& tol) const override {
    return pt.isEqualTo(static_cast<const MovablePointImpl&>(o).pt, tol);
  }
  ZaGeEntity3dImpl& transformBy(const ZaGeMatrix3d& m) override {
    pt.transformBy(m);
    return *this;
  }
  ZaGePoint3d pt;
};

// A pooled implementation of another kind without copy.
class BareSegImpl : public ZaGeEntity3dImpl {
 public:
  ZA_GEHEAP_OPERATORS(BareSegImpl)
  ZaGe::EntityId type() const override { return ZaGe::kLineSeg3d; }
};

// A 2D chain: "line" -> "linear entity" -> "curve" -> root.
class Curve2dImpl : public ZaGeEntity2dImpl {
 public:
  bool isKindOf(ZaGe::EntityId k) const override {
    return k == ZaGe::kCurve2d || ZaGeEntity2dImpl::isKindOf(k);
  }
  ZaGe::EntityId type() const override { return ZaGe::kCurve2d; }
};
class Linear2dImpl : public Curve2dImpl {
 public:
  bool isKindOf(ZaGe::EntityId k) const override { return k == ZaGe::kLinearEnt2d || Curve2dImpl::isKindOf(k); }
  ZaGe::EntityId type() const override { return ZaGe::kLinearEnt2d; }
};
class Line2dImpl : public Linear2dImpl {
 public:
  ZA_GEHEAP_OPERATORS(Line2dImpl)
  bool isKindOf(ZaGe::EntityId k) const override { return k == ZaGe::kLine2d || Linear2dImpl::isKindOf(k); }
  ZaGe::EntityId type() const override { return ZaGe::kLine2d; }
};

class Handle3d : public ZaGeEntity3d {
 public:
  explicit Handle3d(const ZaGePoint3d& p) { connectTo(geHeapNew<MovablePointImpl>(p)); }
  Handle3d() { connectTo(geHeapNew<BareSegImpl>()); }
  ZaGePoint3d pt() const { return static_cast<MovablePointImpl*>(ZaGeEntity3dImpl::getImpl(this))->pt; }
};

std::wstring describe(const ZaError& e) { return e.description().c_str(); }

// Catches a wrong, shifted or missing kind text and the cut-off after kind 81.
TEST(ZaGeEntityKinds, Texts) {
  const struct {
    int kind;
    const wchar_t* text;
  } cases[] = {{0, L"kEntity2d"},         {15, L"kCurve3d"},   {25, L"kPlane"},
               {62, L"kBoundBlock3d"},    {67, L"kObject"},    {81, L"kSpunSurface"},
               {82, L"???"},              {85, L"???"},        {1000, L"???"},
               {-1, L"???"}};
  for (const auto& c : cases)
    EXPECT_STREQ(geToString(ZaGe::EntityId(c.kind)).c_str(), c.text) << c.kind;
  EXPECT_EQ(int(ZaGe::kEdgeCurve), 85);
  EXPECT_EQ(int(ZaGe::kSegmentChain2d), 82);
}

// Catches isKindOf answering only for the own kind or leaking across 2D/3D.
TEST(ZaGeEntity, IsKindOfWalksTheChain) {
  ZaGeEntity2d line(geHeapNew<Line2dImpl>());
  EXPECT_EQ(line.type(), ZaGe::kLine2d);
  for (ZaGe::EntityId k : {ZaGe::kLine2d, ZaGe::kLinearEnt2d, ZaGe::kCurve2d, ZaGe::kEntity2d})
    EXPECT_TRUE(line.isKindOf(k)) << k;
  EXPECT_FALSE(line.isKindOf(ZaGe::kCurve3d));
  EXPECT_FALSE(line.isKindOf(ZaGe::kEntity3d));
  ZaGeEntity3d root(new ZaGeEntity3dImpl);
  EXPECT_EQ(root.type(), ZaGe::kEntity3d);
  EXPECT_TRUE(root.isKindOf(ZaGe::kEntity3d));
  EXPECT_FALSE(root.isKindOf(ZaGe::kEntity2d));
}

// Catches shared or leaked implementation objects across copy, assignment,
// connectTo and destruction (the pool's used count must come back).
TEST(ZaGeEntity, CopyAssignDeleteOverPooledImpls) {
  GeHeap* heap = GeHeapWrap<MovablePointImpl>::geHeap();
  const int used = heap->usedCount();
  {
    Handle3d a(ZaGePoint3d(1, 2, 3));
    Handle3d b;  // a segment kind
    EXPECT_EQ(b.type(), ZaGe::kLineSeg3d);
    b = a;  // takes a's kind
    EXPECT_EQ(b.type(), ZaGe::kPosition3d);
    EXPECT_NE(ZaGeEntity3dImpl::getImpl(&a), ZaGeEntity3dImpl::getImpl(&b));
    b.translateBy(ZaGeVector3d(1, 0, 0));
    EXPECT_EQ(a.pt(), ZaGePoint3d(1, 2, 3));
    ZaGeEntity3d* c = a.copy();
    EXPECT_EQ(c->type(), ZaGe::kPosition3d);
    EXPECT_TRUE(c->isEqualTo(a));
    delete c;
    ZaGeEntity3dImpl* held = ZaGeEntity3dImpl::getImpl(&a);
    a.connectTo(held);  // the same object again: kept intact
    EXPECT_EQ(a.pt(), ZaGePoint3d(1, 2, 3));
    const Handle3d& self = a;
    a = self;
    EXPECT_EQ(ZaGeEntity3dImpl::getImpl(&a), held);
    if (GeHeap::g_GeHeapDisabled == 0) {
      EXPECT_EQ(heap->usedCount(), used + 2);
    }
  }
  EXPECT_EQ(heap->usedCount(), used);
  EXPECT_EQ(ZaGeEntity3dImpl::getImpl(nullptr), nullptr);
}

// Catches isEqualTo asking the implementations across kinds, and == / !=
// not being opposite.
TEST(ZaGeEntity, EqualityByKindFirst) {
  Handle3d p(ZaGePoint3d(0, 0, 0)), q(ZaGePoint3d(0, 0, 5e-11)), seg;
  EXPECT_TRUE(p == q);
  EXPECT_FALSE(p != q);
  EXPECT_FALSE(p.isEqualTo(q, ZaGeTol(1e-12)));
  EXPECT_FALSE(p.isEqualTo(seg));  // would reach a not-implemented slot otherwise
  EXPECT_FALSE(seg.isEqualTo(p));
  ZaGeEntity2d r1(new ZaGeEntity2dImpl), r2(new ZaGeEntity2dImpl);
  EXPECT_FALSE(r1.isEqualTo(r2));
  EXPECT_TRUE(r1 != r2);
}

// Catches a motion that bypasses transformBy or builds the wrong matrix.
TEST(ZaGeEntity, MotionsGoThroughTransformBy) {
  Handle3d a(ZaGePoint3d(1, 2, 3));
  a.translateBy(ZaGeVector3d(1, 0, 0));
  expectNear(a.pt(), ZaGePoint3d(2, 2, 3));
  a.scaleBy(2.0, ZaGePoint3d(1, 1, 1));
  expectNear(a.pt(), ZaGePoint3d(3, 3, 5));
  a.rotateBy(std::acos(-1.0) / 2, ZaGeVector3d(0, 0, 1));
  expectNear(a.pt(), ZaGePoint3d(-3, 3, 5));
}

// Catches a missing or wrong not-implemented report (code, method, most
// derived kind) of each root default.
TEST(ZaGeEntity, NotImplementedDefaultsName) {
  Handle3d seg;
  ZaGeEntity2d root2(new ZaGeEntity2dImpl);
  const struct {
    std::function<void()> call;
    const wchar_t* text;
  } cases[] = {
      {[&] { seg.copy(); }, L"Not implemented yet method copy for Ge type kLineSeg3d"},
      {[&] { Handle3d other; seg.isEqualTo(other); }, L"Not implemented yet method isEqualTo for Ge type kLineSeg3d"},
      {[&] { seg.transformBy(ZaGeMatrix3d()); }, L"Not implemented yet method transformBy for Ge type kLineSeg3d"},
      {[&] { seg.translateBy(ZaGeVector3d(1, 0, 0)); }, L"Not implemented yet method transformBy for Ge type kLineSeg3d"},
      {[&] { seg.isOn(ZaGePoint3d()); }, L"Not implemented yet method isOn for Ge type kLineSeg3d"},
      {[&] { root2.copy(); }, L"Not implemented yet method copy for Ge type kEntity2d"},
      {[&] { root2.scaleBy(2.0); }, L"Not implemented yet method transformBy for Ge type kEntity2d"},
      {[&] { root2.isOn(ZaGePoint2d()); }, L"Not implemented yet method isOn for Ge type kEntity2d"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(tableRow(cases, c));
    try {
      c.call();
      ADD_FAILURE() << "no error for " << testing::PrintToString(std::wstring(c.text));
    } catch (const ZaError_GeNotImplemted& e) {
      EXPECT_EQ(e.code(), eNotImplementedYet);
      EXPECT_EQ(describe(e), c.text);
    }
  }
}

// Catches a root default that acts or crashes when a host hook returns.
TEST(ZaGeEntity, ReturningHookGetsNeutralAnswers) {
  RecordingHook hook;
  ZaGeEntity3dImpl root;
  EXPECT_EQ(root.copy(), nullptr);
  EXPECT_FALSE(root.isEqualTo(root, ZaGeContext::gTol));
  EXPECT_EQ(&root.transformBy(ZaGeMatrix3d()), &root);
  Handle3d seg;
  EXPECT_FALSE(seg.isOn(ZaGePoint3d()));
  EXPECT_EQ(RecordingHook::codes().size(), 4u);
  for (ZaResult c : RecordingHook::codes()) EXPECT_EQ(c, eNotImplementedYet);
}

}  // namespace zatest_ZaGeEntityTest
