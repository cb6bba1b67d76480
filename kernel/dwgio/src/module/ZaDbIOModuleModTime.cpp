// The update time a paged drawing's summary information keeps, read
// without loading the drawing.
#include "database/filing/ZaDbDate.h"
#include "dwgio/dwg/paged/ZaDwgR18FileLoader.h"
#include "dwgio/module/ZaDbIOModuleImpl.h"
#include "runtime/io/ZaStreamBuf.h"

ZaDbDate ZaDbIOModuleImpl::GetModificationTimeFromStream(ZaStreamBuf* stream) {
  ZaSmartPtr<ZaDbFilerControllerImpl> controller = zadbCreateInputController(stream, false);
  // Files before 2004, of 2007 and DXF keep no time to answer with.
  auto* loader = dynamic_cast<ZaDwgR18FileLoader*>(controller.get());
  return loader ? loader->getStreamModTimeFromSummary() : ZaDbDate();
}
