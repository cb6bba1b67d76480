// Drawing-wide settings of a database beyond the plain header variables:
// file names, the preview, orthographic UCS origins, current view styles,
// the checked code page, lineweight rules and the raw header stores.
#include <iterator>

#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbMLeaderStyle.h"
#include "database/objects/ZaDbTableStyle.h"
#include "runtime/rx/ZaError.h"

namespace {
// The header block of a preview set by hand: all zero.
constexpr std::size_t kZaDbPreviewHeaderSize = 80;

constexpr int kZaDbValidLineWeights[] = {0,  5,  9,  13, 15,  18,  20,  25,  30,  35,  40,  50,
                                         53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};

using ZaDbOrgGetter = ZaGePoint3d (ZaDbHeaderVariables::*)() const;
using ZaDbOrgSetter = void (ZaDbHeaderVariables::*)(const ZaGePoint3d&);
struct ZaDbOrthoOrigin {
  ZaDbOrgGetter get;
  ZaDbOrgSetter set;
};
// Views 1 to 6: top, bottom, front, back, left, right.
const ZaDbOrthoOrigin kZaDbMsOrigins[] = {
    {&ZaDbHeaderVariables::getUCSORGTOP, &ZaDbHeaderVariables::setUCSORGTOP},
    {&ZaDbHeaderVariables::getUCSORGBOTTOM, &ZaDbHeaderVariables::setUCSORGBOTTOM},
    {&ZaDbHeaderVariables::getUCSORGFRONT, &ZaDbHeaderVariables::setUCSORGFRONT},
    {&ZaDbHeaderVariables::getUCSORGBACK, &ZaDbHeaderVariables::setUCSORGBACK},
    {&ZaDbHeaderVariables::getUCSORGLEFT, &ZaDbHeaderVariables::setUCSORGLEFT},
    {&ZaDbHeaderVariables::getUCSORGRIGHT, &ZaDbHeaderVariables::setUCSORGRIGHT}};
const ZaDbOrthoOrigin kZaDbPsOrigins[] = {
    {&ZaDbHeaderVariables::getPUCSORGTOP, &ZaDbHeaderVariables::setPUCSORGTOP},
    {&ZaDbHeaderVariables::getPUCSORGBOTTOM, &ZaDbHeaderVariables::setPUCSORGBOTTOM},
    {&ZaDbHeaderVariables::getPUCSORGFRONT, &ZaDbHeaderVariables::setPUCSORGFRONT},
    {&ZaDbHeaderVariables::getPUCSORGBACK, &ZaDbHeaderVariables::setPUCSORGBACK},
    {&ZaDbHeaderVariables::getPUCSORGLEFT, &ZaDbHeaderVariables::setPUCSORGLEFT},
    {&ZaDbHeaderVariables::getPUCSORGRIGHT, &ZaDbHeaderVariables::setPUCSORGRIGHT}};

const ZaDbOrthoOrigin& zaDbOrthoOrigin(const ZaDbOrthoOrigin (&table)[6], ZaDb::OrthographicView view) {
  if (view < ZaDb::kTopView || view > ZaDb::kRightView) throw ZaError(eInvalidInput);
  return table[view - 1];
}
}  // namespace

ZaString ZaDbDatabase::getFilename() const { return m_pImpl->fileName(); }
void ZaDbDatabase::setFilename(const ZaString& name) { m_pImpl->setFileName(name); }
ZaString ZaDbDatabase::originalFilename() const { return m_pImpl->originalFileName(); }

const void* ZaDbDatabase::thumbnailBitmap(std::size_t& size) const {
  ZaThumbnailImage& preview = m_pImpl->thumbnail();
  if (preview.hasPng()) preview.convPngToBmp();
  size = preview.bmp.size();
  return preview.hasBmp() ? preview.bmp.data() : nullptr;
}

void ZaDbDatabase::setThumbnailBitmap(const void* data, std::size_t size) {
  ZaThumbnailImage& preview = m_pImpl->thumbnail();
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  if (bytes) preview.bmp.assign(bytes, bytes + size);
  else preview.bmp.clear();
  preview.header.assign(kZaDbPreviewHeaderSize, 0);
}

std::int32_t ZaDbDatabase::indexingMode() const { return m_pImpl->indexingMode(); }
void ZaDbDatabase::setIndexingMode(std::int32_t mode) { m_pImpl->setIndexingMode(mode); }

bool ZaDbDatabase::retainOriginalThumbnailBitmap() const { return m_pImpl->retainOriginalThumbnailBitmap(); }
void ZaDbDatabase::setRetainOriginalThumbnailBitmap(bool retain) { m_pImpl->setRetainOriginalThumbnailBitmap(retain); }

void ZaDbDatabase::setSecurityParams(const ZaSecurityParams& params, bool) { m_pImpl->security() = params; }

