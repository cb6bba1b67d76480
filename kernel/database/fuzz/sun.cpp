// Fuzz target of the sun: the first byte chooses what the rest is read as:
// the sun's DWG record through a file or copy filer, its DXF groups (see
// FuzzDxfItems.h), or the items of the xrecords that keep its sky
// parameters and a view's tone-operator parameters. Reading ends or fails
// with an error; a sun that reads is written and read again.
#include <cstdint>
#include <vector>

#include "database/testsupport/FuzzDxfItems.h"
#include "database/testsupport/FuzzFlatIdFiler.h"
#include "runtime/gi/GiToneOperatorParameters.h"
#include "database/database/ZaDbDatabase.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbSun.h"
#include "database/gicontext/ZaDbToneOperators.h"
#include "database/objects/ZaDbXrecord.h"
#include "runtime/testsupport/ZaFuzzSupport.h"
#include "database/gicontext/ZaGiSkyParameters.h"
#include "database/object/ZaResBuf.h"

namespace zafuzz_sun {

void classesUp() {
  static const bool up = [] {
    zafuzz::runtimeUp();
    zafuzz_db::registerClasses<ZaDbObject, ZaResBuf, ZaDbFiler, ZaDbDwgFiler, ZaDbDxfFiler, ZaFlatFiler,
                               ZaDbDatabase, ZaDbDictionary, ZaDbXrecord, ZaDbSun,
                               ZaGiPhotographicExposureParameters>();
    return true;
  }();
  (void)up;
}

void dwg(std::vector<std::uint8_t>& bytes, ZaDb::FilerType type) {
  ZaSmartPtr<ZaDbSun> sun(new ZaDbSun, kZaRxObjAttach);
  if (!zafuzz_db::flatDwgIn(sun.get(), bytes, type, ZaDb::kDHL_CURRENT) || type == ZaDb::kFileFiler) return;
  std::vector<std::uint8_t> again = zafuzz_db::flatDwgOut(sun.get(), type, ZaDb::kDHL_CURRENT);
  ZaSmartPtr<ZaDbSun> back(new ZaDbSun, kZaRxObjAttach);
  const bool read = zafuzz_db::flatDwgIn(back.get(), again, type, ZaDb::kDHL_CURRENT);
  const double a = sun->intensity(), b = back->intensity();
  zafuzz::check(read && (a == b || (a != a && b != b)) && back->dateTime() == sun->dateTime(),
                "a written sun does not read back");
}

void dxf(const std::uint8_t* data, std::size_t size) {
  zafuzz_db::FuzzDxfItems in;
  in.decode(data, size);
  ZaSmartPtr<ZaDbSun> sun(new ZaDbSun, kZaRxObjAttach);
  try {
    sun->dxfInFields(&in);
  } catch (const ZaError&) {
    return;
  }
  zafuzz_db::FuzzDxfItems out;
  sun->dxfOutFields(&out);
  ZaSmartPtr<ZaDbSun> back(new ZaDbSun, kZaRxObjAttach);
  zafuzz::check(back->dxfInFields(&out) == eOk, "a sun written as DXF does not read back");
}

/// The items as the content of the sky and tone xrecords, then read.
void xrecords(const std::uint8_t* data, std::size_t size) {
  zafuzz_db::FuzzDxfItems items;
  items.decode(data, size);
  ZaSmartPtr<ZaResBuf> head, tail;
  for (const ZaSmartPtr<ZaResBuf>& rb : items.items) {
    if (tail) tail->setNext(rb.get());
    else head = rb;
    tail = rb;
  }
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaDbSun> sun(new ZaDbSun, kZaRxObjAttach);
  db->addZaDbObject(sun.get(), ZaDbObjectId());
  try {
    for (const wchar_t* key : {L"ADSK_XREC_SKYINFO", L"ADSK_XREC_TONE_OPERATOR_INFO",
                               L"ADSK_XREC_PHOTOGRAPHIC_TONE_OPERATOR_INFO"})
      sun->createXrecord(key)->setFromRbChain(head.get());
  } catch (const ZaError&) {
    return;
  }
  ZaGiSkyParameters sky;
  sun->skyParameters(sky);
  ZaStaticRxObject<ZaGiPhotographicExposureParameters> params;
  zadbGetToneOperatorParameters(sun.get(), params);
}

}  // namespace zafuzz_sun

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zafuzz_sun;
  if (size < 1) return 0;
  classesUp();
  std::vector<std::uint8_t> bytes(data + 1, data + size);
  switch (data[0] % 4) {
    case 0: dwg(bytes, ZaDb::kFileFiler); break;
    case 1: dwg(bytes, ZaDb::kCopyFiler); break;
    case 2: dxf(data + 1, size - 1); break;
    default: xrecords(data + 1, size - 1); break;
  }
  return 0;
}
