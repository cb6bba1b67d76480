// The loader of R2004 drawings: the paged container's sections handed to
// the section steps of the R13 to R2000 loader.
#include "ZaDwgR18FileLoader.h"

#include "ZaByteReader.h"
#include "ZaDbFileLiterals.h"
#include "ZaDwgR18FileController.h"
#include "ZaError.h"

ZA_CONS_DEFINE_MEMBERS(ZaDwgR18FileLoader, ZaDwgFileLoader)
ZA_CONS_DEFINE_MEMBERS(ZaDwgR24FileLoader, ZaDwgR18FileLoader)

ZaDwgR18FileLoader::ZaDwgR18FileLoader() = default;
ZaDwgR18FileLoader::~ZaDwgR18FileLoader() = default;

void ZaDwgR18FileLoader::loadStructure() {
  ZaDwgR18PlainHeader plain;
  plain.read(m_file.data(), m_file.size());
  setFileVersion(plain.version.c_str(), std::uint8_t(plain.maintenanceVersion), firstVersion(), lastVersion());
  m_container = std::make_unique<ZaDwgR18FileController>(std::span<const std::uint8_t>(m_file));
  m_container->loadMetadata();
  loadSections();
}

void ZaDwgR18FileLoader::loadSections() {
  loadObjectMap();
  m_objects = requiredSection(ZaDbFileLiterals::kDwgSectionObjects);
  setObjectRecords(m_objects, 0);
  loadClassTable();
  loadHeaderSection();
  loadTemplateSection();
}

bool ZaDwgR18FileLoader::sectionBytes(std::string_view name, std::vector<std::uint8_t>& out) {
  const ZaDwgR18FileSection* section = m_container->findSection(name);
  if (!section || section->length == 0) return false;
  m_container->readSection(*section, out);
  return true;
}

std::vector<std::uint8_t> ZaDwgR18FileLoader::requiredSection(std::string_view name) {
  std::vector<std::uint8_t> bytes;
  if (!sectionBytes(name, bytes)) throw ZaError(eDwgNeedsRecovery);
  return bytes;
}

bool ZaDwgR18FileLoader::wideSizes() const {
  ZaDb::MaintReleaseVer maint = ZaDb::MaintReleaseVer(0);
  ZaDb::DwgVersion version = getDwgVer(&maint);
  return version >= ZaDb::kDHL_3200a || (version >= ZaDb::kDHL_2400a && int(maint) > 3);
}

void ZaDwgR18FileLoader::loadObjectMap() {
  std::vector<std::uint8_t> handles = requiredSection(ZaDbFileLiterals::kDwgSectionHandles);
  ZaDwgSectionLocator whole{0, std::uint32_t(handles.size())};
  m_map = zadwgReadObjectMap(ZaByteReader(handles.data(), handles.size()), whole, m_checkCrc);
  bindHandles();
}

void ZaDwgR18FileLoader::loadClassTable() {
  std::vector<std::uint8_t> bytes;
  if (!sectionBytes(ZaDbFileLiterals::kDwgSectionClasses, bytes)) return;
  ZaDwgSectionLocator whole{0, std::uint32_t(bytes.size())};
  loadClassData(zadwgReadFramedSection(ZaByteReader(bytes.data(), bytes.size()), whole, false, wideSizes()));
}

void ZaDwgR18FileLoader::loadHeaderSection() {
  std::vector<std::uint8_t> bytes = requiredSection(ZaDbFileLiterals::kDwgSectionHeader);
  ZaDwgSectionLocator whole{0, std::uint32_t(bytes.size())};
  loadHeaderData(zadwgReadFramedSection(ZaByteReader(bytes.data(), bytes.size()), whole, m_checkCrc, wideSizes()));
}

void ZaDwgR18FileLoader::loadTemplateSection() {
  std::vector<std::uint8_t> bytes;
  if (sectionBytes(ZaDbFileLiterals::kDwgSectionTemplate, bytes)) loadTemplateBytes(bytes);
}
