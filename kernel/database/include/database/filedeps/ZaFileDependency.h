// The drawing's register of the outside files its objects depend on
// (referenced drawings, fonts, images, plot style and plot configuration
// files): one entry per feature and file name, counted by its users.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "runtime/base/ZaInterlocked.h"
#include "runtime/base/ZaMutex.h"
#include "runtime/rx/RxClass.h"
#include "runtime/rx/RxDictionary.h"
#include "runtime/rx/RxObject.h"
#include "runtime/text/ZaString.h"
#include "database/root/ZaDbBaseHostAppServices.h"

class ZaDbDatabase;

/// One dependency: the file as its users name it, where it was found, what
/// the last file check saw, and how many users it has.
class ZaFileDependencyInfo : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaFileDependencyInfo);
  ZaFileDependencyInfo() { m_nReferenceCount = 0; }

  /// Copies every field of `other`, which must be an entry.
  void copyFrom(const ZaRxObject* other) override;
  /// The found path and the file name, or the full file name when the
  /// found path is empty.
  ZaString actualFileName() const;

  ZaString m_FullFileName;
  ZaString m_FileName;
  ZaString m_FoundPath;
  ZaString m_FingerprintGuid;
  ZaString m_VersionGuid;
  ZaString m_Feature;
  bool m_bIsModified = false;
  bool m_bAffectsGraphics = false;
  std::uint32_t m_nIndex = 0;
  std::int32_t m_nTimeStamp = 0;
  std::int32_t m_nFileSize = 0;
  ZaRefCounter m_nReferenceCount;
};

using ZaFileDependencyInfoPtr = ZaSmartPtr<ZaFileDependencyInfo>;

/// The manager of a drawing's dependencies. Indexes above 0x10000 name
/// entries imported from a referenced drawing's manager.
class ZaFileDependencyManager : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaFileDependencyManager);
  static constexpr std::uint32_t kImportedBase = 0x10000;

  virtual std::uint32_t createEntry(const ZaString& feature, const ZaString& fullFileName,
                                    bool affectsGraphics = false, bool noIncrement = false) = 0;
  virtual ZaResult getEntry(const ZaString& feature, const ZaString& fullFileName, ZaFileDependencyInfoPtr& entry,
                            bool skipChecks = false) = 0;
  virtual ZaResult getEntry(std::uint32_t index, ZaFileDependencyInfoPtr& entry, bool skipChecks = false) = 0;
  virtual ZaResult updateEntry(const ZaString& feature, const ZaString& fullFileName) = 0;
  virtual ZaResult updateEntry(std::uint32_t index) = 0;
  virtual ZaResult eraseEntry(const ZaString& feature, const ZaString& fullFileName, bool forceRemove = false) = 0;
  virtual ZaResult eraseEntry(std::uint32_t index, bool forceRemove = false) = 0;
  virtual std::uint32_t countEntries() = 0;
  virtual void iteratorInitialize(const ZaString& feature = ZaString(), bool modifiedOnly = false,
                                  bool affectsGraphicsOnly = false, bool walkXRefTree = false) = 0;
  virtual std::uint32_t iteratorNext() = 0;
  virtual ZaResult getFeatures(ZaRxDictionaryPtr& features) = 0;
  virtual void clearXRefEntries() = 0;
  virtual void iteratorUnInitialize() = 0;
  /// The drawing's own entries a save writes, in index order: those not
  /// resolved yet are searched for and every found file is checked, but an
  /// entry whose file the host does not find is kept as it stands, so that
  /// a drawing saved where its files are missing still names them.
  virtual void entriesToSave(std::vector<ZaFileDependencyInfoPtr>& entries) = 0;
};

using ZaFileDependencyManagerPtr = ZaSmartPtr<ZaFileDependencyManager>;

/// The one manager implementation.
class ZaFileDependencyManagerImpl : public ZaFileDependencyManager {
 public:
  explicit ZaFileDependencyManagerImpl(ZaDbDatabase* db);
  ~ZaFileDependencyManagerImpl() override;

