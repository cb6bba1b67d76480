// The base of every DXF filer (text and binary DXF, result-buffer lists,
// xrecords, proxies): the group-code/value calls objects make in their DXF
// filing, and the generic operations built on them.
#pragma once

#include <cstdint>

#include "database/object/ZaBinaryData.h"
#include "database/filing/ZaDbFiler.h"
#include "database/root/ZaDbHandle.h"
#include "database/object/ZaDbObjectId.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeScale3d.h"
#include "geometry/basics/ZaGeVector2d.h"
#include "geometry/basics/ZaGeVector3d.h"
#include "runtime/text/ZaString.h"

class ZaResBuf;

/// A DXF filer reads and writes group-code/value pairs: 70 then 5 writes a
/// 16-bit integer under code 70, and reading calls nextItem (70) then
/// rdInt16 (5). The base keeps no data: position, precision and reader
/// state fail with ZaError(eNotApplicable) unless a concrete filer answers;
/// readers and writers are the concrete filer's. nextRb, writeRb and
/// copyItem move one item of any kind through those calls.
class ZaDbDxfFiler : public ZaDbFiler {
 public:
  ZA_DECLARE_MEMBERS(ZaDbDxfFiler);

  virtual void seek(std::int64_t offset, ZaDb::FilerSeekType from);
  virtual std::int64_t tell() const;
  virtual int precision() const;
  virtual void setPrecision(int digits);
  /// Does nothing unless replaced.
  virtual void writeXDataStart();
  /// False unless replaced.
  virtual bool includesDefaultValues() const;
  virtual bool atEOF();
  virtual bool atEndOfObject();
  virtual bool atExtendedData();
  virtual bool atSubclassData(const ZaString& className);
  virtual bool atEmbeddedObjectStart();
  /// The group code of the next item.
  virtual int nextItem();
  /// The next item as a new result buffer; errors of the reader or of the
  /// node's setter pass through.
  virtual ZaSmartPtr<ZaResBuf> nextRb();
  /// Writes the node's value under its code; an object reference without a
  /// database fails with ZaError(eNoDatabase).
  virtual void writeRb(const ZaResBuf* rb);
  /// Hands the last item read back to the reader.
  virtual void pushBackItem();

  virtual void rdString(ZaString& value) = 0;
  virtual bool rdBool() = 0;
  virtual std::int8_t rdInt8() = 0;
  virtual std::int16_t rdInt16() = 0;
  virtual std::int32_t rdInt32() = 0;
  virtual std::int64_t rdInt64() = 0;
  virtual std::uint8_t rdUInt8() = 0;
  virtual std::uint16_t rdUInt16() = 0;
  virtual std::uint32_t rdUInt32() = 0;
  virtual std::uint64_t rdUInt64() = 0;
  virtual ZaDbHandle rdHandle() = 0;
  virtual ZaDbObjectId rdObjectId() = 0;
  virtual double rdAngle() = 0;
  virtual double rdDouble() = 0;
  virtual void rdPoint2d(ZaGePoint2d& value) = 0;
  virtual void rdPoint3d(ZaGePoint3d& value) = 0;
  virtual void rdVector2d(ZaGeVector2d& value) = 0;
  virtual void rdVector3d(ZaGeVector3d& value) = 0;
  virtual void rdScale3d(ZaGeScale3d& value) = 0;
  virtual void rdBinaryChunk(ZaBinaryData& value) = 0;

  /// Reads the next item from `source` and writes it here under the same code.
  virtual void copyItem(ZaDbDxfFiler* source);

  virtual void wrName(int code, const ZaString& value) = 0;
  virtual void wrString(int code, const ZaString& value) = 0;
  virtual void wrBool(int code, bool value) = 0;
  virtual void wrInt8(int code, std::int8_t value) = 0;
  virtual void wrUInt8(int code, std::uint8_t value) = 0;
  virtual void wrInt16(int code, std::int16_t value) = 0;
  virtual void wrUInt16(int code, std::uint16_t value) = 0;
  virtual void wrInt32(int code, std::int32_t value) = 0;
  virtual void wrUInt32(int code, std::uint32_t value) = 0;
  virtual void wrInt64(int code, std::int64_t value) = 0;
  virtual void wrUInt64(int code, std::uint64_t value) = 0;
  virtual void wrHandle(int code, const ZaDbHandle& value) = 0;
  virtual void wrObjectId(int code, const ZaDbObjectId& value) = 0;
  /// A precision of -1 asks for the filer's own precision.
  virtual void wrAngle(int code, double value, int precision = -1) = 0;
  virtual void wrDouble(int code, double value, int precision = -1) = 0;
  virtual void wrPoint2d(int code, const ZaGePoint2d& value, int precision = -1) = 0;
  virtual void wrPoint3d(int code, const ZaGePoint3d& value, int precision = -1) = 0;
  virtual void wrVector2d(int code, const ZaGeVector2d& value, int precision = -1) = 0;
  virtual void wrVector3d(int code, const ZaGeVector3d& value, int precision = -1) = 0;
  virtual void wrScale3d(int code, const ZaGeScale3d& value, int precision = -1) = 0;
  virtual void wrBinaryChunk(int code, const std::uint8_t* bytes, std::uint32_t count) = 0;

  ZaString rdString();
  void wrBinaryChunk(int code, const ZaBinaryData& bytes);
  /// Group 100 with the class name.
  void wrSubclassMarker(const ZaString& className);
  /// Group 101 "Embedded Object".
  void wrEmbeddedObjectStart();

  // Optional writers: write when the value differs from the default, or when
  // the filer includes default values.
  void wrStringOpt(int code, const ZaString& value);
  void wrBoolOpt(int code, bool value, bool defaultValue);
  void wrInt8Opt(int code, std::int8_t value, std::int8_t defaultValue);
  void wrUInt8Opt(int code, std::uint8_t value, std::uint8_t defaultValue);
  void wrInt16Opt(int code, std::int16_t value, std::int16_t defaultValue);
  void wrUInt16Opt(int code, std::uint16_t value, std::uint16_t defaultValue);
  void wrInt32Opt(int code, std::int32_t value, std::int32_t defaultValue);
  void wrUInt32Opt(int code, std::uint32_t value, std::uint32_t defaultValue);
  void wrInt64Opt(int code, std::int64_t value, std::int64_t defaultValue);
  void wrUInt64Opt(int code, std::uint64_t value, std::uint64_t defaultValue);
  /// Exact comparison; a NaN on either side counts as different.
  void wrAngleOpt(int code, double value, double defaultValue, int precision = -1);
  void wrDoubleOpt(int code, double value, double defaultValue, int precision = -1);
  /// Comparison under the global geometry tolerance.
  void wrPoint2dOpt(int code, const ZaGePoint2d& value, const ZaGePoint2d& defaultValue, int precision = -1);
  void wrPoint3dOpt(int code, const ZaGePoint3d& value, const ZaGePoint3d& defaultValue, int precision = -1);
  void wrVector2dOpt(int code, const ZaGeVector2d& value, const ZaGeVector2d& defaultValue, int precision = -1);
  void wrVector3dOpt(int code, const ZaGeVector3d& value, const ZaGeVector3d& defaultValue, int precision = -1);
  /// Writes a non-null id.
  void wrObjectIdOpt(int code, const ZaDbObjectId& value);

 private:
  bool wanted(bool differs) const { return differs || includesDefaultValues(); }
};
