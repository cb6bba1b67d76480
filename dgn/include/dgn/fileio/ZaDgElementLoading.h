// The elements of an element chunk made resident in a database: each record
// becomes an element of its class (a proxy where no class is built),
// registered under its stored handle, with the children of complex
// elements nested under their headers.
#pragma once

#include <cstdint>

#include "dgn/elements/ZaDgElement.h"
#include "runtime/base/ZaArray.h"

class CDGModel;
class ZaDgDatabase;
class ZaDgElementChunk;

/// The element of the record at `offset`, registered in `database` under
/// the record's handle, or bound to the stub of `id` when one is given;
/// null (nothing registered) when the record does not read.
/// `rememberedTableSubtype` carries the subtype of the last table record
/// from one record to the next.
ZaDgElementPtr zadgCreateFromStream(ZaDgElementChunk* chunk, std::uint32_t offset, ZaDgDatabase* database,
                                    std::uint32_t& rememberedTableSubtype, const ZaDgElementId& id = ZaDgElementId());

/// Appends the ids of the chunk's top-level elements to `container`, in file
/// order; components go into their complex headers. With a model, its top
/// level elements are owned by the model. With `resolvers` (a partial load
/// into a model), a top-level graphic record that is no complex header
/// stays in the chunk: its stub holds a partial resolver that restores it
/// on first open, and its id is appended to `resolvers` too.
void zadgBuildStructuredArray(ZaDgElementChunk* chunk, ZaArray<ZaDgElementId>& container, CDGModel* model,
                              ZaDgDatabase* database, ZaArray<ZaDgElementId>* resolvers = nullptr);
