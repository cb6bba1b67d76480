// An object's filed state as a list of typed items: the snapshot that
// differential undo keeps in memory, compared item by item and rebuilt by
// inserting and deleting items.
#pragma once

#include <cstdint>
#include <vector>

#include "database/filing/ZaDbDwgFiler.h"

class ZaDbDatabase;
class ZaDbStub;

/// An in-memory DWG filer of the undo kind. Writes append an item at the
/// cursor (the filer is written from its end); reads return the item at
/// the cursor as asked, without comparing its type. Points, vectors and
/// scales live in two value arrays, byte blocks in one byte array.
class ZaDbUndoObjFiler : public ZaDbDwgFiler {
 public:
  enum EDataType : std::int32_t {
    kEmpty = 0,
    kBool = 1,
    kInt8 = 2,
    kUInt8 = 3,
    kInt16 = 4,
    kInt32 = 5,
    kInt64 = 6,
    kSoftOwnershipId = 7,
    kHardOwnershipId = 8,
    kSoftPointerId = 9,
    kHardPointerId = 10,
    kString = 11,
    kBytes = 12,
    kDouble = 13,
    kHandle = 14,
    kPoint2d = 15,
    kPoint3d = 16,
    kVector2d = 17,
    kVector3d = 18,
    kScale3d = 19,
  };
  /// One item: its type and its value (integers widened, ids as stubs,
  /// byte blocks as length and offset, geometry as an index).
  struct DataRef {
    EDataType type = kEmpty;
    std::int64_t i = 0;
    double d = 0.0;
    ZaDbStub* id = nullptr;
    std::uint32_t length = 0;
    ZaString text;
  };

  static ZaSmartPtr<ZaDbUndoObjFiler> createObject(ZaDbDatabase* db);

  void rewind() { m_cursor = 0; }
  void seekEnd() { m_cursor = size(); }
  void reset();
  int size() const { return int(m_items.size()); }
  const DataRef& item(int index) const;
  /// Same type and equal value: integers, ids, texts and bytes exactly,
  /// doubles exactly, geometry within the global point tolerance.
  bool isItemEqual(int index, const ZaDbUndoObjFiler& other, int otherIndex) const;
  void deleteItemsAt(int start, int count);
  DataRef& appendRef(EDataType type) { return insertRef(m_cursor, type); }
  DataRef& insertRef(int index, EDataType type);
  /// One item as its type code (8-bit) and its value, through `filer`.
  void wrItem(int index, ZaDbDwgFiler* filer) const;
  /// Reads what wrItem wrote and inserts it at `index`.
  void rdItem(int index, ZaDbDwgFiler* filer);

  // ----- The filer -----
  ZaDb::FilerType filerType() const override { return ZaDb::kUndoFiler; }
  ZaDbDatabase* database() const override { return m_pDb; }
  void seek(std::int64_t, ZaDb::FilerSeekType) override {}
  std::int64_t tell() const override { return 0; }
#define ZA_FILER_METHOD ZA_FILER_DECLARE_OVERRIDE
#include "database/filing/ZaDbDwgFilerMethods.def"

 protected:
  ZaDbUndoObjFiler() { m_items.reserve(100); }

 private:
  const DataRef& next();
  /// The geometry value of an item; eInvalidIndex for an item of another kind.
  const ZaGePoint2d& value2d(const DataRef& ref) const;
  const ZaGePoint3d& value3d(const DataRef& ref) const;
  void put2d(EDataType type, const ZaGePoint2d& p);
  void put3d(EDataType type, const ZaGePoint3d& p);

  ZaDbDatabase* m_pDb = nullptr;
  std::vector<DataRef> m_items;
  std::vector<ZaGePoint2d> m_2d;
  std::vector<ZaGePoint3d> m_3d;
  std::vector<std::int8_t> m_bytes;
  int m_cursor = 0;
};
