// The DWG filer of conversions between objects and proxies: a bit stream
// that files as a file filer of a given version, keeps the ids written
// through it as typed references and, when given one, keeps texts in a
// string stream of their own.
#pragma once

#include <vector>

#include "dwgio/dwg/ZaDwgStream.h"
#include "dwgio/proxy/ZaProxyStuff.h"

class ZaDwgProxyFiler : public ZaDwgStream {
 public:
  ZaDwgProxyFiler(ZaDbDatabase* db, ZaDb::DwgVersion version, ZaDb::MaintReleaseVer maint);

  using ZaDwgStream::openR;
  using ZaDwgStream::openW;
  /// Writing into `data`; texts into `strings` when given. The typed ids
  /// start empty.
  void openW(ZaBinaryData& data, ZaBinaryData* strings);
  /// Reading `data` and, when given, texts from `strings`; ids are answered
  /// from `refs` in order.
  void openR(const ZaBitBinaryData* data, const ZaBitBinaryData* strings, const std::vector<ZaDbTypedId>& refs);
  void close() override;
  /// Bits written to the string stream; 0 without one.
  std::uint64_t stringBits() const;
  const std::vector<ZaDbTypedId>& typedIds() const { return m_ids; }

  ZaDb::FilerType filerType() const override { return ZaDb::kFileFiler; }
  ZaDb::DwgVersion dwgVersion(ZaDb::MaintReleaseVer* maint = nullptr) const override;
  ZaDbDatabase* database() const override { return m_pDb; }

  /// The data and string bits left, and one byte for each id not yet
  /// read: the ids come from their own list, as a file's handle stream.
  std::uint64_t bytesLeft() const override;

  ZaString rdString() override;
  void wrString(const ZaString& value) override;
  ZaDbObjectId rdSoftOwnershipId() override { return nextId(); }
  ZaDbObjectId rdHardOwnershipId() override { return nextId(); }
  ZaDbObjectId rdHardPointerId() override { return nextId(); }
  ZaDbObjectId rdSoftPointerId() override { return nextId(); }
  void wrSoftOwnershipId(const ZaDbObjectId& id) override { m_ids.push_back({id, ZaDb::kSoftOwnershipRef}); }
  void wrHardOwnershipId(const ZaDbObjectId& id) override { m_ids.push_back({id, ZaDb::kHardOwnershipRef}); }
  void wrSoftPointerId(const ZaDbObjectId& id) override { m_ids.push_back({id, ZaDb::kSoftPointerRef}); }
  void wrHardPointerId(const ZaDbObjectId& id) override { m_ids.push_back({id, ZaDb::kHardPointerRef}); }

 private:
  /// The next id read; ZaError_DwgObjectImproperlyRead past the last.
  ZaDbObjectId nextId();

  ZaDbDatabase* m_pDb;
  ZaDb::DwgVersion m_version;
  ZaDb::MaintReleaseVer m_maint;
  ZaStaticRxObject<ZaDwgR21Stream> m_strings;
  bool m_hasStrings = false;
  std::vector<ZaDbTypedId> m_ids;
  std::size_t m_nextId = 0;
};
