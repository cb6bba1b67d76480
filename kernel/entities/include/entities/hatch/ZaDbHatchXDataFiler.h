// A DWG filer over a chain of extended-data items, for hatch boundaries
// kept in the extended data of older files, and the search for a named
// section in such a chain.
#pragma once

#include "database/filing/ZaDbDwgFiler.h"
#include "database/object/ZaResBuf.h"

class HatchXDataFiler : public ZaDbDwgFiler {
 public:
  ZA_DECLARE_MEMBERS(HatchXDataFiler);
  /// `cursor`: for writing, the item new items follow; for reading, the
  /// item before the first one to read. Ids are looked up in `db`.
  explicit HatchXDataFiler(const ZaSmartPtr<ZaResBuf>& cursor, ZaDbDatabase* db = nullptr)
      : m_cursor(cursor), m_db(db) {}
  /// The last item read or written.
  ZaSmartPtr<ZaResBuf> getResBuf() const { return m_cursor; }

  ZaDb::FilerType filerType() const override { return ZaDb::kCopyFiler; }
  ZaDbDatabase* database() const override { return m_db; }
  void seek(std::int64_t, ZaDb::FilerSeekType) override {}
  std::int64_t tell() const override { return 0; }

  bool rdBool() override;
  ZaString rdString() override { return ZaString(); }
  void rdBytes(void*, std::uint32_t) override {}
  std::int8_t rdInt8() override { return 0; }
  std::uint8_t rdUInt8() override { return 0; }
  std::int16_t rdInt16() override;
  std::int32_t rdInt32() override;
  std::int64_t rdInt64() override;
  double rdDouble() override;
  ZaDbHandle rdDbHandle() override;
  ZaDbObjectId rdSoftOwnershipId() override { return rdId(); }
  ZaDbObjectId rdHardOwnershipId() override { return rdId(); }
  ZaDbObjectId rdHardPointerId() override { return rdId(); }
  ZaDbObjectId rdSoftPointerId() override { return rdId(); }
  ZaGePoint2d rdPoint2d() override;
  ZaGePoint3d rdPoint3d() override;
  ZaGeVector2d rdVector2d() override;
  ZaGeVector3d rdVector3d() override;
  ZaGeScale3d rdScale3d() override;

  void wrBool(bool value) override;
  void wrString(const ZaString&) override {}
  void wrBytes(const void*, std::uint32_t) override {}
  void wrInt8(std::int8_t) override {}
  void wrUInt8(std::uint8_t) override {}
  void wrInt16(std::int16_t value) override;
  void wrInt32(std::int32_t value) override;
  void wrInt64(std::int64_t value) override;
  void wrDouble(double value) override;
  void wrDbHandle(const ZaDbHandle& value) override;
  void wrSoftOwnershipId(const ZaDbObjectId& id) override { wrId(id); }
  void wrHardOwnershipId(const ZaDbObjectId& id) override { wrId(id); }
  void wrSoftPointerId(const ZaDbObjectId& id) override { wrId(id); }
  void wrHardPointerId(const ZaDbObjectId& id) override { wrId(id); }
  void wrPoint2d(const ZaGePoint2d& value) override;
  void wrPoint3d(const ZaGePoint3d& value) override;
  void wrVector2d(const ZaGeVector2d& value) override;
  void wrVector3d(const ZaGeVector3d& value) override;
  void wrScale3d(const ZaGeScale3d&) override {}

 private:
  /// The next item, of group `code` unless 0; eInvalidResBuf otherwise.
  ZaResBuf& next(int code, int alsoCode = 0);
  ZaResBuf& append(int code);
  ZaDbObjectId rdId();
  void wrId(const ZaDbObjectId& id);

  ZaSmartPtr<ZaResBuf> m_cursor;
  ZaDbDatabase* m_db;
};

/// Whether `filer` files into extended data (spline degrees as 16-bit
/// values, no fit data).
bool zaDbIsHatchXDataFiler(const ZaDbFiler* filer);

namespace ZaDbUtils {
/// The first item from `start` on of group `code` whose text is `name`
/// (exact): true with `found` on it and `previous` on the item before it
/// (null for `start`); false with `previous` on the chain's last item.
bool FindStartOfSection(ZaSmartPtr<ZaResBuf> start, ZaSmartPtr<ZaResBuf>& found, ZaSmartPtr<ZaResBuf>& previous,
                        const ZaString& name, int code);
}  // namespace ZaDbUtils
