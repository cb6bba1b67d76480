/*
 * Attaches two static extension objects to runtime classes and answers device, paper and plot
 * style queries through them. The device extension serves two built-in devices from generated
 * paper lists, and a third one from the shared custom list as long as the custom-media extension
 * is attached to it. Start-up attaches the device extension before the custom one, and shut-down
 * undoes this in reverse and then frees the custom list. Plot style tables are found by file
 * pattern in the folders of an environment setting and, given a database, beside its file.
 */
#include "raster/PlotSettingsValidatorModule.h"
#include "raster/PlotSettingsValidatorCustomMedia.h"

#include <glob.h>

#include <algorithm>

#include "runtime/io/RxSystemServices.h"
#include "runtime/text/ZaAnsiString.h"
#include "database/root/ZaDbBaseDatabasePE.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "runtime/rx/ZaError.h"

namespace zapsv_module {
const wchar_t* const kPdfDevice = L"DWG To PDF.pc3";
const wchar_t* const kDwfDevice = L"DWF6 ePlot.pc3";
const wchar_t* const kCustomDevice = L"Custom Device";

ZaStaticRxObject<ZaPlotSettingsValidatorPEImpl> g_validatorPE;
ZaStaticRxObject<ZaPlotSettingsValidatorCustomMediaPEImpl> g_customMediaPE;

/// Whether the custom-media extension is attached to the device
/// extension's class.
bool customMediaAttached() {
  ZaRxClass* pe = ZaDbPlotSettingsValidatorPE::desc();
  ZaRxClass* custom = ZaDbPlotSettingsValidatorCustomMediaPE::desc();
  if (!pe || !custom) return false;
  const ZaRxObjectPtr found = pe->getX(custom);
  // An attached object of another type raises an error instead of counting as absent.
  if (found && !dynamic_cast<ZaDbPlotSettingsValidatorCustomMediaPE*>(found.get()))
    throw ZaError_NotThatKindOfClass(found->isA(), custom);
  return !found.isNull();
}

// The name alone is not enough: without the attached extension the custom device is treated like
// an unknown one.
bool isCustomDevice(const ZaString& device) { return device.iCompare(kCustomDevice) == 0 && customMediaAttached(); }

/// The papers of a built-in device; false for any other name.
bool builtInMedia(const ZaString& device, std::vector<ZaDbPlotPaperInfo>& papers) {
  if (device.iCompare(kPdfDevice) == 0) {
    getPDFMediaList(papers);
    return true;
  }
  if (device.iCompare(kDwfDevice) == 0) {
    getDWFMediaList(papers);
    return true;
  }
  return false;
}

/// Both kinds of table file of one folder: ".ctb" first, then ".stb".
void searchFolder(const ZaString& folder, std::vector<ZaString>& names) {
  findFilesByPath(folder + L"/*.ctb", names);
  findFilesByPath(folder + L"/*.stb", names);
}
}  // namespace zapsv_module

void findFilesByPath(const ZaString& pattern, std::vector<ZaString>& names) {
  ZaRxSystemServices* services = zarxSystemServices();
  const ZaCodePageId codepage = services ? services->systemCodePage() : CP_UTF_8;
  const ZaAnsiString narrow(pattern, codepage);
  // Zeroed first, so the loop below runs zero times when the pattern matches nothing.
  glob_t found{};
  // GLOB_TILDE lets a folder begin with "~" for the home directory.
  glob(narrow.c_str(), GLOB_TILDE, nullptr, &found);
  for (std::size_t i = 0; i < found.gl_pathc; ++i) {
    ZaString path(found.gl_pathv[i], codepage);
    // The later of the two separators wins, and -1 means there is none: "/a/b.ctb" cuts at 2 and
    // yields "b.ctb".
    const int cut = std::max(path.reverseFind(L'\\'), path.reverseFind(L'/'));
    names.push_back(cut < 0 ? path : path.mid(cut + 1));
  }
  globfree(&found);
}

ZaResult ZaPlotSettingsValidatorPEImpl::getDeviceList(std::vector<ZaString>& names) {
  names.emplace_back(zapsv_module::kPdfDevice);
  names.emplace_back(zapsv_module::kDwfDevice);
  if (zapsv_module::customMediaAttached()) names.emplace_back(zapsv_module::kCustomDevice);
  return eOk;
}

ZaResult ZaPlotSettingsValidatorPEImpl::getMediaList(const ZaString& device, std::vector<psvPaperInfo>& papers,
                                                     bool) {
  if (zapsv_module::isCustomDevice(device)) {
    const std::vector<psvPaperInfo>* custom = zapsvCustomMediaList();
    // The custom list replaces what the caller passed in, and a list not yet created gives no
    // papers.
    papers = custom ? *custom : std::vector<psvPaperInfo>();
    return eOk;
  }
  // Built-in papers are appended to the caller's vector, which is left alone for an unknown
  // device.
  return zapsv_module::builtInMedia(device, papers) ? eOk : eExtendedError;
}

