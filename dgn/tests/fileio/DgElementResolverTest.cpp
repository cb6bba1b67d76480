// Elements left in their chunk by partial loading: the resolver a stub
// holds restores the element on first open, with its reactors, or reads its
// range without restoring it; every other case gives up without throwing.
#include <gtest/gtest.h>

#include <vector>

#include "DgTestModule.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/elements/ZaDgElement.h"
#include "dgn/elements/ZaDgElementReactor.h"
#include "dgn/fileio/ZaDgBlock.h"
#include "dgn/fileio/ZaDgChunk.h"
#include "dgn/fileio/ZaDgElementResolver.h"
#include "dgn/fileio/ZaDgFileController.h"
#include "dgn/fileio/ZaDgMTLoading.h"
#include "geometry/basics/ZaGeExtents3d.h"

namespace zatest_DgElementResolverTest {
using zatest_DgTestModule::DgModuleTest;
using Bytes = std::vector<std::uint8_t>;

void put(Bytes& b, std::size_t at, std::uint64_t v, int n) {
  for (int i = 0; i < n; ++i) b[at + i] = std::uint8_t(v >> (8 * i));
}

/// A line record of handle 0x20 whose display header gives the range low
/// (10, 20, 0), size (5, 5, 0); `display` false leaves the header out.
Bytes lineRecord(bool display = true) {
  Bytes r(display ? 36 + 72 + 48 : 36 + 48, 0);
  put(r, 4, 3, 2);
  put(r, 6, display ? 0x1000 : 0, 2);
  std::uint32_t words = std::uint32_t((r.size() - 4) / 2);
  put(r, 8, words, 4);
  put(r, 12, words, 4);
  put(r, 20, 0x20, 8);
  if (display) {
    const std::uint64_t range[6] = {10, 20, 0, 5, 5, 0};
    for (int i = 0; i < 6; ++i) put(r, 60 + 8 * i, range[i], 8);
  }
  return r;
}

class CountingReactor : public ZaDgElementReactor {
 public:
  void addRef() override { ++refs; }
  void release() override { --refs; }
  int refs = 1;
};

class DgElementResolver : public DgModuleTest {
 protected:
  /// The database read by a V8 controller over a file whose only chunk
  /// (id 1) holds `records` from offset 16.
  void SetUp() override {
    m_file = ZaDgFile::createObject(ZaString(L"t.dgn"));
    m_chunk = ZaDgElementChunk::createObject(ZaString(L"$1"));
    m_file->addSubChunk(m_chunk.get());
    ZaDgFile::markFileChunks(m_file.get());
    m_controller = ZaDgn8FileController::createObject();
    m_controller->setDatabase(m_db.get());
    m_controller->setFile(m_file.get());
    m_db->dbImpl()->m_fileController = m_controller.get();
  }
  void fill(const Bytes& record) {
    Bytes bytes(16, 0);
    put(bytes, 0, 1, 4);
    bytes.insert(bytes.end(), record.begin(), record.end());
    m_chunk->SetRawDataSize(std::uint32_t(bytes.size()));
    m_chunk->writeRawData(0, bytes.data(), std::uint32_t(bytes.size()));
  }
  /// The stub of handle 0x20 holding a resolver of the record at offset 16,
  /// flagged as left in the file and pending.
  template <class R>
  ZaSmartPtr<R> registered(std::uint64_t handle = 0x20) {
    ZaSmartPtr<R> resolver = ZaRxObjectImpl<R>::createObject();
    resolver->setOffset(16);
    m_id = ZaDgDatabaseImpl::getElementId(m_db.get(), ZaDbHandle(handle), true);
    m_id.stub()->setObject(resolver.get());
    m_id.stub()->setFlag(ZaDbStub::kStubLeftOnDisk | ZaDbStub::kStubLoading, true);
    return resolver;
  }
  ZaSmartPtr<ZaDgElementResolver> partial(std::uint64_t handle = 0x20) {
    ZaSmartPtr<ZaDgElementResolver> resolver = registered<ZaDgElementResolver>(handle);
    resolver->setElementId(m_id);
    return resolver;
  }

