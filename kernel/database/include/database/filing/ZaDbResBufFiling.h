// One result buffer in a DWG object stream: its group code, then its value
// in the form the code's value kind asks for.
#pragma once

#include "runtime/rx/RxObject.h"

class ZaDbDwgFiler;
class ZaResBuf;

/// Writes the 16-bit group code and the value of `rb`. References (codes of
/// the handle and the four pointer kinds) go as the id of the object they
/// name in the filer's database; object-id codes (320-329, 390-399) as the
/// plain handle.
void writeResBuf(ZaDbDwgFiler* filer, const ZaResBuf* rb);
/// Reads what writeResBuf writes. A positive code without a value (other
/// than 5011, a colour) throws ZaError(eInvalidGroupCode); binary lengths
/// are checked against the bytes left before anything is allocated.
ZaSmartPtr<ZaResBuf> readResBuf(ZaDbDwgFiler* filer);
