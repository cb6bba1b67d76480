// Proxy graphics turned into entities without an entity to draw them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/rx/RxObject.h"
#include "runtime/base/ZaArray.h"

class ZaDbDatabase;

/// Plays `graphics` (a proxy graphics stream, never trusted; an empty one
/// draws nothing) into an explode vectorizer of `db` and appends the
/// entities it makes to `entities`. The I/O module ("KV_DbIO") plays it:
/// errors of loading it pass on, and a module of another kind is
/// ZaError(eNotThatKindOfClass).
void zadbExplodeProxyGraphics(ZaDbDatabase* db, const std::uint8_t* graphics, std::size_t length,
                              ZaArray<ZaRxObjectPtr>& entities);
