// Fuzz target of the dimension readers: the first byte picks the reader
// (the nine dimension kinds in their R13 and R12 forms, the dimension style
// in both forms, the feature control frame); the rest is DXF text, code and
// value lines, whose values become items of the type their code files. A
// read either succeeds or ends in a ZaError. A dimension then takes the
// extended-data items of the input as its "ACAD" data and has its
// override group cleaned and edited.
#include <cstdint>
#include <sstream>
#include <string>

#include "entities/dimensions/ZaDbDimensionKinds.h"
#include "entities/dimensions/ZaDbFcf.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "database/object/ZaDxfCode.h"
#include "runtime/testsupport/ZaFuzzSupport.h"
#include "dimension_records.h"

namespace {
/// One item from a code and its value text (a point from its x); false
/// when the value does not parse as the code's type.
bool dimFuzzAdd(TestDxfFiler& f, int code, const std::string& v) {
  try {
    switch (ZaDxfCode::_getType(code)) {
      case ZaDxfCode::kKindName:
      case ZaDxfCode::kKindString:
      case ZaDxfCode::kKindLayerName: f.add(code).setString(ZaString(v.c_str())); return true;
      case ZaDxfCode::kKindBool: f.add(code).setBool(std::stoi(v) != 0); return true;
      case ZaDxfCode::kKindInt8: f.add(code).setInt8(std::int8_t(std::stoi(v))); return true;
      case ZaDxfCode::kKindInt16: f.add(code).setInt16(std::int16_t(std::stol(v))); return true;
      case ZaDxfCode::kKindInt32: f.add(code).setInt32(std::int32_t(std::stoll(v))); return true;
      case ZaDxfCode::kKindReal:
      case ZaDxfCode::kKindAngle: f.add(code).setDouble(std::stod(v)); return true;
      case ZaDxfCode::kKindPoint: f.add(code).setPoint3d(ZaGePoint3d(std::stod(v), 0, 0)); return true;
      default: return false;
    }
  } catch (const std::exception&) {
    return false;
  }
}

void dimFuzzItems(TestDxfFiler& f, const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::string code, value;
  while (std::getline(in, code) && std::getline(in, value)) {
    try {
      if (!dimFuzzAdd(f, std::stoi(code), value)) return;
    } catch (const std::exception&) {
      return;
    }
  }
}

/// The override group of a dimension read from the extended-data items of
/// the input (codes 1000 and up) after an "ACAD" application name, then
/// listed, cleaned, edited and reduced.
void dimFuzzOverrides(ZaDbObject* record, const TestDxfFiler& filer) {
  ZaDbDimension* dim = ZaDbDimension::cast(record);
  if (!dim) return;
  ZaSmartPtr<ZaResBuf> head = ZaResBuf::newRb(1001), tail = head;
  head->setString(L"ACAD");
  for (const ZaSmartPtr<ZaResBuf>& rb : filer.items) {
    if (rb->restype() < 1000 || rb->restype() == 1001) continue;
    tail->setNext(rb.get());
    tail = rb;
  }
  tail->setNext(nullptr);
  try {
    dim->setXData(head.get());
    dim->dropBadDimVarOverrides();
    dim->dimVarOverrides();
    ZaDbDimVarValue gap;
    gap.d = 1.0;
    dim->setDimVarOverride(147, gap);
    dim->removeDimVarOverride(147);
    dim->removeDimVarOverride(270);
  } catch (const ZaError&) {
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zafuzz::runtimeUp();
  zafuzz_dimension_records::classesUp();
  if (size < 1) return 0;
  const int which = data[0] % (2 * zafuzz_dimension_records::kRecordCount);
  TestDxfFiler filer;
  dimFuzzItems(filer, data + 1, size - 1);
  ZaSmartPtr<ZaDbObject> record = zafuzz_dimension_records::newRecord(which % zafuzz_dimension_records::kRecordCount);
  try {
    if (which < zafuzz_dimension_records::kRecordCount) record->dxfInFields(&filer);
    else record->dxfInFields_R12(&filer);
  } catch (const ZaError&) {
  }
  dimFuzzOverrides(record.get(), filer);
  return 0;
}
