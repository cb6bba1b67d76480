// Fuzz target of the section record readers: the first byte picks the
// reader (low bit: DWG bit stream or DXF items, see FuzzDxfItems.h; next
// bit: the section or its settings); the rest is the record's own fields.
// A read either succeeds or ends in a ZaError; vertex and record counts
// never size an array beyond the record. What a section read is then
// checked: its front count within its vertices, and its outline closed
// and drawn-from quantities computed without failing.
#include <cstdint>

#include "database/object/ZaResBuf.h"
#include "database/testsupport/FuzzDxfItems.h"
#include "dwgio/dwg/ZaDwgStream.h"
#include "entities/section/ZaDbSection.h"
#include "entities/section/ZaDbSectionSettings.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

namespace {
class SectionFuzzStreamBase : public ZaDwgStream {
 public:
  ZaDb::FilerType filerType() const override { return ZaDb::kFileFiler; }
  ZaDb::DwgVersion dwgVersion(ZaDb::MaintReleaseVer* = nullptr) const override { return ZaDb::kDHL_1024; }
};

void useSection(ZaDbSectionImpl& r) {
  zafuzz::check(r.m_frontCount >= 0 && unsigned(r.m_frontCount) <= r.m_vertices.size(),
                "a front count beyond the vertices held");
  (void)r.normal();
  (void)r.viewingDirection();
  ZaGeVector3d u, v;
  (void)r.plane(u, v);
  // Closing the outline only ever appends a bounded number of vertices.
  const unsigned before = r.m_vertices.size();
  r.createBackVertices();
  zafuzz::check(r.m_vertices.size() <= before + 3, "back vertices grew the outline without bound");
}

template <class Read>
void readDxf(const std::uint8_t* data, std::size_t size, Read read) {
  ZaStaticRxObject<zafuzz_db::FuzzDxfItemsBase> filer;
  filer.decode(data, size);
  read(&filer);
}

template <class Read>
void readDwg(const std::uint8_t* data, std::size_t size, Read read) {
  ZaBinaryData bytes;
  for (std::size_t i = 0; i < size; ++i) bytes.append(data[i]);
  ZaStaticRxObject<SectionFuzzStreamBase> stream;
  stream.openR(&bytes);
  read(&stream);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zafuzz::runtimeUp();
  if (size < 1) return 0;
  static const bool classes = [] {
    if (!ZaResBuf::desc()) ZaResBuf::rxInit();
    return true;
  }();
  (void)classes;
  const bool dxf = (data[0] & 1) != 0, settings = (data[0] & 2) != 0;
  ZaDbSectionImpl section;
  ZaDbSectionSettingsImpl options;
  try {
    if (dxf && settings) {
      readDxf(data + 1, size - 1, [&](ZaDbDxfFiler* f) {
        const ZaResult result = options.dxfInSettings(f);
        zafuzz::check(result == eOk || result == eBadDxfSequence, "an undocumented settings read result");
      });
    } else if (dxf) {
      readDxf(data + 1, size - 1, [&](ZaDbDxfFiler* f) { section.dxfInSection(f); });
    } else if (settings) {
      readDwg(data + 1, size - 1, [&](ZaDbDwgFiler* f) { options.dwgInSettings(f); });
    } else {
      readDwg(data + 1, size - 1, [&](ZaDbDwgFiler* f) { section.dwgInSection(f); });
    }
    if (!settings) useSection(section);
  } catch (const ZaError&) {
  }
  return 0;
}
