// Which annotation scale applies while an annotative object draws, the
// object's context data for it, and the paper-orientation mark.
#pragma once

#include "runtime/rx/RxObject.h"

class ZaDbAnnotationScale;
class ZaDbAnnotScaleObjectContextData;
class ZaDbObject;
class ZaGiCommonDraw;

/// On a layout, the annotation scale of the viewport being drawn (not for
/// proxy graphics or extents); otherwise the scale collection's current
/// context for `object`. Null when none applies.
ZaSmartPtr<ZaDbAnnotationScale> zadbGetCurrentContext(const ZaGiCommonDraw* draw, const ZaDbObject* object);

/// The object's context data for the scale in use; without it, its default
/// data when all annotation is visible (ANNOALLVISIBLE in model space, the
/// paper layout's setting otherwise) or the draw is neither display nor
/// shading. `scale`, when given, receives the default data's scale divided
/// by the data's (1.0 for default data unless `scaleForDefault`, or for a
/// scale of zero). False when no data applies.
bool zadbGetContextDataAndScale(const ZaGiCommonDraw* draw, const ZaDbObject* object,
                                ZaSmartPtr<ZaDbAnnotScaleObjectContextData>& data, double* scale,
                                bool scaleForDefault = false);

/// Whether the object's "AcadAnnoPO" extended data holds 1070 = 1.
bool zadbIsPaperOriented(const ZaDbObject* object);
