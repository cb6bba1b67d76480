// Fuzz target of the underlay record readers: the first byte picks the
// reader (low bit: DWG bit stream or DXF items, see FuzzDxfItems.h; next
// bit: reference or definition; next bit: a copy filer, which also reads
// the inverted-clip polygon; bit 3: the Navisworks model definition
// instead, or with bit 4 the coordination model reference); the rest is the record's own fields. A read
// either succeeds or ends in a ZaError; point counts never size an array
// beyond the record. What a reference read is then checked as a clip
// boundary and its colour settings applied.
#include <cstdint>

#include "database/testsupport/FuzzDxfItems.h"
#include "dwgio/dwg/ZaDwgStream.h"
#include "entities/underlay/ZaDbNavisworksDefinition.h"
#include "entities/underlay/ZaDbNavisworksReference.h"
#include "entities/underlay/ZaDbUnderlayDefinition.h"
#include "entities/underlay/ZaDbUnderlayReference.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

namespace {
class UnderlayFuzzStreamBase : public ZaDwgStream {
 public:
  ZaDb::FilerType type = ZaDb::kFileFiler;
  ZaDb::FilerType filerType() const override { return type; }
  ZaDb::DwgVersion dwgVersion(ZaDb::MaintReleaseVer* = nullptr) const override { return ZaDb::kDHL_1024; }
};

class FuzzDefinitionImpl : public ZaDbUnderlayDefinitionImpl {
 public:
  bool loadHostModule() override { return false; }
};

/// The read boundary through the boundary rules and the read settings
/// through the colour adjustment.
void useReference(const ZaDbUnderlayReferenceImpl& r) {
  ZaDbUnderlayDrawContext context;
  context.contrast = r.m_contrast;
  context.fade = r.m_fade;
  context.monochrome = r.flag(ZaDbUnderlayReferenceImpl::kMonochrome);
  ZaGeVector3d out;
  zadbUnderlayHostGetAdjustedColor(out, ZaGeVector3d(0.2, 0.4, 0.6), ZaGeVector3d(1, 1, 1), ZaGeVector3d(0, 0, 0.9),
                                   context);
  zafuzz::check(out.x == out.x || context.fade > 100 || context.contrast > 100, "an adjusted colour is not a number");
  ZaSmartPtr<ZaDbPdfReference> checked = ZaDbPdfReference::createObject();
  try {
    checked->setClipBoundary(r.m_clipBoundary.isEmpty() ? nullptr : r.m_clipBoundary.asArrayPtr(),
                             std::uint32_t(r.m_clipBoundary.size()));
  } catch (const ZaError&) {
  }
}
/// A Navisworks record (the model definition or the coordination model
/// reference): a read succeeds, ends in a ZaError or, for DXF groups out
/// of order, answers eMakeMeProxy.
template <class Impl>
void readModel(bool dxf, const std::uint8_t* data, std::size_t size) {
  Impl model;
  try {
    if (dxf) {
      ZaStaticRxObject<zafuzz_db::FuzzDxfItemsBase> filer;
      filer.decode(data, size);
      const ZaResult result = model.dxfInModel(&filer);
      zafuzz::check(result == eOk || result == eMakeMeProxy, "an undocumented Navisworks read result");
      return;
    }
    ZaBinaryData bytes;
    for (std::size_t i = 0; i < size; ++i) bytes.append(data[i]);
    ZaStaticRxObject<UnderlayFuzzStreamBase> stream;
    stream.openR(&bytes);
    model.dwgInModel(&stream);
  } catch (const ZaError&) {
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zafuzz::runtimeUp();
  if (size < 1) return 0;
  static bool classes = [] {
    ZaDbUnderlayReference::rxInit();
    ZaDbPdfReference::rxInit();
    return true;
  }();
  (void)classes;
  const bool dxf = (data[0] & 1) != 0, definition = (data[0] & 2) != 0;
  if ((data[0] & 24) == 8) return readModel<ZaDbNavisworksDefinitionImpl>(dxf, data + 1, size - 1), 0;
  if ((data[0] & 24) == 24) return readModel<ZaDbNavisworksReferenceImpl>(dxf, data + 1, size - 1), 0;
  ZaDbUnderlayReferenceImpl reference;
  FuzzDefinitionImpl def;
  try {
    if (dxf) {
      ZaStaticRxObject<zafuzz_db::FuzzDxfItemsBase> filer;
      filer.decode(data + 1, size - 1);
      if (definition) def.dxfInDefinition(&filer);
      else reference.dxfInReference(&filer);
    } else {
      ZaBinaryData bytes;
      for (std::size_t i = 1; i < size; ++i) bytes.append(data[i]);
      ZaStaticRxObject<UnderlayFuzzStreamBase> stream;
      if (data[0] & 4) stream.type = ZaDb::kCopyFiler;
      stream.openR(&bytes);
      if (definition) def.dwgInDefinition(&stream);
      else reference.dwgInReference(&stream);
    }
    if (!definition) useReference(reference);
  } catch (const ZaError&) {
  }
  return 0;
}
