// The DXF filer over a chain of result buffers in memory.
#pragma once

#include "dwgio/dxf/ZaDbDxfFilerImpl.h"
#include "database/object/ZaResBuf.h"

/// A DXF filer whose medium is a chain of result buffers: each item
/// written becomes one result buffer appended after the current one (what
/// followed it is dropped), each item read is the next result buffer of
/// the chain. Values travel typed: no text, no precision, angles as they
/// are, a binary chunk whole in one item. Positions are counted in items.
///
///     filer->init(db, ZaDb::kDHL_1032, chain);   // (-1 id)(0 "LINE")(8 "0")
///     filer->nextItem();                          // 0, the leading -1 skipped
///     filer->nextItem();                          // 8
class ZaBagFiler : public ZaDbCommonDxfFilerImpl {
 public:
  ZA_DECLARE_MEMBERS(ZaBagFiler);

  /// Reads or writes `chain` for `db` as a filer of `version`; positioned
  /// on the first item (the second after a leading -1 entity name), which
  /// the next nextItem hands out.
  void init(ZaDbDatabase* db, ZaDb::DwgVersion version, const ZaSmartPtr<ZaResBuf>& chain);
  ZaSmartPtr<ZaResBuf> getResBuf() const { return m_head; }
  ZaSmartPtr<ZaResBuf> getCurrentResBuf() const { return m_current; }

  ZaDb::FilerType filerType() const override { return ZaDb::kBagFiler; }
  ZaDbDatabase* database() const override { return m_database; }
  ZaDb::DwgVersion dwgVersion(ZaDb::MaintReleaseVer* maint = nullptr) const override;
  /// From the start (a negative offset: eInvalidInput), or offset 0 from
  /// the end (the last item; an empty chain: eNullObjectPointer); from the
  /// current item, or another offset from the end: eInvalidInput.
  void seek(std::int64_t offset, ZaDb::FilerSeekType from) override;
  /// Moves from the first item to the current one; the item count past the
  /// end.
  std::int64_t tell() const override;
  int precision() const override { return -1; }
  void setPrecision(int) override;
  void writeXDataStart() override;
  bool includesDefaultValues() const override { return false; }

  bool atEOF() override;
  bool atEndOfObject() override;
  bool atExtendedData() override;
  bool atSubclassData(const ZaString& className) override;
  bool atEmbeddedObjectStart() override;
  /// The code of the next item; -9999 past the end.
  int nextItem() override;
  ZaSmartPtr<ZaResBuf> nextRb() override;
  void writeRb(const ZaResBuf* rb) override;
  void pushBackItem() override;
  int currentGroupCode() override;
  void rdRawItems(ZaDxfRawItems& items) override;
  void wrRawItem(const ZaDxfRawItem& item) override;

  using ZaDbDxfFiler::rdString;
  void rdString(ZaString& value) override;
  bool rdBool() override;
  std::int8_t rdInt8() override;
  std::int16_t rdInt16() override;
  std::int32_t rdInt32() override;
  std::int64_t rdInt64() override;
  std::uint8_t rdUInt8() override { return std::uint8_t(rdInt8()); }
  std::uint16_t rdUInt16() override { return std::uint16_t(rdInt16()); }
  std::uint32_t rdUInt32() override { return std::uint32_t(rdInt32()); }
  std::uint64_t rdUInt64() override { return std::uint64_t(rdInt64()); }
  ZaDbHandle rdHandle() override;
  ZaDbObjectId rdObjectId() override;
  double rdAngle() override { return rdDouble(); }
  double rdDouble() override;
  void rdPoint2d(ZaGePoint2d& value) override;
  void rdPoint3d(ZaGePoint3d& value) override;
  void rdVector2d(ZaGeVector2d& value) override;
  void rdVector3d(ZaGeVector3d& value) override;
  void rdScale3d(ZaGeScale3d& value) override;
  void rdBinaryChunk(ZaBinaryData& value) override;

  void wrName(int code, const ZaString& value) override { wrString(code, value); }
  void wrString(int code, const ZaString& value) override;
  void wrBool(int code, bool value) override;
  void wrInt8(int code, std::int8_t value) override;
  void wrUInt8(int code, std::uint8_t value) override { wrInt8(code, std::int8_t(value)); }
  void wrInt16(int code, std::int16_t value) override;
  void wrUInt16(int code, std::uint16_t value) override { wrInt16(code, std::int16_t(value)); }
  void wrInt32(int code, std::int32_t value) override;
  void wrUInt32(int code, std::uint32_t value) override { wrInt32(code, std::int32_t(value)); }
  void wrInt64(int code, std::int64_t value) override;
  void wrUInt64(int code, std::uint64_t value) override { wrInt64(code, std::int64_t(value)); }
  void wrHandle(int code, const ZaDbHandle& value) override;
  void wrObjectId(int code, const ZaDbObjectId& value) override;
  void wrAngle(int code, double value, int = -1) override { wrDouble(code, value, -1); }
  void wrDouble(int code, double value, int precision = -1) override;
  void wrPoint2d(int code, const ZaGePoint2d& value, int precision = -1) override;
  void wrPoint3d(int code, const ZaGePoint3d& value, int precision = -1) override;
  void wrVector2d(int code, const ZaGeVector2d& value, int precision = -1) override;
  void wrVector3d(int code, const ZaGeVector3d& value, int precision = -1) override;
  void wrScale3d(int code, const ZaGeScale3d& value, int precision = -1) override;
  using ZaDbDxfFiler::wrBinaryChunk;
  void wrBinaryChunk(int code, const std::uint8_t* bytes, std::uint32_t count) override;

 private:
  /// A new item of `code` linked after the current one, which it replaces
  /// as current.
  ZaResBuf& append(int code);
  /// The item the next forward move reaches; null when none.
  ZaResBuf* peek() const;

  ZaSmartPtr<ZaResBuf> m_head;
  ZaSmartPtr<ZaResBuf> m_current;
  /// Whether items the R12 form gives apart (a point's y and z after its
  /// x) are still to come.
  bool splitPending() const { return m_splitStep == 1 || m_splitStep == 2; }

  ZaDbDatabase* m_database = nullptr;
  bool m_pending = true;
  ZaDb::DwgVersion m_version = ZaDb::kDHL_1032;
  /// A point item read coordinate by coordinate (R12 readers take groups
  /// 10, 20 and 30 one by one): 1 after its x was read, 2 while its y is
  /// current, 3 while its z is current, 0 otherwise.
  int m_splitStep = 0;
  int m_splitCode = 0;
  ZaGePoint3d m_splitPoint;
};