  std::uint32_t createEntry(const ZaString& feature, const ZaString& fullFileName, bool affectsGraphics,
                            bool noIncrement) override;
  ZaResult getEntry(const ZaString& feature, const ZaString& fullFileName, ZaFileDependencyInfoPtr& entry,
                    bool skipChecks) override;
  ZaResult getEntry(std::uint32_t index, ZaFileDependencyInfoPtr& entry, bool skipChecks) override;
  ZaResult updateEntry(const ZaString& feature, const ZaString& fullFileName) override;
  ZaResult updateEntry(std::uint32_t index) override;
  ZaResult eraseEntry(const ZaString& feature, const ZaString& fullFileName, bool forceRemove) override;
  ZaResult eraseEntry(std::uint32_t index, bool forceRemove) override;
  std::uint32_t countEntries() override;
  void iteratorInitialize(const ZaString& feature, bool modifiedOnly, bool affectsGraphicsOnly,
                          bool walkXRefTree) override;
  std::uint32_t iteratorNext() override;
  ZaResult getFeatures(ZaRxDictionaryPtr& features) override;
  void clearXRefEntries() override;
  void iteratorUnInitialize() override;
  void entriesToSave(std::vector<ZaFileDependencyInfoPtr>& entries) override;

  /// The opened referenced drawings by their actual file names.
  using OpenedDrawings = std::map<ZaString, ZaSmartPtr<ZaDbDatabase>>;
  void setOpenedDrawings(const OpenedDrawings& drawings);

 private:
  static ZaString keyOf(const ZaString& feature, const ZaString& fullFileName) { return feature + fullFileName; }
  ZaFileDependencyInfoPtr entryAt(std::uint32_t id) const;
  void drop(const ZaFileDependencyInfo& entry);
  bool resolve(ZaFileDependencyInfoPtr& entry);
  bool search(ZaFileDependencyInfo& entry);
  bool checkFile(ZaFileDependencyInfo& entry);
  bool checkDrawingGuids(ZaFileDependencyInfo& entry, const ZaString& path);
  ZaResult checkedResult(ZaFileDependencyInfoPtr& entry, bool skipChecks);
  ZaResult eraseFound(ZaFileDependencyInfoPtr& entry, bool forceRemove);
  std::uint32_t makeEntry(const ZaString& feature, const ZaString& fullFileName, bool affectsGraphics,
                          bool noIncrement);
  std::uint32_t nextImported();
  bool passedOver(ZaFileDependencyInfoPtr& entry);
  void openNested(const ZaFileDependencyInfo& entry);
  FindFileHint hintOf(const ZaString& feature) const;

  ZaRxDictionaryPtr m_entries;
  ZaRxDictionaryIteratorPtr m_iterator;
  ZaString m_iterFeature;
  bool m_bModifiedOnly = false;
  bool m_bAffectsGraphicsOnly = false;
  bool m_bWalkXRefTree = false;
  ZaDbDatabase* m_pDb = nullptr;
  std::map<ZaString, FindFileHint> m_searchHints;
  OpenedDrawings m_openedDrawings;
  ZaFileDependencyManagerPtr m_nestedManager;
  std::set<std::uint32_t> m_importedIndexes;
  ZaRefCounter m_nUnresolved;
  ZaMutexPtr m_createMutex;
};

/// A new manager for `db`.
ZaFileDependencyManagerPtr zadbCreateFileDependencyManager(ZaDbDatabase* db);

namespace ZaDb {
/// A depending object's side of the register: the file it names under its
/// feature, and whether the manager counts it.
class FileDependency {
 public:
  explicit FileDependency(const ZaString& feature) : m_feature(feature) {}

  /// Renames the dependency; with `updateManager` the manager of `db`
  /// (when there is one) moves the count from the old name to the new one.
  void setFileName(const ZaString& name, ZaDbDatabase* db, bool updateManager);
  /// Counts the object when it is not counted yet and names a file.
  void subClose(ZaDbDatabase* db);
  /// Drops (erasing) or restores (unerasing) the object's count.
  void subErase(bool erasing, ZaDbDatabase* db);

  const ZaString& fileName() const { return m_fileName; }
  const ZaString& feature() const { return m_feature; }
  bool isRegistered() const { return m_bRegistered; }

 private:
  bool m_bRegistered = false;
  ZaString m_fileName;
  ZaString m_feature;
};
}  // namespace ZaDb