bool ZaDbDatabase::securityParams(ZaSecurityParams& params) const {
  params = m_pImpl->security();
  return params.nFlags != 0 && !params.password.isEmpty();
}

ZaGePoint3d ZaDbDatabase::getUCSBASEORG(ZaDb::OrthographicView view) const {
  return (m_pImpl->*zaDbOrthoOrigin(kZaDbMsOrigins, view).get)();
}
void ZaDbDatabase::setUCSBASEORG(ZaDb::OrthographicView view, const ZaGePoint3d& origin) {
  (m_pImpl->*zaDbOrthoOrigin(kZaDbMsOrigins, view).set)(origin);
}
ZaGePoint3d ZaDbDatabase::getPUCSBASEORG(ZaDb::OrthographicView view) const {
  return (m_pImpl->*zaDbOrthoOrigin(kZaDbPsOrigins, view).get)();
}
void ZaDbDatabase::setPUCSBASEORG(ZaDb::OrthographicView view, const ZaGePoint3d& origin) {
  (m_pImpl->*zaDbOrthoOrigin(kZaDbPsOrigins, view).set)(origin);
}

ZaDbObjectId ZaDbDatabase::tablestyle() const {
  if (!usingCoreOnly()) zadbVerifyDefTableStyle(const_cast<ZaDbDatabase*>(this));
  return getCTABLESTYLE();
}
void ZaDbDatabase::setTablestyle(const ZaDbObjectId& id) { setCTABLESTYLE(id); }
ZaDbObjectId ZaDbDatabase::mleaderstyle() const {
  if (!usingCoreOnly()) zadbVerifyDefMLeaderStyle(const_cast<ZaDbDatabase*>(this));
  return getCMLEADERSTYLE();
}
ZaDbObjectId ZaDbDatabase::detailViewStyle() const { return getCVIEWDETAILSTYLE(); }
void ZaDbDatabase::setDetailViewStyle(const ZaDbObjectId& id) { setCVIEWDETAILSTYLE(id); }
ZaDbObjectId ZaDbDatabase::sectionViewStyle() const { return getCVIEWSECTIONSTYLE(); }
void ZaDbDatabase::setSectionViewStyle(const ZaDbObjectId& id) { setCVIEWSECTIONSTYLE(id); }

ZaCodePageId ZaDbDatabase::dwgCodePage() const {
  const std::int32_t page = m_pImpl->getDWGCODEPAGE();
  return page >= 0 && page < CP_CNT ? ZaCodePageId(page) : CP_UNDEFINED;
}

ZaDb::LineWeight ZaDbDatabase::getNearestLineWeight(int weight) {
  if (weight <= 0) return ZaDb::kLnWt000;
  if (weight >= 211) return ZaDb::kLnWt211;
  std::size_t i = 1;
  while (weight > kZaDbValidLineWeights[i]) ++i;
  const int below = kZaDbValidLineWeights[i - 1], above = kZaDbValidLineWeights[i];
  return ZaDb::LineWeight(weight < (below + above + 1) / 2 ? below : above);
}

bool ZaDbDatabase::isValidLineWeight(int weight) {
  if (weight >= -3 && weight <= -1) return true;
  return getNearestLineWeight(weight) == weight;
}

#define ZA_DB_RAW_SETTER(NAME, TYPE) \
  void zaDbSet##NAME(ZaDbDatabase* db, TYPE value) { ZaDbDatabaseImpl::getImpl(db)->set##NAME(value); }
ZA_DB_RAW_SETTER(TDUCREATE, const ZaDbDate&)
ZA_DB_RAW_SETTER(TDUUPDATE, const ZaDbDate&)
ZA_DB_RAW_SETTER(TDINDWG, const ZaDbDate&)
ZA_DB_RAW_SETTER(TDUSRTIMER, const ZaDbDate&)
ZA_DB_RAW_SETTER(PSTYLEMODE, bool)
ZA_DB_RAW_SETTER(UCSORG, const ZaGePoint3d&)
ZA_DB_RAW_SETTER(PUCSORG, const ZaGePoint3d&)
ZA_DB_RAW_SETTER(UCSXDIR, const ZaGeVector3d&)
ZA_DB_RAW_SETTER(UCSYDIR, const ZaGeVector3d&)
ZA_DB_RAW_SETTER(PUCSXDIR, const ZaGeVector3d&)
ZA_DB_RAW_SETTER(PUCSYDIR, const ZaGeVector3d&)
#undef ZA_DB_RAW_SETTER

void zaDbSetDWGCODEPAGE(ZaDbDatabase* db, ZaCodePageId codePage) {
  ZaDbDatabaseImpl::getImpl(db)->setDWGCODEPAGE(std::int32_t(codePage));
}
