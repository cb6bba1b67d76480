// Measuring tool: reads every drawing under a folder and saves it as DWG of
// each written version and as text DXF of R12, R2000, R2018 and its own
// version and binary DXF, printing one line per save (file, form, size and
// a 64-bit FNV-1a digest of the bytes). Two builds whose outputs are equal
// write the same files; a change of a record's filers shows as the lines
// that differ.
//
//     usage: za_save_digests [FOLDER [OUT]]   (default ../shared/corpus)
//
// With OUT, each save is also written there, named after the file and form.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../fuzz/ZaDxfToolRuntime.h"
#include "database/symtab/ZaDbUCSTableRecord.h"
#include "database/symtab/ZaDbVXTableRecord.h"
#include "database/symtab/ZaDbViewTableRecord.h"
#include "dwgio/dwg/ZaDbFilerControllerImpl.h"
#include "dwgio/dwg/ZaDwgFileLoader.h"
#include "dwgio/dwg/ZaDwgSaveAs.h"
#include "dwgio/dxf/ZaDbDxfLoader.h"
#include "dwgio/module/ZaDbIOModuleImpl.h"
#include "runtime/io/ZaFlatMemStream.h"
#include "runtime/io/ZaMemoryStream.h"

namespace zasave_digests {
namespace fs = std::filesystem;

std::uint64_t fnv1a(const std::string& bytes) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
  return h;
}

/// Services whose GUIDs are numbered, so that a save that makes one for a
/// drawing without writes the same bytes in every run.
class CountingGuidServices : public RxSystemServicesImpl {
 public:
  ZaString createGuid() override {
    char text[48];
    std::snprintf(text, sizeof text, "{00000000-0000-0000-0000-%012llx}", ++m_count);
    return ZaString(text);
  }

 private:
  unsigned long long m_count = 0;
};

/// The folder saves are written into; empty: none.
fs::path g_out;

void print(const std::string& file, const std::string& form, const std::string& bytes) {
  if (!g_out.empty()) {
    std::string flat = file;
    std::replace(flat.begin(), flat.end(), '/', '_');
    std::ofstream(g_out / (flat + "." + form), std::ios::binary) << bytes;
  }
  std::printf("%s %s %zu %016llx\n", file.c_str(), form.c_str(), bytes.size(), (unsigned long long)fnv1a(bytes));
}

std::string dxfBytes(ZaDbDatabase* db, const ZaDbDxfContents& contents, ZaDb::SaveType type, ZaDb::DwgVersion v) {
  ZaSmartPtr<ZaMemoryStream> out = ZaMemoryStream::createNew(65536);
  zadbWriteDxf(db, contents, out.get(), type, v, 16);
  std::string bytes(out->length(), '\0');
  out->seek(0, ZaDb::kSeekFromStart);
  if (!bytes.empty()) out->getBytes(bytes.data(), std::uint32_t(bytes.size()));
  return bytes;
}

/// Runs one save, printing its digest or the error it threw.
template <class Save>
void saveOne(const std::string& file, const std::string& form, Save save) {
  try {
    print(file, form, save());
  } catch (const ZaError& e) {
    std::printf("%s %s error %d\n", file.c_str(), form.c_str(), int(e.code()));
  }
}

void digestsOf(const fs::path& path, const std::string& name) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaDbFilerControllerImpl> controller;
  try {
    ZaSmartPtr<ZaFlatMemStream> s = ZaFlatMemStream::createNew(bytes.data(), bytes.size());
    controller = zadbReadDrawing(db.get(), s.get(), nullptr);
  } catch (const ZaError& e) {
    std::printf("%s read error %d\n", name.c_str(), int(e.code()));
    return;
  }
  const ZaDwgFileLoader* dwg = dynamic_cast<const ZaDwgFileLoader*>(controller.get());
  ZaDbDxfLoader* dxf = controller->castToDxfLoader();
  const ZaDbDxfContents none;
  const ZaDbDxfContents& contents = dxf ? dxf->contents() : none;
  const ZaDb::DwgVersion own = controller->getDwgVer(nullptr);
  for (ZaDb::DwgVersion v : {ZaDb::kDHL_1009, ZaDb::kDHL_1015, ZaDb::kDHL_1032, own})
    saveOne(name, "dxf" + std::to_string(int(v)), [&] { return dxfBytes(db.get(), contents, ZaDb::kDxf, v); });
  saveOne(name, "dxb", [&] { return dxfBytes(db.get(), contents, ZaDb::kDxb, own); });
  for (ZaDb::DwgVersion v : {ZaDb::kDHL_1009, ZaDb::kDHL_1012, ZaDb::kDHL_1014, ZaDb::kDHL_1015, ZaDb::kDHL_1800,
                             ZaDb::kDHL_1021, ZaDb::kDHL_1024, ZaDb::kDHL_1027, ZaDb::kDHL_1032})
    saveOne(name, "dwg" + std::to_string(int(v)), [&] {
      std::vector<std::uint8_t> out;
      zadwgSaveAs(db.get(), v, out, dwg, 7);
      return std::string(out.begin(), out.end());
    });
}
}  // namespace zasave_digests

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  const fs::path root = argc > 1 ? argv[1] : "../shared/corpus";
  if (argc > 2) zasave_digests::g_out = argv[2];
  static ZaStaticRxObject<zasave_digests::CountingGuidServices> services;
  zarxInitialize(&services);
  zadxftool::drawingRuntimeUp();
  zadxftool::registerOnce<ZaDbViewTableRecord>();
  zadxftool::registerOnce<ZaDbViewTable>();
  zadxftool::registerOnce<ZaDbUCSTableRecord>();
  zadxftool::registerOnce<ZaDbUCSTable>();
  zadxftool::registerOnce<ZaDbVXTableRecord>();
  zadxftool::registerOnce<ZaDbVXTable>();
  std::vector<fs::path> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const std::string ext = it->path().extension().string();
    if (it->is_regular_file() && (ext == ".dwg" || ext == ".dxf" || ext == ".DWG" || ext == ".DXF"))
      files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());
  for (const fs::path& path : files) zasave_digests::digestsOf(path, fs::relative(path, root).string());
  return 0;
}
