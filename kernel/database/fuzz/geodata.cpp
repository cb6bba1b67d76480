// Fuzz target of the geographic data record: the first byte chooses the
// filer (DWG file filer of 2007 with the older layout, of 2010, DWG copy
// filer of 2018, DXF items, see FuzzDxfItems.h); the rest is the record.
// Mesh counts come from the input, so a count far beyond the record must
// end at the end of data. A record that reads is written and read again
// to the same mesh, and its transforms are derived from it: a face naming
// a point the mesh lacks must be refused, and a conversion through the mesh
// must end.
#include <cstdint>
#include <vector>

#include "database/geodata/ZaDbGeoData.h"
#include "database/testsupport/FuzzDxfItems.h"
#include "database/testsupport/FuzzFlatIdFiler.h"
#include "database/object/ZaResBuf.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

namespace zafuzz_geodata {

void classesUp() {
  static const bool up = [] {
    zafuzz::runtimeUp();
    zafuzz_db::registerClasses<ZaDbObject, ZaResBuf, ZaDbFiler, ZaDbDwgFiler, ZaDbDxfFiler, ZaFlatFiler,
                               ZaDbGeoData>();
    return true;
  }();
  (void)up;
}

void expectSameMesh(const ZaDbGeoDataImpl& a, const ZaDbGeoDataImpl& b) {
  zafuzz::check(a.m_meshSourcePoints.size() == b.m_meshSourcePoints.size() &&
                    a.m_meshDestinationPoints.size() == b.m_meshDestinationPoints.size() &&
                    a.m_meshFaces.size() == b.m_meshFaces.size(),
                "written geographic data does not read back to the same mesh");
}

/// Derives the transforms and converts the first mesh point both ways.
void deriveAndConvert(ZaDbGeoDataImpl& geo) {
  try {
    geo.updateTransformationMatrix();
  } catch (const ZaError&) {
    return;
  }
  const ZaGePoint2d p = geo.m_meshSourcePoints.empty() ? ZaGePoint2d() : geo.m_meshSourcePoints[0];
  ZaGePoint2d q;
  geo.m_observationMesh.transformToLLA(p, q);
  geo.m_observationMesh.transformFromLLA(q, q);
}

ZaResult readDwg(ZaDbGeoDataImpl& geo, std::vector<std::uint8_t>& bytes, ZaDb::FilerType type,
                 ZaDb::DwgVersion version) {
  ZaFlatMemStreamPtr stream = ZaFlatMemStream::createNew(bytes.data(), bytes.size());
  zafuzz_db::FuzzFlatIdFiler in;
  in.type = type, in.version = version;
  in.setStreamBuf(stream.get());
  return geo.dwgInFields(&in);
}

void dwg(std::vector<std::uint8_t>& bytes, ZaDb::FilerType type, ZaDb::DwgVersion version) {
  ZaDbGeoDataImpl geo;
  try {
    if (readDwg(geo, bytes, type, version) != eOk) return;
  } catch (const ZaError&) {
    return;
  }
  ZaSmartPtr<ZaMemoryStream> out = ZaMemoryStream::createNew(4096);
  zafuzz_db::FuzzFlatIdFiler writer;
  writer.type = type, writer.version = version;
  writer.setStreamBuf(out.get());
  geo.dwgOutFields(&writer);
  std::vector<std::uint8_t> again(std::size_t(out->length()));
  out->seek(0, ZaDb::kSeekFromStart);
  if (!again.empty()) out->getBytes(again.data(), std::uint32_t(again.size()));
  ZaDbGeoDataImpl back;
  zafuzz::check(readDwg(back, again, type, version) == eOk, "written geographic data does not read");
  expectSameMesh(geo, back);
  deriveAndConvert(geo);
}

void dxf(const std::uint8_t* data, std::size_t size) {
  zafuzz_db::FuzzDxfItems in;
  in.decode(data, size);
  ZaDbGeoDataImpl geo;
  try {
    if (geo.dxfInFields(&in) != eOk) return;
  } catch (const ZaError&) {
    return;
  }
  zafuzz_db::FuzzDxfItems out;
  geo.dxfOutFields(&out);
  ZaDbGeoDataImpl back;
  zafuzz::check(back.dxfInFields(&out) == eOk, "geographic data written as DXF does not read");
  expectSameMesh(geo, back);
  deriveAndConvert(geo);
}

}  // namespace zafuzz_geodata

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zafuzz_geodata;
  if (size < 1) return 0;
  classesUp();
  std::vector<std::uint8_t> bytes(data + 1, data + size);
  switch (data[0] % 4) {
    case 0: dwg(bytes, ZaDb::kFileFiler, ZaDb::kDHL_1021); break;
    case 1: dwg(bytes, ZaDb::kFileFiler, ZaDb::kDHL_1024); break;
    case 2: dwg(bytes, ZaDb::kCopyFiler, ZaDb::kDHL_1032); break;
    default: dxf(data + 1, size - 1); break;
  }
  return 0;
}
