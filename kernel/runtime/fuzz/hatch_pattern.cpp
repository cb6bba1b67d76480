// Fuzz target of the fill byte records: a plain fill and a chain of hatch
// patterns read from arbitrary bytes; what reads must write and read again.
#include <algorithm>
#include <cstdint>

#include "runtime/gi/GiFill.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

namespace {

// Reads the record; true when it loaded. The cursor must stay in the bytes.
template <class Fill>
bool load(Fill& fill, const std::uint8_t* data, std::size_t size) {
  const std::uint8_t* cursor = data;
  const std::uint8_t* end = data + size;
  try {
    fill.loadBytes(cursor, end);
  } catch (const ZaError& e) {
    zafuzz::expectCode(e, {eInvalidInput, eEndOfFile});
    return false;
  }
  zafuzz::check(cursor >= data && cursor <= end, "cursor left the record");
  return true;
}

// A loaded fill writes a record that loads back whole.
template <class Fill>
void roundTrip(const Fill& fill) {
  ZaUInt8Array bytes;
  fill.saveBytes(bytes);
  ZaSmartPtr<Fill> again = Fill::createObject();
  const std::uint8_t* cursor = bytes.asArrayPtr();
  const std::uint8_t* end = cursor + bytes.length();
  try {
    again->loadBytes(cursor, end);
  } catch (const ZaError&) {
    zafuzz::fail("a written record does not read back");
  }
  zafuzz::check(cursor == end, "a written record reads back short");
  ZaUInt8Array again2;
  again->saveBytes(again2);
  zafuzz::check(again2.length() == bytes.length() &&
                    std::equal(bytes.begin(), bytes.end(), again2.begin()),
                "a record read back writes differently");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zafuzz::runtimeUp();
  static const std::uint8_t none = 0;
  if (size == 0) data = &none;
  ZaSmartPtr<ZaGiHatchPattern> pattern = ZaGiHatchPattern::createObject();
  if (load(*pattern, data, size)) roundTrip(*pattern);
  ZaSmartPtr<ZaGiFill> fill = ZaGiFill::createObject();
  if (load(*fill, data, size)) roundTrip(*fill);
  return 0;
}
