// The byte-level OLE item handler, its drawing extension and the module
// that installs both: while the module runs, the handler class's constructor
// makes handlers of this kind.
#include "database/ole/ZaOleSsItemHandler.h"

#include <utility>

#include "database/root/ZaDbFileLiterals.h"
#include "geometry/basics/ZaGeVector3d.h"
#include "runtime/gi/GiConveyorGeometry.h"
#include "runtime/rx/RxDictionary.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/RxVariant.h"
#include "runtime/rx/ZaError.h"

namespace {
// Set by initApp and cleared by uninitApp; null means that the module is not running, and the
// handlers and the static methods test it for that.
ZaOleSsItemHandlerModuleImpl* g_oleSsModule = nullptr;
ZaSmartPtr<ZaRxDictionary> g_oleSsProperties;
ZaStaticRxObject<ZaGiSelfGiDrawablePEImpl> g_oleSsDrawPE;

// Installed as the class's constructor by initApp; uninitApp compares against this address to see
// whether it is still in place.
ZaRxObjectPtr ZaOleSsItemHandler_create() { return zaRxNewObject<ZaOleSsItemHandlerImpl>(); }

// The module properties: one entry clients may read and change.
ZaSmartPtr<ZaRxDictionary> ZaOleSsItemHandler_makeProperties() {
  ZaRxClass* cls = ZaRxDictionary::desc();
  if (!cls) throw ZaError(eNotInitializedYet);
  ZaRxObjectPtr made = cls->create();
  // The queryX result carries a reference of its own, so the smart pointer attaches to it without
  // adding another.
  ZaSmartPtr<ZaRxDictionary> dict(static_cast<ZaRxDictionary*>(made.isNull() ? nullptr : made->queryX(cls)), kZaRxObjAttach);
  if (dict.isNull()) throw ZaError_NotThatKindOfClass(made.isNull() ? nullptr : made->isA(), cls);
  ZaRxVariantValue skip(false);
  dict->putAt(ZaDbFileLiterals::Ole::kWmfSkipGetRaster, skip.get());
  return dict;
}
}  // namespace

ZA_DEFINE_STATIC_MODULE_ENTRY(ZaOleSsItemHandlerModuleImpl)
ZA_NO_CONS_DEFINE_MEMBERS(ZaOleSsItemHandlerImpl, ZaOleItemHandlerBase)
ZA_NO_CONS_DEFINE_MEMBERS(ZaGiSelfGiDrawablePEImpl, ZaGiSelfGiDrawablePE)

ZaOleSsItemHandlerImpl::ZaOleSsItemHandlerImpl() {
  // A handler made while the module runs holds a lock on it until its destructor, so live handlers
  // count as users of the module.
  if (g_oleSsModule) g_oleSsModule->internalLockModule();
}

ZaOleSsItemHandlerImpl::~ZaOleSsItemHandlerImpl() {
  if (g_oleSsModule) g_oleSsModule->internalUnlockModule();
}

// Draws nothing; the picture goes out through the overload that takes a conveyor geometry.
void ZaOleSsItemHandlerImpl::draw(ZaGiCommonDraw&, void*, const ZaGsDCRect&) const {}

void ZaOleSsItemHandlerImpl::getCompoundDocument(ZaStreamBuf* stream) const {
  if (!m_compoundDocument.empty()) stream->putBytes(m_compoundDocument.data(), std::uint32_t(m_compoundDocument.size()));
}

// Turns the handler into an embedded item that shows the image, dropping any link path and name.
// The result tells whether an image was given, not whether the document could be built: without
// raster services m_compoundDocument is empty and the result still true. A null image leaves an
// embedded item with no raster and an empty document.
bool ZaOleSsItemHandlerImpl::embedRaster(ZaGiRasterImage* image, ZaRxObject*) {
  m_rasterImage = image;
  m_itemType = kEmbedded;
  m_userType = ZaDbFileLiterals::Ole::kPaintbrushUserType;
  m_linkPath = m_linkName = ZaString();
  m_compoundDocument = createCompoundDocument(image);
  setDrawAspect(kContent);
  return image != nullptr;
}

