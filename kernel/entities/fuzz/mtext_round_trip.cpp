// Fuzz target of the MText's round-trip data readers. The bytes become an
// extended-data chain, item by item: a kind byte (a section marker, a
// 16-bit, 32-bit or real value, a string, a handle) and its value; each
// section reader runs, with and without applying, from every marker of its
// section, and the text record test runs over the chain taken as a text
// record. A read either passes or ends in a ZaError.
#include <cstdint>
#include <cstring>

#include "entities/text/ZaDbMText.h"
#include "entities/text/ZaDbMTextRoundTrip.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

namespace {
const wchar_t* const kMarkers[] = {L"MTEXTBEGIN", L"MTEXTEND", L"ACAD_MTEXT_BBRT", L"ACAD_MTEXT_BERT",
                                   L"ACAD_MTEXT_COLUMN_INFO_BEGIN", L"ACAD_MTEXT_COLUMN_INFO_END",
                                   L"ACAD_MTEXT_COLUMNS_BEGIN", L"ACAD_MTEXT_COLUMNS_END",
                                   L"ACAD_MTEXT_DEFINED_HEIGHT_BEGIN", L"ACAD_MTEXT_DEFINED_HEIGHT_END",
                                   L"ACAD_MTEXT_TEXT_BORDERS_BEGIN", L"ACAD_MTEXT_TEXT_BORDERS_END"};

/// One item from the bytes at `i`; null when they run out.
ZaSmartPtr<ZaResBuf> item(const std::uint8_t* data, std::size_t size, std::size_t& i) {
  if (i >= size) return {};
  const int kind = data[i++] % 8;
  auto word = [&](int bytes) {
    std::uint32_t v = 0;
    for (int k = 0; k < bytes && i < size; ++k) v |= std::uint32_t(data[i++]) << (8 * k);
    return v;
  };
  static const int codes[] = {1000, 1070, 1071, 1040, 1000, 1005, 40, 1};
  ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(codes[kind]);
  if (kind == 0) rb->setString(kMarkers[word(1) % 12]);
  else if (kind == 1) rb->setInt16(std::int16_t(word(2)));
  else if (kind == 2) rb->setInt32(std::int32_t(word(4)));
  else if (kind == 3 || kind == 6) rb->setDouble(double(std::int32_t(word(4))) / 16.0);
  else if (kind == 5) rb->setHandle(ZaDbHandle(std::uint64_t(word(2))));
  else rb->setString(ZaString(std::wstring(word(1) % 300, L'x').c_str()));
  return rb;
}

ZaSmartPtr<ZaResBuf> chainOf(const std::uint8_t* data, std::size_t size) {
  std::size_t i = 0;
  ZaSmartPtr<ZaResBuf> head = item(data, size, i), last = head;
  for (int n = 0; last && n < 4096; ++n) {
    ZaSmartPtr<ZaResBuf> next = item(data, size, i);
    if (!next) break;
    last->setNext(next.get());
    last = next;
  }
  return head;
}

using Reader = void (*)(ZaDbMTextImpl*, ZaSmartPtr<ZaResBuf>&, bool);
const Reader kReaders[] = {processLineSpacingRoundTripXData, processBackgroundRoundTripXData,
                           processColumnsInfoRoundTripXData, processColumnsRoundTripXData,
                           processHeightRoundTripXData,      processTextBordersRoundTripXData};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zafuzz::runtimeUp();
  if (!ZaResBuf::desc()) ZaResBuf::rxInit();
  ZaSmartPtr<ZaResBuf> chain = chainOf(data, size);
  ZaDbMTextImpl impl;
  for (ZaSmartPtr<ZaResBuf> at = chain; at; at = at->next()) {
    if (at->restype() != 1000) continue;
    for (int k = 0; k < 12; k += 2) {
      if (std::wcscmp(at->getString().c_str(), kMarkers[k]) != 0) continue;
      for (bool apply : {true, false}) {
        ZaSmartPtr<ZaResBuf> cursor = at;
        try {
          kReaders[k / 2](&impl, cursor, apply);
        } catch (const ZaError&) {
        }
      }
    }
  }
  zafuzz::check(impl.columns.heights.length() < 4096 * 4096u, "more heights than items");
  bool applied = false;
  processRoundTripText(&impl, chain, ZaDb::kDHL_1015, ZaDb::kDwg, applied);
  return 0;
}
