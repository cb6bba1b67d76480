// The worker tasks of a multi-threaded V8 load: one runs the after-load
// step of element chunks, the other restores the elements a load left as
// resolvers. Both take their work from a shared index, so a worker takes
// one chunk or one id at a time until none is left. Without a "ThreadPool"
// module (this program has none) the callers run the same work on their
// own thread.
#pragma once

#include <atomic>
#include <cstdint>

#include "database/filing/ZaDbMTLoading.h"
#include "runtime/base/ZaArray.h"

class ZaDgChunk;
class ZaDgn8FileController;

/// Shared by every chunk worker of one call.
struct ZaDgUnzipAndMarkThreadContext {
  std::atomic<std::uint32_t> nextIndex{0};
  ZaDgChunk* const* chunks = nullptr;
  std::uint32_t count = 0;
};

class ZaDgUnzipAndMarkThread : public ZaApcAtom {
 public:
  ZaDgUnzipAndMarkThread* setup(ZaDgUnzipAndMarkThreadContext* context) {
    m_pContext = context;
    return this;
  }
  /// Runs `InitAfterLoad` of chunk after chunk (results ignored) until the
  /// index passes the count or meets a null chunk.
  void apcEntryPoint(int) override;

 private:
  ZaDgUnzipAndMarkThreadContext* m_pContext = nullptr;
};

struct ZaDgRestoreElementsThreadContext {
  std::uint32_t resolverCount = 0;
  ZaDgn8FileController* controller = nullptr;
};

class ZaDgRestoreElementsThread : public ZaApcAtom {
 public:
  /// Copies the context; the controller's meter, when it has one, gets the
  /// resolver count as its limit.
  ZaDgRestoreElementsThread* setup(const ZaDgRestoreElementsThreadContext& context);
  /// Restores every element the controller's resolver list still leaves
  /// in its chunk, keeping the chunk place as each resolver says.
  void apcEntryPoint(int) override;

 private:
  std::uint32_t m_resolverCount = 0;
  ZaDgn8FileController* m_pController = nullptr;
};

/// Runs `InitAfterLoad` of every chunk on the thread pool and returns true;
/// false at once without a thread pool (the caller runs them). A "ThreadPool"
/// module of another kind throws ZaError_NotThatKindOfClass; a thread count
/// of 0 takes the default.
bool mtInitChunks(const ZaArray<ZaDgChunk*>& chunks, std::uint32_t threadCount);