// Nothing to draw counts as done, so every path returns true. The checks on the vectors and the
// pixel size also keep the divisions below from meeting a zero.
bool ZaOleSsItemHandlerImpl::draw(ZaGiConveyorGeometry* geometry, ZaGiConveyorContext*, ZaGiRegenType, const ZaGePoint3d& origin, const ZaGeVector3d& u,
                                  const ZaGeVector3d& v, const ZaGsDCRect&, bool flag) const {
  if (!geometry || m_rasterImage.isNull() || u.isZeroLength() || v.isZeroLength()) return true;
  std::uint32_t w = m_rasterImage->pixelWidth(), h = m_rasterImage->pixelHeight();
  if (w == 0 || h == 0) return true;
  // The vectors u and v span the whole picture, while the call gets the step of one pixel: a u of
  // length 200 over 400 pixels becomes 0.5.
  geometry->rasterImageProc(origin, u / double(w), v / double(h), m_rasterImage.get(), nullptr, 0, !flag, 50.0, 50.0, 0.0);
  return true;
}

// Lends drawing to objects that are handlers of this module; others are passed over silently. The
// queryX call adds a reference, which the release after drawing gives back.
void ZaGiSelfGiDrawablePEImpl::draw(ZaRxObject* object, ZaGiConveyorGeometry* geometry, ZaGiConveyorContext* context, ZaGiRegenType regenType,
                                    const ZaGePoint3d& origin, const ZaGeVector3d& u, const ZaGeVector3d& v, const ZaGsDCRect& rect, bool flag) const {
  if (!object || !ZaOleSsItemHandlerImpl::desc()) return;
  auto* handler = static_cast<ZaOleSsItemHandlerImpl*>(object->queryX(ZaOleSsItemHandlerImpl::desc()));
  if (!handler) return;
  handler->draw(geometry, context, regenType, origin, u, v, rect, flag);
  handler->release();
}

// The order matters: the old constructor is saved before it is replaced, and the drawing extension
// is attached after rxInit, which makes the class descriptors it needs. Should the handler class
// be missing, the throw comes before any class is changed.
void ZaOleSsItemHandlerModuleImpl::initApp() {
  g_oleSsModule = this;
  if (!m_oleInitMutex) m_oleInitMutex = new ZaMutex();
  ZaRxClass* handlerClass = ZaOleItemHandler::desc();
  if (!handlerClass) throw ZaError(eNotInitializedYet);
  m_classModule = handlerClass->module();
  m_savedConstructor = handlerClass->constructor();
  handlerClass->setConstructor(&ZaOleSsItemHandler_create);
  ZaOleSsItemHandlerImpl::rxInit();
  ZaGiSelfGiDrawablePEImpl::rxInit();
  ZaOleSsItemHandlerImpl::desc()->addX(ZaGiSelfGiDrawablePE::desc(), &g_oleSsDrawPE);
  g_oleSsProperties = ZaOleSsItemHandler_makeProperties();
  ZaRxModule::desc()->addX(ZaRxDictionary::desc(), g_oleSsProperties.get());
}

// Takes the registrations back in reverse: the dictionary leaves the module class before its last
// reference here is dropped, and the extension is removed while both descriptors still exist.
void ZaOleSsItemHandlerModuleImpl::uninitApp() {
  ZaRxModule::desc()->delX(ZaRxDictionary::desc());
  g_oleSsProperties = ZaSmartPtr<ZaRxDictionary>();
  ZaOleSsItemHandlerImpl::desc()->delX(ZaGiSelfGiDrawablePE::desc());
  ZaGiSelfGiDrawablePEImpl::rxUninit();
  ZaOleSsItemHandlerImpl::rxUninit();
  ZaRxClass* handlerClass = ZaOleItemHandler::desc();
  // Restored only while our function is still installed, so that a constructor set by someone else
  // in the meantime survives.
  if (handlerClass && handlerClass->constructor() == &ZaOleSsItemHandler_create) handlerClass->setConstructor(m_savedConstructor);
  m_classModule = ZaRxModulePtr();
  delete std::exchange(m_oleInitMutex, nullptr);
  g_oleSsModule = nullptr;
}

ZaOleSsItemHandlerModuleImpl* ZaOleSsItemHandlerModuleImpl::instance() { return g_oleSsModule; }

// Throws eNullPtr when the module is not running. The reference is good until uninitApp deletes
// the mutex, so callers must not keep it beyond that.
ZaMutex& ZaOleSsItemHandlerModuleImpl::globalOleInitMutex() {
  if (!g_oleSsModule || !g_oleSsModule->m_oleInitMutex) throw ZaError(eNullPtr);
  return *g_oleSsModule->m_oleInitMutex;
}

// Null before initApp and after uninitApp; the caller gets no reference of its own.
ZaRxDictionary* ZaOleSsItemHandlerModuleImpl::properties() { return g_oleSsProperties.get(); }
