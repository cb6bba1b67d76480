// Fuzz target of the spline's DWG record reader: the first byte picks the
// file version, the rest is the spline record as the DWG bit stream of a
// file carries it, read once as a spline and once as a helix (the helix's
// fields after it, with the regeneration of its curve). A read succeeds, answers an error code or ends in a
// ZaError; counts never size anything before their data is read.
#include <cstdint>

#include "entities/curves/ZaDbHelix.h"
#include "dwgio/dwg/ZaDwgStream.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

namespace {
class SplineFuzzStreamBase : public ZaDwgStream {
 public:
  ZaDb::DwgVersion version = ZaDb::kDHL_1015;
  ZaDb::FilerType filerType() const override { return ZaDb::kFileFiler; }
  ZaDb::DwgVersion dwgVersion(ZaDb::MaintReleaseVer* = nullptr) const override { return version; }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zafuzz::runtimeUp();
  if (size < 1) return 0;
  static const ZaDb::DwgVersion versions[] = {ZaDb::kDHL_1015, ZaDb::kDHL_1024, ZaDb::kDHL_1027, ZaDb::kDHL_1032};
  ZaBinaryData bytes;
  for (std::size_t i = 1; i < size; ++i) bytes.append(data[i]);
  ZaStaticRxObject<SplineFuzzStreamBase> stream;
  stream.version = versions[data[0] % 4];
  stream.openR(&bytes);
  try {
    ZaDbSplineImpl spline;
    spline.dwgInSpline(&stream);
  } catch (const ZaError&) {
  }
  ZaStaticRxObject<SplineFuzzStreamBase> again;
  again.version = stream.version;
  again.openR(&bytes);
  try {
    ZaDbHelixImpl helix;
    helix.dwgInSpline(&again);
    helix.dwgInHelix(&again);
  } catch (const ZaError&) {
  }
  return 0;
}
