// The font and text style lookups of texts and text nodes.
#include "dgn/elements/text/ZaDgTextResources.h"

#include "dgn/database/ZaDgDatabase.h"
#include "dgn/elements/text/ZaDgTextAttributes.h"
#include "runtime/rx/ZaError.h"
#include "runtime/text/ZaCharMapper.h"

ZaDgFontTableRecordPtr zadgTextFontRecord(ZaRxObject* database, std::uint32_t fontId) {
  ZaDgDatabasePtr db = ZaDgDatabase::cast(database);
  return ZaDgFontTable::getFont(db.get(), fontId);
}

ZaCodePageId zadgFontCodePage(ZaRxObject* database, std::uint32_t fontId) {
  if (fontId == 0) return CP_UNDEFINED;
  ZaDgDatabasePtr db = ZaDgDatabase::cast(database);
  ZaDgFontTablePtr table = db.isNull() ? ZaDgFontTablePtr() : db->getFontTable();
  ZaDgFontTableRecordPtr font = table.isNull() ? ZaDgFontTableRecordPtr() : table->getFont(fontId);
  ZaString name = font.isNull() ? ZaString() : font->getName();
  if (name.isEmpty() && ZaDgFontTable::isRscRange(fontId))
    name = ZaDgV7FontsMapper::getFontName(std::uint8_t(fontId & 0xFFu));
  return name.isEmpty() ? CP_UNDEFINED : ZaCharMapper::getCpByBigFont(name);
}

bool zadgFontNumberAccepted(ZaRxObject* database, std::uint32_t fontId, bool rscAlways) {
  ZaDgDatabasePtr db = ZaDgDatabase::cast(database);
  if (db.isNull() || (rscAlways && ZaDgFontTable::isRscRange(fontId))) return true;
  ZaDgFontTablePtr table = db->getFontTable();
  return !table.isNull() && !table->getFont(fontId).isNull();
}

bool zadgTextStyleAccepted(ZaRxObject* database, std::uint32_t entryId) {
  ZaDgDatabasePtr db = ZaDgDatabase::cast(database);
  if (db.isNull()) return true;
  ZaDgTextStyleTablePtr table = db->getTextStyleTable();
  return !table.isNull() && !table->getAt(entryId, false).isNull();
}

namespace {
ZaDgTextStyleTableRecordPtr zadgOpenTextStyle(const ZaDgTextStyleTablePtr& table, std::uint32_t entryId) {
  ZaDgElementId id = ETable::getByEntryId(ZaSmartPtr<ZaDgTable>(table.get()), entryId, false);
  if (id.isNull()) return ZaDgTextStyleTableRecordPtr();
  ZaDgElementPtr element = id.openObject(ZaDg::kForRead, false);
  if (element.isNull()) return ZaDgTextStyleTableRecordPtr();
  ZaDgTextStyleTableRecordPtr style = ZaDgTextStyleTableRecord::cast(element.get());
  if (style.isNull()) throw ZaError_NotThatKindOfClass(element->isA(), ZaDgTextStyleTableRecord::desc());
  return style;
}
}  // namespace

ZaDgTextStyleTableRecordPtr zadgTextStyleOf(ZaRxObject* database, const TextExtendedFeatures& features,
                                            bool needFlag) {
  ZaDgDatabasePtr db = ZaDgDatabase::cast(database);
  ZaDgTextStyleTablePtr table = db.isNull() ? ZaDgTextStyleTablePtr() : db->getTextStyleTable();
  if (table.isNull()) return ZaDgTextStyleTableRecordPtr();
  // The id is signed in the file: -1 (all bits) means no style.
  const auto id = std::int32_t(features.textStyle);
  ZaDgTextStyleTableRecordPtr style;
  if (id > 0 && (features.textStyleFlag || !needFlag)) style = zadgOpenTextStyle(table, std::uint32_t(id));
  return style.isNull() ? table->getDefaultData() : style;
}
