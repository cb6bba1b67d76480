// Fuzz target of the multileader's readers: a first byte below 0x80 picks
// a DWG file version and the rest is the entity record as the DWG bit
// stream carries it (with bit 0x40 set: a bare context record, as a
// per-scale object holds it); from 0x80 the rest is DXF text, code and
// value lines of the entity record. A read either succeeds or ends in a
// ZaError; a multileader read is then drawn, measured, laid out again by
// the recompute and drawn once more, turned and scaled, and written back.
#include "database/testsupport/GiDrawRecorder.h"
#include "entities/mleader/ZaDbMLeader.h"
#include "entities/text/ZaDbMText.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "leader_readers.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

namespace zafuzz_mleader_record {
using namespace zafuzz_leader_readers;

void mleaderClassesUp() {
  static const bool up = [] {
    classesUp();
    ZaDbMText::rxInit();
    ZaDbMLeader::rxInit();
    ZaDbMLeaderObjectContextData::rxInit();
    return true;
  }();
  (void)up;
}

void exercise(ZaDbMLeader* m, ZaDb::DwgVersion version) {
  try {
    ZaGeExtents3d box;
    m->subGetGeomExtents(box);
    GiDrawRecorder rec;
    rec.drawTop(m);
    m->mleaderImpl()->recompute(m);
    GiDrawRecorder again;
    again.drawTop(m);
    m->transformBy(ZaGeMatrix3d::rotation(0.5, ZaGeVector3d::kZAxis) * ZaGeMatrix3d::scaling(2.0));
    ZaBinaryData out;
    ZaStaticRxObject<StreamBase> s;
    s.version = version;
    s.openW(out);
    m->dwgOutFields(&s);
    s.close();
  } catch (const ZaError&) {
  }
}

void readDwg(ZaDbMLeader* m, const std::uint8_t* data, std::size_t size, ZaDb::DwgVersion version, bool bare) {
  ZaBinaryData bytes;
  for (std::size_t i = 0; i < size; ++i) bytes.append(data[i]);
  ZaStaticRxObject<StreamBase> stream;
  stream.version = version;
  stream.openR(&bytes);
  if (bare) m->mleaderImpl()->m_defaultContext.dwgInFields(&stream);
  else m->dwgInFields(&stream);
}
}  // namespace zafuzz_mleader_record

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zafuzz_mleader_record;
  zafuzz::runtimeUp();
  mleaderClassesUp();
  if (size < 1) return 0;
  ZaSmartPtr<ZaDbMLeader> m(new ZaDbMLeader, kZaRxObjAttach);
  const ZaDb::DwgVersion version = kVersions[(data[0] & 0x3F) % kVersionCount];
  try {
    if (data[0] >= kDxfMode) {
      TestDxfFiler filer;
      readItems(filer, data + 1, size - 1);
      m->dxfInFields(&filer);
    } else {
      readDwg(m.get(), data + 1, size - 1, version, (data[0] & 0x40) != 0);
    }
  } catch (const ZaError&) {
    return 0;
  }
  exercise(m.get(), version);
  return 0;
}
