// The module "PDFiumModule" and its host extension.
#include "pdfunderlay/module/PdfUnderlay.h"

#include "entities/underlay/ZaDbUnderlayDefinition.h"
#include "entities/underlay/ZaDbUnderlayReference.h"

#include "runtime/rx/RxDictionary.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"

// Registers the PDF underlay classes with the runtime and attaches a host object to the PDF
// definition class, through which a path and a password become a loaded underlay file. The wrapper
// library and the host object live from initApp to uninitApp, so loading has to happen between the
// two. Geometry requests for a reference run through its definition to the loaded page item, and
// the layer states set on the reference are collected on the way.
ZA_NO_CONS_DEFINE_MEMBERS_NAMED(ZaDbPdfUnderlayItemPE, ZaRxObject, L"ZaDbPdfUnderlayItemPE")
ZA_NO_CONS_DEFINE_MEMBERS_NAMED(PdfUnderlayHostPEImpl, ZaDbUnderlayHostPE, L"PdfUnderlayHostPEImpl")

namespace {

ZaRxClass* pdfDefinitionClass() { return ZaDbPdfDefinition::desc(); }

}  // namespace

PdfUnderlayModule::~PdfUnderlayModule() = default;

void PdfUnderlayModule::initApp() {
  // This runs first because it throws when the classes are already registered, so a repeated start
  // stops before the registrations below.
  PdfDirectWrapper::rxInitWrapper();
  PdfUnderlayFileImpl::rxInit();
  PdfUnderlayItemImpl::rxInit();
  PdfUnderlayHostPEImpl::rxInit();
  ZaRxObjectPtr made = ZaRxObjectPtr(ZaRxObjectImpl<PdfUnderlayHostPEImpl>::createObject().get());
  m_hostPE = ZaDbUnderlayHostPE::cast(made.get());
  if (m_hostPE.isNull()) throw ZaError_NotThatKindOfClass(made->isA(), ZaDbUnderlayHostPE::desc());
  if (ZaRxClass* definition = pdfDefinitionClass()) {
    // Keeps a counted pointer to the module that owns the definition class for as long as the
    // extension is attached to it.
    m_definitionModule = ZaRxModulePtr(definition->module());
    definition->addX(ZaDbUnderlayHostPE::desc(), m_hostPE.get());
  }
}

void PdfUnderlayModule::uninitApp() {
  // Detached before the host object is released, so a lookup on the definition class no longer
  // finds it.
  if (ZaRxClass* definition = pdfDefinitionClass()) definition->delX(ZaDbUnderlayHostPE::desc());
  m_hostPE = ZaSmartPtr<ZaDbUnderlayHostPE>();  // before its class goes
  m_definitionModule = ZaRxModulePtr();
  PdfDirectWrapper::rxUninitWrapper();
  PdfUnderlayFileImpl::rxUninit();
  PdfUnderlayItemImpl::rxUninit();
  PdfUnderlayHostPEImpl::rxUninit();
}

namespace {

/// The loaded page of a PDF reference, with the reference's layer states.
const PdfUnderlayItemImpl* loadedPage(const ZaRxObject* reference, ZaUnderlayLayerArray& layers) {
  ZaSmartPtr<ZaDbPdfReference> pdf = ZaDbPdfReference::cast(reference);
  if (pdf.isNull()) return nullptr;
  ZaSmartPtr<ZaDbUnderlayDefinition> definition =
      ZaDbUnderlayDefinition::cast(pdf->definitionId().openObject(ZaDb::kForRead).get());
  if (definition.isNull() || !definition->isLoaded()) return nullptr;
  ZaSmartPtr<ZaDbUnderlayItem> item = definition->getUnderlayItem();
  const auto* page = dynamic_cast<const PdfUnderlayItemImpl*>(item.get());
  if (!page) return nullptr;
  // A layer whose state cannot be read is left out, so the array may be shorter than the layer
  // count.
  for (std::int32_t i = 0, n = pdf->underlayLayerCount(); i < n; ++i) {
    ZaUnderlayLayer layer;
    if (pdf->getUnderlayLayer(i, layer) == eOk) layers.push_back(layer);
  }
  return page;
}

}  // namespace

ZaResult PdfUnderlayModule::getExplodeGeometry(const ZaRxObject* reference, ZaGiGeometry* geometry, bool flag) {
  if (!reference) return eNullObjectPointer;
  ZaUnderlayLayerArray layers;
  const PdfUnderlayItemImpl* page = loadedPage(reference, layers);
  // eNoInterface stands for whichever step failed in loadedPage: another kind of reference, a
  // definition that is not loaded, or an item of another class.
  return page ? page->getExplodeGeometry(geometry, layers, flag) : eNoInterface;
}

ZaResult PdfUnderlayModule::forInternalUseOnly(unsigned, void*) { return eNotImplementedYet; }

ZaResult PdfUnderlayModule::getSnapGeometry(const ZaRxObject* reference, ZaGiGeometry* geometry,
                                            const ZaGePoint3d* pickPoint) {
  ZaUnderlayLayerArray layers;
  const PdfUnderlayItemImpl* page = loadedPage(reference, layers);
  if (!page) return eNoInterface;
  ZaSmartPtr<ZaDbPdfReference> pdf = ZaDbPdfReference::cast(reference);
  return page->getSnapGeometry(pdf->database(), geometry, layers, pickPoint);
}

ZaResult PdfUnderlayHostPEImpl::load(ZaDbDatabase*, const ZaString& path, const ZaString& password,
                                     ZaSmartPtr<ZaDbUnderlayFile>& file) const {
  if (path.isEmpty()) return eInvalidInput;
  ZaSmartPtr<PdfUnderlayFileImpl> loaded = ZaRxObjectImpl<PdfUnderlayFileImpl>::createObject();
  // The out parameter is assigned after loading and the cast have succeeded; on an error code the
  // caller's pointer keeps its old value.
  ZaResult result = loaded->loadFile(path, password);
  if (result != eOk) return result;
  ZaSmartPtr<ZaDbUnderlayFile> asFile = ZaDbUnderlayFile::cast(loaded.get());
  if (asFile.isNull()) throw ZaError_NotThatKindOfClass(loaded->isA(), ZaDbUnderlayFile::desc());
  file = asFile;
  return eOk;
}

ZaRxModule* zarxCreateModuleObject_For_PdfUnderlayModule(const ZaString& moduleName) {
  return ZaRxStaticModule<PdfUnderlayModule>::createModule(moduleName);
}
