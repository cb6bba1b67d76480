// The extended-data holder of an object: every application's block of
// values back to back in one byte array, keyed by application id or name.
#pragma once

#include <cstdint>

#include "database/object/ZaBinaryData.h"
#include "database/object/ZaDbObjectId.h"
#include "runtime/text/ZaString.h"
#include "database/object/ZaXDataIterator.h"

class ZaDbDatabase;
class ZaGeMatrix3d;

/// How a holder names its applications: registered-application records,
/// reached through the database of the id or the one given.
struct ZaDbXDataRegApp {
  /// The record's name; empty when the id cannot be resolved.
  static ZaString nameOf(const ZaDbObjectId& id);
  /// The registered application of that name in `db`; null when absent.
  static ZaDbObjectId idOf(const ZaString& name, ZaDbDatabase* db);
};

/// The blocks of all applications as item records:
///
///   by id:   8-byte id, 16-bit length L, L data bytes
///   by name: 16-bit name length n, n bytes of the 8-bit name,
///            16-bit length L, L data bytes
///
/// So application "AB" with the one value 1070 = 5 is, by name,
/// 02 00 41 42 03 00 46 05 00. The keying is chosen whenever the array is
/// empty as an item is stored: by id when a database is given. The data
/// bytes are in the R15 or the R21 layout, as the format flag says.
template <class RegApp>
class ZaXDataBase {
 public:
  /// The transient view of one record. Name and id are filled from each
  /// other on first use and cached.
  class Item {
   public:
    Item() = default;
    /// The application's id, looked up by name in `db` when not yet known.
    ZaDbObjectId getAppId(ZaDbDatabase* db);
    /// The application's name, resolved from the id when not yet known.
    ZaString getAppName();
    void setAppId(const ZaDbObjectId& id);
    void setAppName(const ZaString& name);
    std::uint16_t dataSize() const { return m_dataSize; }
    /// The bytes that setNextItem copies; null leaves the space reserved.
    void setData(const std::uint8_t* data, std::uint16_t size);
    /// The stored data bytes of a record read or stored; null otherwise.
    std::uint8_t* data() const;
    /// An iterator of the holder's layout over this record's values.
    ZaSmartPtr<ZaXDataIterator> getReadIterator(bool treatLayerNamesAsHandles) const;
    /// An iterator of the requested layout appending to `buffer`.
    static ZaSmartPtr<ZaXDataIterator> getWriteIterator(ZaBinaryData* buffer, bool r15, bool treatLayerNamesAsHandles);

   private:
    friend class ZaXDataBase;
    ZaDbObjectId m_appId;
    ZaString m_appName;
    ZaXDataBase* m_pHolder = nullptr;
    std::uint16_t m_dataSize = 0;
    const std::uint8_t* m_pSource = nullptr;
    unsigned m_dataPos = 0;
    bool m_stored = false;
  };

  ZaXDataBase() = default;
  ZaXDataBase(const ZaXDataBase&) = default;
  ZaXDataBase& operator=(const ZaXDataBase&) = default;

  static unsigned firstItemPos() { return 0; }
  /// Fills `item` from the record at `pos` and moves past it; false at the
  /// end or at a record that does not fit the array.
  bool nextItem(unsigned& pos, Item& item);
  /// The first record whose name matches without regard to case.
  bool find(const ZaString& name, Item& item);
  /// Its position; the end position (byte count) when there is none.
  unsigned find(const ZaString& name);
  /// Stores `item` at `pos` (replacing, removing with length 0, or
  /// appending at the end) and moves past it. Throws
  /// ZaError(eRegappIdNotFound) without an id (id keying) or a name, and
  /// ZaError(eXdataSizeExceeded) for a record over 65535 bytes.
  void setNextItem(unsigned& pos, Item& item, ZaDbDatabase* db);
  /// Resizes the record at `pos` (or appends at the end). Throws
  /// ZaError(eXdataSizeExceeded) beyond 16 bits.
  void itemResize(unsigned pos, unsigned newSize);
  /// The size of the record at `pos`; 0 at the end.
  unsigned itemSize(unsigned pos) const;

  bool isInR15Format() const { return m_bR15Format; }
  void setXDataFormatIsR15(bool r15) { m_bR15Format = r15; }
  /// Re-encodes every block in the other layout when the flag differs.
  void convertToFormat(bool toR15, ZaDbDatabase* db);
  bool getAppAsIdFlag() const { return m_bAppAsId; }

  ZaBinaryData& bytes() { return m_bytes; }
  const ZaBinaryData& bytes() const { return m_bytes; }

 private:
  unsigned headerSize(unsigned pos) const;
  /// setNextItem under the current keying.
  void storeItem(unsigned& pos, Item& item, ZaDbDatabase* db);
  void writeKey(unsigned pos, Item& item, const ZaAnsiString& narrowName);

  ZaBinaryData m_bytes;
  bool m_bAppAsId = false;
  bool m_bR15Format = false;
};

/// The holder hung off an object's implementation record.
class ZaXData : public ZaXDataBase<ZaDbXDataRegApp> {
 public:
  ZaXData() = default;
  ~ZaXData() = default;
};

/// The extended data of one application (or of all for an empty name) as a
/// chain opening each block with 1001; null when there is none. Reading a
/// block stops at its first value without a kind.
ZaSmartPtr<ZaResBuf> zaXDataRead(ZaXData* holder, const ZaString& appName, bool treatLayerNamesAsHandles,
                                 ZaDbDatabase* db);

/// Stores the blocks of `chain` (each opened by 1001, or by 5006 with
/// `appAsId`): an application's block is replaced in place, appended when
/// new, and removed when it has no values. A block reaching
/// `maxBlockBytes` throws ZaError(eXdataSizeExceeded) with
/// `throwOnOverflow`; otherwise it is dropped with a warning to the
/// database's host services and the walk goes on only at a following
/// application. Throws ZaError_InvalidResBuf when the chain does not open
/// with an application. False for a null chain (nothing changed).
bool zaXDataStore(ZaXData& holder, const ZaResBuf* chain, bool treatLayerNamesAsHandles,
                  std::uint16_t maxBlockBytes, bool appAsId, bool throwOnOverflow, ZaDbDatabase* db);

/// Moves the geometric values of every block with the object: 1011
/// positions by `m`, 1012 displacements as vectors, 1013 directions as
/// vectors only when `m` turns the axes, 1041 distances and 1042 scale
/// factors by the cube root of the axis lengths' product (negative for a
/// mirroring `m`). Each block stops at its first value without a kind.
void zaXDataTransformBy(ZaXData* holder, const ZaGeMatrix3d& m);
