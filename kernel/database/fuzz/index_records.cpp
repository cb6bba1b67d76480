// Fuzz target of the index records: the first byte chooses the record (a
// layer index, an id buffer or a spatial index) and what the rest is read as: its DWG record
// through a file or copy filer, or its DXF groups (see FuzzDxfItems.h).
// Reading ends or fails with an error; a record that reads is written and
// read again to the same content.
#include <cstdint>
#include <vector>

#include "database/database/ZaDbDatabase.h"
#include "database/indexes/ZaDbIndex.h"
#include "database/indexes/ZaDbSpatialIndex.h"
#include "database/object/ZaResBuf.h"
#include "database/testsupport/FuzzDxfItems.h"
#include "database/testsupport/FuzzFlatIdFiler.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

namespace zafuzz_index_records {

void classesUp() {
  static const bool up = [] {
    zafuzz::runtimeUp();
    zafuzz_db::registerClasses<ZaDbObject, ZaResBuf, ZaDbFiler, ZaDbDwgFiler, ZaDbDxfFiler, ZaFlatFiler,
                               ZaDbDatabase, ZaDbIndex, ZaDbLayerIndex, ZaDbIdBuffer, ZaDbSpatialIndex>();
    return true;
  }();
  (void)up;
}

std::size_t content(const ZaDbObject* record) {
  if (ZaSmartPtr<ZaDbLayerIndex> index = ZaDbLayerIndex::cast(record)) return index->items().size();
  if (ZaDbSpatialIndex::cast(record)) {
    const auto* impl = static_cast<const ZaDbSpatialIndexImpl*>(ZaDbSystemInternals::getImpl(record));
    return impl->m_data.length() + impl->m_ids.size();
  }
  return ZaDbIdBuffer::cast(record)->numIds();
}

// Bit 0x40 of the first byte: a spatial index (the layer index bit aside).
bool g_spatial = false;

ZaSmartPtr<ZaDbObject> newRecord(bool layerIndex) {
  if (g_spatial) return ZaSmartPtr<ZaDbObject>(new ZaDbSpatialIndex, kZaRxObjAttach);
  if (layerIndex) return ZaSmartPtr<ZaDbObject>(new ZaDbLayerIndex, kZaRxObjAttach);
  return ZaSmartPtr<ZaDbObject>(new ZaDbIdBuffer, kZaRxObjAttach);
}

void dwg(bool layerIndex, std::vector<std::uint8_t>& bytes, ZaDb::FilerType type) {
  ZaSmartPtr<ZaDbObject> record = newRecord(layerIndex);
  if (!zafuzz_db::flatDwgIn(record.get(), bytes, type, ZaDb::kDHL_CURRENT)) return;
  std::vector<std::uint8_t> again = zafuzz_db::flatDwgOut(record.get(), type, ZaDb::kDHL_CURRENT);
  ZaSmartPtr<ZaDbObject> back = newRecord(layerIndex);
  const bool read = zafuzz_db::flatDwgIn(back.get(), again, type, ZaDb::kDHL_CURRENT);
  // A file leaves out null and erased ids, so a file copy may hold fewer.
  const bool fewer = type == ZaDb::kFileFiler && (g_spatial || !layerIndex);
  const bool same = fewer ? content(back.get()) <= content(record.get()) : content(back.get()) == content(record.get());
  zafuzz::check(read && same, "a written index record does not read back");
}

void dxf(bool layerIndex, const std::uint8_t* data, std::size_t size) {
  zafuzz_db::FuzzDxfItems in;
  in.decode(data, size);
  ZaSmartPtr<ZaDbObject> record = newRecord(layerIndex);
  try {
    record->dxfInFields(&in);
  } catch (const ZaError&) {
    return;
  }
  zafuzz_db::FuzzDxfItems out;
  record->dxfOutFields(&out);
  ZaSmartPtr<ZaDbObject> back = newRecord(layerIndex);
  zafuzz::check(back->dxfInFields(&out) == eOk && content(back.get()) == content(record.get()),
                "an index record written as DXF does not read back");
}

}  // namespace zafuzz_index_records

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zafuzz_index_records;
  if (size < 1) return 0;
  classesUp();
  const bool layerIndex = (data[0] & 0x80) != 0;
  g_spatial = (data[0] & 0x40) != 0;
  std::vector<std::uint8_t> bytes(data + 1, data + size);
  switch ((data[0] & 0x3F) % 3) {
    case 0: dwg(layerIndex, bytes, ZaDb::kFileFiler); break;
    case 1: dwg(layerIndex, bytes, ZaDb::kCopyFiler); break;
    default: dxf(layerIndex, data + 1, size - 1); break;
  }
  return 0;
}
