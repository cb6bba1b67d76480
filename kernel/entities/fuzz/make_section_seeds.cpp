// Writes the seeds of the section_record fuzz target: a jogged boundary
// section and a settings object with changed records, each as a DWG record
// and as DXF items (FuzzDxfItems.h), behind the byte that picks the reader.
//
//   za_entities_fuzz_make_section_seeds <seeds/section_record folder>
#include <cstdio>
#include <cstring>
#include <string>

#include "database/object/ZaDxfCode.h"
#include "database/object/ZaResBuf.h"
#include "database/testsupport/FuzzDxfItems.h"
#include "dwgio/dwg/ZaDwgStream.h"
#include "entities/section/ZaDbSection.h"
#include "entities/section/ZaDbSectionSettings.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

namespace {
// The version is fixed, so these seeds carry no version byte and the head byte is free to choose
// the reader.
class SeedStreamBase : public ZaDwgStream {
 public:
  ZaDb::FilerType filerType() const override { return ZaDb::kFileFiler; }
  ZaDb::DwgVersion dwgVersion(ZaDb::MaintReleaseVer* = nullptr) const override { return ZaDb::kDHL_1024; }
};

// Puts the reader byte before the body. A file that can't be opened is skipped and main still
// returns 0.
void save(const std::string& path, unsigned char head, const std::string& body) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  std::fwrite(&head, 1, 1, f);
  std::fwrite(body.data(), 1, body.size(), f);
  std::fclose(f);
}

// Runs the given writer on a fresh stream in memory and returns the raw record, so section and
// settings share the set-up. The bytes are copied out after the stream is closed.
template <class Write>
std::string dwg(Write write) {
  ZaBinaryData data;
  ZaStaticRxObject<SeedStreamBase> s;
  s.openW(data);
  write(&s);
  s.close();
  return std::string(reinterpret_cast<const char*>(data.asArrayPtr()), data.length());
}

/// The items in the fuzz filer's byte form.
std::string encode(const std::vector<ZaSmartPtr<ZaResBuf>>& items) {
  // Items are packed with no separators: a two-byte code, then a value whose size follows from the
  // kind of the code. The reader of these bytes must derive the same kind, or it loses its place
  // for the rest of the seed.
  std::string out;
  auto put = [&](const void* p, std::size_t n) { out.append(static_cast<const char*>(p), n); };
  for (const ZaSmartPtr<ZaResBuf>& rb : items) {
    const std::int16_t code = std::int16_t(rb->restype());
    put(&code, 2);
    const ZaDxfCode::Type kind = ZaDxfCode::_getType(code);
    if (ZaDxfCode::isTextKind(kind)) {
      std::string text;
      for (wchar_t c : std::wstring(rb->getString().c_str())) text += char(c);
      // One length byte precedes the text, and exactly that many bytes follow: "HIDDEN" is stored
      // as 6 and its six letters.
      const std::uint8_t n = std::uint8_t(text.size());
      put(&n, 1), put(text.data(), n);
    } else if (kind == ZaDxfCode::kKindInt16) {
      const std::int16_t v = rb->getInt16();
      put(&v, 2);
    } else if (kind == ZaDxfCode::kKindInt32) {
      const std::int32_t v = rb->getInt32();
      put(&v, 4);
    } else if (kind == ZaDxfCode::kKindReal || kind == ZaDxfCode::kKindAngle) {
      const double v = rb->getDouble();
      put(&v, 8);
    } else if (kind == ZaDxfCode::kKindPoint) {
      const ZaGePoint3d p = rb->getPoint3d();
      const double v[3] = {p.x, p.y, p.z};
      // A point takes 24 bytes, three doubles of 8, with z included even when it is zero.
      put(v, 24);
    } else {
      // The remaining kinds are stored as eight zero bytes. The item's own value is dropped, but
      // its code and its place in the order are kept.
      const std::uint64_t v = 0;
      put(&v, 8);
    }
  }
  return out;
}

// Collects what a DXF writer puts out as items, then packs them with encode.
template <class Write>
std::string dxf(Write write) {
  ZaStaticRxObject<zafuzz_db::FuzzDxfItemsBase> filer;
  write(&filer);
  // The subclass marker is the caller's: the readers start after it.
  if (!filer.items.empty() && filer.items.front()->restype() == 100) filer.items.erase(filer.items.begin());
  return encode(filer.items);
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  zafuzz::runtimeUp();
  // The initializer of a static runs once, and the desc() test keeps ZaResBuf from being
  // registered again if the runtime has already done so.
  static const bool classes = [] {
    if (!ZaResBuf::desc()) ZaResBuf::rxInit();
    return true;
  }();
  (void)classes;
  const std::string dir = argv[1];
  ZaDbSectionImpl section;
  for (const ZaGePoint3d& p : {ZaGePoint3d(0, 0, 0), ZaGePoint3d(4, 0, 0), ZaGePoint3d(4, 20, 0)})
    section.m_vertices.push_back(p);
  // This equals the number of vertices added above, so a change to the list of points needs a
  // change here too.
  section.m_frontCount = 3;
  section.m_verticalDir = ZaGeVector3d(0, 0, 1);
  section.m_name = L"Section Plane(1)";
  section.setState(ZaDbSection::kBoundary);
  ZaDbSectionSettingsImpl settings;
  // The callback gets each visited record by reference, so the linetype is changed in the settings
  // themselves and not in a copy.
  settings.forEachKind(ZaDbSectionSettings::kType3d, 3, [](ZaDbSectionSettingsImpl::GeometrySettings& g) {
    g.linetype = L"HIDDEN";
  });
  // writeRecord returns the record to be changed. The default id appended to it gives the list of
  // sources one entry, so its count is not zero.
  settings.writeRecord(ZaDbSectionSettings::kTypeLive, 8).sourceObjects.push_back(ZaDbObjectId());
  // Heads 0 and 1 are the section and 2 and 3 the settings. In each pair the even one is DWG and
  // the odd one DXF.
  save(dir + "/dwg-section", 0, dwg([&](ZaDwgStream* s) { section.dwgOutSection(s); }));
  save(dir + "/dwg-settings", 2, dwg([&](ZaDwgStream* s) { settings.dwgOutSettings(s); }));
  save(dir + "/dxf-section", 1, dxf([&](ZaDbDxfFiler* f) { section.dxfOutSection(f); }));
  save(dir + "/dxf-settings", 3, dxf([&](ZaDbDxfFiler* f) { settings.dxfOutSettings(f); }));
  return 0;
}
