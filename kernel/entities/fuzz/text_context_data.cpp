// Fuzz target of the per-scale data of text, MText, attributes, dimensions,
// feature control frames and leaders: the first byte chooses the filer
// type, the second the class (bits 5-6: jogged-radial dimension, aligned
// dimension, frame; else bits 0-1: text, MText, attribute, leader) and the form (bit 2: DXF items, else the DWG record of
// the file version in bits 3-4). A record that reads is written and read
// again (not for DWG file filers, whose writes need a database).
#include <cstdint>
#include <vector>

#include "database/testsupport/FuzzDxfItems.h"
#include "database/testsupport/FuzzFlatIdFiler.h"
#include "entities/dimensions/ZaDbDimensionObjectContextData.h"
#include "entities/dimensions/ZaDbFcfObjectContextData.h"
#include "entities/leaders/ZaDbLeaderObjectContextData.h"
#include "entities/text/ZaDbMTextObjectContextData.h"
#include "runtime/testsupport/ZaFuzzSupport.h"
#include "database/object/ZaResBuf.h"

namespace {

// Serves the decoded items as a DXF filer that also recognises the start of an embedded object, so
// context data holding one can be read from fuzz bytes.
class TextCtxFuzzDxfBase : public zafuzz_db::FuzzDxfItemsBase {
 public:
  // The 101 group is consumed only on a match. On any other group, or at the end of the items,
  // `pos` stays put and the next read still sees that group.
  bool atEmbeddedObjectStart() override {
    if (pos >= items.size() || items[pos]->restype() != 101) return false;
    ++pos;
    return true;
  }
};
using TextCtxFuzzDxf = ZaStaticRxObject<TextCtxFuzzDxfBase>;

// The static initialiser runs once per process, on the first input that is long enough, and starts
// the runtime before registering classes.
void textCtxFuzzClassesUp() {
  static const bool up = [] {
    zafuzz::runtimeUp();
    zafuzz_db::registerClasses<ZaDbObject, ZaResBuf, ZaDbFiler, ZaDbDwgFiler, ZaDbDxfFiler, ZaFlatFiler,
                               ZaDbObjectContextData, ZaDbAnnotScaleObjectContextData, ZaDbTextObjectContextData,
                               ZaDbMTextAttributeObjectContextData, ZaDbMTextObjectContextData,
                               ZaDbDimensionObjectContextData, ZaDbAlignedDimensionObjectContextData,
                               ZaDbRadialDimensionObjectContextData, ZaDbRadialDimensionLargeObjectContextData,
                               ZaDbFcfObjectContextData, ZaDbLeaderObjectContextData>();
    return true;
  }();
  (void)up;
}

constexpr ZaDb::FilerType kTextCtxFuzzTypes[] = {ZaDb::kFileFiler, ZaDb::kCopyFiler, ZaDb::kUndoFiler};
constexpr ZaDb::DwgVersion kTextCtxFuzzVersions[] = {ZaDb::kDHL_1021, ZaDb::kDHL_1024, ZaDb::kDHL_1027,
                                                     ZaDb::kDHL_1032};

// `kind` is the number worked out in the entry point: 0 falls through to text at the end. The
// objects made with `new` are attached, so the smart pointer takes over their first reference.
ZaSmartPtr<ZaDbObjectContextData> textCtxFuzzMake(int kind) {
  if (kind == 3) return ZaSmartPtr<ZaDbObjectContextData>(new ZaDbRadialDimensionLargeObjectContextData, kZaRxObjAttach);
  if (kind == 4) return ZaSmartPtr<ZaDbObjectContextData>(new ZaDbAlignedDimensionObjectContextData, kZaRxObjAttach);
  if (kind == 5) return ZaSmartPtr<ZaDbObjectContextData>(new ZaDbFcfObjectContextData, kZaRxObjAttach);
  if (kind == 6) return ZaSmartPtr<ZaDbObjectContextData>(new ZaDbLeaderObjectContextData, kZaRxObjAttach);
  if (kind == 1) return ZaDbMTextObjectContextData::createObject();
  if (kind == 2) return ZaDbMTextAttributeObjectContextData::createObject();
  return ZaDbTextObjectContextData::createObject();
}

// Folds an error code and a thrown ZaError into false: harmless for the fuzzed input, but a failed
// check when reading back what was written.
bool textCtxFuzzDxfIn(ZaDbObjectContextData* data, TextCtxFuzzDxf& filer) {
  try {
    return data->dxfInFields(&filer) == eOk;
  } catch (const ZaError&) {
    return false;
  }
}

// The same filer type serves both directions, so the second read takes the form the write chose. A
// ZaError from the write is not caught here and leaves the target.
void textCtxFuzzDxf(int kind, ZaDb::FilerType type, const std::uint8_t* data, std::size_t size) {
  TextCtxFuzzDxf in;
  in.type = type;
  in.decode(data, size);
  ZaSmartPtr<ZaDbObjectContextData> read = textCtxFuzzMake(kind);
  if (!textCtxFuzzDxfIn(read.get(), in)) return;
  TextCtxFuzzDxf out;
  out.type = type;
  read->dxfOutFields(&out);
  // `out` is written and then read, so its cursor must go back to the first group.
  out.pos = 0;
  ZaSmartPtr<ZaDbObjectContextData> again = textCtxFuzzMake(kind);
  zafuzz::check(textCtxFuzzDxfIn(again.get(), out), "written DXF groups do not read back");
}

void textCtxFuzzDwg(int kind, ZaDb::FilerType type, ZaDb::DwgVersion version, const std::uint8_t* data,
                    std::size_t size) {
  std::vector<std::uint8_t> bytes(data, data + size);
  ZaSmartPtr<ZaDbObjectContextData> read = textCtxFuzzMake(kind);
  // The read stands first in the condition, so file filer input still exercises the reader before
  // the return.
  if (!zafuzz_db::flatDwgIn(read.get(), bytes, type, version) || type == ZaDb::kFileFiler) return;
  std::vector<std::uint8_t> again = zafuzz_db::flatDwgOut(read.get(), type, version);
  // A fresh object, so nothing left from the first read can influence the second.
  ZaSmartPtr<ZaDbObjectContextData> back = textCtxFuzzMake(kind);
  zafuzz::check(zafuzz_db::flatDwgIn(back.get(), again, type, version), "a written record does not read back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  textCtxFuzzClassesUp();
  const ZaDb::FilerType type = kTextCtxFuzzTypes[data[0] % std::size(kTextCtxFuzzTypes)];
  const int family = (data[1] >> 5) & 3;
  // Examples: 0x20 gives family 1, kind 3; 0x60 gives family 3, kind 5; 0x02 gives family 0, kind
  // 2. Low bits 3 become kind 6, because 3 already means the jogged-radial dimension.
  const int kind = family ? 2 + family : ((data[1] & 3) == 3 ? 6 : data[1] % 4);
  if (data[1] & 4) textCtxFuzzDxf(kind, type, data + 2, size - 2);
  else textCtxFuzzDwg(kind, type, kTextCtxFuzzVersions[(data[1] >> 3) % 4], data + 2, size - 2);
  return 0;
}
