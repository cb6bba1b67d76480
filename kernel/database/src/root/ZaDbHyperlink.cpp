#include "database/root/ZaDbHyperlink.h"
#include "database/root/ZaDbUnderlayHost.h"

#include "runtime/gi/GiGeometry.h"
#include "runtime/rx/ZaError.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaDbHyperlinkCollection, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbEntityHyperlinkPE, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbUnderlayItem, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbUnderlayFile, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbUnderlayHostPE, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaNqObjectPE, ZaRxObject)

namespace {
ZaHyperlinkDestructorCallback g_hlDestrCallbackFunc = nullptr;
}

void zarxRegisterHyperlinkDestructorCallback(ZaHyperlinkDestructorCallback callback) {
  g_hlDestrCallbackFunc = callback;
}

void zarxUnregisterHyperlinkDestructorCallback() { g_hlDestrCallbackFunc = nullptr; }

ZaDbHyperlinkImpl::~ZaDbHyperlinkImpl() {
  if (g_hlDestrCallbackFunc) g_hlDestrCallbackFunc(this);
}

ZaString ZaDbHyperlinkImpl::getDisplayString() const {
  if (!m_description.isEmpty()) return m_description;
  if (!m_subLocation.isEmpty()) return m_name + L" - " + m_subLocation;
  return m_name;
}

bool ZaDbHyperlinkImpl::isOutermostContainer() const { throw ZaError(eNotImplementedYet); }
int ZaDbHyperlinkImpl::getNestedLevel() const { throw ZaError(eNotImplementedYet); }

struct ZaUnderlayLayer::Record {
  ZaString name;
  State state = kOn;
};

ZaUnderlayLayer::ZaUnderlayLayer() : m_pImpl(new Record) {}
ZaUnderlayLayer::ZaUnderlayLayer(const ZaUnderlayLayer& other) : m_pImpl(new Record(*other.m_pImpl)) {}

ZaUnderlayLayer& ZaUnderlayLayer::operator=(const ZaUnderlayLayer& other) {
  m_pImpl->state = other.m_pImpl->state;
  m_pImpl->name = other.m_pImpl->name;
  return *this;
}

ZaUnderlayLayer::~ZaUnderlayLayer() { delete m_pImpl; }
ZaString ZaUnderlayLayer::name() const { return m_pImpl->name; }
void ZaUnderlayLayer::setName(const ZaString& name) { m_pImpl->name = name; }
ZaUnderlayLayer::State ZaUnderlayLayer::state() const { return m_pImpl->state; }
void ZaUnderlayLayer::setState(State state) { m_pImpl->state = state; }

ZaSmartPtr<ZaGiRasterImage> ZaDbUnderlayItem::getThumbnail(std::int32_t, std::int32_t) const {
  return getThumbnail();
}

bool ZaDbUnderlayItem::usingPartialContent() const { return false; }
ZaGeMatrix3d ZaDbUnderlayItem::modelTransform() const { return ZaGeMatrix3d(); }
ZaResult ZaDbUnderlayItem::getMediaBox(ZaGePoint2d&, ZaGePoint2d&) const { return eNotImplementedYet; }

ZaResult ZaDbUnderlayItem::getOsnapPoints(const ZaGeMatrix3d&, OsnapMode, std::int64_t, const ZaGePoint3d&,
                                          const ZaGePoint3d&, const ZaGeMatrix3d&, const ZaGeMatrix3d&,
                                          ZaArray<ZaGePoint3d>&, ZaArray<std::int32_t>&) const {
  return eOk;
}

ZaRxObjectPtr ZaDbUnderlayItem::getSubEntityAtGsMarker(const ZaGeMatrix3d&, std::int64_t) const { return {}; }

ZaResult ZaDbUnderlayItem::intersectWith(const ZaGeMatrix3d&, const ZaRxObject*, Intersect, const ZaGePlane*,
                                         ZaArray<ZaGePoint3d>&, std::int64_t, std::int64_t) const {
  return eOk;
}

std::int32_t ZaDbUnderlayItem::underlayLayerCount() const { return 0; }
ZaResult ZaDbUnderlayItem::getUnderlayLayer(std::int32_t, ZaUnderlayLayer&) const { return eNotImplementedYet; }
