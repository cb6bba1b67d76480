// The module "PDFiumModule" and its host extension.
#include "pdfunderlay/module/PdfUnderlay.h"

#include "runtime/rx/RxDictionary.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"

ZA_NO_CONS_DEFINE_MEMBERS_NAMED(ZaDbPdfUnderlayItemPE, ZaRxObject, L"ZaDbPdfUnderlayItemPE")
ZA_NO_CONS_DEFINE_MEMBERS_NAMED(PdfUnderlayHostPEImpl, ZaDbUnderlayHostPE, L"PdfUnderlayHostPEImpl")

namespace {

// TODO-INTEGRATION: waits for the PDF underlay definition entity, whose
// class the host extension is attached to; until it is registered the
// extension is made and kept by the module only.
ZaRxClass* pdfDefinitionClass() {
  ZaRxObjectPtr found = zarxClassDictionary()->getAt(ZaString(L"ZaDbPdfDefinition"));
  return found.isNull() ? nullptr : static_cast<ZaRxClass*>(found.get());
}

}  // namespace

PdfUnderlayModule::~PdfUnderlayModule() = default;

void PdfUnderlayModule::initApp() {
  PdfDirectWrapper::rxInitWrapper();
  PdfUnderlayFileImpl::rxInit();
  PdfUnderlayItemImpl::rxInit();
  PdfUnderlayHostPEImpl::rxInit();
  ZaRxObjectPtr made = ZaRxObjectPtr(ZaRxObjectImpl<PdfUnderlayHostPEImpl>::createObject().get());
  m_hostPE = ZaDbUnderlayHostPE::cast(made.get());
  if (m_hostPE.isNull()) throw ZaError_NotThatKindOfClass(made->isA(), ZaDbUnderlayHostPE::desc());
  if (ZaRxClass* definition = pdfDefinitionClass()) definition->addX(ZaDbUnderlayHostPE::desc(), m_hostPE.get());
}

void PdfUnderlayModule::uninitApp() {
  if (ZaRxClass* definition = pdfDefinitionClass()) definition->delX(ZaDbUnderlayHostPE::desc());
  PdfDirectWrapper::rxUninitWrapper();
  PdfUnderlayFileImpl::rxUninit();
  PdfUnderlayItemImpl::rxUninit();
  PdfUnderlayHostPEImpl::rxUninit();
}

ZaResult PdfUnderlayModule::getExplodeGeometry(const ZaRxObject* reference, ZaGiGeometry*, bool) {
  if (!reference) return eNullObjectPointer;
  // TODO-INTEGRATION: waits for the PDF underlay reference entity and its
  // definition; no reference can be loaded before them.
  return eNoInterface;
}

ZaResult PdfUnderlayModule::forInternalUseOnly(unsigned, void*) { return eNotImplementedYet; }

ZaResult PdfUnderlayModule::getSnapGeometry(const ZaRxObject*, ZaGiGeometry*, const ZaGePoint3d*) {
  // TODO-INTEGRATION: waits for the PDF underlay reference entity and its
  // definition; no reference can be loaded before them.
  return eNoInterface;
}

ZaResult PdfUnderlayHostPEImpl::load(ZaDbDatabase&, const ZaString& path, const ZaString& password,
                                     ZaSmartPtr<ZaDbUnderlayFile>& file) const {
  if (path.isEmpty()) return eInvalidInput;
  ZaSmartPtr<PdfUnderlayFileImpl> loaded = ZaRxObjectImpl<PdfUnderlayFileImpl>::createObject();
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
