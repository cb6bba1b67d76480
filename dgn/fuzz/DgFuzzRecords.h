// What the element fuzz targets share: a built record read as an element
// (refused only as short or invalid), the member records after its fields,
// and steps whose kernel errors are tolerated.
#pragma once

#include <cstdint>
#include <vector>

#include "dgn/elements/ZaDgRecordHead.h"
#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

namespace zafuzz_dgn {

template <class F>
void tolerate(F&& step) {
  try {
    step();
  } catch (const ZaError&) {
    // Hostile input may be refused; the step's own checks stand.
  }
}

/// The element of a record; null when it is refused, which must be as a
/// short or invalid record.
inline ZaDgElementPtr elementOfRecord(const std::vector<std::uint8_t>& record) {
  try {
    return zadgElementFromRecord(record.data(), std::uint32_t(record.size()));
  } catch (const ZaError& e) {
    zafuzz::check(e.code() == eEndOfFile || e.code() == eInvalidInput, "record refused with another error");
    return {};
  }
}

/// The whole records after the fields, as many as fit, at most 64; a
/// record that does not read is passed over.
inline std::vector<ZaDgElementPtr> memberRecords(const std::uint8_t* rest, std::uint32_t left) {
  std::vector<ZaDgElementPtr> members;
  while (left >= 36 && members.size() < 64) {
    ZaDgRecordHead head;
    if (!zadgParseRecordHead(rest, left, head)) break;
    tolerate([&] {
      ZaDgElementPtr member = zadgElementFromRecord(rest, head.recordSize);
      if (!member.isNull()) members.push_back(member);
    });
    rest += head.recordSize;
    left -= head.recordSize;
  }
  return members;
}

}  // namespace zafuzz_dgn
