// Fuzz target of the proxy data of a DWG record. The first byte is the
// control byte: its low three bits pick the file version (R14, R2000,
// R2004, R2007, 2018). The rest is the record's data after the object's
// common fields, read as proxy data over a drawing whose class list holds
// one class (number 500). Whatever reads is written again and must read
// back the same. The copy form is not fuzzed: it carries in-process
// addresses, never outside input.
#include <cstdint>

#include "database/filing/ZaDbClassList.h"
#include "dwgio/proxy/ZaDbProxyEntity.h"
#include "dwgio/dwg/ZaDwgStream.h"
#include "ZaDxfToolRuntime.h"
#include "runtime/testsupport/ZaFuzzSupport.h"
#include "dwgio/proxy/ZaProxyClass.h"

namespace zafuzz_dwg_proxy_data {

/// A file filer of one version over a drawing.
class FileStream : public ZaDwgStream {
 public:
  FileStream(ZaDb::DwgVersion version, ZaDbDatabase* db) : m_version(version), m_db(db) {}
  ZaDb::FilerType filerType() const override { return ZaDb::kFileFiler; }
  ZaDb::DwgVersion dwgVersion(ZaDb::MaintReleaseVer* maint) const override {
    if (maint) *maint = ZaDb::MaintReleaseVer(0);
    return m_version;
  }
  ZaDbDatabase* database() const override { return m_db; }

 private:
  ZaDb::DwgVersion m_version;
  ZaDbDatabase* m_db;
};

const ZaDb::DwgVersion kVersions[] = {ZaDb::kDHL_1014, ZaDb::kDHL_1015, ZaDb::kDHL_1800, ZaDb::kDHL_1021,
                                      ZaDb::kDHL_1032};

}  // namespace zafuzz_dwg_proxy_data

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace F = zafuzz_dwg_proxy_data;
  if (size < 1) return 0;
  zadxftool::drawingRuntimeUp();
  const ZaDb::DwgVersion version = F::kVersions[(data[0] & 7u) % 5u];
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaProxyClass> cls = ZaProxyClass::createObject();
  cls->setName(L"ZzFuzzClass");
  zaDbAppendClass(db.get(), 500, cls.get());
  ZaBinaryData input;
  input.resize(ZaBinaryData::size_type(size - 1));
  std::copy(data + 1, data + size, input.begin());
  ZaRxObjectImpl<F::FileStream> in(version, db.get());
  in.openR(&input);
  ZaSmartPtr<ZaDbProxyObject> proxy = ZaDbProxyObject::createObject();
  ZaProxyStuff& stuff = proxy->proxyStuff();
  try {
    stuff.dwgInFields(&in);
  } catch (const ZaError& e) {
    zafuzz::expectCode(e, {eNoClassId, eDwgObjectImproperlyRead});
    return 0;
  }
  ZaBinaryData written;
  ZaRxObjectImpl<F::FileStream> out(version, db.get());
  out.openW(written);
  stuff.dwgOutFields(&out);
  // Files from R2000 on give a record's data size in bits: read back exactly
  // the bits written, not the padding of the last byte.
  const std::uint64_t writtenBits = std::uint64_t(out.tell());
  out.close();
  ZaBitBinaryData exact;
  exact.resize(written.size());
  std::copy(written.begin(), written.end(), exact.begin());
  exact.setBitSize(writtenBits);
  ZaRxObjectImpl<F::FileStream> again(version, db.get());
  again.openR(&exact);
  ZaSmartPtr<ZaDbProxyObject> copy = ZaDbProxyObject::createObject();
  copy->proxyStuff().dwgInFields(&again);
  const ZaProxyStuff& back = copy->proxyStuff();
  zafuzz::check(back.m_dataBitCount == stuff.m_dataBitCount && back.m_dataBits == stuff.m_dataBits,
                "the data bits changed on writing back");
  zafuzz::check(back.m_dataVersion == stuff.m_dataVersion && back.m_bDxfFormat == stuff.m_bDxfFormat,
                "the header changed on writing back");
  return 0;
}
