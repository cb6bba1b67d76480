// Run-time class of the DWG filer interface, and the transparency's DWG form.
#include "ZaDbDwgFiler.h"

#include "ZaCmTransparency.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaDbDwgFiler, ZaDbFiler)

void ZaCmTransparency::dwgIn(ZaDbDwgFiler* filer) { serializeIn(std::uint32_t(filer->rdInt32())); }

void ZaCmTransparency::dwgOut(ZaDbDwgFiler* filer) const { filer->wrInt32(std::int32_t(serializeOut())); }
