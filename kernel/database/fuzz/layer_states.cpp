// Fuzz target of the layer state snapshot: the rest of the input is read as
// the groups of a stored state (see FuzzDxfItems.h) in the exchange file's
// form, the first byte's low bit choosing a record filer instead. Reading
// ends or fails with an error; a snapshot that reads in the file form is
// written and read again to the same layers.
#include <cstdint>

#include "database/database/ZaDbDatabase.h"
#include "database/layerstates/ZaDbLayerState.h"
#include "database/object/ZaResBuf.h"
#include "database/testsupport/FuzzDxfItems.h"
#include "database/testsupport/FuzzFlatIdFiler.h"
#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

namespace zafuzz_layer_states {

void classesUp() {
  static const bool up = [] {
    zafuzz::runtimeUp();
    zafuzz_db::registerClasses<ZaDbObject, ZaResBuf, ZaDbFiler, ZaDbDwgFiler, ZaDbDxfFiler, ZaDbDatabase>();
    return true;
  }();
  (void)up;
}

bool sameLayers(const LayerStateData& a, const LayerStateData& b) {
  if (a.layers.size() != b.layers.size() || a.mask != b.mask || a.currentLayer != b.currentLayer) return false;
  for (unsigned i = 0; i < a.layers.size(); ++i)
    if (a.layers[i].name != b.layers[i].name) return false;
  return true;
}

}  // namespace zafuzz_layer_states

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zafuzz_layer_states;
  if (size < 1) return 0;
  classesUp();
  const bool file = (data[0] & 1) == 0;
  zafuzz_db::FuzzDxfItems in;
  in.type = file ? ZaDb::kLayerStateFileFiler : ZaDb::kCopyFiler;
  in.decode(data + 1, size - 1);
  LayerStateData state;
  try {
    state.dxfIn(&in);
  } catch (const ZaError&) {
    return 0;
  }
  if (!file) return 0;
  zafuzz_db::FuzzDxfItems out;
  out.type = ZaDb::kLayerStateFileFiler;
  state.dxfOut(&out);
  LayerStateData back;
  back.dxfIn(&out);
  zafuzz::check(sameLayers(state, back), "a layer state written in the file form does not read back");
  return 0;
}
