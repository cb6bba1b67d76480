// Fuzz target of the records that materials, table styles and multileader
// styles keep for older files in their extension dictionaries: byte 0
// picks the object and the record name, byte 1 the file version, the rest
// are the record's items (see FuzzDxfItems.h). Composing after a load
// takes what it can and never crashes; refused values end in a ZaError.
#include <cstdint>

#include "database/testsupport/FuzzDxfItems.h"
#include "database/testsupport/FuzzFlatIdFiler.h"
#include "runtime/gi/GiMaterialTexture.h"
#include "runtime/gi/GiVariant.h"
#include "database/database/ZaDbDatabase.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbMLeaderStyle.h"
#include "database/objects/ZaDbMaterial.h"
#include "database/objects/ZaDbTableStyle.h"
#include "database/objects/ZaDbXrecord.h"
#include "runtime/testsupport/ZaFuzzSupport.h"
#include "database/object/ZaResBuf.h"

namespace zafuzz_olderrecords {
void classesUp() {
  static const bool up = [] {
    zafuzz::runtimeUp();
    zafuzz_db::registerClasses<ZaDbObject, ZaResBuf, ZaDbFiler, ZaDbDwgFiler, ZaDbDxfFiler, ZaDbDatabase,
                               ZaDbDictionary, ZaDbXrecord, ZaDbMaterial, ZaDbTableStyle, ZaDbMLeaderStyle,
                               ZaGiVariant, ZaGiMaterialTexture, ZaGiProceduralTexture, ZaGiWoodTexture,
                               ZaGiMarbleTexture, ZaGiGenericTexture>();
    return true;
  }();
  (void)up;
}

const wchar_t* const kRecordNames[] = {L"ACAD_XREC_ROUNDTRIP", L"DIFFUSE", L"BUMP", L"DIFFUSETILE", L"ADVMATERIAL"};

ZaSmartPtr<ZaDbObject> objectOf(int kind) {
  if (kind == 0) return ZaSmartPtr<ZaDbObject>(new ZaDbMaterial, kZaRxObjAttach);
  if (kind == 1) return ZaSmartPtr<ZaDbObject>(ZaDbTableStyle::createObject().get());
  return ZaSmartPtr<ZaDbObject>(ZaDbMLeaderStyle::createObject().get());
}
}  // namespace zafuzz_olderrecords

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zafuzz_olderrecords;
  if (size < 2) return 0;
  classesUp();
  zafuzz_db::FuzzDxfItems items;
  items.decode(data + 2, size - 2);
  ZaSmartPtr<ZaResBuf> head, tail;
  for (const ZaSmartPtr<ZaResBuf>& rb : items.items) {
    if (tail) tail->setNext(rb.get());
    else head = rb;
    tail = rb;
  }
  const int kind = data[0] % 3;
  const wchar_t* name = kind == 0 ? kRecordNames[(data[0] / 3) % 5] : kRecordNames[0];
  const ZaDb::DwgVersion version = ZaDb::DwgVersion(ZaDb::kDHL_1014 + data[1] % 12);
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaDbObject> object = objectOf(kind);
  db->addZaDbObject(object.get(), ZaDbObjectId());
  try {
    object->createXrecord(name)->setFromRbChain(head.get());
    ZaDbSystemInternals::getImpl(object.get())->composeForLoad(object.get(), ZaDb::kDwg, version);
  } catch (const ZaError&) {
    return 0;
  }
  return 0;
}
