// Wblock of the corpus example drawings: a block and a few model-space
// entities written out to new drawings keep their entities and the layers,
// linetypes and blocks those use through DWG 2018 and DXF 2018 saves.
// Skipped when the corpus is absent.
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/CVXCadCommon.h"
#include "app/ExDgnHostAppServices.h"
#include "app/ZaAppDrawingAccess.h"
#include "database/database/ZaDbDatabase.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/entity/ZaDbEntity.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "dwgio/proxy/ZaDbProxyEntity.h"
#include "dwgio/proxy/ZaProxyClass.h"
#include "dwgio/proxy/ZaProxyConversion.h"
#include "entities/curves/ZaDbLine.h"
#include "runtime/db/DbLib.h"
#include "runtime/io/ZaMemoryStream.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"

namespace zatest_AppWblockTest {
namespace fs = std::filesystem;

class WblockFixture : public ::testing::Test {
 protected:
  WblockFixture() {
    zarxInitStaticModuleMap(zaAppStaticModuleMap());
    zaInitialize(&services);
  }
  ~WblockFixture() override { zaUninitialize(); }
  CVXPdfExport services;
};

/// What a drawing's space or block holds, as the test compares it: the
/// class of each entity in order, and the names of the layers, linetypes
/// and referenced blocks they use.
struct Contents {
  std::vector<std::string> classes;
  std::set<std::wstring> layers, linetypes, blocks;
};

std::string narrow(const ZaString& s) {
  std::string out;
  for (const wchar_t* p = s.c_str(); *p; ++p) out += char(*p < 128 ? *p : '?');
  return out;
}

Contents contentsOf(ZaDbDatabase* db, const std::vector<ZaDbObjectId>& ids) {
  Contents out;
  for (const ZaDbObjectId& id : ids) {
    ZaSmartPtr<ZaDbEntity> entity = ZaDbEntity::cast(id.openObject(ZaDb::kForRead).get());
    // Stand-ins keep records a reader did not know; a save in the other
    // format drops them.
    if (!entity || narrow(entity->isA()->name()).find("StandIn") != std::string::npos) continue;
    out.classes.push_back(narrow(entity->isA()->name()));
    out.layers.insert(db->symbolNameOf(entity->layerId()).c_str());
    out.linetypes.insert(db->symbolNameOf(entity->linetypeId()).c_str());
    if (ZaSmartPtr<ZaDbBlockReference> ref = ZaDbBlockReference::cast(entity.get()))
      out.blocks.insert(db->symbolNameOf(ref->blockTableRecord()).c_str());
  }
  return out;
}

std::vector<ZaDbObjectId> entitiesOf(const ZaDbObjectId& blockId, std::size_t most = SIZE_MAX) {
  std::vector<ZaDbObjectId> ids;
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(blockId.safeOpenObject().get());
  for (auto it = block->newIterator(); !it->done() && ids.size() < most; it->step()) ids.push_back(it->objectId());
  return ids;
}

/// The first named block that is no layout or external reference and
/// holds entities; null when the drawing has none.
ZaDbObjectId firstPlainBlock(ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(db->getBlockTableId().safeOpenObject().get());
  for (auto it = table->newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(it->getRecord().get());
    if (!block || block->isLayout() || block->isAnonymous() || block->isFromExternalReference()) continue;
    if (!block->newIterator()->done()) return block->objectId();
  }
  return ZaDbObjectId();
}

/// The drawing saved as `type` 2018 into memory and read back.
ZaSmartPtr<ZaDbDatabase> savedAndRead(CVXPdfExport& services, ZaDbDatabase* db, int type) {
  ZaSmartPtr<ZaMemoryStream> stream = ZaMemoryStream::createNew(1 << 16);
  db->writeFile(stream.get(), type, ZaDb::kDHL_1032);
  stream->seek(0, ZaDb::kSeekFromStart);
  return services.readFile(stream.get(), false, false, ZaString());
}

/// `out`, and the drawing it gives after a DWG and (with `dxf`) a DXF
/// save, hold what `expected` says in model space.
void expectKeeps(CVXPdfExport& services, ZaDbDatabase* out, const Contents& expected, bool dxf = true) {
  const auto check = [&](ZaDbDatabase* db) {
    const Contents got = contentsOf(db, entitiesOf(db->modelSpaceId()));
    EXPECT_EQ(got.classes, expected.classes);
    EXPECT_EQ(got.layers, expected.layers);
    EXPECT_EQ(got.linetypes, expected.linetypes);
    EXPECT_EQ(got.blocks, expected.blocks);
  };
  check(out);
  for (int type : {int(ZaDb::kDwg), int(ZaDb::kDxf)}) {
    if (type == ZaDb::kDxf && !dxf) continue;
    SCOPED_TRACE(type == ZaDb::kDxf ? "DXF 2018" : "DWG 2018");
    ZaSmartPtr<ZaDbDatabase> back;
    try {
      back = savedAndRead(services, out, type);
    } catch (const ZaError& e) {
      ADD_FAILURE() << "save and read: error " << int(e.code()) << " " << narrow(e.description());
      continue;
    }
    check(back.get());
  }
}

const char* const kDrawings[] = {"example_2000.dwg", "example_2004.dwg", "example_2007.dwg", "example_2010.dwg",
                                 "example_2018.dwg", "example_2018.dxf", "example_r13.dwg"};

/// Calls `check` with each example drawing of the corpus there is, read;
/// the number of drawings checked (0 without the corpus).
template <class Check>
int eachExample(CVXPdfExport& services, Check check) {
  const fs::path corpus = fs::path(ZA_CORPUS_DIR) / "dwg";
  int checked = 0;
  for (const char* name : kDrawings) {
    const fs::path path = corpus / name;
    if (!fs::exists(path)) continue;
    SCOPED_TRACE(name);
    bool recovered = false;
    ZaSmartPtr<ZaDbDatabase> db = zaAppReadDrawing(services, path.string(), recovered);
    checked += check(db.get()) ? 1 : 0;
  }
  return checked;
}
}  // namespace zatest_AppWblockTest
namespace zatest_AppWblockTest {

// A block of each example drawing written out becomes the model space of a
// new drawing with the same entities and symbols, and stays so through DWG
// and DXF saves. Catches entities or records left behind, ids still naming
// the source and a result the writers or readers refuse.
TEST_F(WblockFixture, BlockOfEachExampleKeepsEntitiesAndSymbols) {
  if (!fs::is_directory(fs::path(ZA_CORPUS_DIR) / "dwg")) GTEST_SKIP() << "no corpus";
  const int written = eachExample(services, [&](ZaDbDatabase* db) {
    const ZaDbObjectId block = firstPlainBlock(db);
    if (block.isNull()) return false;
    const Contents expected = contentsOf(db, entitiesOf(block));
    expectKeeps(services, db->wblock(block).get(), expected);
    return true;
  });
  EXPECT_GT(written, 0);
}

// The first three model-space entities of each example drawing written out
// keep their classes and symbols through the saves. Catches a list wblock
// that drops or duplicates entities.
TEST_F(WblockFixture, ModelSpaceEntitiesOfEachExample) {
  if (!fs::is_directory(fs::path(ZA_CORPUS_DIR) / "dwg")) GTEST_SKIP() << "no corpus";
  const int written = eachExample(services, [&](ZaDbDatabase* db) {
    const std::vector<ZaDbObjectId> first = entitiesOf(db->modelSpaceId(), 3);
    ZaArray<ZaDbObjectId> ids;
    for (const ZaDbObjectId& id : first) ids.append(id);
    const Contents expected = contentsOf(db, first);
    expectKeeps(services, db->wblock(ids, ZaGePoint3d::kOrigin).get(), expected);
    return true;
  });
  EXPECT_GT(written, 0);
}

// The whole of each example drawing written out keeps the entities of
// both spaces and their symbols through a DWG save. (A DXF save of a whole
// drawing writes proxy graphics through graphics classes that this runtime
// does not register, for the source drawings as well.) Catches a layout's
// entities left behind.
TEST_F(WblockFixture, WholeExampleDrawings) {
  if (!fs::is_directory(fs::path(ZA_CORPUS_DIR) / "dwg")) GTEST_SKIP() << "no corpus";
  const int written = eachExample(services, [&](ZaDbDatabase* db) {
    const Contents expected = contentsOf(db, entitiesOf(db->modelSpaceId()));
    const std::size_t paper = entitiesOf(db->paperSpaceId()).size();
    ZaSmartPtr<ZaDbDatabase> out = db->wblock();
    EXPECT_EQ(entitiesOf(out->paperSpaceId()).size(), paper);
    expectKeeps(services, out.get(), expected, false);
    return true;
  });
  EXPECT_GT(written, 0);
}

/// A proxy of a line whose original class allows what `flags` say, in
/// `owner`; the line's own record stays out of the drawing.
ZaDbObjectId addProxyLine(const ZaDbObjectId& owner, std::uint32_t flags) {
  ZaSmartPtr<ZaDbBlockTableRecord> space = ZaDbBlockTableRecord::cast(owner.safeOpenObject(ZaDb::kForWrite).get());
  ZaSmartPtr<ZaDbLine> line(new ZaDbLine(ZaGePoint3d(0, 0, 0), ZaGePoint3d(5, 5, 0)), kZaRxObjAttach);
  line->setDatabaseDefaults(owner.database());
  ZaSmartPtr<ZaDbProxyEntity> proxy = zaEntityToProxy(line.get(), ZaDb::kDHL_CURRENT, ZaDb::kMReleaseCurrent);
  ZaSmartPtr<ZaProxyClass> original = ZaProxyClass::createObject();
  original->copyFrom(proxy->proxyStuff().m_pClass.get());
  original->setName(L"TestProxyLine");
  original->setAppName(L"TestApp");
  original->setAnEntity(true);
  original->setProxyFlags(flags);
  proxy->proxyStuff().m_pClass = original;
  return space->appendZaDbEntity(proxy.get());
}

std::size_t proxiesIn(const ZaDbObjectId& blockId) {
  std::size_t proxies = 0;
  for (const ZaDbObjectId& id : entitiesOf(blockId))
    proxies += ZaDbProxyEntity::cast(id.openObject(ZaDb::kForRead).get()).isNull() ? 0 : 1;
  return proxies;
}

// Proxies in a wblock: a proxy whose class permits cloning (flag 0x80)
// always comes along; one that does not is left out of a list or a block
// without an error, and still copied with the whole drawing, as the proxy
// rule of each form says. Catches the refusal ending the copy and the
// forms' rules swapped.
TEST_F(WblockFixture, ProxiesFollowTheirCloningFlag) {
  // The proxies record the line's graphics.
  ZaRxModulePtr gi = zarxDynamicLinker()->loadModule(L"KV_Gi.dll", true);
  for (const std::uint32_t flags : {0x80u, 0u}) {
    const std::size_t kept = flags ? 1 : 0;
    ZaSmartPtr<ZaDbDatabase> db = services.createDatabase(true, ZaDb::kMetric);
    ZaArray<ZaDbObjectId> ids;
    ids.append(addProxyLine(db->modelSpaceId(), flags));
    {
      ZaSmartPtr<ZaDbBlockTableRecord> space =
          ZaDbBlockTableRecord::cast(db->modelSpaceId().safeOpenObject(ZaDb::kForWrite).get());
      ZaSmartPtr<ZaDbLine> line(new ZaDbLine(ZaGePoint3d(1, 0, 0), ZaGePoint3d(2, 0, 0)), kZaRxObjAttach);
      line->setDatabaseDefaults(db.get());
      ids.append(space->appendZaDbEntity(line.get()));
    }
    ZaSmartPtr<ZaDbDatabase> listed = db->wblock(ids, ZaGePoint3d::kOrigin);
    EXPECT_EQ(entitiesOf(listed->modelSpaceId()).size(), 1 + kept) << flags;
    EXPECT_EQ(proxiesIn(listed->modelSpaceId()), kept) << flags;
    ZaSmartPtr<ZaDbDatabase> block = db->wblock(db->modelSpaceId());
    EXPECT_EQ(proxiesIn(block->modelSpaceId()), kept) << flags;
    ZaSmartPtr<ZaDbDatabase> whole = db->wblock();
    EXPECT_EQ(proxiesIn(whole->modelSpaceId()), 1u) << flags;
  }
}

}  // namespace zatest_AppWblockTest
