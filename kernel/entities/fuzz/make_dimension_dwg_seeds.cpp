// Writes the starting seeds of the dimension_dwg fuzz target: each record
// with a few values set, written by its DWG writer for each version,
// behind the version and record bytes the target reads first.
//
//   za_entities_fuzz_make_dimension_dwg_seeds <seeds/dimension_dwg folder>
#include <cstdio>
#include <string>

#include "dimension_dwg.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

namespace zafuzz_make_dimension_dwg {
void seedFill(ZaDbObject* record) {
  if (ZaSmartPtr<ZaDbDimension> dim = ZaDbDimension::cast(record)) {
    dim->setDimensionText(L"<> mm");
    dim->setTextPosition(ZaGePoint3d(4, 5, 0));
    dim->useSetTextPosition();
  } else if (ZaSmartPtr<ZaDbDimStyleTableRecord> style = ZaDbDimStyleTableRecord::cast(record)) {
    style->setName(L"Arch");
  }
}

void seedWrite(const std::string& folder, int which, int v) {
  using namespace zafuzz_dimension_dwg;
  ZaSmartPtr<ZaDbObject> record = newRecord(which);
  seedFill(record.get());
  ZaBinaryData data;
  ZaStaticRxObject<StreamBase> s;
  s.version = kVersions[v];
  s.openW(data);
  record->dwgOutFields(&s);
  s.close();
  const std::string name = folder + "/seed-" + std::to_string(which) + "-" + std::to_string(v);
  std::FILE* f = std::fopen(name.c_str(), "wb");
  if (!f) return;
  const unsigned char head[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(which)};
  std::fwrite(head, 1, 2, f);
  std::fwrite(data.asArrayPtr(), 1, data.length(), f);
  std::fclose(f);
}
}  // namespace zafuzz_make_dimension_dwg

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  zafuzz::runtimeUp();
  zafuzz_dimension_dwg::classesUp();
  for (int which = 0; which < zafuzz_dimension_dwg::kRecordCount; ++which)
    for (int v = 0; v < zafuzz_dimension_dwg::kVersionCount; v += 2)
      zafuzz_make_dimension_dwg::seedWrite(argv[1], which, v);
  return 0;
}
