// The converter's bitmap device: the kernel draws shaded viewports, images
// and previews into it.
#include "app/CVXCadCommon.h"
#include "runtime/gi/RxRootInterfaces.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/rx/RxInit.h"

ZaSmartPtr<ZaGsDevice> CVXPdfExport::gsBitmapDevice(ZaRxObject*, ZaRxObject*, std::uint32_t flags) {
  if ((flags & 2) && (flags & 4)) return {};
  ZaRxDynamicLinker* linker = zarxDynamicLinker();
  if (!linker) return {};
  for (const wchar_t* name : {L"WinOpenGL.qxv", L"VizAzarad.qxv"}) {
    ZaRxModulePtr module = linker->loadModule(ZaString(name), true);
    if (!module) continue;
    ZaSmartPtr<ZaGsModule> graphics(module.get());
    return graphics->createBitmapDevice();
  }
  return {};
}
