// Fuzz target of the code-page data file: header, offset table and the
// double-byte blocks read on first use by the four double-byte code pages.
#include <cstdint>
#include <fstream>
#include <string>

#include <unistd.h>

#include "runtime/text/ZaCharMapper.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

namespace {

// The file the mapper is pointed at; one per process.
std::string dataFilePath() {
  static const std::string path = "/tmp/za_fuzz_voruvo_" + std::to_string(::getpid()) + ".dat";
  return path;
}

void convertAll() {
  for (ZaCodePageId cp : {CP_ANSI_932, CP_ANSI_936, CP_ANSI_949, CP_ANSI_950}) {
    ZaArray<wchar_t> wide;
    ZaCharMapper::multiByteToWideChar(cp, "\x82\xA0\xC4\xE3\xA4\xA4\x81\x40", 8, wide);
    ZaArray<char> narrow;
    ZaCharMapper::wideCharToMultiByte(cp, L"\x3042\x4F60\x4E2D\x3000", 4, narrow);
    ZaCharMapper::isConversionSupported(cp);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::ofstream(dataFilePath(), std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), std::streamsize(size));
  // A fresh table, so every input starts with nothing loaded.
  zaCleanupCodepageMapper();
  zaInitCodepageMapper();
  try {
    const ZaResult r = ZaCharMapper::initialize(ZaString(dataFilePath().c_str()));
    zafuzz::check(r == eOk || r == eIncorrectInitFileVersion, "initialize result");
    convertAll();
  } catch (const ZaError& e) {
    zafuzz::expectCode(e, {eEndOfFile});
  }
  ZaCharMapper::initialize(ZaString(L""));
  return 0;
}
