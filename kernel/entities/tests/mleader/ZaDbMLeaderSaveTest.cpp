// Multileaders through whole-drawing saves to older versions: R14 DXF
// files carry them as proxy entities that read back as multileaders,
// R2000 to R2007 files keep them as multileaders. (What those records
// cannot hold goes into the round-trip xrecord of the multileader's own
// save step: ZaDbMLeaderRoundTripTest.cpp.)
#include <gtest/gtest.h>

#include <string>

#include "StyleRecordsTestSupport.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "dwgio/dwg/ZaDwgSaveAs.h"
#include "dwgio/dxf/ZaDbDxfLoader.h"
#include "dwgio/dxf/ZaDbResBufFiler.h"
#include "dwgio/module/ZaDbIOModuleImpl.h"
#include "dwgio/proxy/ZaDbProxyEntity.h"
#include "dwgio/proxy/ZaDbProxyExt.h"
#include "dwgio/proxy/ZaDbProxyWrappers.h"
#include "dwgio/proxy/ZaProxyClass.h"
#include "dwgio/roundtrip/ZaDbHeaderRoundTrip.h"
#include "dwgio/testsupport/DwgTestSupport.h"
#include "DxfEntityTestSupport.h"
#include "entities/mleader/ZaDbMLeader.h"
#include "entities/text/ZaDbMText.h"
#include "runtime/io/ZaMemoryStream.h"
#include "runtime/rx/RxDynamicLinker.h"

