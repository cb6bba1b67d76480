// Writes the paged seeds of the dwg_file fuzz target (ZaDwgPagedSeeds.h)
// into a folder, whole, cut and with one byte flipped.
//
//     usage: za_dwg_paged_seeds FOLDER
#include <cstdio>
#include <fstream>
#include <string>

#include "../fuzz/ZaDwgPagedSeeds.h"
#include "../fuzz/ZaDxfToolRuntime.h"
#include "database/database/ZaDbSummaryInfo.h"
#include "dwgio/dwg/paged/ZaDwgHostCrypt.h"
#include "dwgio/dwg/ZaDwgSaveAs.h"

namespace zaseeds_tool {

// Builds six drawings as byte vectors in memory and passes each to one helper that writes three
// files from it, eighteen in all. main brings the runtime up first, since both its own database
// and the one behind the enciphered drawing are created after that. The target folder must already
// exist, as opening a file stream creates no directories.
void save(const std::string& path, const zaseeds::Bytes& data) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
}

void saveForms(const std::string& folder, const std::string& name, const zaseeds::Bytes& data) {
  save(folder + "/" + name + ".dwg", data);
  save(folder + "/" + name + "_cut.dwg", zaseeds::Bytes(data.begin(), data.begin() + std::ptrdiff_t(data.size() / 2)));
  zaseeds::Bytes flipped = data;
  // With 1000 bytes the flip hits byte 750, which lies in the half the cut file drops. The data
  // must not be empty, or there is no byte to index.
  flipped[flipped.size() * 3 / 4] ^= 0x20;
  save(folder + "/" + name + "_flipped.dwg", flipped);
}

/// A new drawing saved as R2004 with its data and properties enciphered
/// (password "seed").
zaseeds::Bytes protectedR2004() {
  zadxftool::registerOnce<ZaDbDatabaseSummaryInfo>();
  zadwgUseHostCrypt();
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  db->initialize();
  ZaSecurityParams params;
  params.nFlags = 3;
  params.password = L"seed";
  db->setSecurityParams(params);
  zaseeds::Bytes out;
  zadwgSaveAs(db.get(), ZaDb::kDHL_1800, out);
  // The factory is a setting that outlives this function, so it is cleared once the drawing is
  // saved.
  zadwgSetCryptFactory(nullptr);
  return out;
}

}  // namespace zaseeds_tool

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: za_dwg_paged_seeds FOLDER\n");
    return 2;
  }
  using namespace zaseeds;
  zadxftool::drawingRuntimeUp();
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  using zaseeds_tool::saveForms;
  saveForms(argv[1], "ac1018", pagedR18("AC1018", Kind::r2004, db.get()));
  saveForms(argv[1], "ac1021", pagedR21());
  saveForms(argv[1], "ac1024", pagedR18("AC1024", Kind::r2010, nullptr));
  saveForms(argv[1], "ac1032", pagedR18("AC1032", Kind::r2013, nullptr));
  saveForms(argv[1], "ac1018_preview", pagedR18("AC1018", Kind::r2004, db.get(), true));
  saveForms(argv[1], "protected_ac1018", zaseeds_tool::protectedR2004());
  return 0;
}
