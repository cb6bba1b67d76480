// The root of every filer of drawing objects: status, database, target file
// version and the controller of the load or save, with the filer types and
// file version codes that objects test while filing.
#pragma once

#include <cstdint>

#include "RxClass.h"
#include "ZaResult.h"
#include "ZaStreamBuf.h"

class ZaDbDatabase;
class ZaAuditInfo;
class ZaDbFilerController;
class ZaDbObjectId;

namespace ZaDb {
/// What a filer is used for; every type but kFileFiler files in memory.
enum FilerType {
  kFileFiler = 0,
  kCopyFiler = 1,
  kUndoFiler = 2,
  kBagFiler = 3,
  kIdXlateFiler = 4,
  kPageFiler = 5,
  kDeepCloneFiler = 6,
  kIdFiler = 7,
  kPurgeFiler = 8,
  kWblockCloneFiler = 9,
};

/// File versions, compared by their codes; the string of each code is
/// given by DwgVersionToStr (ZaDbDwgVersion.h).
enum DwgVersion {
  kDHL_MC0_0 = 0,
  kDHL_AC1_2 = 1,
  kDHL_AC1_40 = 2,
  kDHL_AC1_50 = 3,
  kDHL_AC2_20 = 4,
  kDHL_AC2_10 = 5,
  kDHL_AC2_21 = 6,
  kDHL_AC2_22 = 7,
  kDHL_1001 = 8,
  kDHL_1002 = 9,
  kDHL_1003 = 10,
  kDHL_1004 = 11,
  kDHL_1005 = 12,
  kDHL_1006 = 13,
  kDHL_1007 = 14,
  kDHL_1008 = 15,
  kDHL_1009 = 16,
  kDHL_1010 = 17,
  kDHL_1011 = 18,
  kDHL_1012 = 19,
  kDHL_1013 = 20,
  kDHL_1014 = 21,
  kDHL_1500 = 22,
  kDHL_1015 = 23,
  kDHL_1800a = 24,
  kDHL_1800 = 25,
  kDHL_2100a = 26,
  kDHL_1021 = 27,
  kDHL_2400a = 28,
  kDHL_1024 = 29,
  kDHL_2700a = 30,
  kDHL_1027 = 31,
  kDHL_3200a = 32,
  kDHL_1032 = 33,
  kDHL_PRECURR = kDHL_1027,
  kDHL_CURRENT = kDHL_1032,
  kDHL_Unknown = 32766,
  kDHL_Max = 32767,
  vAC025 = kDHL_1002,
  vAC026 = kDHL_1003,
  vAC09 = kDHL_1004,
  vAC10 = kDHL_1006,
  vAC12 = kDHL_1009,
  vAC13 = kDHL_1012,
  vAC14beta = kDHL_1013,
  vAC14 = kDHL_1014,
  vAC15 = kDHL_1015,
  vAC18 = kDHL_1800,
  vAC21 = kDHL_1021,
  vAC24 = kDHL_1024,
  vAC27 = kDHL_1027,
  vAC32 = kDHL_1032,
};

/// Kinds of references a DWG filer reports to its controller.
enum ReferenceType { kSoftPointerRef = 0, kHardPointerRef = 1, kSoftOwnershipRef = 2, kHardOwnershipRef = 3 };

/// The maintenance release of a file version.
enum MaintReleaseVer : int { kMReleaseCurrent = 55 };
}  // namespace ZaDb

// TODO-INTEGRATION: MINIMAL VERSION of the controller of a load or save,
// reduced to what the filer bases ask of it. DWG loading and saving
// replaces it.
/// The load or save a filer works for: its database, audit and file version.
class ZaDbFilerController {
 public:
  virtual ~ZaDbFilerController() = default;
  virtual ZaDbDatabase* database() const = 0;
  /// The audit report of the load, or null.
  virtual ZaAuditInfo* getAuditInfo() const = 0;
  /// The file version; sets the maintenance release when `maint` is given.
  virtual ZaDb::DwgVersion getDwgVer(ZaDb::MaintReleaseVer* maint) const = 0;
  /// Takes note of a reference an object filed; ignored unless replaced.
  virtual void addReference(const ZaDbObjectId& /*id*/, ZaDb::ReferenceType /*type*/) {}
};

/// Base of all filers. It keeps no data; a concrete filer answers for its
/// type, and the operations it does not replace fail with
/// ZaError(eNotApplicable) or answer from the controller.
class ZaDbFiler : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbFiler);

  /// Throws ZaError(eNotApplicable) unless replaced.
  virtual ZaResult filerStatus() const;
  /// Throws ZaError(eNotApplicable) unless replaced.
  virtual void resetFilerStatus();
  virtual ZaDb::FilerType filerType() const = 0;
  /// The controller's database; null without a controller.
  virtual ZaDbDatabase* database() const;
  /// The controller's version; without one the current version (33) with
  /// maintenance release 55.
  virtual ZaDb::DwgVersion dwgVersion(ZaDb::MaintReleaseVer* maint = nullptr) const;
  /// Throws ZaError(eNotApplicable) unless replaced.
  virtual void setController(ZaDbFilerController* controller);
  /// Null unless replaced.
  virtual ZaDbFilerController* controller() const;

  /// The controller's audit report; null without a controller.
  ZaAuditInfo* getAuditInfo() const;
};
