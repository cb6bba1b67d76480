// The controller of one file read: it drives the loading of a V8 file's
// block tree into a DGN database (root streams, models with their element
// chunks, named objects) and keeps the ids of elements left to restore.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "dgn/elements/ZaDgElementId.h"
#include "runtime/base/ZaArray.h"
#include "runtime/rx/RxClass.h"

class CDGModel;
class ZaDbHostAppProgressMeter;
class ZaDgBlock;
class ZaDgDatabase;
class ZaDgElementBlock;
class ZaDgFile;
class ZaDgModel;
class ZaDgXAttributeBlock;

class ZaDgFilerController : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDgFilerController);
  ~ZaDgFilerController() override;
  /// Stores the database and takes a progress meter from its services.
  void setDatabase(ZaDgDatabase* database);
  ZaDgDatabase* database() const { return m_pDatabase; }
  virtual void addElementResolver(const ZaDgElementId& id) { m_resolvers.append(id); }
  /// Null at or past the end.
  virtual ZaDgElementId getElementResolver(std::uint32_t index) const;
  virtual void clearResolvers();
  /// Takes the next position in one atomic step; null past the end.
  virtual ZaDgElementId getNextResolverId();

 protected:
  ZaDgDatabase* m_pDatabase = nullptr;
  ZaDbHostAppProgressMeter* m_pMeter = nullptr;
  bool m_multiThreaded = false;
  bool m_partial = false;
  ZaArray<ZaDgElementId> m_resolvers;
  std::atomic<std::uint32_t> m_nextResolver{0};
};

class ZaDgn8FileController : public ZaDgFilerController {
 public:
  ZA_DECLARE_MEMBERS(ZaDgn8FileController);
  /// Loads the file into the controller's database: eNullObjectPointer for
  /// no file, eSecErrorEncryptingData for a file with a "Dgn~ULC" storage
  /// (before anything is read), eInvalidInput for missing root streams.
  void readFile(ZaDgFile* file, bool partial);
  void loadModelSpaces(ZaDgFile* file);
  void loadModelSpace(ZaDgBlock* modelBlock, ZaDgModel* model);
  void addEntitiesToModel(ZaDgElementBlock* elements, ZaDgXAttributeBlock* xattributes, CDGModel* model,
                          bool control);
  /// Runs the after-load step of every chunk of the tree (decompression and
  /// the record maps) that a raw-only tree left to do, on the thread pool
  /// when `multiThreaded` and there is one, else here in tree order.
  void unzipAndMarkFile(ZaDgFile* file, bool multiThreaded, std::uint32_t threadCount);
  /// Restores, on this thread, the listed elements that may not stay
  /// unloaded (resolvers whose partial-loading flag is false).
  void stLoadEntities();
  /// Restores every listed element on the thread pool, then clears the
  /// list; without a thread pool it runs stLoadEntities. A thread count of
  /// 0 takes the default.
  void mtLoadEntities(std::uint32_t threadCount);
  /// Restores the element the stub of `id` still holds as a resolver, when
  /// `everyOne` or its resolver may not stay unloaded; the chunk keeps its
  /// place by `keepChunkPlace`, or by the resolver's own flag when null.
  void restoreListed(const ZaDgElementId& id, bool everyOne, const bool* keepChunkPlace);
  ZaDbHostAppProgressMeter* progressMeter() const { return m_pMeter; }
  std::uint32_t resolverCount() const { return m_resolvers.length(); }
  /// The block tree read last; element resolvers find their chunks in it.
  ZaDgFile* getFile() const;
  void setFile(ZaDgFile* file);

 private:
  void loadModelTable(ZaDgBlock* root, bool extended);
  /// The models the index lists, in its order, each from its storage under
  /// "Dgn-Md"; storages it does not list are not loaded.
  void loadIndexedModels(ZaDgFile* file, const std::vector<ZaSmartPtr<ZaDgModel>>& listed);

  ZaRxObjectPtr m_file;
};
