// Fuzz target of the typed XAttribute readers. The first byte picks what
// reads the rest: 0 to 4 the display style kinds made through the factory
// (XML record, view number, type filter, legend, azimuth and altitude),
// each written, read again and, for the XML record, read into a display
// style record and written from it; 5 the XML text parser (the rest taken
// as UTF-8); 6 a display style table whose XAttributes are the rest cut
// into payloads at 0xFF bytes (every second one a type filter), rebuilt,
// saved and rebuilt again; 7 to 14 the kinds with fixed payloads
// (annotation cell, ACS, template header and id, extended element type,
// KML placemark, the two clip volume kinds), each written and read again to the same payload. A reader
// may refuse its input only with eEndOfFile.
#include <cstdint>
#include <string>

#include "dgn/module/ZaDgnModule.h"
#include "dgn/views/ZaDgDisplayStyleTable.h"
#include "dgn/xattributes/ZaDgDisplayStyleXAttributes.h"
#include "dgn/xattributes/ZaDgFixedXAttributes.h"
#include "dgn/xattributes/ZaDgXAttributeSet.h"
#include "runtime/gi/RxRootInterfaces.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

namespace {
void moduleUp() {
  static const bool up = [] {
    zafuzz::runtimeUp();
    zarxLoadModuleInternal(L"VN_Db", zarxCreateModuleObject_For_ZaDgnModule);
    return true;
  }();
  (void)up;
}

constexpr std::uint32_t kHandlers[] = {kZaDgDisplayStyleExtHandlerId, kZaDgDisplayStyleNumberHandlerId,
                                       kZaDgDisplayStyleTypeFilterHandlerId, kZaDgDisplayStyleLegendHandlerId,
                                       kZaDgDisplayStyleAzimuthAltitudeHandlerId};

constexpr std::uint32_t kFixedHandlers[] = {
    ZaDgAnnotationCellXAttribute::kHandlerId,   ZaDgAcsXAttribute::kHandlerId,
    ZaDgTemplateHeaderXAttribute::kHandlerId,   ZaDgTemplateIdXAttribute::kHandlerId,
    ZaDgExtendedElementTypeXAttribute::kHandlerId, ZaDgKMLPlacemarkXAttribute::kHandlerId,
    ZaDgClipVolumeSettingsXAttribute::kHandlerId, ZaDgXRefClipVolumeSettingsXAttribute::kHandlerId};

ZaBinaryData bytesOf(const std::uint8_t* data, std::size_t size) {
  ZaBinaryData out;
  out.resize(ZaBinaryData::size_type(size));
  for (std::size_t i = 0; i < size; ++i) out.asArrayPtr()[i] = data[i];
  return out;
}

void asRecord(const ZaRxObjectPtr& object) {
  ZaSmartPtr<ZaDgDisplayStyleExtXAttribute> ext = ZaDgDisplayStyleExtXAttribute::cast(object.get());
  if (ext.isNull()) return;
  ZaSmartPtr<ZaDgDisplayStyleTableRecord> record =
      ZaDgDisplayStyleTableRecord::cast(ZaDgDisplayStyleTableRecord::desc()->create().get());
  auto* impl = static_cast<ZaDgDisplayStyleTableRecordImpl*>(record->impl());
  impl->loadFromXData(ext, ext->getXAttrId());
  ZaSmartPtr<ZaDgDisplayStyleExtXAttribute> out =
      ZaDgDisplayStyleExtXAttribute::cast(ZaDgDisplayStyleExtXAttribute::desc()->create().get());
  impl->saveToXData(out);
  ZaBinaryData payload;
  out->writeData(payload);
}

void readKind(std::uint32_t handlerId, const ZaBinaryData& payload) {
  ZaDgXAttributeFactory* factory = zadgGetXAttributeFactory();
  ZaRxObjectPtr object = factory->createObject(handlerId, 1, payload, nullptr);
  ZaDgXAttributePtr typed(object.get());
  ZaBinaryData written;
  typed->writeData(written);
  factory->createObject(handlerId, 1, written, nullptr);
  asRecord(object);
}

// What a fixed kind writes reads back to the same payload.
void readFixedKind(std::uint32_t handlerId, const ZaBinaryData& payload) {
  ZaDgXAttributeFactory* factory = zadgGetXAttributeFactory();
  ZaDgXAttributePtr first(factory->createObject(handlerId, 1, payload, nullptr).get());
  ZaBinaryData written, again;
  first->writeData(written);
  ZaDgXAttributePtr second(factory->createObject(handlerId, 1, written, nullptr).get());
  second->writeData(again);
  zafuzz::check(written == again, "fixed XAttribute payload changed on a second read");
}

void readTable(const std::uint8_t* data, std::size_t size) {
  ZaDgDisplayStyleTablePtr table = ZaDgDisplayStyleTable::cast(ZaDgDisplayStyleTable::desc()->create().get());
  ZaDgXAttributeSet* set = table->tableImpl()->xAttributeSetForWrite();
  std::size_t start = 0;
  for (std::uint32_t n = 0; start <= size; ++n) {
    std::size_t end = start;
    while (end < size && data[end] != 0xFF) ++end;
    const std::uint32_t handler = n % 2 ? kZaDgDisplayStyleTypeFilterHandlerId : kZaDgDisplayStyleExtHandlerId;
    set->addXAttributeData(ZaDgXAttributeData(handler, n / 2, bytesOf(data + start, end - start)));
    start = end + 1;
  }
  table->tableImpl()->loadFromXData();
  table->tableImpl()->saveToXData();
  table->tableImpl()->loadFromXData();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  moduleUp();
  if (size < 1) return 0;
  const std::uint8_t pick = data[0] % 15;
  try {
    if (pick < 5) {
      readKind(kHandlers[pick], bytesOf(data + 1, size - 1));
    } else if (pick == 5) {
      ZaDgXMLNode node;
      parseXMLString(ZaString(std::string(reinterpret_cast<const char*>(data + 1), size - 1).c_str(), CP_UTF_8), node,
                     data[0] & 0x80);
      ZaString text;
      createXMLString(text, node);
    } else if (pick == 6) {
      readTable(data + 1, size - 1);
    } else {
      readFixedKind(kFixedHandlers[pick - 7], bytesOf(data + 1, size - 1));
    }
  } catch (const ZaError& e) {
    zafuzz::expectCode(e, {eEndOfFile});
  }
  return 0;
}
