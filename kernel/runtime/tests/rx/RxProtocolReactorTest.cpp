#include "runtime/rx/RxProtocolReactor.h"

#include <gtest/gtest.h>

#include "runtime/testsupport/RxTestRuntime.h"
#include "runtime/rx/ZaError.h"

namespace zatest_RxProtocolReactorTest {

namespace rxreactor_test {
// Reactor kinds: R, RDerived <- R, and an unrelated kind Q.
class R : public ZaRxProtocolReactor {
 public:
  ZA_DECLARE_MEMBERS(R);
};
class RDerived : public R {
 public:
  ZA_DECLARE_MEMBERS(RDerived);
};
class Q : public ZaRxProtocolReactor {
 public:
  ZA_DECLARE_MEMBERS(Q);
};
ZA_CONS_DEFINE_MEMBERS(R, ZaRxProtocolReactor)
ZA_CONS_DEFINE_MEMBERS(RDerived, R)
ZA_CONS_DEFINE_MEMBERS(Q, ZaRxProtocolReactor)

class RxProtocolReactor : public ::testing::Test {
 protected:
  ScopedRxRuntime runtime;
  ScopedRxClass<R> r;
  ScopedRxClass<RDerived> rd;
  ScopedRxClass<Q> q;
  ZaSmartPtr<ZaRxProtocolReactorManagerFactory> factory =
      ZaRxObjectImpl<ZaRxProtocolReactorManagerFactoryImpl, ZaRxProtocolReactorManagerFactory>::createObject();
};
}  // namespace rxreactor_test
using namespace rxreactor_test;

// Catches a factory that makes a second manager for one class or shares
// one manager between classes, and lists created twice.
TEST_F(RxProtocolReactor, ManagersAndListsAreFoundAgain) {
  ZaRxProtocolReactorManager* m = factory->createReactorManager(R::desc());
  EXPECT_EQ(factory->createReactorManager(R::desc()), m);
  EXPECT_NE(factory->createReactorManager(Q::desc()), m);
  ZaRxProtocolReactorList* list = m->createReactorList(R::desc());
  EXPECT_EQ(m->createReactorList(R::desc()), list);
  EXPECT_EQ(list->reactorClass(), R::desc());
  m->createReactorList(Q::desc());
  int lists = 0;
  for (auto it = m->newIterator(); !it->done(); it->next()) {
    EXPECT_NE(it->object(), nullptr);
    ++lists;
  }
  EXPECT_EQ(lists, 2);
}

// Catches a list that takes reactors of the wrong kind, loses the order,
// or removes every copy of a reactor added twice.
TEST_F(RxProtocolReactor, ListKeepsMatchingReactorsInOrder) {
  ZaRxProtocolReactorList* list = factory->createReactorManager(Q::desc())->createReactorList(R::desc());
  ZaSmartPtr<R> a = R::createObject();
  ZaSmartPtr<RDerived> b = RDerived::createObject();
  ZaSmartPtr<Q> other = Q::createObject();
  EXPECT_TRUE(list->addReactor(a));
  EXPECT_TRUE(list->addReactor(b));
  EXPECT_TRUE(list->addReactor(a));
  EXPECT_FALSE(list->addReactor(other));
  list->removeReactor(a);
  list->removeReactor(other);
  auto it = list->newIterator();
  EXPECT_EQ(it->reactorClass(), R::desc());
  EXPECT_EQ(it->object(), b.get());
  EXPECT_TRUE(it->next());
  EXPECT_EQ(it->object(), a.get());
  EXPECT_FALSE(it->next());
  EXPECT_TRUE(it->done());
  EXPECT_EQ(it->object(), nullptr);
}

// Catches an iterator on an empty list that is not done at once.
TEST_F(RxProtocolReactor, EmptyListIteratorIsDone) {
  auto it = factory->createReactorManager(R::desc())->createReactorList(Q::desc())->newIterator();
  EXPECT_TRUE(it->done());
  EXPECT_EQ(it->object(), nullptr);
  auto lists = ZaRxObjectImpl<ZaRxProtocolReactorManagerImpl, ZaRxProtocolReactorManager>::createObject()->newIterator();
  EXPECT_TRUE(lists->done());
  EXPECT_FALSE(lists->next());
  EXPECT_EQ(lists->object(), nullptr);
}

// Catches an extension under the manager class that is handed out
// although it is not a manager.
TEST_F(RxProtocolReactor, ForeignExtensionIsRefused) {
  ZaSmartPtr<R> notAManager = R::createObject();
  RDerived::desc()->addX(ZaRxProtocolReactorManager::desc(), notAManager);
  EXPECT_ZA_ERROR(factory->createReactorManager(RDerived::desc()), eNotThatKindOfClass);
  RDerived::desc()->delX(ZaRxProtocolReactorManager::desc());
}

}  // namespace zatest_RxProtocolReactorTest
