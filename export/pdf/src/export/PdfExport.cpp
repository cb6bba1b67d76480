// The export module and the exporter's entry: runs the three stages and maps
// every failure to one export error code.
#include "pdf/export/PdfExport.h"

#include <exception>
#include <new>

#include "runtime/gi/GiDrawable.h"
#include "gi/vectorizer/GiModule.h"
#include "gs/GsViewImpl.h"
#include "pdf/export/PdfExportErrors.h"
#include "export/PdfExportImpl.h"
#include "pdf/export/PdfExportParams.h"
#include "pdf/export/PdfExportStageClock.h"
#include "pdf/document/PdfObject.h"
#include "runtime/rx/RxClass.h"
#include "runtime/rx/RxInit.h"
#include "database/root/ZaDbBaseDatabasePE.h"
#include "runtime/rx/ZaError.h"

using KV_PDF_2D_EXPORT::ZaPdfExportModule;
ZA_DEFINE_STATIC_MODULE_ENTRY(ZaPdfExportModule)

namespace KV_PDF_2D_EXPORT {

ZA_NO_CONS_DEFINE_MEMBERS_NAMED(ZaPdfExport, ZaRxObject, L"ZaPdfExport")

ZA_NO_CONS_DEFINE_MEMBERS_NAMED(ZaPdfExportPE, ZaRxObject, L"ZaPdfExportPE")

void ZaPdfExportModule::initApp() {
  // PageProcessingCallback looks for the page extension on ZaPdfExport's descriptor, so both
  // classes must be registered before an extension can be found.
  ZaPdfExport::rxInit();
  ZaPdfExportPE::rxInit();
}

// Unregisters in the reverse order of initApp.
void ZaPdfExportModule::uninitApp() {
  ZaPdfExportPE::rxUninit();
  ZaPdfExport::rxUninit();
}

// The default lets the page proceed; PageProcessingCallback keeps the answer in m_proceed.
bool ZaPdfExportPE::onBeginPage(ZaRxObject*, const PDFExportParams&, std::uint32_t) { return true; }

void ZaPdfExportPE::onEndPage(ZaRxObject*, const PDFExportParams&, std::uint32_t) {}

// Adds each drawable to each view that qualifies, so three drawables and two such views make six
// add calls. A null device is ignored.
void ZaPdfExportPE::addDrawables(const std::vector<ZaSmartPtr<ZaGiDrawable>>& drawables, ZaGsDevice* device,
                                 ZaGsModel* model) {
  if (device == nullptr) return;
  for (int i = 0; i < device->numViews(); ++i) {
    auto* view = dynamic_cast<ZaGsViewImpl*>(device->viewAt(i));
    // The null test must stay first, because the flags are read through the cast pointer.
    if (view == nullptr || (view->clientViewportFlags() & 2u) != 0) continue;
    for (const ZaSmartPtr<ZaGiDrawable>& d : drawables) view->add(d.get(), model);
  }
}

// A null database is ignored, but one that yields no ZaDbBaseDatabasePE throws, so the caller
// learns that its fields were not evaluated.
void ZaPdfExportPE::evaluateFields(ZaRxObject* database) {
  if (database == nullptr) return;
  ZaSmartPtr<ZaDbBaseDatabasePE> pe = ZaDbBaseDatabasePE::cast(database);
  if (pe.isNull()) throw ZaError(eNotThatKindOfClass);
  pe->evaluateFields(database, 4);
}

// Ties the page hooks to a scope: construction calls onBeginPage and destruction calls onEndPage.
// With no extension registered, m_extension stays null and neither hook runs. If onBeginPage
// throws, the object was never completed, so its destructor and onEndPage do not run.
PageProcessingCallback::PageProcessingCallback(ZaRxObject* database, const PDFExportParams& params,
                                               std::uint32_t pageIndex)
    : m_database(database), m_pageIndex(pageIndex), m_params(params) {
  ZaRxObjectPtr x = ZaPdfExport::desc() ? ZaPdfExport::desc()->getX(ZaPdfExportPE::desc()) : ZaRxObjectPtr();
  if (x.isNull()) return;
  m_extension = ZaPdfExportPE::cast(x.get());
  if (m_extension.isNull()) throw ZaError(eNotThatKindOfClass);
  m_proceed = m_extension->onBeginPage(m_database, m_params, m_pageIndex);
}

// onEndPage also runs when onBeginPage returned false, since only m_extension is tested.
// Destructors are noexcept by default, so an exception leaving this one would terminate the
// program.
PageProcessingCallback::~PageProcessingCallback() {
  if (!m_extension) return;
  try {
    m_extension->onEndPage(m_database, m_params, m_pageIndex);
  } catch (...) {
    // A host's failure at the end of a page does not unwind the export.
  }
}

// The queryX call only checks that the new object answers to ZaPdfExport. Without the matching
// release the count would never reach zero, and the destructor with its zagiUninitialize would not
// run.
ZaPdfExportPtr ZaPdfExportModule::create() {
  ZaPdfExportPtr exporter = ZaRxObjectImpl<PdfExporter, ZaPdfExport>::createObject();
  if (exporter->queryX(ZaPdfExport::desc()) == nullptr) {
    throw ZaError_NotThatKindOfClass(exporter->isA(), ZaPdfExport::desc());
  }
  exporter->release();  // queryX added one
  return exporter;
}

// Pairs with the zagiUninitialize in the destructor; each exporter makes one call of each.
PdfExporter::PdfExporter() { zagiInitialize(); }

PdfExporter::~PdfExporter() { zagiUninitialize(); }

namespace pdf_export_entry_detail {
// Runs the stages in order and stops at the first nonzero code, which becomes the result; nothing
// is written after a failed init or run.
std::uint32_t runStages(CPdfExportImpl& impl, const PDFExportParams& params) {
  std::uint32_t r = impl.init(params);
  if (r == 0) {
    // The braces end the timer with its stage, so writing is not counted as vectorizing.
    KV_PDF_2D_EXPORT::PdfExportStageTimer timer(KV_PDF_2D_EXPORT::kStageVectorize);
    r = impl.run();
  }
  if (r == 0) {
    KV_PDF_2D_EXPORT::PdfExportStageTimer timer(KV_PDF_2D_EXPORT::kStageWrite);
    r = impl.exportFile();
  }
  return r;
}
}  // namespace pdf_export_entry_detail

// One of database or databases is enough to start. The impl is declared outside the try block so
// that its result strings can be read afterwards. They are copied to params even when a stage
// returned an error code, but an exception leaves params.resultStrings as this function received
// it.
std::uint32_t PdfExporter::exportPdf(PDFExportParams& params) {
  if (params.database == nullptr && params.databases.empty()) return kNullDatabase;
  CPdfExportImpl impl;
  std::uint32_t r = kInternalError;
  try {
    r = pdf_export_entry_detail::runStages(impl, params);
  } catch (const KV_PDF::PdfException& e) {
    // The mask keeps these codes below 0x10000, apart from the exporter's own. Code 6, for
    // example, comes back as 6 and reads "There is no requested key in the dictionary."
    return std::uint32_t(e.code()) & 0xFFFF;
  } catch (const ZaError& e) {
    // The base marks the code as a ZaError, which lets exportPdfErrorCode strip it and ask ZaError
    // for the text.
    return kZaErrorBase | (std::uint32_t(e.code()) & 0xFFFF);
  } catch (...) {
    return kInternalError;
  }
  params.resultStrings = impl.resultStrings();
  return r;
}

namespace pdf_export_entry_detail {
struct CodeText {
  std::uint32_t code;
  const wchar_t* text;
};
// Codes from 0x10000 up are the exporter's own, and the small ones fit the masked PdfException
// codes. The search takes the first match, so codes must be unique, but their order is free.
constexpr CodeText kMessages[] = {
    {0x10000, L"Internal error."},
    {0x10001, L"Cannot convert SHX font to PDF font format."},
    {0x10002, L"Paper size or margins are invalid."},
    {0x10003, L"Output stream is uninit."},
    {0x10004, L"Database hasn't specified layout name."},
    {0x10005, L"Input parameter database is null."},
    {0x10006, L"Pdf version for output file is unsupported."},
    {0x10007, L"Number of Layouts are not equal to number of pages."},
    {0x10008, L"Cannot restore page parameters from layout."},
    {0x10009, L"Cannot restore font descriptor from font."},
    {0x1000A, L"Layout overall viewport is invalid."},
    {0x1000B, L"Cannot calculate view extents."},
    {0x1000C, L"Layer support required v1.5."},
    {0x1000D, L"Invalid resolution value (DPI)."},
    {0x1000E, L"Missing PdfExportService service."},
    {0x1000F, L"EnablePRC cannot be used with UseHLR flag."},
    {0x10010, L"Version 1.6 or higher required for 3d entities processing."},
    {0x10011, L"PdfExportService missed."},
    {0, L"No error."},
    {1, L"Unknown exception in pdf export."},
    {2, L"Array is empty."},
    {3, L"Array must be sorted."},
    {4, L"Element is duplicated."},
    {5, L"Document of OCG is null."},
    {6, L"There is no requested key in the dictionary."},
    {7, L"Base name for the unique property is not defined."},
    {8, L"This way is not implemented yet."},
};
}  // namespace pdf_export_entry_detail

// The table is searched first, so its text wins over a ZaError description for the same code. A
// code with no text in either place gives "Undefined error."
ZaString PdfExporter::exportPdfErrorCode(std::uint32_t code) {
  for (const auto& m : pdf_export_entry_detail::kMessages) {
    if (m.code == code) return ZaString(m.text);
  }
  if ((code & kZaErrorBase) != 0) {
    ZaString text = ZaError(ZaResult(code & ~std::uint32_t(kZaErrorBase))).description();
    if (!text.isEmpty()) return text;
  }
  return ZaString(L"Undefined error.");
}

}  // namespace KV_PDF_2D_EXPORT