namespace zatest_ZaDbMLeaderSaveTest {

/// The I/O module's services; the runtime registers the classes.
struct IOServicesOnly : ZaDbIOModuleImpl {
  // Both hooks are empty, so loading and unloading this module runs none of the base's own set-up
  // or tear-down. Registering the classes is left to the ScopedRxClass members of SaveRuntime.
  void initApp() override {}
  void uninitApp() override {}
};

// Members are built before the constructor's body runs and destroyed after the destructor's, so
// the classes stay registered for as long as the round-trip registrations and the I/O module are
// in place.
struct SaveRuntime : DwgLoaderRuntime<DxfEntityRuntime> {
  ScopedRxClass<ZaDbProxyObject> proxyObject;
  ScopedRxClass<ZaDbProxyEntity> proxyEntity;
  ScopedRxClass<ZaProxyClass> proxyClass;
  ScopedRxClass<ZaDbProxyWrapperClasses> wrappers;
  ScopedRxClass<ZaBagFiler> bagFiler;
  StyleRecordClasses styles;
  ScopedRxClass<ZaDbMText> mtext;
  ScopedRxClass<ZaDbMLeader> mleader;
  ScopedRxClass<ZaDbMLeaderObjectContextData> data;
  // Drawing hands this object's address to its database, so the runtime has to outlive the
  // drawing: declare it first.
  ZaStaticRxObject<ZaDbHostAppServices> host;
  SaveRuntime() {
    ZaDbHeaderRoundTripRegistration::rxInit();
    ZaDbProxyExtRegistration::rxInit();
    zarxDynamicLinker()->loadModuleObj(ZaRxStaticModule<IOServicesOnly>::createModule(L"KV_DbIO.qx"), false);
  }
  // Undoes the constructor in reverse order. The module is unloaded by the name it was loaded
  // under, so the two strings have to stay alike.
  ~SaveRuntime() {
    zarxDynamicLinker()->unloadModule(L"KV_DbIO.qx");
    ZaDbProxyExtRegistration::rxUninit();
    ZaDbHeaderRoundTripRegistration::rxUninit();
  }
};

/// A drawing with one text multileader in model space; its handle.
struct Drawing {
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  std::uint64_t handle = 0;
  explicit Drawing(ZaDbHostAppServices* host) {
    db->initialize();
    ZaDbDatabaseImpl::getImpl(db.get())->setAppServices(host);
    ZaSmartPtr<ZaDbMLeader> m(new ZaDbMLeader, kZaRxObjAttach);
    ZaDbMLeaderAnnotContextImpl& c = m->mleaderImpl()->m_defaultContext;
    c.m_textHeight = 2.5;
    ML_LeaderRoot root;
    // The landing runs from (10,0,0) along the X axis for 2.0, so it ends at (12,0,0), and the
    // text at x = 12.5 stands half a unit past it. The test looks for this point, this length and
    // the text again after the save.
    root.setLastLeaderPoint(ZaGePoint3d(10, 0, 0));
    root.m_doglegDirection = ZaGeVector3d::kXAxis;
    root.m_hasDoglegDirection = true;
    root.m_landingDistance = 2.0;
    ML_Leader line;
    line.m_points.append(ZaGePoint3d(0, -5, 0));
    root.m_leaderLines.append(line);
    c.m_leaderRoots.append(root);
    auto* text = static_cast<MLContent_Text*>(c.newContent(ZaDbMLeaderStyle::kMTextContent));
    text->m_text = L"NOTE";
    text->m_height = 2.5;
    text->m_location = ZaGePoint3d(12.5, 1, 0);
    // The multileader holds a content type of its own beside the context's, so it is set here as
    // well, to match the content just made.
    m->mleaderImpl()->m_contentType = ZaDbMLeaderStyle::kMTextContent;
    ZaSmartPtr<ZaDbBlockTableRecord> model =
        ZaDbBlockTableRecord::cast(db->modelSpaceId().safeOpenObject(ZaDb::kForWrite).get());
    model->appendZaDbEntity(m.get());
    // Read after the append, since the entity has its handle only once it is in the database. It
    // is kept as a number because an object id belongs to one database, while the handle finds the
    // same multileader in the drawing read back.
    handle = std::uint64_t(m->objectId().getHandle());
  }
};

// Both formats come back as one byte string, which the test can search for a record name and hand
// to DwgDrawing whatever the type.
std::string savedAs(ZaDbDatabase* db, ZaDb::SaveType type, ZaDb::DwgVersion version) {
  if (type == ZaDb::kDwg) {
    std::vector<std::uint8_t> out;
    zadwgSaveAs(db, version, out);
    return std::string(out.begin(), out.end());
  }
  ZaSmartPtr<ZaMemoryStream> out = ZaMemoryStream::createNew(65536);
  zadbWriteDxf(db, ZaDbDxfContents(), out.get(), type, version, 16);
  std::string bytes(out->length(), '\0');
  out->seek(0, ZaDb::kSeekFromStart);
  out->getBytes(bytes.data(), std::uint32_t(bytes.size()));
  return bytes;
}

// Catches a multileader written into R14 DXF as a record of a class the
// version has not, one lost on the way back, and a save that leaves the
// drawing with the proxy.
TEST(ZaDbMLeaderSave, OlderFilesReadBackAsMultileaders) {
  SaveRuntime rt;
  Drawing d(&rt.host);
  const struct {
    ZaDb::SaveType type;
    ZaDb::DwgVersion version;
    bool proxy;
  } rows[] = {{ZaDb::kDxf, ZaDb::kDHL_1014, true}, {ZaDb::kDxf, ZaDb::kDHL_1015, false},
              {ZaDb::kDwg, ZaDb::kDHL_1015, false}, {ZaDb::kDwg, ZaDb::kDHL_1800, false},
              {ZaDb::kDwg, ZaDb::kDHL_1021, false}};
  // The same drawing goes through all five saves in turn, so a change that one save leaves behind
  // can also show in the rows after it.
  for (const auto& row : rows) {
    SCOPED_TRACE(int(row.version) * 10 + int(row.type));
    const std::string bytes = savedAs(d.db.get(), row.type, row.version);
    EXPECT_EQ(bytes.find("ACAD_PROXY_ENTITY") != std::string::npos, row.proxy);
    ASSERT_TRUE(ZaDbMLeader::cast(d.db->getZaDbObjectId(ZaDbHandle(d.handle)).openObject().get()));
    DwgDrawing again(bytes);
    ZaSmartPtr<ZaDbMLeader> m =
        ZaDbMLeader::cast(again.db->getZaDbObjectId(ZaDbHandle(d.handle)).openObject().get());
    ASSERT_TRUE(m);
    const ZaDbMLeaderAnnotContextImpl& c = m->mleaderImpl()->m_defaultContext;
    ASSERT_EQ(c.m_leaderRoots.length(), 1u);
    ASSERT_EQ(c.m_leaderRoots[0].m_leaderLines.length(), 1u);
    EXPECT_EQ(c.m_leaderRoots[0].m_lastLeaderPoint, ZaGePoint3d(10, 0, 0));
    EXPECT_EQ(c.m_leaderRoots[0].m_landingDistance, 2.0);
    const auto* text = static_cast<const MLContent_Text*>(c.getContent(ZaDbMLeaderStyle::kMTextContent));
    ASSERT_TRUE(text);
    EXPECT_EQ(std::wstring(text->m_text.c_str()), L"NOTE");
  }
}

}  // namespace zatest_ZaDbMLeaderSaveTest
