// The cell styles of a table template merged into the table style that
// takes the template over: styles the style lacks are copied in (or
// skipped), styles it has are kept, overwritten or added as copies, and the
// template's rows and cells are renumbered to the ids that result.
#include "entities/tables/ZaDbTableTemplate.h"

#include "runtime/rx/ZaError.h"

namespace zadb_ttstyle {
/// A style id of the template's source style and the id it has now.
struct CellStylesPair {
  std::int32_t oldId = 0;
  std::int32_t newId = 0;
};

/// The effective style names of the template's cells in first-seen order,
/// named through `source`.
ZaArray<ZaString> collectNames(const ZaDbLinkedTableDataImpl* d, const ZaDbTableStyle* source) {
  ZaArray<ZaString> names;
  for (int r = 0; r < d->numRows(); ++r)
    for (int c = 0; c < d->numColumns(); ++c) {
      const ZaString name = source->cellStyleName(std::int32_t(d->cellStyleId(r, c)));
      if (!names.contains(name)) names.append(name);
    }
  return names;
}

/// `applied` as cell overrides of every template cell whose effective style,
/// named through `style`, is `name`: the cells keep their ids and show the
/// template's values over the style's.
void applyAsOverrides(ZaDbFormattedTableDataImpl* d, const ZaDbTableStyle* style, const ZaString& name,
                      const ZaCellStyle& applied) {
  for (int r = 0; r < d->numRows(); ++r)
    for (int c = 0; c < d->numColumns(); ++c)
      if (style->cellStyleName(std::int32_t(d->cellStyleId(r, c))) == name) d->setCellStyleAsOverride(r, c, applied);
}

/// The style `name` of `source` brought into `style`; a pair when ids
/// change.
void mergeOne(ZaDbTableStyle* style, ZaDbTableStyle* source, ZaDbFormattedTableDataImpl* d, const ZaString& name,
              int option, ZaArray<CellStylesPair>& pairs) {
  const ZaCellStyle* src = source->cellStyle(name);
  const ZaCellStyle* dst = style->cellStyle(name);
  if (!dst && (option & 8)) {
    // The empty name stands for the table-level style here, though it is
    // no cell style that could be copied.
    const ZaCellStyle* any = src ? src : source->styleImpl()->getCellStyle(name);
    pairs.append(CellStylesPair{any ? any->cellStyleId : 0, 0});
    return;
  }
  if (!src) throw ZaError(eInvalidInput);
  // Copies may move the styles (the source can be this style itself), so
  // the ids are taken first.
  const std::int32_t srcId = src->cellStyleId, dstId = dst ? dst->cellStyleId : 0;
  if (!dst) {
    style->copyCellStyle(source, name, name);
    pairs.append(CellStylesPair{srcId, style->cellStyleId(name)});
  } else if (option & 1) {
    if (src->isEqualTo(*dst)) return;
    const ZaString copy = ZaString(L"Copy of ") + name;
    style->copyCellStyle(source, name, copy);
    pairs.append(CellStylesPair{srcId, style->cellStyleId(copy)});
  } else if (option & 4) {
    // A copy: the source may be this style itself.
    if (!src->isEqualTo(*dst)) applyAsOverrides(d, style, name, ZaCellStyle(*src));
  } else {
    if (option & 2) style->copyCellStyle(source, name, name);
    if (srcId != dstId) pairs.append(CellStylesPair{srcId, dstId});
  }
}

const CellStylesPair* findPair(const ZaArray<CellStylesPair>& pairs, std::uint32_t id) {
  for (const CellStylesPair& p : pairs)
    if (p.oldId == std::int32_t(id)) return &p;
  return nullptr;
}

/// Rows and cells renumbered by the pairs; a row whose style went gets
/// the standard style of its place (title, header, data).
void remap(ZaDbLinkedTableDataImpl* d, const ZaArray<CellStylesPair>& pairs) {
  for (int r = 0; r < d->numRows(); ++r) {
    ZaRowData* row = d->getRow(r);
    if (const CellStylesPair* p = findPair(pairs, row->cellStyleId))
      row->cellStyleId = p->newId != 0 ? std::uint32_t(p->newId) : std::uint32_t(r == 0 ? 1 : r == 1 ? 2 : 3);
    for (ZaCellData& cell : row->cells)
      if (const CellStylesPair* p = findPair(pairs, cell.cellStyleId)) cell.cellStyleId = std::uint32_t(p->newId);
  }
}
}  // namespace zadb_ttstyle

void ZaDbTableTemplate::mergeIntoStyle(ZaDbTableStyle* style, ZaDbObject* object, int option) {
  ZaSmartPtr<ZaDbTableTemplate> tableTemplate = ZaDbTableTemplate::cast(object);
  if (!tableTemplate) throw ZaError_NotThatKindOfClass(object ? object->isA() : nullptr, ZaDbTableTemplate::desc());
  ZaSmartPtr<ZaDbObject> opened = tableTemplate->tableStyleId().safeOpenObject(ZaDb::kForRead);
  ZaSmartPtr<ZaDbTableStyle> source = opened;  // another class throws
  ZaDbFormattedTableDataImpl* d = ZaDbFormattedTableDataImpl::getImpl(tableTemplate.get());
  const ZaArray<ZaString> names = zadb_ttstyle::collectNames(d, source.get());
  tableTemplate->setTableStyleId(style->objectId());
  ZaArray<zadb_ttstyle::CellStylesPair> pairs;
  for (const ZaString& name : names) zadb_ttstyle::mergeOne(style, source.get(), d, name, option, pairs);
  if (!pairs.isEmpty()) zadb_ttstyle::remap(d, pairs);
}
