// Writes the starting seeds of the leader_readers fuzz target: a hooked
// straight leader and a spline leader written by the DWG writer for each
// version behind the version byte, and the same as DXF text.
//
//   za_entities_fuzz_make_leader_seeds <seeds/leader_readers folder>
#include <cstdio>
#include <string>

#include "leader_readers.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

namespace zafuzz_make_leader_seeds {
// Both kinds start from the same three vertices. Only the last step differs: a switch to a spline,
// or the hook line flag set on the straight leader.
ZaSmartPtr<ZaDbLeader> seedLeader(bool spline) {
  // Attaching hands the reference from new to the smart pointer without counting it again, so the
  // leader is freed with its last pointer.
  ZaSmartPtr<ZaDbLeader> l(new ZaDbLeader, kZaRxObjAttach);
  l->appendVertex(ZaGePoint3d(0, 0, 0));
  l->appendVertex(ZaGePoint3d(4, 3, 0));
  l->appendVertex(ZaGePoint3d(6, 3, 0));
  if (spline) l->setToSplineLeader();
  else zaDbSetLeaderHookLine(*l, true);
  return l;
}

// The head byte goes in front of the body here, so callers pass the body without it.
void seedFile(const std::string& name, const std::uint8_t head, const std::string& body) {
  std::FILE* f = std::fopen(name.c_str(), "wb");
  if (!f) return;
  std::fwrite(&head, 1, 1, f);
  std::fwrite(body.data(), 1, body.size(), f);
  std::fclose(f);
}

void dwgSeed(const std::string& folder, bool spline, int v) {
  using namespace zafuzz_leader_readers;
  ZaSmartPtr<ZaDbLeader> l = seedLeader(spline);
  ZaBinaryData data;
  ZaStaticRxObject<StreamBase> s;
  // The version is set before the stream is opened and written, as the writer asks the stream
  // which layout to use.
  s.version = kVersions[v];
  s.openW(data);
  l->dwgOutFields(&s);
  s.close();
  // The length is passed explicitly because the record is binary and a zero byte would otherwise
  // end the string early.
  seedFile(folder + "/dwg-" + (spline ? "spline-" : "hook-") + std::to_string(v), std::uint8_t(v),
           std::string(reinterpret_cast<const char*>(data.asArrayPtr()), data.length()));
}
}  // namespace zafuzz_make_leader_seeds

int main(int argc, char** argv) {
  using namespace zafuzz_make_leader_seeds;
  if (argc != 2) return 2;
  zafuzz::runtimeUp();
  zafuzz_leader_readers::classesUp();
  for (int v = 0; v < zafuzz_leader_readers::kVersionCount; ++v) {
    dwgSeed(argv[1], false, v);
    dwgSeed(argv[1], true, v);
  }
  // The count in group 76 has to agree with the points: here 4, with x running 0, 4, 6.18 and back
  // to 6. The spline text below has 3 and three points.
  const std::string dxf = "100\nAcDbLeader\n3\nStandard\n71\n1\n72\n0\n73\n3\n75\n1\n76\n4\n"
                          "10\n0 0 0\n10\n4 3 0\n10\n6.18 3 0\n10\n6 3 0\n211\n1 0 0\n210\n0 0 1\n";
  seedFile(std::string(argv[1]) + "/dxf-hook", zafuzz_leader_readers::kDxfMode, dxf);
  const std::string spline = "100\nAcDbLeader\n72\n1\n73\n0\n74\n0\n76\n3\n10\n0 0 0\n10\n4 3 0\n10\n6 3 0\n"
                             "40\n0.18\n41\n0.8\n213\n0 -0.09 0\n";
  // The two DXF seeds differ in the head byte as well, kDxfMode for the hooked one and one more
  // for the spline.
  seedFile(std::string(argv[1]) + "/dxf-spline", zafuzz_leader_readers::kDxfMode + 1, spline);
  return 0;
}
