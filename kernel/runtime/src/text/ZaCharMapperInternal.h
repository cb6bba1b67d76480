// Helpers shared by the character mapper's source files.
#pragma once

#include "runtime/text/ZaCodePageId.h"
#include "runtime/text/ZaCodepages.h"

namespace zacm {

// Replaces 46 by the system code page.
ZaCodePageId resolveSystem(ZaCodePageId id);
// Replaces an alias (22, 24, 25, 26, 31) by the code page it converts as.
ZaCodePageId replaceAlias(ZaCodePageId id);
// The entry that converts for `id` after both replacements.
ZaCodepageMapper& converterOf(ZaCodePageId id);
// Loads the entry's pairs if it is not loaded and a data file is set.
void ensureLoaded(ZaCodepageMapper& mapper);
// The single-character conversions on an already resolved entry.
ZaResult toUnicode(ZaCodepageMapper& mapper, unsigned int code, wchar_t& out);
ZaResult fromUnicode(ZaCodepageMapper& mapper, wchar_t ch, unsigned int& out);

}  // namespace zacm
