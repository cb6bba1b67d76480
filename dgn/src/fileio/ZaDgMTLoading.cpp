// Restoring the elements a V8 load left as resolvers, on this thread or on
// the workers of a thread pool, and the chunk workers of the unzip step.
#include "dgn/fileio/ZaDgMTLoading.h"

#include <algorithm>
#include <exception>
#include <thread>
#include <vector>

#include "database/root/ZaDbBaseHostAppServices.h"
#include "dgn/elements/ZaDgElement.h"
#include "dgn/fileio/ZaDgBlock.h"
#include "dgn/fileio/ZaDgChunk.h"
#include "dgn/fileio/ZaDgElementResolver.h"
#include "dgn/fileio/ZaDgFileController.h"
#include "runtime/gi/RxRootInterfaces.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/rx/ZaError.h"

namespace {
/// The "ThreadPool" service, or null when no such module loads.
ZaRxModulePtr threadPool() {
  ZaRxModulePtr pool = zarxLoadApp(L"ThreadPool");
  if (pool.isNull()) return pool;
  if (!pool->queryX(ZaRxThreadPoolService::desc()))
    throw ZaError_NotThatKindOfClass(pool->isA(), ZaRxThreadPoolService::desc());
  return pool;
}

std::uint32_t threadsToUse(std::uint32_t asked) {
  return asked ? asked : std::max(1u, std::thread::hardware_concurrency());
}

/// Runs `task` once on each of `threads` workers; the first error of a
/// worker is raised once all have returned.
void runOnWorkers(ZaApcAtom* task, std::uint32_t threads) {
  std::vector<std::thread> workers;
  std::vector<std::exception_ptr> errors(threads);
  for (std::uint32_t i = 0; i < threads; ++i)
    workers.emplace_back([task, i, &errors] {
      try {
        task->apcEntryPoint(1);
      } catch (...) {
        errors[i] = std::current_exception();
      }
    });
  for (std::thread& worker : workers) worker.join();
  for (const std::exception_ptr& error : errors)
    if (error) std::rethrow_exception(error);
}

/// The element chunk the resolver names: its own, else the file's chunk of
/// its chunk id.
ZaDgElementChunk* chunkOf(ZaDgElementMTResolver* resolver, ZaDgn8FileController* controller) {
  ZaRxObject* chunk = static_cast<ZaRxObject*>(resolver->getChunk());
  auto* partial = dynamic_cast<ZaDgElementResolver*>(resolver);
  if (!chunk && partial && partial->getChunkId() != 0 && controller->getFile())
    chunk = controller->getFile()->getChunkById(partial->getChunkId());
  return dynamic_cast<ZaDgElementChunk*>(chunk);
}

/// The reactors a partial resolver kept go to its restored element.
void handOverReactors(ZaDgElementMTResolver* resolver, ZaDbStub* stub) {
  auto* partial = dynamic_cast<ZaDgElementResolver*>(resolver);
  auto* element = partial ? dynamic_cast<ZaDgElement*>(stub->object()) : nullptr;
  if (!element) return;
  for (const ZaDgElementReactorPtr& reactor : partial->reactors()) element->addReactor(reactor.get());
}

void meterProgress(ZaDbHostAppProgressMeter* meter) {
  if (meter) meter->meterProgress();
}
}  // namespace

namespace {
/// The chunks of the tree in the order they are numbered in: a block's own,
/// then those of its sub-blocks, depth first.
void chunksToInit(ZaDgBlock* block, ZaArray<ZaDgChunk*>& list) {
  for (std::uint32_t i = 0; i < block->getSubChunkCount(); ++i) list.append(block->getSubChunkByIndex(i).get());
  for (std::uint32_t i = 0; i < block->getSubBlockCount(); ++i) chunksToInit(block->getSubBlockByIndex(i).get(), list);
}
}  // namespace

