// The DWG filer of conversions between objects and proxies: a bit stream
// that files as a file filer of the proxy's format, keeps the ids written
// through it out of the bits, in a list of typed references in filing
// order, and, when given a buffer for them, keeps texts in a string stream
// of their own (the layout of R2007 and later data).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "dwgio/dwg/ZaDwgStream.h"
#include "dwgio/proxy/ZaProxyStuff.h"

/// For example, writing a soft pointer, a hard owner and a hard pointer
/// puts nothing in the bits and leaves the list {a, 0}, {b, 3}, {c, 1};
/// after openR the three reads (of any kind) answer a, b and c, and
/// rdObjectIdRef reports the kinds as well. Reading more ids than the list
/// holds throws ZaError_InvalidIndex; the bit reads throw as the stream's.
class ZaDwgProxyFiler : public ZaDwgStream {
 public:
  /// Files as `version` with maintenance release `maint`.
  ZaDwgProxyFiler(ZaDbDatabase* db, ZaDb::DwgVersion version, ZaDb::MaintReleaseVer maint);
  /// Files as the format the proxy record's data were written in.
  ZaDwgProxyFiler(ZaDbDatabase* db, const ZaProxyStuff* stuff);
  ~ZaDwgProxyFiler() override;

  using ZaDwgStream::openR;
  using ZaDwgStream::openW;
  /// Writing into `data`; texts into `strings` when given. The id list is
  /// emptied; ids cannot be read until openR.
  void openW(ZaBitBinaryData& data, ZaBitBinaryData* strings);
  /// Reading `data` and, when `strings` holds at least one byte, texts from
  /// it; the ids are handed out from the start of the list, which stays
  /// as it is.
  void openR(const ZaBitBinaryData* data, const ZaBitBinaryData* strings);
  /// After writing, gives the data buffer (and the string buffer) its size
  /// in bits, the bytes cut to (bits + 7) / 8; closes the string stream.
  void close() override;
  /// The bits in the string stream; 0 without one.
  std::uint64_t getStringStreamSizeInBits() const;
  /// The next id of the list and, when asked, its reference kind.
  void rdObjectIdRef(ZaDbObjectId& id, ZaDb::ReferenceType* kind);
  const std::vector<ZaDbTypedId>& typedIds() const { return m_ids; }

  ZaDb::FilerType filerType() const override { return ZaDb::kFileFiler; }
  ZaDb::DwgVersion dwgVersion(ZaDb::MaintReleaseVer* maint = nullptr) const override;
  ZaDbDatabase* database() const override { return m_pDb; }
  bool isPersistentMode() const override { return true; }

  /// The data and string bits left, and one byte for each id not yet
  /// read: the ids come from their own list, as a file's handle stream.
  std::uint64_t bytesLeft() const override;

  ZaString rdString() override;
  void wrString(const ZaString& value) override;
  ZaDbObjectId rdSoftOwnershipId() override { return nextId().id; }
  ZaDbObjectId rdHardOwnershipId() override { return nextId().id; }
  ZaDbObjectId rdHardPointerId() override { return nextId().id; }
  ZaDbObjectId rdSoftPointerId() override { return nextId().id; }
  void wrSoftOwnershipId(const ZaDbObjectId& id) override { m_ids.push_back({id, ZaDb::kSoftOwnershipRef}); }
  void wrHardOwnershipId(const ZaDbObjectId& id) override { m_ids.push_back({id, ZaDb::kHardOwnershipRef}); }
  void wrSoftPointerId(const ZaDbObjectId& id) override { m_ids.push_back({id, ZaDb::kSoftPointerRef}); }
  void wrHardPointerId(const ZaDbObjectId& id) override { m_ids.push_back({id, ZaDb::kHardPointerRef}); }

 private:
  /// The entry at the read position, which moves on.
  const ZaDbTypedId& nextId();

  ZaDbDatabase* m_pDb;
  ZaDb::DwgVersion m_version;
  ZaDb::MaintReleaseVer m_maint;
  std::vector<ZaDbTypedId> m_ids;
  /// -1 while writing.
  std::int32_t m_readPos = 0;
  std::unique_ptr<ZaDwgR21Stream> m_pStrings;
  /// The buffers whose bit sizes close sets; null while reading.
  ZaBitBinaryData* m_pDataBits = nullptr;
  ZaBitBinaryData* m_pStringBits = nullptr;
};
