// The built-in classes a save's conversion lists for the classes section
// of older files, in the order those files carry them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CVXCadCommon.h"
#include "app/ExDgnHostAppServices.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseConvert.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/filing/ZaDbClassList.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbXrecord.h"
#include "runtime/db/DbLib.h"
#include "runtime/rx/RxInit.h"

namespace zatest_AppSaveClassesTest {
class SaveClassesFixture : public ::testing::Test {
 protected:
  SaveClassesFixture() {
    zarxInitStaticModuleMap(zaAppStaticModuleMap());
    zaInitialize(&services);
  }
  ~SaveClassesFixture() override { zaUninitialize(); }
  /// The DXF names of the built-in classes below, in the class list's order.
  std::vector<std::string> builtIns(ZaDbDatabase* db) {
    static const std::vector<std::string> names = {"XRECORD", "LWPOLYLINE", "HATCH", "ACDBPLACEHOLDER",
                                                   "VBA_PROJECT", "LAYOUT"};
    std::vector<std::string> found;
    const ZaDbClassList& list = ZaDbDatabaseImpl::getImpl(db)->classList();
    for (std::uint32_t i = 0; i < list.numEntries(); ++i) {
      ZaSmartPtr<ZaRxClass> cls = ZaRxClass::cast(list.getAt(i).get());
      const std::string name = cls ? std::string((const char*)cls->dxfName()) : std::string();
      for (const std::string& n : names)
        if (n == name) found.push_back(name);
    }
    return found;
  }
  CVXPdfExport services;
};
}  // namespace zatest_AppSaveClassesTest
using namespace zatest_AppSaveClassesTest;

// Catches a version that lists the wrong classes, the wrong order, the
// round-trip setting ignored, and the VBA project's class missing when the
// drawing names one.
TEST_F(SaveClassesFixture, OlderVersionsListTheirBuiltInClasses) {
  using V = std::vector<std::string>;
  const struct {
    ZaDb::DwgVersion version;
    bool roundTrip, vba;
    V expected;
  } cases[] = {
      {ZaDb::kDHL_1014, false, false, {"XRECORD", "LWPOLYLINE", "HATCH"}},
      {ZaDb::kDHL_1014, true, false, {"XRECORD", "LWPOLYLINE", "HATCH", "ACDBPLACEHOLDER", "LAYOUT"}},
      {ZaDb::kDHL_1012, false, false, {"XRECORD"}},
      {ZaDb::kDHL_1012, true, true, {"XRECORD", "LWPOLYLINE", "HATCH", "ACDBPLACEHOLDER", "LAYOUT", "VBA_PROJECT"}},
      {ZaDb::kDHL_1015, true, false, {"ACDBPLACEHOLDER", "LAYOUT"}},
      {ZaDb::kDHL_1015, true, true, {"ACDBPLACEHOLDER", "LAYOUT", "VBA_PROJECT"}},
      {ZaDb::kDHL_1800, true, false, {}},
      {ZaDb::kDHL_1009, true, true, {}},
  };
  // No module of this converter defines the VBA project; it stands here
  // for the one an application registers.
  ZaRxClass* vba = newZaRxClass(L"AcDbVbaProject", ZaDbObject::desc(), nullptr, 0, 0, 0, L"VBA_PROJECT");
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.version) * 100 + c.roundTrip * 10 + c.vba);
    services.setSAVEROUNDTRIP(c.roundTrip);
    ZaSmartPtr<ZaDbDatabase> db = services.createDatabase(true, ZaDb::kMetric);
    ZaDbClassList& list = ZaDbDatabaseImpl::getImpl(db.get())->classList();
    list.clear();
    if (c.vba) {
      ZaSmartPtr<ZaDbDictionary> nod =
          ZaDbDictionary::cast(db->getNamedObjectsDictionaryId().safeOpenObject(ZaDb::kForWrite).get());
      ZaSmartPtr<ZaDbXrecord> entry(new ZaDbXrecord(), kZaRxObjAttach);
      db->addZaDbObject(entry.get(), nod->objectId());
      nod->setAt(ZaString(L"ACAD_VBA"), entry.get());
    }
    convertDatabaseTo(db.get(), c.version, ZaDb::kDwg, false);
    EXPECT_EQ(builtIns(db.get()), c.expected);
  }
  services.setSAVEROUNDTRIP(true);
  deleteZaRxClass(vba);
}
