// The run-time annotation scales of a database: the scale and view
// collections filled from the scale list, names changed in both, a new
// unit scale, and the name rules that merge scale list entries cloned
// from another drawing.
#pragma once

#include <cstdint>

#include "runtime/base/ZaResult.h"
#include "runtime/text/ZaString.h"

class ZaDbAnnotationScale;
class ZaDbAnnotationScaleCollection;
class ZaDbDatabase;
class ZaDbObjectId;

/// Fills both collections of the list's database from the scale list
/// when the scale collection is empty; entries that are proxies are
/// recreated or, failing that, erased with an audit report; an empty
/// list gets the default scales.
void zadbInitializeRuntimeAnnotationCollection(const ZaDbObjectId& scaleListId);
/// Adds a context for one scale list entry (a view context to the view
/// collection); a name the collection holds keeps its context.
void zadbAddRuntimeScale(ZaDbAnnotationScaleCollection* collection, const ZaDbObjectId& entryId);
/// Renames a scale, its entry and its contexts: eInvalidInput (null
/// collection, empty name), eDuplicateKey, eKeyNotFound, eNullObjectId.
ZaResult zadbChangeNameRuntimeScale(ZaDbAnnotationScaleCollection* collection, const ZaString& oldName,
                                    const ZaString& newName);
/// Makes `scale` the one unit scale and adds it to the collection.
void zadbAddUnitScale(ZaDbAnnotationScaleCollection* collection, ZaDbAnnotationScale* scale);
/// The annotation scale collection of the database's context manager.
ZaDbAnnotationScaleCollection* zadbAnnotationScales(const ZaDbDatabase* db);
/// The view collection of the database's context manager.
ZaDbAnnotationScaleCollection* zadbAnnotationScaleViews(const ZaDbDatabase* db);

/// A cloned scale's name without its numbering: "1:1(3)" and "1:1_XREF(2)"
/// give "1:1", a trailing "_XREF" in any case is dropped.
ZaString zadbReduceScaleName(const ZaString& name);
/// The entry of the collection that a clone with these units maps onto
/// (null id for none) and the free name the clone takes otherwise.
struct ZaDbScaleMatch {
  std::intptr_t entry = 0;
  ZaString freeName;
};
ZaDbScaleMatch zadbMatchScale(const ZaString& reducedName, bool xrefClone,
                              const ZaDbAnnotationScaleCollection* collection, double paperUnits,
                              double drawingUnits);
