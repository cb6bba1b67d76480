// Writes the DWG seeds of the underlay_record fuzz target: a reference of
// six clip points, one with an inverted clip written by a copy filer (so
// with its polygon), and a definition, each behind the byte that picks
// the reader.
//
//   za_entities_fuzz_make_underlay_seeds <seeds/underlay_record folder>
#include <cstdio>
#include <string>

#include "dwgio/dwg/ZaDwgStream.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

namespace {
class SeedStreamBase : public ZaDwgStream {
 public:
  ZaDb::FilerType type = ZaDb::kFileFiler;
  ZaDb::FilerType filerType() const override { return type; }
  ZaDb::DwgVersion dwgVersion(ZaDb::MaintReleaseVer* = nullptr) const override { return ZaDb::kDHL_1024; }
};

template <class Write>
void seed(const std::string& path, unsigned char head, ZaDb::FilerType type, Write write) {
  ZaBinaryData data;
  ZaStaticRxObject<SeedStreamBase> s;
  s.type = type;
  s.openW(data);
  write(&s);
  s.close();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  std::fwrite(&head, 1, 1, f);
  std::fwrite(data.asArrayPtr(), 1, data.length(), f);
  std::fclose(f);
}

void reference(ZaDwgStream* s, std::uint8_t flags, int points, bool polygon) {
  s->wrVector3d(ZaGeVector3d(0, 0, 1));
  s->wrPoint3d(ZaGePoint3d(1508.5, 1954.8, 0));
  s->wrDouble(0.0872664626);
  for (int i = 0; i < 3; ++i) s->wrDouble(1.1);
  s->wrHardPointerId(ZaDbObjectId());
  s->wrUInt8(flags);
  s->wrUInt8(67);
  s->wrUInt8(12);
  s->wrInt32(points);
  for (int i = 0; i < points; ++i) s->wrPoint2d(ZaGePoint2d(i % 3, i / 2 + (i & 1)));
  if (!polygon) return;
  s->wrInt16(4);
  for (const ZaGePoint2d& p : {ZaGePoint2d(0, 0), ZaGePoint2d(7, 0), ZaGePoint2d(7, 9), ZaGePoint2d(0, 9)})
    s->wrPoint2d(p);
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  zafuzz::runtimeUp();
  const std::string dir = argv[1];
  seed(dir + "/dwg-reference", 0, ZaDb::kFileFiler, [](ZaDwgStream* s) { reference(s, 30, 6, false); });
  seed(dir + "/dwg-inverted-copy", 4, ZaDb::kCopyFiler, [](ZaDwgStream* s) { reference(s, 31, 5, true); });
  seed(dir + "/dwg-definition", 2, ZaDb::kFileFiler, [](ZaDwgStream* s) {
    s->wrString(ZaString(L"../../../dxf.pdf"));
    s->wrString(ZaString(L"1"));
  });
  return 0;
}
