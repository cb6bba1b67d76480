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

#define ZA_FILER_METHOD ZA_FILER_DECLARE_OVERRIDE
#include "database/filing/ZaDbDwgFilerMethods.def"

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
