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

#include <memory>
#include <span>

// The two containers, R2004's and R2007's, answer the loaders alike.
namespace zadwg_pagedloader {

/// The container of `file` with its maps read (faults of a recovering
/// read reported); errors of the maps pass to the caller.
template <class Container>
std::unique_ptr<Container> openedContainer(std::span<const std::uint8_t> file, ZaAuditInfo* audit) {
  auto container = std::make_unique<Container>(file);
  container->setRecovery(audit != nullptr);
  container->loadMetadata();
  zadwgReportMapFaults(audit, container->recoveredFaults());
  return container;
}

/// The preview section of `file` alone; none without one.
template <class Container>
ZaThumbnailImage previewOf(std::span<const std::uint8_t> file) {
  Container container{file};
  container.loadMetadata();
  std::vector<std::uint8_t> bytes;
  return container.readSection(ZaDbFileLiterals::kDwgSectionPreview, bytes) ? zadwgReadPagedPreview(bytes)
                                                                             : ZaThumbnailImage();
}

/// The body of the section `name`; false when it is missing or empty.
template <class Container>
bool sectionBytesOf(Container& container, std::string_view name, std::vector<std::uint8_t>& out) {
  const auto* section = container.findSection(name);
  if (!section || section->length == 0) return false;
  container.readSection(*section, out);
  return true;
}

}  // namespace zadwg_pagedloader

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
  loadPagedStructure();
}

void ZaDwgR18FileLoader::setSectionThreads(unsigned threads) { m_container->setDecodeThreads(threads); }

void ZaDwgR18FileLoader::loadHeaderOnly() {
  openContainer();
  loadHeaderSection();
}

void ZaDwgR18FileLoader::openContainer() {
  ZaDwgR18PlainHeader plain;
  plain.read(m_file.data(), m_file.size());
  setFileVersion(plain.version.c_str(), std::uint8_t(plain.maintenanceVersion), firstVersion(), lastVersion());
  setFileCodePage(plain.codePage);
  m_container = zadwg_pagedloader::openedContainer<ZaDwgR18FileController>(m_file, getAuditInfo());
  if (ZaDbCrypt* crypt = loadSecurity(plain.securityFlags)) m_container->setCrypt(crypt);
}

void ZaDwgR18FileLoader::loadPreviewOnly() { m_preview = zadwg_pagedloader::previewOf<ZaDwgR18FileController>(m_file); }

bool ZaDwgR18FileLoader::sectionBytes(std::string_view name, std::vector<std::uint8_t>& out) {
  return zadwg_pagedloader::sectionBytesOf(*m_container, name, out);
}

ZaDwgR21FileLoader::ZaDwgR21FileLoader() = default;
ZaDwgR21FileLoader::~ZaDwgR21FileLoader() = default;

void ZaDwgR21FileLoader::loadStructure() {
  openContainer();
  loadPagedStructure();
}

void ZaDwgR21FileLoader::setSectionThreads(unsigned threads) { m_container->setDecodeThreads(threads); }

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
  m_container = zadwg_pagedloader::openedContainer<ZaDwgR21FileController>(m_file, getAuditInfo());
  // Files of the first releases keep their pages as stored.
  ZaDbCrypt* crypt = loadSecurity(plain.securityFlags);
  if (crypt && plain.maintenanceVersion > 1) m_container->setCrypt(crypt);
}

void ZaDwgR21FileLoader::loadPreviewOnly() { m_preview = zadwg_pagedloader::previewOf<ZaDwgR21FileController>(m_file); }

bool ZaDwgR21FileLoader::sectionBytes(std::string_view name, std::vector<std::uint8_t>& out) {
  return zadwg_pagedloader::sectionBytesOf(*m_container, name, out);
}
