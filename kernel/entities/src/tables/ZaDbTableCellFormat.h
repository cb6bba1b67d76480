// The pieces of a table's cell interface the content has no twin for:
// the unsigned index check, an empty block content, the merge-all flag
// and the parsing of a typed text.
#pragma once

#include "entities/tables/ZaDbTableContent.h"

namespace zadb_tcellfmt {
/// A row or column index of the table's unsigned interface as the
/// content's; one past the content's range is ZaError(eInvalidInput), not
/// the column or table level that -1 names.
int checkedIndex(std::uint32_t index);
/// The content made a block content of no block.
void setEmptyBlock(ZaDbTableContent* c, int row, int column, unsigned content);
void setMergeAll(ZaDbTableContent* c, int row, int column, bool enable);
bool isMergeAllEnabled(const ZaDbTableContent* c, int row, int column);
/// A typed text as a value of `current` when that is a type (neither
/// unknown nor general), else as the first of 3D point, 2D point, integer
/// (a text of signs and digits only), real, date, object id, 128, 256,
/// general and opaque that takes it; false when it does not convert.
bool parseTypedText(const ZaString& text, ZaValue::DataType current, ZaValue& out);
}  // namespace zadb_tcellfmt
