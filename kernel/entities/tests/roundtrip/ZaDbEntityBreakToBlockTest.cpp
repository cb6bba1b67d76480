// Entities broken into the pieces the entities module makes of them: no
// piece, one piece, several pieces in a new anonymous block; and proxy
// entities broken so for files before R13.
#include <gtest/gtest.h>

#include <string>

#include "DxfEntityTestSupport.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/filing/ZaDbClassList.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "dwgio/dxf/ZaDbDxfLoader.h"
#include "database/database/ZaDbEntitiesServices.h"
#include "database/database/ZaDbHostAppServices.h"
#include "dwgio/module/ZaDbIOModuleImpl.h"
#include "entities/curves/ZaDbLine.h"
#include "dwgio/proxy/ZaDbProxyEntity.h"
#include "runtime/io/ZaMemoryStream.h"
#include "dwgio/proxy/ZaProxyClass.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbEntityBreakToBlockTest {

/// An entities module that explodes anything into `count` lines from
/// (i,0,0) to (i,1,0) and notes what the R12 decomposition was given.
struct PiecesModule : ZaRxModule, ZaDbEntitiesServices {
  // Static because the linker creates the module object and the tests never hold it: a test sets
  // the number of pieces here and reads back what the module recorded. BreakRuntime zeroes it, so
  // a test must set it after making the runtime.
  static inline int count = 0;
  static inline int r12Calls = 0;
  static inline ZaGeDoubleArray deviations;
  void initApp() override {}
  void uninitApp() override {}
  static void make(ZaArray<ZaRxObjectPtr>& pieces) {
    for (int i = 0; i < count; ++i) {
      // kZaRxObjAttach takes over the reference from new instead of adding one, so the line is
      // freed once the array lets go of it. With a count of 3 the pieces start at (0,0,0), (1,0,0)
      // and (2,0,0).
      ZaSmartPtr<ZaDbLine> line(new ZaDbLine(ZaGePoint3d(i, 0, 0), ZaGePoint3d(i, 1, 0)), kZaRxObjAttach);
      pieces.append(ZaRxObjectPtr(line.get()));
    }
  }
  ZaResult Explode(const ZaDbEntity*, ZaArray<ZaRxObjectPtr>& pieces) override {
    make(pieces);
    return eOk;
  }
  ZaResult ExplodeBlockRefGeometry(const ZaDbBlockReference*, ZaArray<ZaRxObjectPtr>&) override {
    return eNotImplementedYet;
  }
  // Both routes give the same pieces, so the result cannot show which one ran; r12Calls and
  // deviations can.
  void ExplodeAsR12(const ZaDbEntity*, const ZaGeDoubleArray& d, ZaArray<ZaRxObjectPtr>& pieces) override {
    ++r12Calls;
    deviations = d;
    make(pieces);
  }
};

// The destructor body runs before the members are destroyed, so the module is unloaded while the
// proxy classes are still registered.
struct BreakRuntime : DxfEntityRuntime {
  ScopedRxClass<ZaDbProxyObject> proxyObject;
  ScopedRxClass<ZaDbProxyEntity> proxyEntity;
  ScopedRxClass<ZaProxyClass> proxyClass;
  BreakRuntime() {
    // Statics outlive a test, so counts left by an earlier one would otherwise leak into the next.
    PiecesModule::count = 0;
    PiecesModule::r12Calls = 0;
    // The destructor unloads by this same name, so the two strings must stay equal.
    zarxDynamicLinker()->loadModuleObj(ZaRxStaticModule<PiecesModule>::createModule(L"KV_DbEntities.qx"), false);
  }
  ~BreakRuntime() { zarxDynamicLinker()->unloadModule(L"KV_DbEntities.qx"); }
};

/// A drawing with one line on layer "Parts" in model space.
struct LineDrawing {
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaDbObjectId lineId;
  LineDrawing() {
    db->initialize();
    ZaSmartPtr<ZaDbBlockTableRecord> space =
        ZaDbBlockTableRecord::cast(db->modelSpaceId().safeOpenObject(ZaDb::kForWrite).get());
    // Starts at (5,5,0), where no piece starts, so a start point tells the original from a piece.
    ZaSmartPtr<ZaDbLine> line(new ZaDbLine(ZaGePoint3d(5, 5, 0), ZaGePoint3d(6, 6, 0)), kZaRxObjAttach);
    // An explicit colour, so that the tests can see it carried over to the block reference; the
    // pieces are given none.
    line->setColorIndex(3);
    lineId = space->appendZaDbEntity(line.get());
  }
  ZaSmartPtr<ZaDbEntity> open() const { return ZaDbEntity::cast(lineId.safeOpenObject(ZaDb::kForWrite).get()); }
  std::uint32_t blockCount() const {
    ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(db->getBlockTableId().safeOpenObject().get());
    std::uint32_t n = 0;
    for (ZaSmartPtr<ZaDbSymbolTableIterator> it = table->newIterator(); !it->done(); it->step()) ++n;
    return n;
  }
};

