// The clip boundary of a block reference's spatial filter.
#include "GiCommonDraw.h"
#include "GiGeometry.h"
#include "ZaDbBlockReference.h"

bool ZaDbBlockReferenceImpl::applyClipBoundary(ZaGiCommonDraw*, ZaGiGeometry&) const { return false; }
