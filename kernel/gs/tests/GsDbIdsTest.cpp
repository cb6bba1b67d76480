/*
 * Follows one database id through its states: its database and owner, a redirection to an id of
 * another database, the locking flag, and being erased. The steps share that id, so later ones run
 * on the state left by earlier ones.
 */
#include <gtest/gtest.h>

#include "gs/GsDbRootLinkage.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "database/root/ZaDbStub.h"

namespace zatest_gsdbidstest {
class IdDatabase : public ZaStaticRxObject<ZaRxObject> {};
}  // namespace zatest_gsdbidstest
namespace zatest_gsdbidstest {

TEST(GsDbIds, RedirectionErasureAndFlagsOfIds) {
  ScopedRxRuntime runtime;
  IdDatabase home, other;
  IdDatabase held;
  ZaDbStub id(&home, ZaDbHandle()), target(&other, ZaDbHandle()), owner(&home, ZaDbHandle());
  id.setOwner(&owner);
  EXPECT_EQ(zagsDbGetDatabase(&id), &home);
  EXPECT_EQ(zagsDbGetOwner(&id), &owner);
  EXPECT_EQ(zagsDbGetDatabase(nullptr), nullptr);

  // The target counts only while the id is marked redirected.
  id.setData(ZaDbStub::kStubAuxRedirect, &target);
  // zagsDbRedirectID takes the pointer by reference: besides returning the target it makes p point
  // there, so it needs a variable of its own.
  ZaDbStub* p = &id;
  EXPECT_EQ(zagsDbRedirectID(p), &id);
  zagsDbObjectIDSetRedirected(&id, true);
  EXPECT_TRUE(zagsDbObjectIDRedirected(&id));
  EXPECT_EQ(zagsDbRedirectID(p), &target);
  EXPECT_EQ(p, &target);
  EXPECT_EQ(zagsDbObjectIDRedirectedDatabase(&id), &other);
  zagsDbObjectIDSetRedirected(nullptr, true);
  EXPECT_FALSE(zagsDbObjectIDRedirected(nullptr));

  zagsDbObjectIDSetLockingFlag(&id, true);
  EXPECT_TRUE(id.hasFlag(0x200));
  zagsDbObjectIDSetLockingFlag(&id, false);
  EXPECT_FALSE(id.hasFlag(0x200));

  EXPECT_TRUE(zagsDbObjectIDErased(nullptr));
  EXPECT_TRUE(zagsDbObjectIDErased(&id));  // holds no object
  // An id without an object counts as erased. With one, either flag alone is enough to make it
  // erased again.
  id.setObject(&held);
  EXPECT_FALSE(zagsDbObjectIDErased(&id));
  for (const std::uint32_t erased : {std::uint32_t(ZaDbStub::kStubErased), std::uint32_t(ZaDbStub::kStubPermanentlyErased)}) {
    SCOPED_TRACE(erased);
    id.setFlag(erased, true);
    EXPECT_TRUE(zagsDbObjectIDErased(&id));
    id.setFlag(erased, false);
  }
  id.getData(ZaDbStub::kStubAuxRedirect, true);
  id.setObject(nullptr);
}

}  // namespace zatest_gsdbidstest
