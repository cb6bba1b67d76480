// Fuzz target of the classic leader's readers: a first byte below 0x80
// picks a DWG file version and the rest is the record as the DWG bit stream
// carries it; from 0x80 the rest is DXF text, code and value lines. A read
// either succeeds or ends in a ZaError; a leader read is then asked for its
// curve values, extents and hook line, and written back.
#include "database/testsupport/ZaDbTestFilers.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "leader_readers.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

namespace zafuzz_leader_readers {
void exercise(ZaDbLeader* leader, ZaDb::DwgVersion version) {
  double t = 0.0, d = 0.0;
  ZaGePoint3d p;
  ZaGeVector3d v;
  ZaGeExtents3d box;
  try {
    leader->getEndParam(t);
    leader->getPointAtParam(t / 2, p);
    leader->getFirstDeriv(t / 3, v);
    leader->getDistAtParam(t, d);
    leader->getParamAtDist(d / 2, t);
    leader->getParamAtPoint(p, t);
    leader->subGetGeomExtents(box);
    leader->updateHookLine();
    ZaBinaryData out;
    ZaStaticRxObject<StreamBase> s;
    s.version = version;
    s.openW(out);
    leader->dwgOutFields(&s);
    s.close();
  } catch (const ZaError&) {
  }
}
}  // namespace zafuzz_leader_readers

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zafuzz_leader_readers;
  zafuzz::runtimeUp();
  classesUp();
  if (size < 1) return 0;
  ZaSmartPtr<ZaDbLeader> leader(new ZaDbLeader, kZaRxObjAttach);
  const ZaDb::DwgVersion version = kVersions[data[0] % kVersionCount];
  try {
    if (data[0] >= kDxfMode) {
      TestDxfFiler filer;
      readItems(filer, data + 1, size - 1);
      leader->dxfInFields(&filer);
    } else {
      ZaBinaryData bytes;
      for (std::size_t i = 1; i < size; ++i) bytes.append(data[i]);
      ZaStaticRxObject<StreamBase> stream;
      stream.version = version;
      stream.openR(&bytes);
      leader->dwgInFields(&stream);
    }
  } catch (const ZaError&) {
    return 0;
  }
  exercise(leader.get(), version);
  return 0;
}
