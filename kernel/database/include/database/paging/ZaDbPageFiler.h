// The filer through which the object pager writes an object into a page
// and reads it back: the in-memory DWG form, with ids and pointers as raw
// addresses of this process.
#pragma once

#include <cstdint>

#include "database/filing/ZaDbDwgFiler.h"
#include "runtime/io/ZaMemoryStream.h"

/// A DWG filer of type kPageFiler over a byte stream. Each value is
/// appended in its native (little-endian) form with no tag or padding:
/// bool and 8-bit integers 1 byte, 16/32/64-bit integers 2/4/8 bytes,
/// reals 8 bytes bit for bit (NaN included), handles 8 bytes, ids the 8
/// bytes of their stub address, points and vectors their 2 or 3 reals.
/// A text is a 16-bit character count and 4 bytes per character; a count
/// of 0xFFFF is followed by the real count as 32 bits, so longer texts
/// copy whole. So an int16 -2, the real 1.5 and "ab" are
/// FE FF | 00 00 00 00 00 00 F8 3F | 02 00 61 00 00 00 62 00 00 00.
///
/// Made with a database only, the filer writes into a memory stream of its
/// own that grows by 8192-byte pages; made with a stream, it reads (and
/// writes) that one. Reading past the end throws the stream's
/// ZaError(eEndOfFile) and leaves the position; a text count larger than
/// what remains throws ZaError_DwgObjectImproperlyRead. The version is 33
/// (maintenance release 55); there is no controller, so references are
/// ignored.
class ZaDbPageFiler : public ZaDbDwgFiler {
 public:
  /// Page size of the filer's own stream.
  static constexpr std::uint32_t kPageSize = 8192;

  explicit ZaDbPageFiler(ZaDbDatabase* database);
  ZaDbPageFiler(ZaDbDatabase* database, ZaStreamBuf* stream);
  ~ZaDbPageFiler() override;
  ZaDbPageFiler(const ZaDbPageFiler&) = delete;
  ZaDbPageFiler& operator=(const ZaDbPageFiler&) = delete;

  /// The stream read and written: the outside one when set, else the
  /// filer's own.
  ZaStreamBuf* stream() const;
  /// Reads and writes `stream` from now on (null: the filer's own again).
  void setStream(ZaStreamBuf* stream);
  /// seek(0, from start).
  void rewind() { seek(0, ZaDb::kSeekFromStart); }

  ZaDb::FilerType filerType() const override { return ZaDb::kPageFiler; }
  ZaDbDatabase* database() const override { return m_pDatabase; }
  ZaDb::DwgVersion dwgVersion(ZaDb::MaintReleaseVer* maint = nullptr) const override;
  ZaDbFilerController* controller() const override { return nullptr; }
  void addReference(const ZaDbObjectId&, ZaDb::ReferenceType) override {}
  void seek(std::int64_t offset, ZaDb::FilerSeekType from) override;
  std::int64_t tell() const override;
  std::uint64_t bytesLeft() const override;

#define ZA_FILER_METHOD ZA_FILER_DECLARE_OVERRIDE
#include "database/filing/ZaDbDwgFilerMethods.def"

 private:
  template <class T>
  T get();
  template <class T>
  void put(const T& value);
  ZaDbObjectId getId();
  void putId(const ZaDbObjectId& id);

  ZaDbDatabase* m_pDatabase;
  ZaStaticRxObject<ZaMemoryStreamImpl<ZaMemoryStream>> m_ownStream{kPageSize};
  ZaSmartPtr<ZaStreamBuf> m_pOutside;
};
