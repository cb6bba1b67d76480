// Writing one format record or grid line of a table content for the table
// entity's cell interface: a value stored in the record of the row, the
// cell or one content and marked as overridden there. Row -1 is a column,
// column -1 a row, both the table. A missing record is
// ZaError(eInvalidInput); a cell whose format is locked
// ZaError(eIsWriteProtected).
#pragma once

#include "entities/tables/ZaDbTableContent.h"

namespace zadb_tcellfmt {
/// A row or column index of the table's unsigned interface as the
/// content's; one past the content's range is ZaError(eInvalidInput), not
/// the column or table level that -1 names.
int checkedIndex(std::uint32_t index);
void setAlignment(ZaDbTableContent* c, int row, int column, std::int32_t alignment);
void setBackgroundColor(ZaDbTableContent* c, int row, int column, const ZaCmColor& color);
// A content index of 0 or more on a cell without contents makes content 0
// first; -1 is the cell's own record.
void setContentColor(ZaDbTableContent* c, int row, int column, int content, const ZaCmColor& color);
void setTextStyle(ZaDbTableContent* c, int row, int column, int content, const ZaDbObjectId& id);
void setTextHeight(ZaDbTableContent* c, int row, int column, int content, double height);
void setRotation(ZaDbTableContent* c, int row, int column, int content, double angle);
void setScale(ZaDbTableContent* c, int row, int column, int content, double scale);
void setAutoScale(ZaDbTableContent* c, int row, int column, int content, bool autoScale);
/// The content made a block content of no block.
void setEmptyBlock(ZaDbTableContent* c, int row, int column, unsigned content);
void setMargin(ZaDbTableContent* c, int row, int column, std::int32_t margins, double value);
void setContentLayout(ZaDbTableContent* c, int row, int column, std::int32_t layout);
void setMergeAll(ZaDbTableContent* c, int row, int column, bool enable);
bool isMergeAllEnabled(const ZaDbTableContent* c, int row, int column);
void setOverride(ZaDbTableContent* c, int row, int column, int content, std::int32_t properties);
void setGridOverride(ZaDbTableContent* c, int row, int column, std::int32_t lines, std::int32_t properties);
/// Every override flag of the record, its lines and, for a cell, of its
/// own record and its contents cleared; the values stay.
void removeAllOverrides(ZaDbTableContent* c, int row, int column);
// The lines of each type in `lines` (1, 2, 4, 8, 16, 32); an outer line
// also sets the line across its edge when that one overrides the same
// property already.
void setGridColor(ZaDbTableContent* c, int row, int column, std::int32_t lines, const ZaCmColor& color);
void setGridVisibility(ZaDbTableContent* c, int row, int column, std::int32_t lines, std::int32_t visibility);
void setGridLineWeight(ZaDbTableContent* c, int row, int column, std::int32_t lines, std::int32_t weight);
void setGridLineStyle(ZaDbTableContent* c, int row, int column, std::int32_t lines, std::int32_t style);
void setGridLinetype(ZaDbTableContent* c, int row, int column, std::int32_t lines, const ZaDbObjectId& id);
void setGridDoubleLineSpacing(ZaDbTableContent* c, int row, int column, std::int32_t lines, double spacing);
/// The members the property's mask names; lines across are not touched.
void setGridProperty(ZaDbTableContent* c, int row, int column, std::int32_t lines, const ZaGridProperty& property);
/// A range's lines: a visibility reaches all four edges of every cell;
/// the other members reach the outer lines the mask names and, for the
/// inside types 2 and 16, the edges between the range's cells. A range
/// outside the grid is ZaError(eInvalidInput), changing nothing.
void setGridProperty(ZaDbTableContent* c, const ZaCellRange& range, std::int32_t lines, const ZaGridProperty& property);
/// A typed text as a value of `current` when that is a type (neither
/// unknown nor general), else as the first of 3D point, 2D point, integer
/// (a text of signs and digits only), real, date, object id, 128, 256,
/// general and opaque that takes it; false when it does not convert.
bool parseTypedText(const ZaString& text, ZaValue::DataType current, ZaValue& out);
}  // namespace zadb_tcellfmt
