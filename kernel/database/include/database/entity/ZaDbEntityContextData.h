// What an annotative entity shows: the context data of the annotation scale
// in force where it is drawn (a viewport's scale, else CANNOSCALE), with the
// default data as fall-back.
#pragma once

#include "runtime/rx/RxObject.h"

class ZaDbAnnotationScale;
class ZaDbEntity;
class ZaDbObjectContextData;
class ZaDbViewport;

/// Saves the entity's context data manager to its extension dictionary
/// (resident entities with a manager only).
void zadbSaveEntityContextData(ZaDbEntity* entity);
/// The annotation scale of `viewport`, or the database's CANNOSCALE when
/// null; null without either.
ZaSmartPtr<ZaDbAnnotationScale> zadbEntityAnnotationScale(const ZaDbEntity* entity, const ZaDbViewport* viewport);
/// The entity's data for that scale, else its default annotation-scale
/// data; null for an entity without context data.
ZaSmartPtr<ZaDbObjectContextData> zadbEntityContextData(const ZaDbEntity* entity, const ZaDbViewport* viewport);
