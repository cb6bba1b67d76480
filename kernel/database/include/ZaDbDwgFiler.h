// The DWG filer interface: typed field reads and writes that objects call in
// their DWG filing, for files and for every in-memory filer.
#pragma once

#include <cstdint>

#include "ZaDbFiler.h"
#include "ZaDbHandle.h"
#include "ZaDbObjectId.h"
#include "ZaString.h"

// TODO-INTEGRATION: MINIMAL VERSION: the field calls that the value layer
// uses; the DWG streams complete the interface with their own filers.

/// A DWG filer: reads throw what the concrete filer throws at the end of
/// its data (a truncated stream is an error, never a silent zero).
class ZaDbDwgFiler : public ZaDbFiler {
 public:
  ZA_DECLARE_MEMBERS(ZaDbDwgFiler);

  /// Moves by `offset` (bits for file filers) from `from`.
  virtual void seek(std::int64_t offset, ZaDb::FilerSeekType from) = 0;
  virtual bool usesReferences() const { return false; }
  /// Hands a reference to the controller; filers without one ignore it.
  virtual void addReference(const ZaDbObjectId&, int /*referenceType*/) {}

  virtual bool rdBool() = 0;
  virtual std::int8_t rdInt8() = 0;
  virtual std::uint8_t rdUInt8() = 0;
  virtual std::int16_t rdInt16() = 0;
  virtual std::int32_t rdInt32() = 0;
  virtual std::int64_t rdInt64() = 0;
  virtual double rdDouble() = 0;
  virtual ZaString rdString() = 0;
  /// Reads exactly `count` bytes into `buffer`.
  virtual void rdBytes(void* buffer, std::uint32_t count) = 0;
  virtual ZaDbHandle rdDbHandle() = 0;
  virtual ZaDbObjectId rdSoftPointerId() = 0;
  virtual ZaDbObjectId rdHardPointerId() = 0;
  virtual ZaDbObjectId rdSoftOwnershipId() = 0;
  virtual ZaDbObjectId rdHardOwnershipId() = 0;

  virtual void wrBool(bool value) = 0;
  virtual void wrInt8(std::int8_t value) = 0;
  virtual void wrUInt8(std::uint8_t value) = 0;
  virtual void wrInt16(std::int16_t value) = 0;
  virtual void wrInt32(std::int32_t value) = 0;
  virtual void wrInt64(std::int64_t value) = 0;
  virtual void wrDouble(double value) = 0;
  virtual void wrString(const ZaString& value) = 0;
  virtual void wrBytes(const void* buffer, std::uint32_t count) = 0;
  virtual void wrDbHandle(const ZaDbHandle& value) = 0;
  virtual void wrSoftPointerId(const ZaDbObjectId& id) = 0;
  virtual void wrHardPointerId(const ZaDbObjectId& id) = 0;
  virtual void wrSoftOwnershipId(const ZaDbObjectId& id) = 0;
  virtual void wrHardOwnershipId(const ZaDbObjectId& id) = 0;
};
