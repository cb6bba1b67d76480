// Fuzz target of proxy data kept as DXF items in DWG bits. The first byte
// is the control byte: bit 0 keeps texts in a string stream of their own,
// whose bytes are the last (control >> 1) bytes of the input; the rest is
// the data stream. Two references are offered to id items. Every item
// read is copied into a second proxy's bits, which must read back whole.
#include <algorithm>
#include <cstdint>

#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/ZaFuzzSupport.h"
#include "dwgio/proxy/ZaProxyDxfFiler.h"

namespace zafuzz_proxy_dxf_items {
class Stuff : public ZaProxyStuff {
 public:
  const ZaDbObject* getObject() const override { return nullptr; }
};

using OrigFiler = ZaStaticRxObject<ZaProxy2OrigDxfFiler>;
constexpr int kMaxItems = 100000;

/// Copies items until the end of the object; false when the data broke.
bool copyAll(Stuff& from, Stuff* to) {
  OrigFiler in, out;
  in.openR(nullptr, &from);
  if (to) out.openW(nullptr, to);
  try {
    for (int n = 0; n < kMaxItems && !in.atEndOfObject(); ++n) {
      if (to) out.copyItem(&in);
      else in.nextItem();
    }
  } catch (const ZaError& e) {
    zafuzz::expectCode(e, {eDwgObjectImproperlyRead, eInvalidIndex});
    return false;
  }
  if (to) out.close();
  return true;
}
}  // namespace zafuzz_proxy_dxf_items

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace F = zafuzz_proxy_dxf_items;
  if (size < 1) return 0;
  const bool apart = (data[0] & 1u) != 0;
  const std::size_t rest = size - 1;
  const std::size_t texts = apart ? std::min<std::size_t>(data[0] >> 1, rest) : 0;
  F::Stuff stuff;
  stuff.m_dataVersion = apart ? 27 : 23;
  stuff.m_dataBits.assign(data + 1, data + 1 + (rest - texts));
  stuff.m_dataBitCount = 8u * stuff.m_dataBits.size();
  stuff.m_stringBits.assign(data + 1 + (rest - texts), data + size);
  stuff.m_stringBitCount = 8u * stuff.m_stringBits.size();
  stuff.m_references = {ZaDbTypedId{ZaDbObjectId(), 0}, ZaDbTypedId{ZaDbObjectId(), 3}};
  F::Stuff copy;
  copy.m_dataVersion = stuff.m_dataVersion;
  F::copyAll(stuff, &copy);
  if (!F::copyAll(copy, nullptr)) zafuzz::fail("items written by the filer did not read back");
  return 0;
}
