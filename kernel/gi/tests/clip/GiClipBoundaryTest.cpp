#include <gtest/gtest.h>

#include <memory>

#include "gi/clip/GiClipBoundary.h"

namespace zatest_GiClipBoundaryTest {

// A boundary that counts how many of its kind are alive.
class Counted : public ZaGiAbstractClipBoundary {
 public:
  explicit Counted(int tag) : m_tag(tag) { ++s_alive; }
  Counted(const Counted& o) : ZaGiAbstractClipBoundary(o), m_tag(o.m_tag) { ++s_alive; }
  ~Counted() override { --s_alive; }
  ZaGiAbstractClipBoundary* clone() const override { return new Counted(*this); }
  int m_tag;
  static int s_alive;
};
int Counted::s_alive = 0;

// Catches a clone that shares the members of the cloned boundary, drops or
// reorders them, does not keep a null entry, leaks the member clones, or
// deletes the members of the boundary it was cloned from.
TEST(GiClipBoundary, MultiBoundaryCloneOwnsClonesOfItsMembers) {
  const Counted first(1), third(3);
  ZaGiMultiClipBoundary multi;
  ZaArray<const ZaGiAbstractClipBoundary*> members;
  members.append(&first);
  members.append(nullptr);
  members.append(&third);
  multi.setClipBoundaries(members);
  EXPECT_EQ(multi.type(), ZaGiAbstractClipBoundary::kMulti);
  {
    std::unique_ptr<ZaGiAbstractClipBoundary> clone(multi.clone());
    ASSERT_EQ(clone->type(), ZaGiAbstractClipBoundary::kMulti);
    const auto& copied = static_cast<const ZaGiMultiClipBoundary&>(*clone).m_clipBoundaries;
    ASSERT_EQ(copied.length(), 3u);
    EXPECT_EQ(copied[1], nullptr);
    for (unsigned i : {0u, 2u}) {
      EXPECT_NE(copied[i], members[i]);
      EXPECT_EQ(static_cast<const Counted*>(copied[i])->m_tag, static_cast<const Counted*>(members[i])->m_tag);
    }
    EXPECT_EQ(Counted::s_alive, 4);
  }
  EXPECT_EQ(Counted::s_alive, 2);
  EXPECT_EQ(multi.m_clipBoundaries.length(), 3u);
  EXPECT_EQ(multi.m_clipBoundaries[0], &first);
}

// Catches a member clone that loses its kind or data (an inverted member
// cloned as a plain boundary), a nested multi boundary cloned shallowly, and
// an empty multi boundary whose clone is not empty.
TEST(GiClipBoundary, MemberClonesKeepTheirKindAndData) {
  ZaGiInvertedClipBoundary inverted;
  inverted.m_invBoundary.append(ZaGePoint2d(1, 2));
  ZaGiComplexClipBoundary complex;
  complex.m_clipBoundaryCounts.append(-3);
  complex.m_clipBoundary.append(ZaGePoint2d(4, 5));
  const Counted leaf(7);
  ZaGiMultiClipBoundary inner;
  inner.m_clipBoundaries.append(&leaf);
  ZaGiMultiClipBoundary outer;
  outer.m_clipBoundaries.append(&inverted);
  outer.m_clipBoundaries.append(&complex);
  outer.m_clipBoundaries.append(&inner);
  {
    std::unique_ptr<ZaGiAbstractClipBoundary> clone(outer.clone());
    const auto& got = static_cast<const ZaGiMultiClipBoundary&>(*clone).m_clipBoundaries;
    ASSERT_EQ(got.length(), 3u);
    ASSERT_EQ(got[0]->type(), ZaGiAbstractClipBoundary::kInverted);
    EXPECT_EQ(static_cast<const ZaGiInvertedClipBoundary*>(got[0])->m_invBoundary[0], ZaGePoint2d(1, 2));
    ASSERT_EQ(got[1]->type(), ZaGiAbstractClipBoundary::kComplex);
    const auto* c = static_cast<const ZaGiComplexClipBoundary*>(got[1]);
    EXPECT_EQ(c->m_clipBoundaryCounts[0], -3);
    EXPECT_EQ(c->m_clipBoundary[0], ZaGePoint2d(4, 5));
    ASSERT_EQ(got[2]->type(), ZaGiAbstractClipBoundary::kMulti);
    const auto& nested = static_cast<const ZaGiMultiClipBoundary*>(got[2])->m_clipBoundaries;
    ASSERT_EQ(nested.length(), 1u);
    EXPECT_NE(nested[0], &leaf);
    EXPECT_EQ(Counted::s_alive, 2);
  }
  EXPECT_EQ(Counted::s_alive, 1);

  const ZaGiMultiClipBoundary empty;
  std::unique_ptr<ZaGiAbstractClipBoundary> emptyClone(empty.clone());
  EXPECT_EQ(emptyClone->type(), ZaGiAbstractClipBoundary::kMulti);
  EXPECT_EQ(static_cast<const ZaGiMultiClipBoundary&>(*emptyClone).m_clipBoundaries.length(), 0u);
  EXPECT_EQ(std::unique_ptr<ZaGiAbstractClipBoundary>(ZaGiAbstractClipBoundary().clone())->type(),
            ZaGiAbstractClipBoundary::kNormal);
}

// Catches a clone that deletes a member twice, or leaves it in the array,
// when its members are cleared before it is destroyed.
TEST(GiClipBoundary, ClearingTheClonesDeletesEachOnce) {
  ZaArray<const ZaGiAbstractClipBoundary*> owned;
  owned.append(new Counted(1));
  owned.append(nullptr);
  owned.append(new Counted(2));
  {
    ZaGiMultiClipBoundaryClone clone(owned);
    owned = ZaArray<const ZaGiAbstractClipBoundary*>();
    EXPECT_EQ(Counted::s_alive, 2);
    clone.clearClonesArray();
    EXPECT_EQ(Counted::s_alive, 0);
    EXPECT_EQ(clone.m_clipBoundaries.length(), 0u);
  }
  EXPECT_EQ(Counted::s_alive, 0);
}
}  // namespace zatest_GiClipBoundaryTest
