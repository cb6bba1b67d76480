// The filers DGN records read and write their fields through: the abstract
// interface, the stream filer with its byte encoding, the 2D/3D conversion
// filers, the copy filer and the id filer that only sees ids.
#pragma once

#include <cstdint>

#include "dgn/elements/ZaDgElementId.h"
#include "dgn/elements/ZaDgRecordStream.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeQuaternion.h"
#include "geometry/basics/ZaGeVector2d.h"
#include "geometry/basics/ZaGeVector3d.h"
#include "runtime/base/ZaArray.h"
#include "runtime/io/ZaStreamBuf.h"
#include "runtime/rx/RxClass.h"
#include "runtime/text/ZaAnsiString.h"
#include "runtime/text/ZaString.h"

class ZaDgDatabase;
class ZaDgFilerController;

/// Reads and writes the fields of a record. Reads past the end raise what
/// the underlying stream raises (the memory and flat streams: eEndOfFile).
class ZaDgFiler : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDgFiler);
  virtual ZaDg::FilerType filerType() const = 0;
  virtual ZaDgDatabase* database() const = 0;
  /// ZaError(eNotApplicable) unless the filer stores a controller.
  virtual void setController(ZaDgFilerController* controller);
  virtual ZaDgFilerController* getController() const { return nullptr; }
  virtual void seek(std::int32_t offset, ZaDb::FilerSeekType from) = 0;
  virtual std::uint64_t tell() const = 0;
  virtual std::uint64_t length() const = 0;

  virtual void rdBytes(void* buffer, std::uint32_t count) = 0;
  virtual std::int8_t rdInt8() = 0;
  virtual std::uint8_t rdUInt8() = 0;
  virtual std::int16_t rdInt16() = 0;
  virtual std::int32_t rdInt32() = 0;
  virtual std::int64_t rdInt64() = 0;
  /// Zero, subnormal, infinite and not-a-number values read as +0.0.
  virtual double rdDouble() = 0;
  /// As rdDouble; `invalid` becomes true for an infinity or NaN, false for
  /// a normal value, and stays for zero or a subnormal.
  virtual double rdDouble(bool& invalid) = 0;
  virtual ZaDbHandle rdDbHandle() = 0;
  virtual ZaDgElementId rdSoftOwnershipId() = 0;
  virtual ZaDgElementId rdHardOwnershipId() = 0;
  virtual ZaDgElementId rdHardPointerId() = 0;
  virtual ZaDgElementId rdSoftPointerId() = 0;
  virtual ZaGePoint2d rdPoint2d() = 0;
  virtual ZaGePoint3d rdPoint3d() = 0;
  /// `invalid` is true when any coordinate was not finite.
  virtual ZaGePoint2d rdPoint2d(bool& invalid) = 0;
  virtual ZaGePoint3d rdPoint3d(bool& invalid) = 0;
  virtual ZaGeVector2d rdVector2d() = 0;
  virtual ZaGeVector3d rdVector3d() = 0;
  /// Four zeros read as the identity.
  virtual ZaGeQuaternion rdQuaternion() = 0;
  /// `size` > 0: that many bytes of 16-bit units, cut at the first zero;
  /// < 0: units up to a zero unit; 0: empty.
  virtual ZaString rdUnicodeString(std::int32_t size) = 0;
  /// `size` > 0: that many bytes, cut at the first zero; < 0: bytes up to
  /// and including a zero byte; 0: empty.
  virtual ZaAnsiString rdAnsiString(std::int32_t size) = 0;

  virtual void wrBytes(const void* buffer, std::uint32_t count) = 0;
  virtual void wrInt8(std::int8_t value) = 0;
  virtual void wrUInt8(std::uint8_t value) = 0;
  virtual void wrInt16(std::int16_t value) = 0;
  virtual void wrInt32(std::int32_t value) = 0;
  virtual void wrInt64(std::int64_t value) = 0;
  virtual void wrDouble(double value) = 0;
  virtual void wrDbHandle(const ZaDbHandle& handle) = 0;
  virtual void wrSoftOwnershipId(const ZaDgElementId& id) = 0;
  virtual void wrHardOwnershipId(const ZaDgElementId& id) = 0;
  virtual void wrSoftPointerId(const ZaDgElementId& id) = 0;
  virtual void wrHardPointerId(const ZaDgElementId& id) = 0;
  virtual void wrPoint2d(const ZaGePoint2d& p) = 0;
  virtual void wrPoint3d(const ZaGePoint3d& p) = 0;
  virtual void wrVector2d(const ZaGeVector2d& v) = 0;
  virtual void wrVector3d(const ZaGeVector3d& v) = 0;
  virtual void wrQuaternion(const ZaGeQuaternion& q) = 0;
  /// The low 16 bits of each character; no length, no terminator.
  virtual void wrUnicodeString(const ZaString& text) = 0;
  /// The bytes; no length, no terminator.
  virtual void wrAnsiString(const ZaAnsiString& text) = 0;

  /// Eight bytes through rdBytes as a pointer value (one process only).
  virtual void* rdAddress();
  virtual void wrAddress(const void* address);
  virtual float rdFloat() = 0;
  virtual void wrFloat(float value) = 0;
};
using ZaDgFilerPtr = ZaSmartPtr<ZaDgFiler>;

