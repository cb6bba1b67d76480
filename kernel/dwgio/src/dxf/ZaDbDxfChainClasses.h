// The classes of the records of a polyline chain: by their subclass
// markers, or in R12 files by their flags (src/ZaDbDxfRealRecords.cpp).
#pragma once

#include "dwgio/dxf/ZaDbDxfFilerImpl.h"

class ZaRxClass;

namespace zadxf_real {
/// The registered entity class of the record's last subclass marker that
/// is no base of an earlier one, or null.
ZaRxClass* classOfMarkers(const ZaDxfRawItems& items);
/// The value of the last group 70 of an R12 record; 0 when none.
int r12Flags(const ZaDxfRawItems& items);
const wchar_t* r12PolylineClass(int flags);
/// Null for a polyface mesh, whose vertices tell by their own flags.
const wchar_t* r12VertexClassAfter(int polylineFlags);
const wchar_t* r12VertexClass(int flags);
/// The registered entity class of that name that can write R12 records.
ZaRxClass* r12ClassNamed(const wchar_t* name);
}  // namespace zadxf_real
