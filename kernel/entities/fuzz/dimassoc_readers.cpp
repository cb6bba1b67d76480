// Fuzz target of the dimension associativity and break data readers: the
// first byte picks the record (associativity for 0 and 1, break data for 2
// and 3, modulo 4) and its form, DWG (even) or DXF (odd). The DWG input is
// the record as the bit stream of an R2018 file carries it; the DXF input
// is code and value lines after the subclass marker, whose values become
// items of the type their code files. A read either succeeds, reports an
// error, or ends in a ZaError.
#include <cstdint>
#include <sstream>
#include <string>

#include "entities/dimensions/ZaDbBreakData.h"
#include "entities/dimensions/ZaDbDimAssoc.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "dwgio/dwg/ZaDwgStream.h"
#include "database/object/ZaDxfCode.h"
#include "runtime/testsupport/ZaFuzzSupport.h"
#include "database/object/ZaResBuf.h"

namespace zafuzz_dimassoc_readers {
class StreamBase : public ZaDwgStream {
 public:
  ZaDb::FilerType filerType() const override { return ZaDb::kFileFiler; }
  ZaDb::DwgVersion dwgVersion(ZaDb::MaintReleaseVer* = nullptr) const override { return ZaDb::kDHL_1032; }
};

void classesUp() {
  static const bool up = [] {
    ZaResBuf::rxInit();
    ZaDbObject::rxInit();
    ZaDbPointRef::rxInit();
    ZaDbOsnapPointRef::rxInit();
    ZaDbDimAssoc::rxInit();
    ZaDbBreakPointRef::rxInit();
    ZaDbBreakData::rxInit();
    return true;
  }();
  (void)up;
}

bool addItem(TestDxfFiler& f, int code, const std::string& v) {
  try {
    switch (ZaDxfCode::_getType(code)) {
      case ZaDxfCode::kKindString:
      case ZaDxfCode::kKindName: f.add(code).setString(ZaString(v.c_str())); return true;
      case ZaDxfCode::kKindInt16: f.add(code).setInt16(std::int16_t(std::stol(v))); return true;
      case ZaDxfCode::kKindInt32: f.add(code).setInt32(std::int32_t(std::stoll(v))); return true;
      case ZaDxfCode::kKindReal: f.add(code).setDouble(std::stod(v)); return true;
      case ZaDxfCode::kKindPoint: f.add(code).setPoint3d(ZaGePoint3d(std::stod(v), 0, 0)); return true;
      default: return false;
    }
  } catch (const std::exception&) {
    return false;
  }
}

ZaSmartPtr<ZaDbObject> newRecord(bool breakData) {
  if (breakData) return ZaSmartPtr<ZaDbObject>(new ZaDbBreakData, kZaRxObjAttach);
  return ZaSmartPtr<ZaDbObject>(new ZaDbDimAssoc, kZaRxObjAttach);
}

void readDxf(bool breakData, const std::uint8_t* data, std::size_t size) {
  TestDxfFiler f;
  f.add(100).setString(breakData ? ZaDbFileLiterals::kBreakDataClassName : ZaDbFileLiterals::kDimAssocClassName);
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::string code, value;
  try {
    while (std::getline(in, code) && std::getline(in, value))
      if (!addItem(f, std::stoi(code), value)) break;
  } catch (const std::exception&) {
  }
  newRecord(breakData)->dxfInFields(&f);
}

void readDwg(bool breakData, const std::uint8_t* data, std::size_t size) {
  ZaBinaryData bytes;
  for (std::size_t i = 0; i < size; ++i) bytes.append(data[i]);
  ZaStaticRxObject<StreamBase> stream;
  stream.openR(&bytes);
  newRecord(breakData)->dwgInFields(&stream);
}
}  // namespace zafuzz_dimassoc_readers

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zafuzz_dimassoc_readers;
  zafuzz::runtimeUp();
  classesUp();
  if (size < 1) return 0;
  try {
    const bool breakData = data[0] % 4 >= 2;
    if (data[0] % 2) readDxf(breakData, data + 1, size - 1);
    else readDwg(breakData, data + 1, size - 1);
  } catch (const ZaError&) {
  }
  return 0;
}
