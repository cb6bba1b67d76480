// The editing indicators of a highlighted table: the band beside the rows
// with their numbers and the band beside the first row with the column
// letters. Their sizes come from the text of the table's lowest row and
// are kept until an edit of the table clears them.
#include <cmath>

#include "database/database/ZaDbDatabase.h"
#include "database/objects/ZaDbTableStyle.h"
#include "entities/tables/ZaDbTable.h"
#include "entities/tables/ZaDbTableContent.h"
#include "entities/text/ZaDbMText.h"

namespace zadb_tindicators {
constexpr double kZero = 1e-10;
constexpr std::int32_t kTopMargin = 1;
constexpr std::int32_t kLeftMargin = 2;

/// The first row of the least height.
int lowestRow(const ZaDbTableContent* c) {
  int best = -1;
  for (int r = 0; r < c->numRows(); ++r)
    if (best < 0 || c->rowHeight(r) < c->rowHeight(best)) best = r;
  return best;
}
}  // namespace zadb_tindicators

void ZaDbTableImpl::updateBaseIndicatorSize(const ZaDbTable* table) {
  using namespace zadb_tindicators;
  if (std::fabs(indicatorRowWidth) > kZero && std::fabs(indicatorColumnHeight) > kZero) return;
  ZaDbDatabase* db = table->database();
  if (!db || !content) return;
  ZaDbObjectId textStyle = db->getTextStyleStandardId();
  if (!content->tableStyleId().isNull()) {
    ZaSmartPtr<ZaDbObject> opened;
    if (content->tableStyleId().openObject(opened, ZaDb::kForRead) != eOk) return;
    const ZaSmartPtr<ZaDbTableStyle> style = ZaDbTableStyle::cast(opened.get());
    if (!style) return;
    textStyle = style->textStyle(ZaDbTableStyle::kTitleRow);
  }
  double t = 0.0;
  if (const int row = lowestRow(content.get()); row >= 0)
    for (int c = 0; c < content->numColumns(); ++c) t = std::max(t, content->textHeight(row, c));
  indicatorColumnHeight = t + 2 * content->margin(-1, -1, kTopMargin);
  ZaSmartPtr<ZaDbMText> text(new ZaDbMText, kZaRxObjAttach);
  text->setDatabaseDefaults(db, true);
  if (!textStyle.isNull()) text->setTextStyle(textStyle);
  text->setTextHeight(t);
  text->setContents(L"888");
  indicatorRowWidth = text->actualWidth() + 2 * content->margin(-1, -1, kLeftMargin);
  indicatorTextHeight = t;
}

void ZaDbTable::getIndicatorSize(double& rowWidth, double& columnHeight) const {
  assertReadEnabled();
  ZaDbTableImpl* t = tableImpl();
  t->updateBaseIndicatorSize(this);
  rowWidth = t->indicatorRowWidth;
  columnHeight = t->indicatorColumnHeight;
}