/// The entities of the block a reference shows.
int entitiesOf(const ZaDbBlockReference* ref) {
  ZaSmartPtr<ZaDbBlockTableRecord> block =
      ZaDbBlockTableRecord::cast(ref->blockTableRecord().safeOpenObject().get());
  int n = 0;
  for (ZaSmartPtr<ZaDbObjectIterator> it = block->newIterator(); !it->done(); it->step()) ++n;
  // Not fatal, so the count is still returned when the block turns out to have a name.
  EXPECT_TRUE(block->isAnonymous());
  return n;
}

}  // namespace zatest_ZaDbEntityBreakToBlockTest
namespace zatest_ZaDbEntityBreakToBlockTest {

// What takes the entity's place for each number of pieces, handed over or
// returned to the caller.
TEST(ZaDbEntityBreakToBlock, PiecesTakeTheEntitysPlace) {
  BreakRuntime rt;
  {
    SCOPED_TRACE("no piece: erased");
    LineDrawing d;
    // The pointer from open() is a temporary that ends with this statement, so it no longer holds
    // the line when the id is checked next. The count is still 0 from the runtime.
    EXPECT_TRUE(ZaDbEntityImpl::BreakToBlock(d.open(), ZaDb::kDHL_1015, true).isNull());
    EXPECT_TRUE(d.lineId.isErased());
  }
  PiecesModule::count = 1;
  {
    SCOPED_TRACE("one piece, replaced");
    LineDrawing d;
    EXPECT_TRUE(ZaDbEntityImpl::BreakToBlock(d.open(), ZaDb::kDHL_1015, true).isNull());
    // The id is the original line's: the piece has taken it over, so references to the entity by
    // id now reach the piece.
    ZaSmartPtr<ZaDbLine> piece = ZaDbLine::cast(d.lineId.safeOpenObject().get());
    ASSERT_TRUE(piece);
    EXPECT_EQ(piece->startPoint(), ZaGePoint3d(0, 0, 0));
  }
  {
    SCOPED_TRACE("one piece, returned");
    LineDrawing d;
    ZaSmartPtr<ZaDbObject> piece = ZaDbEntityImpl::BreakToBlock(d.open(), ZaDb::kDHL_1015, false);
    ASSERT_TRUE(ZaDbLine::cast(piece.get()));
    // With false the piece is handed back outside the database, and the original stays under its
    // id, as the next check shows.
    EXPECT_TRUE(piece->objectId().isNull());
    EXPECT_EQ(ZaDbLine::cast(d.lineId.safeOpenObject().get())->startPoint(), ZaGePoint3d(5, 5, 0));
  }
  PiecesModule::count = 3;
  {
    SCOPED_TRACE("three pieces, returned");
    LineDrawing d;
    // Counted before the break: the reference comes back without an id, yet its block is already
    // in the block table, which grows by one.
    const std::uint32_t blocks = d.blockCount();
    ZaSmartPtr<ZaDbBlockReference> ref =
        ZaDbBlockReference::cast(ZaDbEntityImpl::BreakToBlock(d.open(), ZaDb::kDHL_1015, false).get());
    ASSERT_TRUE(ref);
    EXPECT_TRUE(ref->objectId().isNull());
    EXPECT_EQ(d.blockCount(), blocks + 1);
    EXPECT_EQ(entitiesOf(ref.get()), 3);
    EXPECT_EQ(ref->colorIndex(), 3);
  }
  {
    SCOPED_TRACE("three pieces, replaced");
    LineDrawing d;
    EXPECT_TRUE(ZaDbEntityImpl::BreakToBlock(d.open(), ZaDb::kDHL_1015, true).isNull());
    ZaSmartPtr<ZaDbBlockReference> ref = ZaDbBlockReference::cast(d.lineId.safeOpenObject().get());
    ASSERT_TRUE(ref);
    EXPECT_EQ(entitiesOf(ref.get()), 3);
    EXPECT_EQ(ref->colorIndex(), 3);
  }
  // The counter is reset only by the runtime's constructor, so this covers all five cases above:
  // R2000 breaks go through Explode.
  EXPECT_EQ(PiecesModule::r12Calls, 0);
}

// R12 files take the R12 decomposition at the host's save deviation, five
// times over; an entity outside a database cannot be decomposed so.
TEST(ZaDbEntityBreakToBlock, R12TakesTheSaveDeviation) {
  BreakRuntime rt;
  PiecesModule::count = 1;
  // Declared before the drawing, so it is destroyed after it; the database is given its bare
  // address.
  ZaStaticRxObject<ZaDbHostAppServices> host;
  host.setR12SaveDeviation(0.25);
  LineDrawing d;
  ZaDbDatabaseImpl::getImpl(d.db.get())->setAppServices(&host);
  EXPECT_TRUE(ZaDbEntityImpl::BreakToBlock(d.open(), ZaDb::kDHL_1009, true).isNull());
  EXPECT_EQ(PiecesModule::r12Calls, 1);
  // Fatal on a wrong length. The values can be compared exactly because 0.25 has an exact binary
  // form.
  ASSERT_EQ(PiecesModule::deviations.length(), 5u);
  for (double deviation : PiecesModule::deviations) EXPECT_EQ(deviation, 0.25);

  // Never appended to a block, so it belongs to no database. The count is still 1, so a lack of
  // pieces cannot be the cause of the error.
  ZaSmartPtr<ZaDbLine> loose(new ZaDbLine, kZaRxObjAttach);
  EXPECT_ZA_ERROR(ZaDbEntityImpl::BreakToBlock(ZaSmartPtr<ZaDbEntity>(loose.get()), ZaDb::kDHL_1009, true),
                    eNoDatabase);
}

// A proxy entity saved to an R12 DXF goes as the block of its pieces; the
// drawing keeps the proxy.
TEST(ZaDbEntityBreakToBlock, ProxyInR12FileIsItsPieces) {
  BreakRuntime rt;
  PiecesModule::count = 2;
  LineDrawing d;
  ZaSmartPtr<ZaProxyClass> cls = ZaProxyClass::createObject();
  cls->setName(L"ZzShape");
  cls->setDxfName(L"ZZSHAPE");
  cls->setAnEntity(true);
  zaDbAppendClass(d.db.get(), cls.get(), false);
  // Declared outside the block so that it outlives the proxy and model space pointers, which are
  // released before the save.
  ZaDbObjectId proxyId;
  {
    ZaSmartPtr<ZaDbProxyEntity> proxy = ZaDbProxyEntity::createObject();
    proxy->proxyStuff().m_pClass = cls.get();
    proxy->proxyStuff().m_dataVersion = ZaDb::kDHL_1015;
    ZaSmartPtr<ZaDbBlockTableRecord> space =
        ZaDbBlockTableRecord::cast(d.db->modelSpaceId().safeOpenObject(ZaDb::kForWrite).get());
    proxyId = space->appendZaDbEntity(proxy.get());
  }
  ZaSmartPtr<ZaMemoryStream> out = ZaMemoryStream::createNew(65536);
  zadbWriteDxf(d.db.get(), ZaDbDxfContents(), out.get(), ZaDb::kDxf, ZaDb::kDHL_1009, 16);
  std::string text(out->length(), '\0');
  // Writing moved the stream's position on, so it goes back to the start before the bytes are
  // read.
  out->seek(0, ZaDb::kSeekFromStart);
  out->getBytes(text.data(), std::uint32_t(text.size()));
  EXPECT_EQ(text.find("ACAD_PROXY_ENTITY"), std::string::npos);
  EXPECT_NE(text.find("INSERT"), std::string::npos);
  // A text DXF puts each value on its own line, so the line break ties the match to a value that
  // begins with *X, as an anonymous block's name does.
  EXPECT_NE(text.find("\n*X"), std::string::npos);
  ZaSmartPtr<ZaDbProxyEntity> back = ZaDbProxyEntity::cast(proxyId.safeOpenObject().get());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->originalClassName(), ZaString(L"ZzShape"));
}

}  // namespace zatest_ZaDbEntityBreakToBlockTest
