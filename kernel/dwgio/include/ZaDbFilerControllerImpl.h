// The controller of one drawing-file read or write: the database, the byte
// stream, the file version, the audit report and progress meter, and the
// recovery notes of the read.
#pragma once

#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "RxObject.h"
#include "ZaDbFiler.h"
#include "ZaDbObjectId.h"
#include "ZaString.h"

class ZaStreamBuf;
class ZaDbHostAppProgressMeter;
class ZaDbDxfLoader;

/// The ids met as ownership references while reading (or the objects
/// still to write while saving), first in, first out.
class ZaDbObjectIdRefList {
 public:
  using Reference = std::pair<ZaDbObjectId, ZaDb::ReferenceType>;
  void addReference(const ZaDbObjectId& id, ZaDb::ReferenceType type) { m_items.emplace_back(id, type); }
  /// The oldest pair, removed; (null id, 0) when the list is empty.
  Reference getNextReference();
  void clear() { m_items.clear(); }
  bool isEmpty() const { return m_items.empty(); }

 private:
  std::deque<Reference> m_items;
};

// TODO-INTEGRATION: the database's ZaDbFilerController is a minimal version
// without stream, class table or reference list; when DWG loading replaces
// it, this base folds into it. Until then every controller of this library
// derives from this one, and the filers find their stream through it.
/// A run-time object that is a filer controller with a stream. Reads are
/// controlled by openR, startDbLoading and closeInput (which runs
/// endDbLoading); writes by openW and startDbSaving.
class ZaDbFilerControllerImpl : public ZaRxObject, public ZaDbFilerController {
 public:
  ZA_DECLARE_MEMBERS(ZaDbFilerControllerImpl);
  ~ZaDbFilerControllerImpl() override;

  ZaDbDatabase* database() const override { return m_pDb; }
  ZaAuditInfo* getAuditInfo() const override { return m_pAuditInfo; }
  ZaDb::DwgVersion getDwgVer(ZaDb::MaintReleaseVer* maint) const override;
  void setDwgVer(ZaDb::DwgVersion version, ZaDb::MaintReleaseVer maint);
  void setAuditInfo(ZaAuditInfo* audit) { m_pAuditInfo = audit; }
  virtual void setPassword(const ZaString&) {}

  /// Keeps a counted reference to the stream to read.
  virtual void openR(ZaStreamBuf* stream);
  /// Keeps a counted reference to the stream to write.
  virtual void openW(ZaStreamBuf* stream);
  ZaStreamBuf* stream() const { return m_pStream; }

  /// Records the database and the meter (may be null); the reading itself
  /// happens in closeInput.
  virtual void startDbLoading(ZaDbDatabase* db, ZaDbHostAppProgressMeter* meter);
  /// Reads what is left of the file; nothing in the base.
  virtual void endDbLoading() {}
  /// Runs endDbLoading once.
  virtual void closeInput();
  virtual void startDbSaving(ZaDbDatabase* db);
  virtual void endDbSaving() {}
  virtual bool supportsPartialLoading() const { return true; }
  /// The DXF reader behind this controller; null unless it is one.
  virtual ZaDbDxfLoader* castToDxfLoader() { return nullptr; }
  ZaDbHostAppProgressMeter* progressMeter() const { return m_pMeter; }

  /// Most recovery notes one read keeps; one more makes the file
  /// unreadable (ZaError(eBadDxfFile)).
  static constexpr std::size_t kMaxWarnings = 1000;
  /// Records a recovery note (and hands it to the database's host
  /// services when there are some); throws ZaError(eBadDxfFile) past the cap.
  void warning(const ZaString& text);
  const std::vector<ZaString>& warnings() const { return m_warnings; }

  /// Notes a reference read or written. Null ids and ids of other
  /// databases are ignored; a hard pointer marks its stub hard-referenced;
  /// the first ownership reference to an object not erased joins the
  /// reference list and marks the stub; soft pointers do nothing.
  void addReference(const ZaDbObjectId& id, ZaDb::ReferenceType type) override;
  ZaDbObjectIdRefList& getIdList() { return m_refs; }
  /// Walks the reference list, reading objects still on disk, until `id`
  /// has an owner or the list is empty.
  void findOwner(const ZaDbObjectId& id);
  /// Clears the ownership-check marks of every stub of `db` (none: nothing).
  static void clearOwnershipCheckFlags(ZaDbDatabase* db);

 protected:
  ZaDbFilerControllerImpl() = default;

 private:
  ZaDbDatabase* m_pDb = nullptr;
  ZaStreamBuf* m_pStream = nullptr;
  ZaDb::DwgVersion m_version = ZaDb::kDHL_CURRENT;
  ZaDb::MaintReleaseVer m_maint = ZaDb::kMReleaseCurrent;
  ZaAuditInfo* m_pAuditInfo = nullptr;
  ZaDbHostAppProgressMeter* m_pMeter = nullptr;
  std::vector<ZaString> m_warnings;
  ZaDbObjectIdRefList m_refs;
  bool m_inputClosed = false;
};
