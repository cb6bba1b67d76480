// Fuzz target of the round-trip xrecord of visual styles: the bytes are the
// record's items (see FuzzDxfItems.h), which a style loaded from an older
// file applies. Applying stops at the first bad entry and never fails.
#include <cstdint>

#include "database/testsupport/FuzzDxfItems.h"
#include "database/testsupport/FuzzFlatIdFiler.h"
#include "runtime/gi/GiVariant.h"
#include "database/database/ZaDbDatabase.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbVisualStyle.h"
#include "database/objects/ZaDbXrecord.h"
#include "runtime/testsupport/ZaFuzzSupport.h"
#include "database/object/ZaResBuf.h"

namespace zafuzz_styleroundtrip {
void classesUp() {
  static const bool up = [] {
    zafuzz::runtimeUp();
    zafuzz_db::registerClasses<ZaDbObject, ZaResBuf, ZaDbFiler, ZaDbDwgFiler, ZaDbDxfFiler, ZaDbDatabase,
                               ZaDbDictionary, ZaDbXrecord, ZaDbVisualStyle, ZaGiVariant>();
    return true;
  }();
  (void)up;
}
}  // namespace zafuzz_styleroundtrip

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zafuzz_styleroundtrip;
  if (size < 1) return 0;
  classesUp();
  zafuzz_db::FuzzDxfItems items;
  items.decode(data + 1, size - 1);
  ZaSmartPtr<ZaResBuf> head, tail;
  for (const ZaSmartPtr<ZaResBuf>& rb : items.items) {
    if (tail) tail->setNext(rb.get());
    else head = rb;
    tail = rb;
  }
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaDbVisualStyle> style(new ZaDbVisualStyle, kZaRxObjAttach);
  style->setType(ZaGiVisualStyle::Type(data[0] % 28));
  db->addZaDbObject(style.get(), ZaDbObjectId());
  try {
    style->createXrecord(L"ACAD_XREC_ROUNDTRIP")->setFromRbChain(head.get());
  } catch (const ZaError&) {
    return 0;
  }
  ZaDbSystemInternals::getImpl(style.get())->composeForLoad(style.get(), ZaDb::kDwg, ZaDb::kDHL_1021);
  return 0;
}