  ZaDgDatabasePtr m_db = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
  ZaSmartPtr<ZaDgFile> m_file;
  ZaSmartPtr<ZaDgElementChunk> m_chunk;
  ZaSmartPtr<ZaDgn8FileController> m_controller;
  ZaDgElementId m_id;
};

// Catches a resolver that restores nothing, loses its reactors, leaves the
// stub marked as pending or as still in the file, or forgets the chunk place.
TEST_F(DgElementResolver, OpeningTheIdRestoresTheElementFromItsChunk) {
  fill(lineRecord());
  CountingReactor reactor;
  for (bool byChunkId : {false, true}) {
    SCOPED_TRACE(byChunkId ? "chunk id" : "chunk pointer");
    ZaSmartPtr<ZaDgElementResolver> resolver = partial();
    if (byChunkId) resolver->setChunkId(1);
    else resolver->setChunk(m_chunk.get());
    resolver->addReactor(&reactor);
    ZaDgElementPtr element = m_id.openObject(ZaDg::kForRead);
    ASSERT_FALSE(element.isNull());
    EXPECT_EQ(m_id.stub()->object(), element.get());
    EXPECT_FALSE(m_id.stub()->hasFlag(ZaDbStub::kStubLeftOnDisk));
    EXPECT_FALSE(m_id.stub()->hasFlag(ZaDbStub::kStubLoading));
    EXPECT_TRUE(element->impl()->transientReactors().contains(ZaDgElementReactorPtr(&reactor)));
    EXPECT_EQ(element->impl()->getChunkId(), 1u);
    EXPECT_EQ(element->impl()->getChunkOffset(), 16u);
    EXPECT_EQ(std::uint64_t(element->elementId().getHandle()), 0x20u);
    element->removeReactor(&reactor);
  }
}

// Catches extents read from the wrong offsets or taken as two corners
// instead of a corner and sizes, and a range read that restores the element.
TEST_F(DgElementResolver, ExtentsComeFromTheRecordWithoutRestoringIt) {
  fill(lineRecord());
  ZaSmartPtr<ZaDgElementResolver> resolver = partial();
  resolver->setChunk(m_chunk.get());
  ZaGeExtents3d extents;
  ASSERT_TRUE(resolver->getGeomExtents(extents));
  EXPECT_EQ(extents.minPoint(), ZaGePoint3d(10, 20, 0));
  EXPECT_EQ(extents.maxPoint(), ZaGePoint3d(15, 25, 0));
  EXPECT_EQ(m_id.stub()->object(), resolver.get());
  fill(lineRecord(false));
  EXPECT_FALSE(resolver->getGeomExtents(extents));
  EXPECT_EQ(m_chunk->getElementRange(m_id, extents), eInvalidExtents);
}

// Catches a resolver that throws or keeps the pending mark when it finds no
// chunk, and a query for another class that does not answer as an object.
TEST_F(DgElementResolver, AResolverWithoutChunkGivesUp) {
  fill(lineRecord());
  ZaSmartPtr<ZaDgElementResolver> resolver = partial();
  ZaGeExtents3d extents;
  EXPECT_FALSE(resolver->getGeomExtents(extents));
  ZaRxObject* asObject = resolver->queryX(ZaRxObject::desc());
  EXPECT_EQ(asObject, resolver.get());
  asObject->release();
  EXPECT_EQ(resolver->queryX(ZaDgElement::desc()), nullptr);
  EXPECT_FALSE(m_id.stub()->hasFlag(ZaDbStub::kStubLoading));
}

// Catches giving up too late: a stub holding a multi-threading resolver,
// or a database not read by a V8 controller, restores nothing.
TEST_F(DgElementResolver, OtherHoldersAndReadersMakeItGiveUp) {
  fill(lineRecord());
  ZaSmartPtr<ZaDgElementMTResolver> plain = registered<ZaDgElementMTResolver>();
  ZaSmartPtr<ZaDgElementResolver> asker = ZaRxObjectImpl<ZaDgElementResolver>::createObject();
  asker->setElementId(m_id);
  asker->setChunk(m_chunk.get());
  ZaGeExtents3d extents;
  EXPECT_FALSE(asker->getGeomExtents(extents));
  EXPECT_EQ(asker->queryX(ZaDgElement::desc()), nullptr);
  EXPECT_FALSE(plain->getPartialLoadingFlag());
  EXPECT_EQ(m_id.stub()->object(), plain.get());

  ZaSmartPtr<ZaDgElementResolver> resolver = partial();
  resolver->setChunk(m_chunk.get());
  m_db->dbImpl()->m_fileController = ZaDgFilerController::createObject().get();
  EXPECT_EQ(resolver->queryX(ZaDgElement::desc()), nullptr);
  EXPECT_FALSE(resolver->getGeomExtents(extents));
  EXPECT_TRUE(m_id.stub()->hasFlag(ZaDbStub::kStubLoading));
}

// Catches a record that does not read leaving a live stub behind, and a
// second restore of a loaded stub reading the record again.
TEST_F(DgElementResolver, ARecordThatDoesNotReadErasesItsStub) {
  Bytes cut = lineRecord();
  fill(Bytes(cut.begin(), cut.begin() + 30));
  partial()->setChunk(m_chunk.get());
  m_chunk->restoreElement(m_id, true, false);
  EXPECT_TRUE(m_id.stub()->hasFlag(ZaDbStub::kStubPermanentlyErased));
  EXPECT_TRUE(m_id.openObject(ZaDg::kForRead).isNull());

  fill(lineRecord());
  partial()->setChunk(m_chunk.get());
  m_chunk->restoreElement(m_id, false, false);
  ZaRxObject* loaded = m_id.stub()->object();
  ASSERT_NE(dynamic_cast<ZaDgElement*>(loaded), nullptr);
  m_chunk->restoreElement(m_id, false, false);
  EXPECT_EQ(m_id.stub()->object(), loaded);
}
// Catches a load on one thread that restores elements allowed to stay in
// their chunk, stops at an id restored before, or loses a partial
// resolver's reactors when every element is restored.
TEST_F(DgElementResolver, LoadingEntitiesRestoresWhatMayNotStayUnloaded) {
  fill(lineRecord());
  CountingReactor reactor;  // outlives the resolver that keeps it
  registered<ZaDgElementMTResolver>()->setChunk(m_chunk.get());
  const ZaDgElementId restoredFirst = m_id;
  m_controller->addElementResolver(restoredFirst);
  ZaSmartPtr<ZaDgElementResolver> stays = partial(0x21);
  stays->setChunk(m_chunk.get());
  stays->addReactor(&reactor);
  m_controller->addElementResolver(m_id);
  // No thread pool here: the load runs on this thread.
  m_controller->mtLoadEntities(0);
  EXPECT_EQ(m_controller->resolverCount(), 2u);
  EXPECT_NE(dynamic_cast<ZaDgElement*>(restoredFirst.stub()->object()), nullptr);
  EXPECT_EQ(m_id.stub()->object(), stays.get());
  EXPECT_TRUE(m_id.stub()->hasFlag(ZaDbStub::kStubLeftOnDisk));
  // The first id was restored earlier, which the workers pass over.
  m_controller->clearResolvers();
  m_controller->addElementResolver(restoredFirst);
  m_controller->addElementResolver(m_id);
  ZaSmartPtr<ZaDgRestoreElementsThread> task = ZaRxObjectImpl<ZaDgRestoreElementsThread>::createObject();
  task->setup({m_controller->resolverCount(), m_controller.get()})->apcEntryPoint(1);
  auto* element = dynamic_cast<ZaDgElement*>(m_id.stub()->object());
  ASSERT_NE(element, nullptr);
  EXPECT_FALSE(m_id.stub()->hasFlag(ZaDbStub::kStubLeftOnDisk));
  EXPECT_TRUE(element->impl()->transientReactors().contains(ZaDgElementReactorPtr(&reactor)));
  element->removeReactor(&reactor);
}

/// Counts its after-load runs.
class CountingChunk : public ZaDgBaseChunk {
 public:
  ZaResult InitAfterLoad() override {
    ++runs;
    return eInvalidInput;
  }
  int runs = 0;
};

// Catches a chunk worker that stops at a failed chunk, runs past the count,
// or goes on behind a null entry.
TEST_F(DgElementResolver, ChunkWorkersTakeChunksUntilNoneIsLeft) {
  ZaSmartPtr<CountingChunk> a = ZaRxObjectImpl<CountingChunk>::createObject();
  ZaSmartPtr<CountingChunk> b = ZaRxObjectImpl<CountingChunk>::createObject();
  ZaArray<ZaDgChunk*> chunks;
  chunks.append(a.get());
  chunks.append(b.get());
  chunks.append(nullptr);
  chunks.append(a.get());
  EXPECT_FALSE(mtInitChunks(chunks, 8));  // no thread pool: the caller runs them
  EXPECT_EQ(a->runs, 0);
  ZaDgUnzipAndMarkThreadContext context;
  context.chunks = chunks.asArrayPtr();
  context.count = 2;
  ZaSmartPtr<ZaDgUnzipAndMarkThread> task = ZaRxObjectImpl<ZaDgUnzipAndMarkThread>::createObject();
  task->setup(&context)->apcEntryPoint(1);
  EXPECT_EQ(a->runs, 1);
  EXPECT_EQ(b->runs, 1);
  context.nextIndex = 0;
  context.count = 4;
  task->apcEntryPoint(1);
  EXPECT_EQ(a->runs, 2);
  EXPECT_EQ(context.nextIndex.load(), 3u);
}
}  // namespace zatest_DgElementResolverTest