void ZaDgn8FileController::unzipAndMarkFile(ZaDgFile* file, bool multiThreaded, std::uint32_t threadCount) {
  if (!file) return;
  ZaArray<ZaDgChunk*> chunks;
  chunks.reserve(10000);
  chunksToInit(file, chunks);
  if (multiThreaded && mtInitChunks(chunks, threadCount)) return;
  for (ZaDgChunk* chunk : chunks)
    if (chunk) (void)chunk->InitAfterLoad();
}

void ZaDgn8FileController::restoreListed(const ZaDgElementId& id, bool everyOne, const bool* keepChunkPlace) {
  ZaDbStub* stub = id.stub();
  if (!stub || !stub->hasFlag(ZaDbStub::kStubLeftOnDisk) || !stub->object()) return;
  ZaRxObject* held = stub->object();
  auto* resolver = dynamic_cast<ZaDgElementMTResolver*>(held);
  if (!resolver) throw ZaError_NotThatKindOfClass(held->isA(), ZaRxObject::desc());
  if (!everyOne && resolver->getPartialLoadingFlag()) return;
  // Restoring replaces the resolver in the stub: keep it alive meanwhile.
  ZaSmartPtr<ZaDgElementMTResolver> keep(resolver);
  ZaDgElementChunk* chunk = chunkOf(resolver, this);
  if (!chunk) return;
  chunk->restoreElement(id, keepChunkPlace ? *keepChunkPlace : resolver->getPartialLoadingFlag(), true);
  handOverReactors(resolver, stub);
}

void ZaDgn8FileController::stLoadEntities() {
  if (m_pMeter) m_pMeter->setLimit(int(m_resolvers.length()));
  const bool keepChunkPlace = m_partial;
  for (;;) {
    const ZaDgElementId id = getNextResolverId();
    meterProgress(m_pMeter);
    if (id.isNull()) return;
    restoreListed(id, false, &keepChunkPlace);
  }
}

void ZaDgn8FileController::mtLoadEntities(std::uint32_t threadCount) {
  ZaRxModulePtr pool = threadPool();
  if (pool.isNull()) return stLoadEntities();
  ZaSmartPtr<ZaDgRestoreElementsThread> task = ZaRxObjectImpl<ZaDgRestoreElementsThread>::createObject();
  task->setup({m_resolvers.length(), this});
  runOnWorkers(task.get(), threadsToUse(threadCount));
  clearResolvers();
}

ZaDgRestoreElementsThread* ZaDgRestoreElementsThread::setup(const ZaDgRestoreElementsThreadContext& context) {
  m_resolverCount = context.resolverCount;
  m_pController = context.controller;
  if (m_pController && m_pController->progressMeter())
    m_pController->progressMeter()->setLimit(int(m_resolverCount));
  return this;
}

void ZaDgRestoreElementsThread::apcEntryPoint(int) {
  if (!m_pController) return;
  for (;;) {
    const ZaDgElementId id = m_pController->getNextResolverId();
    meterProgress(m_pController->progressMeter());
    if (id.isNull()) return;
    m_pController->restoreListed(id, true, nullptr);
  }
}

void ZaDgUnzipAndMarkThread::apcEntryPoint(int) {
  if (!m_pContext) return;
  for (;;) {
    const std::uint32_t index = m_pContext->nextIndex.fetch_add(1);
    if (index >= m_pContext->count) return;
    ZaDgChunk* chunk = m_pContext->chunks[index];
    if (!chunk) return;
    (void)chunk->InitAfterLoad();
  }
}

bool mtInitChunks(const ZaArray<ZaDgChunk*>& chunks, std::uint32_t threadCount) {
  ZaRxModulePtr pool = threadPool();
  if (pool.isNull()) return false;
  ZaDgUnzipAndMarkThreadContext context;
  context.chunks = chunks.isEmpty() ? nullptr : chunks.asArrayPtr();
  context.count = chunks.length();
  const std::uint32_t tasks = std::min(context.count, threadsToUse(threadCount));
  if (tasks == 0) return true;
  ZaSmartPtr<ZaDgUnzipAndMarkThread> task = ZaRxObjectImpl<ZaDgUnzipAndMarkThread>::createObject();
  runOnWorkers(task->setup(&context), tasks);
  return true;
}
