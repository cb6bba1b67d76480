// Test tool: reads a DXF file and prints one line per header variable and
// per record (zadbDumpDxf), then the warnings of the read on stderr.
#include <cstdio>
#include <iostream>

#include "../fuzz/ZaDxfToolRuntime.h"
#include "ZaDbDxfLoader.h"
#include "ZaDxfDump.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: za_dxf_dump FILE.dxf\n");
    return 2;
  }
  zadxftool::drawingRuntimeUp();
  try {
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    ZaSmartPtr<ZaStreamBuf> file = zadxftool::openForRead(argv[1]);
    ZaSmartPtr<ZaDbFilerControllerImpl> controller = zadbReadDrawing(db.get(), file.get(), nullptr);
    auto* loader = controller->castToDxfLoader();
    if (loader) zadbDumpDxf(db.get(), loader->contents(), std::cout);
    for (const ZaString& w : controller->warnings()) std::cerr << "warning: " << (const char*)w << '\n';
  } catch (const ZaError& e) {
    std::cerr << "error " << int(e.code()) << '\n';
    return 1;
  }
  return 0;
}
