#include "ZaDxfDump.h"

#include "ZaDbDxfLoader.h"
#include "ZaDbDxfStandIn.h"
#include "ZaDbStub.h"
#include "ZaDxfTextCodec.h"

namespace zadxf_dump {

void dumpItems(const ZaDxfRawItems& items, std::ostream& out, bool skipHandle) {
  for (const ZaDxfRawItem& item : items) {
    if (skipHandle && (item.code == 5 || item.code == 105)) continue;
    out << ' ' << item.code << '=' << item.value;
  }
}

void dumpRecord(const ZaDbObjectId& id, std::ostream& out) {
  const auto* record = dynamic_cast<const ZaDbDxfStandIn*>(id->getObject());
  ZaDbStub* owner = id->owner();
  out << zadxf::handleText(std::uint64_t(id->handle())) << ' ' << (record ? record->recordName() : "?")
      << " owner=" << zadxf::handleText(owner ? std::uint64_t(owner->handle()) : 0);
  if (record) {
    out << " layer=" << record->layerText() << " |";
    dumpItems(record->items(), out, true);
  }
  out << '\n';
}

}  // namespace zadxf_dump

void zadbDumpDxf(const ZaDbDxfContents& contents, std::ostream& out) {
  for (const ZaDbDxfContents::HeaderVar& var : contents.header) {
    out << var.name << " =";
    zadxf_dump::dumpItems(var.items, out, false);
    out << '\n';
  }
  for (const ZaDbDxfContents::Section& section : contents.sections) {
    out << "SECTION " << section.name << '\n';
    if (section.keptRaw) {
      zadxf_dump::dumpItems(section.items, out, false);
      out << '\n';
    }
    for (const ZaDbObjectId& id : section.records) zadxf_dump::dumpRecord(id, out);
  }
}
