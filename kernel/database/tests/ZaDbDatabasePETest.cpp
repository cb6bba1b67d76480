// The database protocol extension: found on the database class once the
// core module runs, forwarding transactions and reporting header values.
#include <gtest/gtest.h>

#include "RxDynamicLinker.h"
#include "RxTestRuntime.h"
#include "ZaDbCoreModule.h"
#include "ZaDbDatabaseImpl.h"
#include "ZaDbDatabasePE.h"
#include "ZaTestSupport.h"

namespace zatest_ZaDbDatabasePETest {

// Catches an extension missing from the database class, a transaction that
// does not reach the database, or header values read from the wrong field.
TEST(ZaDbDatabasePE, RegisteredAndForwarding) {
  ScopedRxRuntime rt;
  ASSERT_NE(zarxLoadDbCoreModuleInternal(), nullptr);
  {
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    ZaSmartPtr<ZaDbBaseDatabasePE> pe = ZaDbBaseDatabasePE::cast(db.get());
    ASSERT_FALSE(pe.isNull());
    pe->startTransaction(db.get());
    EXPECT_EQ(db->numActiveTransactions(), 1);
    pe->abortTransaction(db.get());
    EXPECT_EQ(db->numActiveTransactions(), 0);

    ZaDbDatabaseImpl* h = ZaDbDatabaseImpl::getImpl(db.get());
    h->setMEASUREMENT(ZaDb::kMetric);
    h->setINSUNITS(ZaDb::kUnitsMeters);
    h->setOBSCUREDCOLOR(5);
    h->setOBSCUREDLTYPE(2);
    h->setDWGCODEPAGE(9999);
    EXPECT_EQ(pe->getMeasurement(db.get()), 1);
    EXPECT_EQ(pe->getUnits(db.get()), 6);
    EXPECT_EQ(pe->getCodePage(db.get()), 0);
    std::int16_t color = 0;
    EXPECT_EQ(pe->getObscuredLtype(db.get(), color), 2);
    EXPECT_EQ(color, 5);
    EXPECT_EQ(pe->getVersionGuid(db.get()), h->getVERSIONGUID());
    EXPECT_EQ(pe->getId(db.get()), static_cast<ZaDbStub*>(h->objectId()));
    EXPECT_EQ(pe->getVisualStyleId(db.get(), L"Realistic"), nullptr);
    pe->setMultiThreadedRender(db.get(), true);
    EXPECT_EQ(h->multiThreadedMode(), ZaDb::kMTRendering);
    pe->setMultiThreadedRender(db.get(), false);

    EXPECT_EQ(thrownCode([&] { pe->getFingerPrintGuid(pe.get()); }), eNotThatKindOfClass);
    EXPECT_EQ(pe->getObscuredLtype(pe.get(), color), 0);
  }
  EXPECT_TRUE(zarxDynamicLinker()->unloadModule(L"KV_DbCore.dll"));
}

}  // namespace zatest_ZaDbDatabasePETest