ZaResult ZaPlotSettingsValidatorPEImpl::getDefaultMedia(const ZaString& device, ZaString& localeName) {
  if (zapsv_module::isCustomDevice(device)) {
    const std::vector<psvPaperInfo>* custom = zapsvCustomMediaList();
    if (custom && custom->empty()) throw ZaError_InvalidIndex();
    // The default is the last paper in the list. With no list at all the caller's name stays as it
    // was and the result is still eOk.
    if (custom) localeName = custom->back().localeName;
  } else if (device.iCompare(zapsv_module::kPdfDevice) == 0) {
    // This text has to equal a display name in the built-in paper table, or getMediaMargins will
    // not find the default paper.
    localeName = L"ANSI A (11.00 x 8.50 Inches)";
  } else if (device.iCompare(zapsv_module::kDwfDevice) == 0) {
    localeName = L"ANSI A (8.50 x 11.00 Inches)";
  } else {
    return eExtendedError;
  }
  return eOk;
}

ZaResult ZaPlotSettingsValidatorPEImpl::getMediaMargins(const ZaString& device, psvPaperInfo& paper) {
  if (device != zapsv_module::kPdfDevice && device != zapsv_module::kDwfDevice &&
      device != zapsv_module::kCustomDevice)
    return eInvalidInput;
  std::vector<psvPaperInfo> papers;
  // The result can be ignored because a failure leaves the vector empty, which ends as
  // eNoMatchingMedia below.
  getMediaList(device, papers, false);
  bool matched = false;
  for (const psvPaperInfo& entry : papers) {
    if (entry.localeName != paper.localeName) continue;
    // The scan goes on after a match, so the last of several papers with the same display name
    // wins. Custom papers can share one, as only their canonical names are unique. The copy does
    // not disturb the search, since both names are equal.
    paper = entry;
    matched = true;
  }
  return matched ? eOk : eNoMatchingMedia;
}

ZaResult ZaPlotSettingsValidatorPEImpl::getPlotStyleSheetList(std::vector<ZaString>& names,
                                                              ZaDbBaseHostAppServices* host) {
  ZaString text;
  if (host) {
    // A given host is the only source asked; the system services serve as the source when there is
    // no host.
    host->getEnv(L"QDPLOTSTYLEPATHS", text);
  } else if (ZaRxSystemServices* services = zarxSystemServices()) {
    services->getEnvVar(L"QDPLOTSTYLEPATHS", text);
  }
  while (!text.isEmpty()) {
    const int semi = text.find(L';');
    const ZaString folder = semi < 0 ? text : text.left(semi);
    // Drops the folder just taken: "a;b" leaves "b", while "a;" leaves nothing, so a trailing
    // semicolon adds no empty folder.
    text = (semi < 0 || semi == text.getLength() - 1) ? ZaString() : text.mid(semi + 1);
    zapsv_module::searchFolder(folder, names);
  }
  return eOk;
}

ZaResult ZaPlotSettingsValidatorPEImpl::getPlotStyleSheetList(std::vector<ZaString>& names, ZaRxObject* database) {
  // The cast selects the host overload; a bare nullptr would fit both overloads.
  if (!database) return getPlotStyleSheetList(names, static_cast<ZaDbBaseHostAppServices*>(nullptr));
  ZaSmartPtr<ZaDbBaseDatabasePE> pe = ZaDbBaseDatabasePE::cast(database);
  if (pe.isNull()) throw ZaError_NotThatKindOfClass(database->isA(), ZaDbBaseDatabasePE::desc());
  getPlotStyleSheetList(names, pe->appServices(database));
  ZaString file = pe->getFilename(database);
  // With one kind of separator a single reverse search finds the end of the folder.
  file.replace(L'\\', L'/');
  const int cut = file.reverseFind(L'/');
  // The folder keeps its final slash, so the pattern holds two in a row, which a path reads as
  // one. These names follow those from the environment folders.
  zapsv_module::searchFolder(cut < 0 ? ZaString() : file.left(cut + 1), names);
  return eOk;
}

void ZaPlotSettingsValidatorModule::initApp() {
  ZaRxClass* validator = ZaDbPlotSettingsValidator::desc();
  if (!validator) throw ZaError(eNotInitializedYet);
  validator->addX(ZaDbPlotSettingsValidatorPE::desc(), &zapsv_module::g_validatorPE);
  // The custom class must be registered before its descriptor can serve as the key in the next
  // call.
  ZaDbPlotSettingsValidatorCustomMediaPE::rxInit();
  ZaDbPlotSettingsValidatorPE::desc()->addX(ZaDbPlotSettingsValidatorCustomMediaPE::desc(),
                                            &zapsv_module::g_customMediaPE);
}

void ZaPlotSettingsValidatorModule::uninitApp() {
  // Detaching needs the custom class descriptor, so it comes before rxUninit.
  if (ZaDbPlotSettingsValidatorPE::desc() && ZaDbPlotSettingsValidatorCustomMediaPE::desc())
    ZaDbPlotSettingsValidatorPE::desc()->delX(ZaDbPlotSettingsValidatorCustomMediaPE::desc());
  ZaDbPlotSettingsValidatorCustomMediaPE::rxUninit();
  if (ZaRxClass* validator = ZaDbPlotSettingsValidator::desc()) validator->delX(ZaDbPlotSettingsValidatorPE::desc());
  // Freed last, once the extensions that hand out the list are detached.
  zapsvFreeCustomMediaList();
}

ZaRxModule* zarxCreateModuleObject_For_ZaPlotSettingsValidatorModule(const ZaString& moduleName) {
  return ZaRxStaticModule<ZaPlotSettingsValidatorModule>::createModule(moduleName);
}
