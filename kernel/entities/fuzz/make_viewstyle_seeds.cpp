// Writes the seeds of the viewstyle_record fuzz target: the detail and
// section styles of an imperial drawing's defaults through the DWG bit
// stream (file and copy filers) and as DXF items, each behind the byte
// that picks the reader.
//
//   za_entities_fuzz_make_viewstyle_seeds <seeds/viewstyle_record folder>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "database/object/ZaResBuf.h"
#include "database/testsupport/FuzzDxfItems.h"
#include "dwgio/dwg/ZaDwgStream.h"
#include "entities/viewstyle/ZaDbDetailViewStyle.h"
#include "entities/viewstyle/ZaDbSectionViewStyle.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

namespace {
// Supplies the two answers a record writer asks of its stream: the version is fixed, while the
// filer type can be set for each seed.
class SeedStreamBase : public ZaDwgStream {
 public:
  ZaDb::FilerType type = ZaDb::kFileFiler;
  ZaDb::FilerType filerType() const override { return type; }
  ZaDb::DwgVersion dwgVersion(ZaDb::MaintReleaseVer* = nullptr) const override { return ZaDb::kDHL_1032; }
};

// Puts the reader's byte before the record. If the file can't be opened, this seed is skipped and
// the caller isn't told.
void save(const std::string& path, unsigned char head, const std::vector<std::uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  std::fwrite(&head, 1, 1, f);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// Runs the given writer on a stream over a local buffer and returns a copy of the bytes, so the
// result outlives both.
template <class Write>
std::vector<std::uint8_t> dwgBytes(ZaDb::FilerType type, Write write) {
  ZaBinaryData data;
  ZaStaticRxObject<SeedStreamBase> s;
  // Set before the writer runs, since a record may depend on the filer type it is asked to write
  // for.
  s.type = type;
  s.openW(data);
  write(&s);
  // Closed before the buffer is copied, so that the copy is taken from a finished stream.
  s.close();
  return std::vector<std::uint8_t>(data.asArrayPtr(), data.asArrayPtr() + data.length());
}

/// The items in the fuzz filer's coding (FuzzDxfItems.h).
std::vector<std::uint8_t> dxfBytes(const zafuzz_db::FuzzDxfItems& filer) {
  using K = ZaDxfCode;
  std::vector<std::uint8_t> out;
  // Copies n raw bytes in the machine's own order; n has to match the size of the variable passed.
  auto put = [&](const void* p, std::size_t n) {
    const auto* b = static_cast<const std::uint8_t*>(p);
    out.insert(out.end(), b, b + n);
  };
  for (const auto& rb : filer.items) {
    const std::int16_t code = std::int16_t(rb->restype());
    put(&code, 2);
    const K::Type kind = K::_getType(code);
    if (K::isTextKind(kind)) {
      const std::wstring w(rb->getString().c_str());
      // The length has to fit one byte, and the loop below stops at the same n, so the count and
      // the characters agree: a text of 300 gives 255 and its first 255 characters.
      const std::uint8_t n = std::uint8_t(std::min<std::size_t>(w.size(), 255));
      put(&n, 1);
      for (std::size_t i = 0; i < n; ++i) out.push_back(std::uint8_t(w[i]));
    } else if (kind == K::kKindBool || kind == K::kKindInt8) {
      // Both kinds take a single byte, so they share a branch and differ only in the getter.
      out.push_back(std::uint8_t(kind == K::kKindBool ? rb->getBool() : rb->getInt8()));
    } else if (kind == K::kKindInt16) {
      const std::int16_t v = rb->getInt16();
      put(&v, 2);
    } else if (kind == K::kKindInt32) {
      const std::int32_t v = rb->getInt32();
      put(&v, 4);
    } else if (kind == K::kKindReal || kind == K::kKindAngle) {
      const double v = rb->getDouble();
      put(&v, 8);
    } else {
      // Kinds not named above are written as an eight-byte handle value.
      const std::uint64_t v = std::uint64_t(rb->getHandle());
      put(&v, 8);
    }
  }
  return out;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  zafuzz::runtimeUp();
  // The DXF items are result buffers.
  static const bool classes = [] {
    // Registers the class only if it has no descriptor yet, so that it isn't registered twice.
    if (!ZaResBuf::desc()) ZaResBuf::rxInit();
    return true;
  }();
  (void)classes;
  const std::string dir = argv[1];
  ZaDbDetailViewStyleImpl detail;
  detail.m_labelPattern = L"%<\\AcVar ViewDetailId>%";
  ZaDbSectionViewStyleImpl section;
  // The angles are in radians: 0, 90 and 15 degrees.
  for (double a : {0.0, 1.5707963267948966, 0.2617993877991494}) section.m_hatchAngles.append(a);
  // In the head bytes of these seeds bit 0 means DXF, bit 1 the section style and bit 2 the copy
  // filer: 0 is the detail style as DWG, 3 the section style as DXF.
  save(dir + "/dwg-detail", 0, dwgBytes(ZaDb::kFileFiler, [&](ZaDwgStream* s) { detail.dwgOutDetail(s); }));
  save(dir + "/dwg-section", 2, dwgBytes(ZaDb::kFileFiler, [&](ZaDwgStream* s) { section.dwgOutSection(s); }));
  // The same section as in the seed before, with only the filer type changed; the head is 2 | 4 =
  // 6.
  save(dir + "/dwg-section-copy", 6, dwgBytes(ZaDb::kCopyFiler, [&](ZaDwgStream* s) { section.dwgOutSection(s); }));
  // One filer for each style, as the items gather in it and dxfBytes writes out all it holds.
  zafuzz_db::FuzzDxfItems d, s;
  detail.dxfOutDetail(&d);
  section.dxfOutSection(&s);
  save(dir + "/dxf-detail", 1, dxfBytes(d));
  save(dir + "/dxf-section", 3, dxfBytes(s));
  return 0;
}
