// Folder path helpers for cross-references and file searches.
#pragma once

#include "runtime/text/ZaString.h"

namespace Zav {
/// The path from folder `base` to folder `target`, ending in a separator
/// ("/" or, with `backslash`, "\"), e.g. /d1/d2 to /d1/d3/d4 gives
/// "../d3/d4/". Returns false, leaving `result`, when either path is empty
/// or their first components differ.
bool makeRelativePath(const ZaString& base, const ZaString& target, ZaString& result, bool backslash = false);
/// Removes "/./" steps and folds "/../" into the folder before it; returns
/// false, with the path as far as it got, when a "/../" has no folder before it.
bool adjustPath(ZaString& path, bool backslash = false);
}  // namespace Zav
