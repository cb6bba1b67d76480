// The object free-space, application information and revision history
// sections of paged drawings.
#include "dwgio/dwg/paged/ZaDwgPagedInfoSections.h"

#include "database/filing/ZaDbDwgVersion.h"
#include "runtime/io/ZaByteReader.h"
#include "runtime/rx/ZaError.h"

namespace zadwg_infosections {

void mustHold(const ZaByteReader& in) {
  if (!in.ok()) throw ZaError(eDwgObjectImproperlyRead);
}

ZaDbAppInfo emptyInfo() {
  ZaDbAppInfo info;
  info.name = info.version = info.comment = info.product = ZaString();
  return info;
}

/// A count of the characters and the closing zero, then that many bytes
/// (`unit` 1) or 16-bit units (`unit` 2); the count is checked against
/// the bytes left before anything is taken.
ZaString readCounted(ZaByteReader& in, std::size_t unit) {
  const std::size_t count = in.u16le();
  mustHold(in);
  if (count * unit > in.remaining()) throw ZaError(eDwgObjectImproperlyRead);
  std::span<const std::uint8_t> raw = in.bytes(count * unit);
  ZaString text;
  for (std::size_t i = 0; i + 1 < count; ++i) {
    const std::uint32_t c = unit == 1 ? raw[i] : std::uint32_t(raw[2 * i] | (raw[2 * i + 1] << 8));
    if (c == 0) break;
    text += wchar_t(c);
  }
  return text;
}

/// The 16-bit form; files of the earliest releases that write it end
/// after the comment.
ZaDbAppInfo readWide(ZaByteReader in) {
  ZaDbAppInfo info = emptyInfo();
  info.firstNumber = in.u32le();
  info.name = readCounted(in, 2);
  info.secondNumber = in.u32le();
  in.skip(info.versionChecksum.size());
  info.version = readCounted(in, 2);
  in.skip(info.commentChecksum.size());
  info.comment = readCounted(in, 2);
  mustHold(in);
  if (in.remaining() == 0) return info;
  in.skip(info.productChecksum.size());
  info.product = readCounted(in, 2);
  mustHold(in);
  return info;
}

ZaDbAppInfo readNarrow(ZaByteReader in) {
  ZaDbAppInfo info = emptyInfo();
  info.name = readCounted(in, 1);
  info.firstNumber = in.u32le();
  info.comment = readCounted(in, 1);
  info.product = readCounted(in, 1);
  info.version = readCounted(in, 1);
  mustHold(in);
  return info;
}

}  // namespace zadwg_infosections

ZaDwgObjFreeSpace zadwgReadObjFreeSpace(std::span<const std::uint8_t> bytes, int version) {
  ZaByteReader in(bytes.data(), bytes.size());
  ZaDwgObjFreeSpace record;
  const bool wide = version >= ZaDb::kDHL_2400a;
  if (wide) {
    in.u64le();
    record.approxObjects = in.u64le();
  } else {
    in.u32le();
    record.approxObjects = in.u32le();
  }
  record.julianDay = in.u32le();
  record.milliseconds = in.u32le();
  if (!wide) record.objectsStart = in.u32le();
  record.pairs = in.u8();
  in.skip(std::size_t(record.pairs) * (wide ? 16 : 8));
  zadwg_infosections::mustHold(in);
  return record;
}

ZaDbAppInfo zadwgReadAppInfo(std::span<const std::uint8_t> bytes, int version) {
  using namespace zadwg_infosections;
  const ZaByteReader in(bytes.data(), bytes.size());
  if (version >= ZaDb::kDHL_2100a) return readWide(in);
  // 2004 files saved by later releases carry the 16-bit form as well.
  try {
    return readNarrow(in);
  } catch (const ZaError&) {
    return readWide(in);
  }
}

ZaDwgRevHistory zadwgReadRevHistory(std::span<const std::uint8_t> bytes) {
  ZaByteReader in(bytes.data(), bytes.size());
  ZaDwgRevHistory history;
  for (std::uint32_t& value : history.values) value = in.u32le();
  zadwg_infosections::mustHold(in);
  history.droppedBytes = in.remaining();
  return history;
}
