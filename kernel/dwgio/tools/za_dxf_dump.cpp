// Test tool: reads a DXF file and prints one line per header variable and
// per record (zadbDumpDxf), then the warnings of the read on stderr. With
// OUT.dxf it also writes the drawing there, in the version named by an
// $ACADVER text ("AC1009" ...) or in the version read.
#include <cstdio>
#include <fstream>
#include <iostream>

#include "../fuzz/ZaDxfToolRuntime.h"
#include "dwgio/dxf/ZaDbDxfLoader.h"
#include "dwgio/dxf/ZaDxfDump.h"
#include "database/filing/ZaDbDwgVersion.h"
#include "dwgio/module/ZaDbIOModuleImpl.h"
#include "runtime/io/ZaMemoryStream.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 4) {
    std::fprintf(stderr, "usage: za_dxf_dump FILE.dxf [OUT.dxf [ACADVER]]\n");
    return 2;
  }
  zadxftool::drawingRuntimeUp();
  try {
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    ZaSmartPtr<ZaStreamBuf> file = zadxftool::openForRead(argv[1]);
    ZaSmartPtr<ZaDbFilerControllerImpl> controller = zadbReadDrawing(db.get(), file.get(), nullptr);
    auto* loader = controller->castToDxfLoader();
    if (loader) zadbDumpDxf(db.get(), loader->contents(), std::cout);
    if (loader && argc >= 3) {
      ZaDb::DwgVersion version = argc == 4 ? ZaDb::DwgVersionFromStr(argv[3]) : db->originalFileVersion();
      ZaSmartPtr<ZaMemoryStream> out = ZaMemoryStream::createNew(65536);
      zadbWriteDxf(db.get(), loader->contents(), out.get(), ZaDb::kDxf, version, 16);
      std::string bytes(out->length(), '\0');
      out->seek(0, ZaDb::kSeekFromStart);
      if (!bytes.empty()) out->getBytes(bytes.data(), std::uint32_t(bytes.size()));
      std::ofstream(argv[2], std::ios::binary) << bytes;
    }
    for (const ZaString& w : controller->warnings()) std::cerr << "warning: " << (const char*)w << '\n';
  } catch (const ZaError& e) {
    std::cerr << "error " << int(e.code()) << '\n';
    return 1;
  }
  return 0;
}