/// The stream filer: values as little-endian in-memory images, no tags and
/// no padding. Example: wrInt16(0x0102) then wrUnicodeString("AB") put
/// 02 01 41 00 42 00. Id operations raise ZaError(eNotApplicable): file
/// records hold handles, never ids.
class ZaDgFileFiler : public ZaDgFiler {
 public:
  /// A filer over the stream where it stands, with the database's file
  /// controller when there is a database.
  static ZaDgFilerPtr createObject(ZaStreamBuf* stream, ZaDgDatabase* database);
  ZaDgFileFiler(ZaStreamBuf* stream, ZaDgDatabase* database);

  ZaDg::FilerType filerType() const override { return ZaDg::kFileFiler; }
  ZaDgDatabase* database() const override { return m_pDatabase; }
  void setController(ZaDgFilerController* controller) override { m_pController = controller; }
  ZaDgFilerController* getController() const override { return m_pController; }
  void seek(std::int32_t offset, ZaDb::FilerSeekType from) override;
  std::uint64_t tell() const override;
  std::uint64_t length() const override;
  /// Back to offset 0 of the stream.
  void rewind();

  void rdBytes(void* buffer, std::uint32_t count) override;
  std::int8_t rdInt8() override;
  std::uint8_t rdUInt8() override;
  std::int16_t rdInt16() override;
  std::int32_t rdInt32() override;
  std::int64_t rdInt64() override;
  double rdDouble() override;
  double rdDouble(bool& invalid) override;
  ZaDbHandle rdDbHandle() override;
  ZaDgElementId rdSoftOwnershipId() override;
  ZaDgElementId rdHardOwnershipId() override;
  ZaDgElementId rdHardPointerId() override;
  ZaDgElementId rdSoftPointerId() override;
  ZaGePoint2d rdPoint2d() override;
  ZaGePoint3d rdPoint3d() override;
  ZaGePoint2d rdPoint2d(bool& invalid) override;
  ZaGePoint3d rdPoint3d(bool& invalid) override;
  ZaGeVector2d rdVector2d() override;
  ZaGeVector3d rdVector3d() override;
  ZaGeQuaternion rdQuaternion() override;
  ZaString rdUnicodeString(std::int32_t size) override;
  ZaAnsiString rdAnsiString(std::int32_t size) override;

  void wrBytes(const void* buffer, std::uint32_t count) override;
  void wrInt8(std::int8_t value) override { wrBytes(&value, 1); }
  void wrUInt8(std::uint8_t value) override { wrBytes(&value, 1); }
  void wrInt16(std::int16_t value) override { wrBytes(&value, 2); }
  void wrInt32(std::int32_t value) override { wrBytes(&value, 4); }
  void wrInt64(std::int64_t value) override { wrBytes(&value, 8); }
  void wrDouble(double value) override { wrBytes(&value, 8); }
  void wrDbHandle(const ZaDbHandle& handle) override;
  void wrSoftOwnershipId(const ZaDgElementId& id) override;
  void wrHardOwnershipId(const ZaDgElementId& id) override;
  void wrSoftPointerId(const ZaDgElementId& id) override;
  void wrHardPointerId(const ZaDgElementId& id) override;
  void wrPoint2d(const ZaGePoint2d& p) override;
  void wrPoint3d(const ZaGePoint3d& p) override;
  void wrVector2d(const ZaGeVector2d& v) override;
  void wrVector3d(const ZaGeVector3d& v) override;
  void wrQuaternion(const ZaGeQuaternion& q) override;
  void wrUnicodeString(const ZaString& text) override;
  void wrAnsiString(const ZaAnsiString& text) override;
  float rdFloat() override;
  void wrFloat(float value) override { wrBytes(&value, 4); }

 private:
  /// ZaError(eEndOfFile) when fewer than `size` bytes remain.
  void checkLeft(std::uint32_t size) const;

  ZaSmartPtr<ZaStreamBuf> m_stream;
  ZaArray<std::uint8_t> m_scratch;
  ZaDgDatabase* m_pDatabase = nullptr;
  ZaDgFilerController* m_pController = nullptr;
};

/// The stream filer under the copy type (1): element copies through memory.
class ZaDgCopyFiler : public ZaDgFileFiler {
 public:
  static ZaDgFilerPtr createObject(ZaStreamBuf* stream, ZaDgDatabase* database);
  using ZaDgFileFiler::ZaDgFileFiler;
  ZaDg::FilerType filerType() const override { return ZaDg::kCopyFiler; }
};

