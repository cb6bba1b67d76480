// Writes the DWG seeds of the mleader_record fuzz target from its DXF
// seeds (make_mleader_seeds.py writes those): each multileader read from a
// DXF seed, written by the DWG writer for each version behind the version
// byte, as the entity record and as the bare context record.
//
//   za_entities_fuzz_make_mleader_seeds <seeds/mleader_record folder>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "entities/mleader/ZaDbMLeader.h"
#include "entities/text/ZaDbMText.h"
#include "leader_readers.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

namespace zafuzz_make_mleader_seeds {
using namespace zafuzz_leader_readers;

void seedFile(const std::filesystem::path& name, std::uint8_t head, const ZaBinaryData& body) {
  std::ofstream out(name, std::ios::binary);
  out.put(char(head));
  out.write(reinterpret_cast<const char*>(body.asArrayPtr()), std::streamsize(body.length()));
}

void dwgSeeds(const std::filesystem::path& folder, const std::string& stem, const std::string& dxf) {
  ZaSmartPtr<ZaDbMLeader> m(new ZaDbMLeader, kZaRxObjAttach);
  TestDxfFiler filer;
  readItems(filer, reinterpret_cast<const std::uint8_t*>(dxf.data()) + 1, dxf.size() - 1);
  if (m->dxfInFields(&filer) != eOk) return;
  for (int v = 0; v < kVersionCount; ++v) {
    for (int bare = 0; bare < 2; ++bare) {
      ZaBinaryData data;
      ZaStaticRxObject<StreamBase> s;
      s.version = kVersions[v];
      s.openW(data);
      if (bare) m->mleaderImpl()->m_defaultContext.dwgOutFields(&s);
      else m->dwgOutFields(&s);
      s.close();
      const std::string name = "dwg-" + stem + (bare ? "-context-" : "-") + std::to_string(v);
      seedFile(folder / name, std::uint8_t(v | (bare ? 0x40 : 0)), data);
    }
  }
}
}  // namespace zafuzz_make_mleader_seeds

int main(int argc, char** argv) {
  using namespace zafuzz_make_mleader_seeds;
  if (argc != 2) return 2;
  zafuzz::runtimeUp();
  classesUp();
  ZaDbMText::rxInit();
  ZaDbMLeader::rxInit();
  const std::filesystem::path folder(argv[1]);
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string stem = entry.path().filename().string();
    if (stem.rfind("dxf-", 0) != 0) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string dxf(std::istreambuf_iterator<char>(in), {});
    if (dxf.size() > 1) dwgSeeds(folder, stem.substr(4), dxf);
  }
  return 0;
}
