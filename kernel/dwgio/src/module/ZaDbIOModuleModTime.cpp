// The update time a paged drawing's summary information keeps, read
// without loading the drawing.
#include <span>
#include <vector>

#include "runtime/io/ZaByteReader.h"
#include "database/filing/ZaDbDate.h"
#include "database/root/ZaDbFileLiterals.h"
#include "dwgio/module/ZaDbIOModuleImpl.h"
#include "database/database/ZaDbSummaryInfo.h"
#include "dwgio/dwg/paged/ZaDwgR18FileController.h"
#include "dwgio/dwg/paged/ZaDwgR18FileLoader.h"
#include "runtime/rx/ZaError.h"
#include "runtime/io/ZaStreamBuf.h"

namespace zadbio_modtime {

[[noreturn]] void improperlyRead() { throw ZaError(eDwgObjectImproperlyRead); }

/// Steps over one text of the summary: a count of bytes (16-bit units
/// when `wide`) and the text.
void skipText(ZaByteReader& in, bool wide) {
  if (wide) {
    const std::uint16_t units = in.u16le();
    if (!in.ok() || !in.skip(std::size_t(units) * 2)) improperlyRead();
    return;
  }
  const std::int16_t count = in.i16le();
  if (!in.ok() || count < 0 || !in.skip(std::size_t(count))) improperlyRead();
}

/// TDUUPDATE of the summary: after the texts, two words and TDUCREATE.
ZaDbDate updateStamp(std::span<const std::uint8_t> bytes, bool wide) {
  ZaByteReader in(bytes);
  for (int i = 0; i < kSummaryTextCount; ++i) skipText(in, wide);
  if (!in.skip(16)) improperlyRead();
  ZaTimeStamp stamp;
  stamp.setJulianDay(in.u32le());
  stamp.setMsecsPastMidnight(in.u32le());
  if (!in.ok()) improperlyRead();
  return ZaDbDate(stamp);
}

std::vector<std::uint8_t> streamBytes(ZaStreamBuf* stream) {
  std::vector<std::uint8_t> bytes(std::size_t(stream->length()));
  stream->seek(0, ZaDb::kSeekFromStart);
  if (!bytes.empty()) stream->getBytes(bytes.data(), std::uint32_t(bytes.size()));
  return bytes;
}

}  // namespace zadbio_modtime

ZaDbDate ZaDbIOModuleImpl::GetModificationTimeFromStream(ZaStreamBuf* stream) {
  using namespace zadbio_modtime;
  ZaSmartPtr<ZaDbFilerControllerImpl> controller = zadbCreateInputController(stream, false);
  if (!dynamic_cast<ZaDwgR18FileLoader*>(controller.get())) return ZaDbDate();
  const bool wide = controller->getDwgVer(nullptr) >= ZaDb::kDHL_2100a;
  const std::vector<std::uint8_t> file = streamBytes(stream);
  ZaDwgR18FileController container{std::span<const std::uint8_t>(file)};
  container.loadMetadata();
  std::vector<std::uint8_t> summary;
  if (!container.readSection(ZaDbFileLiterals::kDwgSectionSummaryInfo, summary)) return ZaDbDate();
  return updateStamp(summary, wide);
}