/// Writes 2D points and vectors with z 0 (24 bytes) and reads them back
/// from 24 bytes dropping z: a 2D record becomes a 3D one.
class ZaDg2dTo3dFiler : public ZaDgFileFiler {
 public:
  static ZaDgFilerPtr createObject(ZaStreamBuf* stream);
  using ZaDgFileFiler::ZaDgFileFiler;
  ZaDg::FilerType filerType() const override { return ZaDg::kTo3dFiler; }
  ZaGePoint2d rdPoint2d() override;
  ZaGeVector2d rdVector2d() override;
  void wrPoint2d(const ZaGePoint2d& p) override;
  void wrVector2d(const ZaGeVector2d& v) override;
};

/// Writes 3D points and vectors as x and y (16 bytes) and reads them back
/// from 16 bytes with z 0: a 3D record becomes a 2D one.
class ZaDg3dTo2dFiler : public ZaDgFileFiler {
 public:
  static ZaDgFilerPtr createObject(ZaStreamBuf* stream);
  using ZaDgFileFiler::ZaDgFileFiler;
  ZaDg::FilerType filerType() const override { return ZaDg::kTo2dFiler; }
  ZaGePoint3d rdPoint3d() override;
  ZaGeVector3d rdVector3d() override;
  void wrPoint3d(const ZaGePoint3d& p) override;
  void wrVector3d(const ZaGeVector3d& v) override;
};

/// No stream: reads give zero, empty, the origin or the identity, writes do
/// nothing. The id writes are the hooks derived filers collect ids with.
class ZaDgIdFiler : public ZaDgFiler {
 public:
  static ZaDgFilerPtr createObject(ZaDgDatabase* database);
  explicit ZaDgIdFiler(ZaDgDatabase* database);

  ZaDg::FilerType filerType() const override { return ZaDg::kIdFiler; }
  ZaDgDatabase* database() const override { return m_pDatabase; }
  void setController(ZaDgFilerController* controller) override { m_pController = controller; }
  ZaDgFilerController* getController() const override { return m_pController; }
  void seek(std::int32_t, ZaDb::FilerSeekType) override {}
  std::uint64_t tell() const override { return 0; }
  std::uint64_t length() const override { return 0; }
  void rdBytes(void* buffer, std::uint32_t count) override;
  std::int8_t rdInt8() override { return 0; }
  std::uint8_t rdUInt8() override { return 0; }
  std::int16_t rdInt16() override { return 0; }
  std::int32_t rdInt32() override { return 0; }
  std::int64_t rdInt64() override { return 0; }
  double rdDouble() override { return 0.0; }
  double rdDouble(bool&) override { return 0.0; }
  ZaDbHandle rdDbHandle() override { return ZaDbHandle(); }
  ZaDgElementId rdSoftOwnershipId() override { return ZaDgElementId(); }
  ZaDgElementId rdHardOwnershipId() override { return ZaDgElementId(); }
  ZaDgElementId rdHardPointerId() override { return ZaDgElementId(); }
  ZaDgElementId rdSoftPointerId() override { return ZaDgElementId(); }
  ZaGePoint2d rdPoint2d() override { return ZaGePoint2d(); }
  ZaGePoint3d rdPoint3d() override { return ZaGePoint3d(); }
  ZaGePoint2d rdPoint2d(bool&) override { return ZaGePoint2d(); }
  ZaGePoint3d rdPoint3d(bool&) override { return ZaGePoint3d(); }
  ZaGeVector2d rdVector2d() override { return ZaGeVector2d(); }
  ZaGeVector3d rdVector3d() override { return ZaGeVector3d(); }
  ZaGeQuaternion rdQuaternion() override { return ZaGeQuaternion(); }
  ZaString rdUnicodeString(std::int32_t) override { return ZaString(); }
  ZaAnsiString rdAnsiString(std::int32_t) override { return ZaAnsiString(); }
  void wrBytes(const void*, std::uint32_t) override {}
  void wrInt8(std::int8_t) override {}
  void wrUInt8(std::uint8_t) override {}
  void wrInt16(std::int16_t) override {}
  void wrInt32(std::int32_t) override {}
  void wrInt64(std::int64_t) override {}
  void wrDouble(double) override {}
  void wrDbHandle(const ZaDbHandle&) override {}
  void wrSoftOwnershipId(const ZaDgElementId&) override {}
  void wrHardOwnershipId(const ZaDgElementId&) override {}
  void wrSoftPointerId(const ZaDgElementId&) override {}
  void wrHardPointerId(const ZaDgElementId&) override {}
  void wrPoint2d(const ZaGePoint2d&) override {}
  void wrPoint3d(const ZaGePoint3d&) override {}
  void wrVector2d(const ZaGeVector2d&) override {}
  void wrVector3d(const ZaGeVector3d&) override {}
  void wrQuaternion(const ZaGeQuaternion&) override {}
  void wrUnicodeString(const ZaString&) override {}
  void wrAnsiString(const ZaAnsiString&) override {}
  float rdFloat() override { return 0.0f; }
  void wrFloat(float) override {}

 private:
  ZaDgDatabase* m_pDatabase = nullptr;
  ZaDgFilerController* m_pController = nullptr;
};
