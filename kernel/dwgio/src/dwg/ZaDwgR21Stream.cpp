// The R2007 bit stream: texts as counted 16-bit units.
#include <string>

#include "dwgio/dwg/ZaDwgStream.h"

ZA_CONS_DEFINE_MEMBERS(ZaDwgR21Stream, ZaDwgStream)

namespace {
constexpr int kPageGrowth = 4096;
/// Growth step of 5 per cent of the buffer's size.
constexpr int kFivePercent = -5;
constexpr int kMaxTextCount = 0xFFFF;
}  // namespace

void ZaDwgR21Stream::openW(ZaBinaryData& buffer) {
  ZaDwgStream::openW(buffer);
  // Only a step of exactly 4096 is replaced; any other set on the buffer is kept.
  if (buffer.growLength() == kPageGrowth) buffer.setGrowLength(kFivePercent);
}

ZaString ZaDwgR21Stream::rdString() {
  // The cast to unsigned keeps counts above 32767: 40000 is stored as -25536 and read back as
  // 40000.
  std::uint16_t count = std::uint16_t(rdInt16());
  need(std::uint64_t(count) * 16);
  std::wstring text(count, L'\0');
  for (auto& ch : text) ch = wchar_t(rdRawUInt16());
  return ZaString(text.data(), int(text.size()));
}

void ZaDwgR21Stream::wrString(const ZaString& value) {
  int length = value.getLength();
  // Checked before the count is written, so a text too long adds nothing to the stream.
  if (length > kMaxTextCount) throw ZaError(eStringTooLong);
  wrInt16(std::int16_t(std::uint16_t(length)));
  const wchar_t* text = value.c_str();
  for (int i = 0; i < length; ++i) wrRawUInt16(std::uint16_t(text[i]));
}
