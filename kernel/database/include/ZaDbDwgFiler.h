// The DWG filer interface: typed field reads and writes that objects call in
// their DWG filing, for files and for every in-memory filer.
#pragma once

#include <cstdint>
#include <limits>

#include "ZaDbFiler.h"
#include "ZaDbHandle.h"
#include "ZaError.h"
#include "ZaDbObjectId.h"
#include "ZaGePoint2d.h"
#include "ZaGePoint3d.h"
#include "ZaGeScale3d.h"
#include "ZaGeVector2d.h"
#include "ZaGeVector3d.h"
#include "ZaString.h"

/// A DWG filer: reads throw what the concrete filer throws at the end of
/// its data (a truncated stream is an error, never a silent zero). Address,
/// thickness, extrusion and the unchecked real are built on the other
/// operations unless a filer replaces them; references go to the controller.
class ZaDbDwgFiler : public ZaDbFiler {
 public:
  ZA_DECLARE_MEMBERS(ZaDbDwgFiler);

  /// Moves by `offset` (bits for file filers) from `from`.
  virtual void seek(std::int64_t offset, ZaDb::FilerSeekType from) = 0;
  virtual std::int64_t tell() const = 0;

  virtual bool rdBool() = 0;
  virtual ZaString rdString() = 0;
  /// Reads exactly `count` bytes into `buffer`.
  virtual void rdBytes(void* buffer, std::uint32_t count) = 0;
  virtual std::int8_t rdInt8() = 0;
  virtual std::uint8_t rdUInt8() = 0;
  virtual std::int16_t rdInt16() = 0;
  virtual std::int32_t rdInt32() = 0;
  virtual std::int64_t rdInt64() = 0;
  /// Eight bytes through rdBytes as a pointer value.
  virtual void* rdAddress();
  virtual double rdDouble() = 0;
  /// rdDouble unless replaced.
  virtual double rdDoubleNoCheck();
  virtual ZaDbHandle rdDbHandle() = 0;
  virtual ZaDbObjectId rdSoftOwnershipId() = 0;
  virtual ZaDbObjectId rdHardOwnershipId() = 0;
  virtual ZaDbObjectId rdHardPointerId() = 0;
  virtual ZaDbObjectId rdSoftPointerId() = 0;
  virtual ZaGePoint2d rdPoint2d() = 0;
  virtual ZaGePoint3d rdPoint3d() = 0;
  virtual ZaGeVector2d rdVector2d() = 0;
  virtual ZaGeVector3d rdVector3d() = 0;
  virtual ZaGeScale3d rdScale3d() = 0;
  /// rdDouble unless replaced.
  virtual double rdThickness();
  /// rdVector3d unless replaced.
  virtual ZaGeVector3d rdExtrusion();

  virtual void wrBool(bool value) = 0;
  virtual void wrString(const ZaString& value) = 0;
  virtual void wrBytes(const void* buffer, std::uint32_t count) = 0;
  virtual void wrInt8(std::int8_t value) = 0;
  virtual void wrUInt8(std::uint8_t value) = 0;
  virtual void wrInt16(std::int16_t value) = 0;
  virtual void wrInt32(std::int32_t value) = 0;
  virtual void wrInt64(std::int64_t value) = 0;
  /// The eight bytes of the pointer value through wrBytes.
  virtual void wrAddress(const void* address);
  virtual void wrDouble(double value) = 0;
  virtual void wrDbHandle(const ZaDbHandle& value) = 0;
  virtual void wrSoftOwnershipId(const ZaDbObjectId& id) = 0;
  virtual void wrHardOwnershipId(const ZaDbObjectId& id) = 0;
  virtual void wrSoftPointerId(const ZaDbObjectId& id) = 0;
  virtual void wrHardPointerId(const ZaDbObjectId& id) = 0;
  /// A soft pointer to `id`, which file streams code relative to the
  /// handle of `baseId`; here as wrSoftPointerId.
  virtual void wrRelativeSoftPointerId(const ZaDbObjectId& baseId, const ZaDbObjectId& id);
  virtual void wrPoint2d(const ZaGePoint2d& value) = 0;
  virtual void wrPoint3d(const ZaGePoint3d& value) = 0;
  virtual void wrVector2d(const ZaGeVector2d& value) = 0;
  virtual void wrVector3d(const ZaGeVector3d& value) = 0;
  virtual void wrScale3d(const ZaGeScale3d& value) = 0;
  /// wrDouble unless replaced.
  virtual void wrThickness(double value);
  /// wrVector3d unless replaced.
  virtual void wrExtrusion(const ZaGeVector3d& value);

  // Compact forms: DWG files of R2000 and later code these fields more
  // tightly, and their bit stream replaces these. Every other filer keeps
  // the plain form written here, built on the operations above, so the
  // same filing code serves both.
  /// A bit saying that a field is left out at its default; answers
  /// `isDefault` when written. The plain form leaves nothing out: writes
  /// nothing and answers false.
  virtual bool wrDefaultBit(bool isDefault);
  virtual bool rdDefaultBit();
  /// A byte of such bits; answers the bits that hold. Plain: nothing, 0.
  virtual std::uint8_t wrDefaultFlags(std::uint8_t flags);
  virtual std::uint8_t rdDefaultFlags();
  /// A real seldom at a default value; plain: wrDouble.
  virtual void wrFullDouble(double value);
  virtual double rdFullDouble();
  /// A point coded against `defaultValue`; plain: wrPoint2d, wrPoint3d.
  virtual void wrPoint2dWithDefault(const ZaGePoint2d& value, const ZaGePoint2d& defaultValue);
  virtual ZaGePoint2d rdPoint2dWithDefault(const ZaGePoint2d& defaultValue);
  virtual void wrPoint3dWithDefault(const ZaGePoint3d& value, const ZaGePoint3d& defaultValue);
  virtual ZaGePoint3d rdPoint3dWithDefault(const ZaGePoint3d& defaultValue);
  /// A point whose z of 0 the compact form leaves out; plain: wrPoint3d.
  virtual void wrPoint3dFlaggedZ(const ZaGePoint3d& value);
  virtual ZaGePoint3d rdPoint3dFlaggedZ();
  /// Two points, the second coded against the first; plain: two wrPoint3d.
  virtual void wrPoint3dPair(const ZaGePoint3d& first, const ZaGePoint3d& second);
  virtual void rdPoint3dPair(ZaGePoint3d& first, ZaGePoint3d& second);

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
