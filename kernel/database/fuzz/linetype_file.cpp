// Fuzz target of the linetype definition file reader. The first byte picks
// the duplicate mode and the text format, the rest is the file, read into a
// new drawing with every linetype selected. Only the reader's documented
// errors may come out; a drawing that took linetypes is written again.
#include <cstdint>
#include <vector>

#include "database/symtab/ZaDbLinetypeFile.h"
#include "database/testsupport/ZaDbSysVarTestSupport.h"
#include "runtime/io/ZaFlatMemStream.h"
#include "runtime/io/ZaMemoryStream.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

namespace {
constexpr ZaDb::TextFileEncoding kFormats[] = {
    ZaDb::kTextEncodingDefault, ZaDb::kTextEncodingAnsi,    ZaDb::kTextEncodingUtf8,
    ZaDb::kTextEncodingUtf16LE, ZaDb::kTextEncodingUtf16BE, ZaDb::kTextEncodingUtf32LE,
    ZaDb::kTextEncodingUtf32BE, ZaDb::TextFileEncoding(-1)};

zatest_sysvar_support::SysVarRuntime& runtime() {
  static auto* rt = [] {
    zafuzz::runtimeUp();
    return new zatest_sysvar_support::SysVarRuntime;
  }();
  return *rt;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  zatest_sysvar_support::SysVarRuntime& rt = runtime();
  const auto mode = ZaDb::DuplicateLinetypeLoading(data[0] % 3);
  const ZaDb::TextFileEncoding format = kFormats[(data[0] >> 2) % std::size(kFormats)];
  std::vector<std::uint8_t> file(data + 1, data + size);
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  ZaSmartPtr<ZaFlatMemStream> stream = ZaFlatMemStream::createNew(file.data(), file.size());
  try {
    zadbLoadLineTypes(db.get(), stream.get(), L"*", mode, format);
  } catch (const ZaError& e) {
    zafuzz::expectCode(e, {eUndefinedLineType, eDuplicateRecordName, eInvalidSymbolTableName, eInvalidInput});
    return 0;
  }
  ZaSmartPtr<ZaMemoryStream> out = ZaMemoryStream::createNew(4096);
  zaDbSaveLineTypeFile(*db, *out, format);
  return 0;
}
