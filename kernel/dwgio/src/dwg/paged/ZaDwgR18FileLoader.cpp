// The loaders of paged drawings: each container's sections handed to the
// section steps of the R13 to R2000 loader.
#include "dwgio/dwg/paged/ZaDwgR18FileLoader.h"

#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/database/ZaDbHostAppServices.h"
#include "dwgio/dwg/ZaDwgFileSections.h"
#include "dwgio/dwg/paged/ZaDwgR18FileController.h"
#include "dwgio/dwg/paged/ZaDwgR21FileController.h"
#include "runtime/rx/ZaError.h"

ZA_CONS_DEFINE_MEMBERS(ZaDwgR18FileLoader, ZaDwgFileLoader)
ZA_CONS_DEFINE_MEMBERS(ZaDwgR24FileLoader, ZaDwgR18FileLoader)
ZA_CONS_DEFINE_MEMBERS(ZaDwgR21FileLoader, ZaDwgFileLoader)

std::uint32_t getGapsAmount(ZaDbDatabase* db) {
  if (!db) return 0;
  const auto* loader = dynamic_cast<const ZaDwgR18FileLoader*>(ZaDbDatabaseImpl::getImpl(db)->filerController());
  return loader && loader->container() ? loader->container()->header().gapCount : 0;
}

ZaDwgR18FileLoader::ZaDwgR18FileLoader() = default;
ZaDwgR18FileLoader::~ZaDwgR18FileLoader() = default;

void ZaDwgR18FileLoader::loadStructure() {
  openContainer();
  m_container->setDecodeThreads(loadThreads());
  loadPagedSectionsTogether();
  m_container->setDecodeThreads(1);
  loadSummaryInfo();
  loadInfoSections();
}

void ZaDwgR18FileLoader::loadHeaderOnly() {
  openContainer();
  loadHeaderSection();
}

void ZaDwgR18FileLoader::openContainer() {
  ZaDwgR18PlainHeader plain;
  plain.read(m_file.data(), m_file.size());
  setFileVersion(plain.version.c_str(), std::uint8_t(plain.maintenanceVersion), firstVersion(), lastVersion());
  setFileCodePage(plain.codePage);
  m_container = std::make_unique<ZaDwgR18FileController>(std::span<const std::uint8_t>(m_file));
  m_container->setRecovery(getAuditInfo() != nullptr);
  m_container->loadMetadata();
  zadwgReportMapFaults(getAuditInfo(), m_container->recoveredFaults());
  if (ZaDbCrypt* crypt = loadSecurity(plain.securityFlags)) m_container->setCrypt(crypt);
}

void ZaDwgR18FileLoader::loadPreviewOnly() {
  ZaDwgR18FileController container{std::span<const std::uint8_t>(m_file)};
  container.loadMetadata();
  std::vector<std::uint8_t> bytes;
  m_preview = container.readSection(ZaDbFileLiterals::kDwgSectionPreview, bytes) ? zadwgReadPagedPreview(bytes)
                                                                                  : ZaThumbnailImage();
}

bool ZaDwgR18FileLoader::sectionBytes(std::string_view name, std::vector<std::uint8_t>& out) {
  const ZaDwgR18FileSection* section = m_container->findSection(name);
  if (!section || section->length == 0) return false;
  m_container->readSection(*section, out);
  return true;
}

ZaDwgR21FileLoader::ZaDwgR21FileLoader() = default;
ZaDwgR21FileLoader::~ZaDwgR21FileLoader() = default;

void ZaDwgR21FileLoader::loadStructure() {
  openContainer();
  m_container->setDecodeThreads(loadThreads());
  loadPagedSectionsTogether();
  m_container->setDecodeThreads(1);
  loadSummaryInfo();
  loadInfoSections();
}

void ZaDwgR21FileLoader::loadHeaderOnly() {
  openContainer();
  loadHeaderSection();
}

void ZaDwgR21FileLoader::openContainer() {
  // The plain part of the file header is laid out as in R2004 files.
  ZaDwgR18PlainHeader plain;
  plain.read(m_file.data(), m_file.size());
  setFileVersion(plain.version.c_str(), std::uint8_t(plain.maintenanceVersion), ZaDb::kDHL_2100a, ZaDb::kDHL_1021);
  setFileCodePage(plain.codePage);
  m_container = std::make_unique<ZaDwgR21FileController>(std::span<const std::uint8_t>(m_file));
  m_container->setRecovery(getAuditInfo() != nullptr);
  m_container->loadMetadata();
  zadwgReportMapFaults(getAuditInfo(), m_container->recoveredFaults());
  // Files of the first releases keep their pages as stored.
  ZaDbCrypt* crypt = loadSecurity(plain.securityFlags);
  if (crypt && plain.maintenanceVersion > 1) m_container->setCrypt(crypt);
}

void ZaDwgR21FileLoader::loadPreviewOnly() {
  ZaDwgR21FileController container{std::span<const std::uint8_t>(m_file)};
  container.loadMetadata();
  std::vector<std::uint8_t> bytes;
  m_preview = container.readSection(ZaDbFileLiterals::kDwgSectionPreview, bytes) ? zadwgReadPagedPreview(bytes)
                                                                                  : ZaThumbnailImage();
}

bool ZaDwgR21FileLoader::sectionBytes(std::string_view name, std::vector<std::uint8_t>& out) {
  const ZaDwgR21FileSection* section = m_container->findSection(name);
  if (!section || section->length == 0) return false;
  m_container->readSection(*section, out);
  return true;
}
