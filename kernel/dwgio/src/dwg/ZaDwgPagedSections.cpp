// The section steps of the paged drawings (R2004 and later): the bodies of
// the named sections handed to the steps shared with R13 to R2000 files.
#include "database/root/ZaAuditInfo.h"
#include "runtime/io/ZaByteReader.h"
#include "database/root/ZaDbFileLiterals.h"
#include "dwgio/dwg/ZaDwgFileLoader.h"
#include "dwgio/dwg/paged/ZaDwgPagedInfoSections.h"
#include "runtime/rx/ZaError.h"

namespace zadwg_pagedsections {

constexpr const wchar_t* kRemoved = L"Removed";
constexpr const wchar_t* kFailed = L"Failed";

ZaString invalidSection(std::string_view name) {
  std::string narrow(name);
  return ZaString().format(L"File section \"%ls\" has invalid data",
                           static_cast<const wchar_t*>(ZaString(narrow.c_str())));
}

}  // namespace zadwg_pagedsections

bool ZaDwgFileLoader::sectionBytes(std::string_view, std::vector<std::uint8_t>&) { return false; }

std::vector<std::uint8_t> ZaDwgFileLoader::requiredSection(std::string_view name) {
  std::vector<std::uint8_t> bytes;
  if (sectionBytes(name, bytes)) return bytes;
  if (!getAuditInfo()) throw ZaError(eDwgNeedsRecovery);
  auditRow(zadwg_pagedsections::invalidSection(name), zadwg_pagedsections::kFailed, false);
  throw ZaError(eRecoveryFailed);
}

void ZaDwgFileLoader::loadPagedSections() {
  namespace L = ZaDbFileLiterals;
  // With an audit report a section that fails is reported and left out;
  // the drawing goes on loading without it.
  auto step = [this](const char* name, auto&& read) {
    try {
      read();
    } catch (const ZaError& e) {
      if (!getAuditInfo() || e.code() == eRecoveryFailed) throw;
      auditRow(zadwg_pagedsections::invalidSection(name), zadwg_pagedsections::kRemoved, true);
    }
  };
  step(L::kDwgSectionHandles, [this] { loadObjectMapSection(); });
  m_objectSection = requiredSection(L::kDwgSectionObjects);
  setObjectRecords(m_objectSection, 0);
  step(L::kDwgSectionClasses, [this] { loadClassSection(); });
  step(L::kDwgSectionHeader, [this] { loadHeaderSection(); });
  step(L::kDwgSectionTemplate, [this] {
    std::vector<std::uint8_t> bytes;
    if (sectionBytes(L::kDwgSectionTemplate, bytes)) loadTemplateBytes(bytes);
  });
  // The save count is no part of the drawing: a damaged aux header leaves it.
  try {
    std::vector<std::uint8_t> bytes;
    if (sectionBytes(L::kDwgSectionAuxHeader, bytes)) loadAuxHeaderBytes(bytes);
  } catch (const ZaError&) {
  }
  // Nor is the preview: a damaged one is none.
  try {
    std::vector<std::uint8_t> bytes;
    if (sectionBytes(L::kDwgSectionPreview, bytes)) m_preview = zadwgReadPagedPreview(bytes);
  } catch (const ZaError&) {
  }
}

bool ZaDwgFileLoader::wideSectionSizes() const {
  ZaDb::MaintReleaseVer maint = ZaDb::MaintReleaseVer(0);
  ZaDb::DwgVersion version = getDwgVer(&maint);
  return version >= ZaDb::kDHL_3200a || (version >= ZaDb::kDHL_2400a && int(maint) > 3);
}

void ZaDwgFileLoader::loadObjectMapSection() {
  std::vector<std::uint8_t> handles = requiredSection(ZaDbFileLiterals::kDwgSectionHandles);
  ZaDwgSectionLocator whole{0, std::uint32_t(handles.size())};
  m_map = zadwgReadObjectMap(ZaByteReader(handles.data(), handles.size()), whole, m_checkCrc);
  bindHandles();
}

void ZaDwgFileLoader::loadClassSection() {
  std::vector<std::uint8_t> bytes;
  if (!sectionBytes(ZaDbFileLiterals::kDwgSectionClasses, bytes)) {
    // Every drawing has the section, empty or not; without it the file is damaged.
    if (!recovering()) throw ZaError(eDwgNeedsRecovery);
    auditRow(zadwg_pagedsections::invalidSection(ZaDbFileLiterals::kDwgSectionClasses), zadwg_pagedsections::kFailed,
             false);
    return;
  }
  ZaDwgSectionLocator whole{0, std::uint32_t(bytes.size())};
  loadClassData(zadwgReadFramedSection(ZaByteReader(bytes.data(), bytes.size()), whole, false, wideSectionSizes()));
}

void ZaDwgFileLoader::loadHeaderSection() {
  std::vector<std::uint8_t> bytes = requiredSection(ZaDbFileLiterals::kDwgSectionHeader);
  ZaDwgSectionLocator whole{0, std::uint32_t(bytes.size())};
  loadHeaderData(zadwgReadFramedSection(ZaByteReader(bytes.data(), bytes.size()), whole, m_checkCrc, wideSectionSizes()));
}

void ZaDwgFileLoader::loadInfoSections() {
  namespace L = ZaDbFileLiterals;
  const int version = int(getDwgVer(nullptr));
  std::vector<std::uint8_t> bytes;
  // The free-space record is part of the file's structure: damage in it
  // fails the read, in recovery too.
  if (sectionBytes(L::kDwgSectionObjFreeSpace, bytes)) m_objFreeSpace = zadwgReadObjFreeSpace(bytes, version);
  // The application information and revision history are read and dropped:
  // damage there loses nothing of the drawing and is only noted.
  try {
    if (sectionBytes(L::kDwgSectionAppInfo, bytes)) zadwgReadAppInfo(bytes, version);
  } catch (const ZaError&) {
    warning(zadwg_pagedsections::invalidSection(L::kDwgSectionAppInfo));
  }
  try {
    if (sectionBytes(L::kDwgSectionRevHistory, bytes)) zadwgReadRevHistory(bytes);
  } catch (const ZaError&) {
    warning(zadwg_pagedsections::invalidSection(L::kDwgSectionRevHistory));
  }
}
