// Writes the seeds of the data_link_record fuzz target: a link with every
// field set, two targets and two custom data items, and one without custom
// data, as the test DWG filer's bytes and as DXF code and value lines of
// R2007 and R2018.
//
//   za_entities_fuzz_make_data_link_seeds <seeds/data_link_record>
#include <cstdio>
#include <string>

#include "database/object/ZaResBuf.h"
#include "entities/fields/ZaValue.h"
#include "entities/tables/ZaDbDataLink.h"
#include "runtime/testsupport/ZaFuzzSupport.h"
#include "table_records.h"

namespace {
// Writes one seed as the head byte followed by the body. Mode "wb" replaces a seed left by an
// earlier run. If the file can't be opened the seed is skipped without a message, so the folder
// has to exist beforehand.
void dataLinkSeedWrite(const std::string& path, std::uint8_t head, const std::string& body) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  std::fputc(head, f);
  std::fwrite(body.data(), 1, body.size(), f);
  std::fclose(f);
}

// With items false the link is returned before the two setCustomData calls, so the plain and the
// items seeds share all other fields.
ZaSmartPtr<ZaDbDataLink> dataLinkSeed(bool items) {
  ZaSmartPtr<ZaDbDataLink> link = ZaDbDataLink::createObject();
  ZaDbDataLinkImpl* d = link->linkImpl();
  d->dataAdapterId = ZaString(L"AcExcel");
  d->description = ZaString(L"Prices");
  d->connectionString = ZaString(L"prices.xlsx!Sheet1");
  d->updateOption = 0x40000;
  d->updateDirection = 1;
  d->updateStatus = 650;
  d->updateStatusMessage = ZaString(L"DataLink adapter not found");
  const std::int16_t time[7] = {2025, 2, 28, 23, 59, 59, 999};
  for (int i = 0; i < 7; ++i) d->updateTime[i] = time[i];
  if (!items) return link;
  const ZaValue number(3), text(ZaString(L"x"));
  link->setCustomData(ZaString(L"ACEXCEL_UPDATEOPTIONS"), &number);
  link->setCustomData(ZaString(L"ACEXCEL_CONNECTION_STRING"), &text);
  return link;
}

/// The DXF items as code and value lines (handles in hexadecimal).
std::string dataLinkSeedLines(const TestDxfFiler& f) {
  std::string out;
  for (const auto& rb : f.items) {
    const int code = rb->restype();
    std::string value;
    // The group code alone decides how the value is printed, so the getter called below has to
    // match the kind of that code.
    const ZaDxfCode::Type kind = ZaDxfCode::_getType(code);
    if (kind == ZaDxfCode::kKindString || kind == ZaDxfCode::kKindName) {
      const std::wstring w(rb->getString().c_str());
      // Each wide character is narrowed to one char, which keeps the ASCII texts set in
      // dataLinkSeed unchanged.
      value.assign(w.begin(), w.end());
    } else if (kind == ZaDxfCode::kKindInt16) {
      value = std::to_string(rb->getInt16());
    } else if (kind == ZaDxfCode::kKindInt32) {
      value = std::to_string(rb->getInt32());
    } else {
      // Kinds not handled above get this fixed hexadecimal text in place of the item's own value.
      value = "1F";
    }
    // An item takes two lines: an Int32 item of code 90 holding 3 becomes "90", then "3".
    out += std::to_string(code) + "\n" + value + "\n";
  }
  return out;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  zafuzz::runtimeUp();
  // The classes are registered before dataLinkSeed creates its first object.
  ZaResBuf::rxInit();
  ZaDbObject::rxInit();
  ZaValue::rxInit();
  ZaDbDataLink::rxInit();
  const std::string dir = argv[1];
  for (bool items : {false, true}) {
    ZaSmartPtr<ZaDbDataLink> link = dataLinkSeed(items);
    const std::string kind = items ? "items-" : "plain-";
    // v is both the index into kVersions and the low bits of the head byte, so the bytes written
    // here depend on the order of that table.
    for (std::uint8_t v : {1, 3}) {
      TestController ctrl;
      ctrl.version = zafuzz_table::kVersions[v];
      TestDwgFiler dwg;
      dwg.ctrl = &ctrl;
      link->dwgOutFields(&dwg);
      // Building the string from a pair of iterators keeps zero bytes, so binary data passes
      // through the same writer as the DXF text.
      dataLinkSeedWrite(dir + "/dwg-" + kind + std::to_string(v), v, std::string(dwg.bytes.begin(), dwg.bytes.end()));
      TestDxfFiler dxf;
      dxf.ctrl = &ctrl;
      link->dxfOutFields(&dxf);
      // Bit 4 marks DXF text: versions 1 and 3 give heads 5 and 7, while the DWG seeds have 1 and
      // 3.
      dataLinkSeedWrite(dir + "/dxf-" + kind + std::to_string(v), std::uint8_t(4 | v), dataLinkSeedLines(dxf));
    }
  }
  return 0;
}
