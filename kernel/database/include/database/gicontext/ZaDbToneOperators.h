// The tone-operator parameters of views and viewports, kept in xrecords of
// the owner's extension dictionary: "ADSK_XREC_TONE_OPERATOR_INFO" for every
// parameter object, "ADSK_XREC_PHOTOGRAPHIC_TONE_OPERATOR_INFO" beside it for
// photographic exposure.
#pragma once

#include "runtime/rx/RxObject.h"

class ZaDbObject;
class ZaGiToneOperatorParameters;
class ZaGiViewportTraits;

/// Writes the records; the object must be open for write.
void zadbSetToneOperatorParameters(ZaDbObject* object, const ZaGiToneOperatorParameters& params);
/// Fills `params` from the records: without them its tone part takes the
/// values of a new parameter object; with them its tone part, and a
/// photographic object's exposure and white point when both are
/// photographic, take what was read.
void zadbGetToneOperatorParameters(const ZaDbObject* object, ZaGiToneOperatorParameters& params);
/// Hands the stored parameters, or those of a new parameter object, to
/// the traits.
void zadbTransmitToneOperatorParameters(const ZaDbObject* object, ZaGiViewportTraits* traits);
/// False, `params` untouched, without either record; else a new parameter
/// object (photographic when that record exists). `toneNumber` receives
/// group 40 of the tone record, `photoPair` groups 42 and 43 of the
/// photographic one, when given. Values out of range are dropped one by one.
bool zadbComposeToneOperatorsInfoXRecord(const ZaDbObject* object, ZaSmartPtr<ZaGiToneOperatorParameters>& params,
                                         double* toneNumber, double* photoPair);
/// Writes the tone record with `toneNumber` as group 40 and, for
/// photographic parameters, the photographic record with `photoPair`
/// (zeros when null) as groups 42 and 43.
void zadbDecomposeToneOperatorsInfoXRecord(ZaDbObject* object, const ZaGiToneOperatorParameters& params,
                                           double toneNumber, const double* photoPair);
