#include "ZaDxfDump.h"

#include "ZaDbDxfLoader.h"
#include "ZaDbDxfStandIn.h"
#include "ZaDbStub.h"
#include "ZaDxfCode.h"
#include "ZaDxfTextCodec.h"
#include "ZaStrToD.h"

namespace zadxf_dump {

/// The value as the reader takes it, so that text and binary files of the
/// same drawing dump the same: numbers parsed, handles without zeros.
std::string normalized(const ZaDxfRawItem& item) {
  ZaDxfCode::Type kind = ZaDxfCode::_getType(item.code == 1003 ? 1001 : item.code);
  switch (kind) {
    case ZaDxfCode::kKindBool:
    case ZaDxfCode::kKindInt8:
    case ZaDxfCode::kKindInt16:
    case ZaDxfCode::kKindInt32:
    case ZaDxfCode::kKindInt64:
      return std::to_string(zadxf::parseInt64(item.value.c_str()));
    case ZaDxfCode::kKindReal:
    case ZaDxfCode::kKindAngle:
    case ZaDxfCode::kKindPoint:
      // Binary files keep no negative zero.
      return zadxf::exactDouble(zaStrToD(item.value.c_str()) + 0.0);
    default:
      break;
  }
  if (ZaDxfCode::isObjectIdKind(kind)) return zadxf::handleText(std::uint64_t(ZaDbHandle(item.value.c_str())));
  return item.value;
}

void dumpItems(const ZaDxfRawItems& items, std::ostream& out, bool skipHandle) {
  for (const ZaDxfRawItem& item : items) {
    if (skipHandle && (item.code == 5 || item.code == 105)) continue;
    out << ' ' << item.code << '=' << normalized(item);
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
