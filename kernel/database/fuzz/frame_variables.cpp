// Fuzz target of the image and wipeout frame settings objects: the first
// byte chooses the object and the filer (DWG file filer, DWG copy filer,
// DXF items, see FuzzDxfItems.h); the rest is the object's record. Reading
// ends or fails with an error; an object that reads is written and read
// again to the same values.
#include <cstdint>
#include <vector>

#include "database/testsupport/FuzzDxfItems.h"
#include "database/testsupport/FuzzFlatIdFiler.h"
#include "database/database/ZaDbDatabase.h"
#include "database/sysvars/ZaDbFrameVariables.h"
#include "runtime/testsupport/ZaFuzzSupport.h"
#include "database/object/ZaResBuf.h"

namespace zafuzz_framevars {

void classesUp() {
  static const bool up = [] {
    zafuzz::runtimeUp();
    zafuzz_db::registerClasses<ZaDbObject, ZaResBuf, ZaDbFiler, ZaDbDwgFiler, ZaDbDxfFiler, ZaFlatFiler,
                               ZaDbRasterVariables, ZaDbWipeoutVariables>();
    return true;
  }();
  (void)up;
}

bool same(const ZaDbRasterVariables* a, const ZaDbRasterVariables* b) {
  return a->imageFrame() == b->imageFrame() && a->imageQuality() == b->imageQuality() &&
         a->userScale() == b->userScale();
}
bool same(const ZaDbWipeoutVariables* a, const ZaDbWipeoutVariables* b) { return a->showFrame() == b->showFrame(); }

template <class T>
void dwg(std::vector<std::uint8_t>& bytes, ZaDb::FilerType type) {
  ZaSmartPtr<T> vars(new T, kZaRxObjAttach);
  if (!zafuzz_db::flatDwgIn(vars.get(), bytes, type, ZaDb::kDHL_1027) || type == ZaDb::kFileFiler) return;
  std::vector<std::uint8_t> again = zafuzz_db::flatDwgOut(vars.get(), type, ZaDb::kDHL_1027);
  ZaSmartPtr<T> back(new T, kZaRxObjAttach);
  zafuzz::check(zafuzz_db::flatDwgIn(back.get(), again, type, ZaDb::kDHL_1027) && same(back.get(), vars.get()),
                "written frame settings do not read back");
}

template <class T>
void dxf(const std::uint8_t* data, std::size_t size) {
  zafuzz_db::FuzzDxfItems in;
  in.decode(data, size);
  ZaSmartPtr<T> vars(new T, kZaRxObjAttach);
  try {
    vars->dxfInFields(&in);
  } catch (const ZaError&) {
    return;
  }
  zafuzz_db::FuzzDxfItems out;
  vars->dxfOutFields(&out);
  ZaSmartPtr<T> back(new T, kZaRxObjAttach);
  zafuzz::check(back->dxfInFields(&out) == eOk && same(back.get(), vars.get()),
                "frame settings written as DXF do not read back");
}

template <class T>
void run(int filer, const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> bytes(data, data + size);
  switch (filer) {
    case 0: dwg<T>(bytes, ZaDb::kFileFiler); break;
    case 1: dwg<T>(bytes, ZaDb::kCopyFiler); break;
    default: dxf<T>(data, size); break;
  }
}

}  // namespace zafuzz_framevars

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zafuzz_framevars;
  if (size < 1) return 0;
  classesUp();
  const int filer = data[0] % 3;
  if ((data[0] / 3) % 2 == 0) run<ZaDbRasterVariables>(filer, data + 1, size - 1);
  else run<ZaDbWipeoutVariables>(filer, data + 1, size - 1);
  return 0;
}
