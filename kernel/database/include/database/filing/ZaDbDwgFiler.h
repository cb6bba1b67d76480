// The DWG filer interface: typed field reads and writes that objects call in
// their DWG filing, for files and for every in-memory filer.
#pragma once

#include <cstdint>
#include <limits>

#include "database/filing/ZaDbFiler.h"
#include "database/root/ZaDbHandle.h"
#include "runtime/rx/ZaError.h"
#include "database/object/ZaDbObjectId.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeScale3d.h"
#include "geometry/basics/ZaGeVector2d.h"
#include "geometry/basics/ZaGeVector3d.h"
#include "runtime/text/ZaString.h"

/// Declares the pair of an entry of ZaDbDwgFilerMethods.def as overrides:
/// a filer that replaces a whole list defines the list's macro as this and
/// includes the list in its class.
#define ZA_FILER_DECLARE_OVERRIDE(Name, ReadType, ReadParams, ReadArgs, WriteType, WriteParams, WriteArgs) \
  ReadType rd##Name ReadParams override;                                                                \
  WriteType wr##Name WriteParams override;

/// A DWG filer: reads throw what the concrete filer throws at the end of
/// its data (a truncated stream is an error, never a silent zero). The
/// values of ZaDbDwgFilerMethods.def are each filer's own; the compact
/// forms listed there, address, thickness, extrusion and the unchecked real
/// are built on them unless a filer replaces them; references go to the
/// controller.
class ZaDbDwgFiler : public ZaDbFiler {
 public:
  ZA_DECLARE_MEMBERS(ZaDbDwgFiler);

  /// Moves by `offset` (bits for file filers) from `from`.
  virtual void seek(std::int64_t offset, ZaDb::FilerSeekType from) = 0;
  virtual std::int64_t tell() const = 0;

#define ZA_FILER_METHOD(Name, ReadType, ReadParams, ReadArgs, WriteType, WriteParams, WriteArgs) \
  virtual ReadType rd##Name ReadParams = 0;                                                     \
  virtual WriteType wr##Name WriteParams = 0;
#define ZA_FILER_COMPACT_METHOD(Name, ReadType, ReadParams, ReadArgs, WriteType, WriteParams, WriteArgs) \
  virtual ReadType rd##Name ReadParams;                                                                 \
  virtual WriteType wr##Name WriteParams;
#include "database/filing/ZaDbDwgFilerMethods.def"

  /// Eight bytes through rdBytes as a pointer value.
  virtual void* rdAddress();
  /// The eight bytes of the pointer value through wrBytes.
  virtual void wrAddress(const void* address);
  /// rdDouble unless replaced.
  virtual double rdDoubleNoCheck();
  /// rdDouble, wrDouble unless replaced.
  virtual double rdThickness();
  virtual void wrThickness(double value);
  /// rdVector3d, wrVector3d unless replaced.
  virtual ZaGeVector3d rdExtrusion();
  virtual void wrExtrusion(const ZaGeVector3d& value);
  /// A soft pointer to `id`, which file streams code relative to the
  /// handle of `baseId`; here as wrSoftPointerId.
  virtual void wrRelativeSoftPointerId(const ZaDbObjectId& baseId, const ZaDbObjectId& id);

  /// True unless replaced.
  virtual bool usesReferences() const { return true; }
  /// Hands a reference to the controller; without one it is ignored.
  virtual void addReference(const ZaDbObjectId& id, ZaDb::ReferenceType type);
  /// False unless replaced.
  virtual bool isPersistentMode() const { return false; }
  /// The bytes left to read, for checking counts before anything is
  /// allocated; filers that cannot tell answer the largest value.
  virtual std::uint64_t bytesLeft() const { return std::numeric_limits<std::uint64_t>::max(); }
};

/// Checks a count read from `filer` before anything is sized by it: each
/// element takes at least `minBytes` bytes. Throws
/// ZaError_DwgObjectImproperlyRead for a negative count or one that the
/// bytes left cannot hold (a truncated stream).
void zadbCheckCount(const ZaDbDwgFiler* filer, std::int64_t count, std::uint32_t minBytes);

/// A DWG stream that does not hold what its object expects (for example a
/// negative text length): error eDwgObjectImproperlyRead.
class ZaError_DwgObjectImproperlyRead : public ZaError {
 public:
  ZaError_DwgObjectImproperlyRead() : ZaError(eDwgObjectImproperlyRead) {}
};
