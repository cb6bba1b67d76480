// Fuzz target of the clip log reader: the input is read as a clip log and
// replayed into a fresh clip space. Wrong headers and unknown records end
// the replay, damaged records throw ZaError; nothing may crash, hang or
// keep pooled elements busy, and the shapes the replay made go with the space.
#include <cstdint>

#include "gi/clipengine/ExClipSpace.h"
#include "runtime/io/ZaFlatMemStream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ExClip::ClipSpace space;
  ExClip::ClipLogReader reader;
  ZaSmartPtr<ZaFlatMemStream> stream = ZaFlatMemStream::createNew(const_cast<std::uint8_t*>(data), size);
  try {
    reader.read(stream.get(), &space);
  } catch (const ZaError&) {
    // a damaged record
  }
  // Replayed shapes may still be stacked; they leave with the space.
  while (ExClip::ClipShapeElem* s = space.firstShape()) space.popShape(s, true);
  if (space.pointPool().busyCount() != 0 || space.intervalPool().busyCount() != 0) __builtin_trap();
  return 0;
}
