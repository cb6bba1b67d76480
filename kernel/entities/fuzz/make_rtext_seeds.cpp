// Writes the starting seeds of the rtext_record fuzz target: a text's own
// fields written by its DWG writer for R14, R2000 and 2018 behind the
// version byte (a file text and an expression with list macros), and a DXF
// seed of every group the reader knows, long contents in pieces.
//
//   za_entities_fuzz_make_rtext_seeds <seeds/rtext_record folder>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dwgio/dwg/ZaDwgStream.h"
#include "entities/rtext/RText.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

namespace {
class SeedStreamBase : public ZaDwgStream {
 public:
  ZaDb::DwgVersion version = ZaDb::kDHL_1015;
  ZaDb::FilerType filerType() const override { return ZaDb::kFileFiler; }
  ZaDb::DwgVersion dwgVersion(ZaDb::MaintReleaseVer* = nullptr) const override { return version; }
};

void writeFile(const std::string& name, const std::vector<unsigned char>& bytes) {
  std::FILE* f = std::fopen(name.c_str(), "wb");
  if (!f) return;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

template <class T>
void put(std::vector<unsigned char>& out, T v) {
  unsigned char b[sizeof(T)];
  std::memcpy(b, &v, sizeof(T));
  out.insert(out.end(), b, b + sizeof(T));
}

void putString(std::vector<unsigned char>& out, const std::string& s) {
  out.push_back(static_cast<unsigned char>(s.size()));
  out.insert(out.end(), s.begin(), s.end());
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  zafuzz::runtimeUp();
  ZaDbObject::rxInit();
  ZaDbEntity::rxInit();
  const std::string folder = argv[1];
  RTextImpl r;
  r.m_point = ZaGePoint3d(1, 2, 0);
  r.m_rotation = 0.5;
  r.m_height = 2.5;
  const ZaDb::DwgVersion versions[] = {ZaDb::kDHL_1014, ZaDb::kDHL_1015, ZaDb::kDHL_1032};
  const char* names[] = {"dwg-r14", "dwg-r2000", "dwg-r2018"};
  for (int v = 0; v < 3; ++v) {
    r.m_flags = std::int16_t(v == 0 ? 0 : v);
    r.m_contents = v == 0 ? L"notes.txt" : L"$(XREFS,3,-,;) $(images,12) $(+,1,2)";
    ZaBinaryData data;
    ZaStaticRxObject<SeedStreamBase> s;
    s.version = versions[v];
    s.openW(data);
    r.dwgOutRecord(&s);
    s.close();
    std::vector<unsigned char> bytes{static_cast<unsigned char>(v)};
    bytes.insert(bytes.end(), data.asArrayPtr(), data.asArrayPtr() + data.length());
    writeFile(folder + "/" + names[v], bytes);
  }
  // DXF: code index, then the value (strings: length byte and bytes), in
  // the order of the target's code table.
  std::vector<unsigned char> dxf{3};
  const auto code = [&](unsigned char index) { dxf.push_back(index); };
  code(2), put(dxf, 1.0), put(dxf, 2.0);           // 10: point
  code(3), put(dxf, 1.5);                          // 40: height
  code(4), put(dxf, 30.0);                         // 50: rotation
  code(5), put(dxf, std::int16_t(3));              // 70: expression with sequences
  code(6), put(dxf, 0.0), put(dxf, 0.0);           // 210: normal
  code(1), putString(dxf, std::string(250, 'x'));  // 3: a piece
  code(0), putString(dxf, "$(XREFS,2,\\P)");       // 1: the rest
  writeFile(folder + "/dxf-groups", dxf);
  return 0;
}
