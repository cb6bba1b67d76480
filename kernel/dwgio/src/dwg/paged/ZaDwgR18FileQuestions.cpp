// What a paged drawing answers without being read: the update time of its
// summary information, the bytes of its VBA project and whether it carries
// a digital signature.
#include "dwgio/dwg/paged/ZaDwgR18FileLoader.h"

#include <algorithm>
#include <span>
#include <string>

#include "database/database/ZaDbSummaryInfo.h"
#include "database/filing/ZaDbDwgVersion.h"
#include "database/root/ZaDbFileLiterals.h"
#include "dwgio/dwg/paged/ZaDwgR18FileController.h"
#include "dwgio/dwg/paged/ZaDwgR18FileHeader.h"
#include "runtime/io/ZaByteReader.h"
#include "runtime/rx/ZaError.h"

namespace zadwg_questions {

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

/// The update time of the summary: after its texts, four words (the
/// editing time and the creation time), as the file keeps it.
ZaTimeStamp updateStamp(std::span<const std::uint8_t> bytes, bool wide) {
  ZaByteReader in(bytes);
  for (int i = 0; i < kSummaryTextCount; ++i) skipText(in, wide);
  if (!in.skip(16)) improperlyRead();
  ZaTimeStamp stamp;
  stamp.setJulianDay(in.u32le());
  stamp.setMsecsPastMidnight(in.u32le());
  if (!in.ok()) improperlyRead();
  return stamp;
}

/// Whether the texts of a file of `file`'s version are in 16-bit units.
bool wideTexts(const std::vector<std::uint8_t>& file) {
  ZaDwgR18PlainHeader plain;
  plain.read(file.data(), file.size());
  return ZaDb::DwgVersionFromStr(plain.version.c_str()) >= ZaDb::kDHL_2100a;
}

}  // namespace zadwg_questions

bool ZaDwgR18FileLoader::questionSection(std::string_view name, std::vector<std::uint8_t>& out) {
  if (m_file.empty()) readFile();
  ZaDwgR18FileController container{std::span<const std::uint8_t>(m_file)};
  container.loadMetadata();
  return container.readSection(name, out) && !out.empty();
}

ZaDbDate ZaDwgR18FileLoader::getStreamModTimeFromSummary() {
  std::vector<std::uint8_t> summary;
  if (!questionSection(ZaDbFileLiterals::kDwgSectionSummaryInfo, summary)) return ZaDbDate();
  ZaTimeStamp stamp = zadwg_questions::updateStamp(summary, zadwg_questions::wideTexts(m_file));
  stamp.universalToLocal();
  return ZaDbDate(stamp);
}

void ZaDwgR18FileLoader::getVbaProjectData(std::uint32_t count, std::uint8_t* bytes) {
  if (count == 0) return;
  std::vector<std::uint8_t> project;
  if (!questionSection(ZaDbFileLiterals::kDwgSectionVbaProject, project) || project.size() < 16 ||
      project.size() - 16 < count)
    throw ZaError(eDwgNeedsRecovery);
  std::copy_n(project.begin() + 16, count, bytes);
}

void ZaDwgR18FileLoader::verifyExistingSignature(ZaDwgSignatureCheck& check) {
  if (m_file.empty()) readFile();
  check = zadwgVerifyPagedSignature(m_file);
}
