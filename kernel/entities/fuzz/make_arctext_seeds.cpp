// Writes the starting seeds of the arctext_record fuzz target: a text's own
// fields written by its DWG writer for R14, R2000 and 2018 behind the
// version byte, and a DXF seed of every group the reader knows.
//
//   za_entities_fuzz_make_arctext_seeds <seeds/arctext_record folder>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dwgio/dwg/ZaDwgStream.h"
#include "entities/arctext/ZaDbArcAlignedText.h"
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
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  zafuzz::runtimeUp();
  ZaDbObject::rxInit();
  ZaDbEntity::rxInit();
  const std::string folder = argv[1];
  ZaDbArcAlignedTextImpl r;
  r.m_textString = L"Arc text";
  r.m_radius = 10;
  r.m_endAngle = 3.0;
  r.m_offsetFromArc = 0.5;
  r.m_charSpacing = 0.25;
  r.m_alignment = kArcTextLeft;
  r.m_style.setTextSize(1.0);
  r.m_style.setUnderlined(true);
  const ZaDb::DwgVersion versions[] = {ZaDb::kDHL_1014, ZaDb::kDHL_1015, ZaDb::kDHL_1032};
  const char* names[] = {"dwg-r14", "dwg-r2000", "dwg-r2018"};
  for (int v = 0; v < 3; ++v) {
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
  code(0), dxf.push_back(2), dxf.push_back('A'), dxf.push_back('B');  // 1: text
  code(3), put(dxf, 0.0), put(dxf, 0.0);                              // 10: centre
  code(4), put(dxf, 10.0);                                            // 40: radius
  code(6), put(dxf, 1.0);                                             // 42: text size
  code(7), put(dxf, 0.25);                                            // 43: spacing
  code(12), put(dxf, 3.0);                                            // 51: end angle
  code(14), put(dxf, std::int16_t(2));                                // 71: direction
  code(15), put(dxf, std::int16_t(2));                                // 72: alignment
  code(19), put(dxf, std::int16_t(1));                                // 76: underlined
  code(23), put(dxf, std::int32_t(256));                              // 90: colour
  writeFile(folder + "/dxf-groups", dxf);
  return 0;
}
