// The V7 records without geometry that become V8 table entries: the custom
// line style names become records of the line style table, and the context
// learns which V8 entry id each V7 line style number stands for.
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/linestyles/ZaDgLineStyleTable.h"
#include "dgn/v7/ZaDgIsffTableRecords.h"
#include "dgn/v7/ZaDgV7Convert.h"
#include "runtime/rx/ZaError.h"

namespace Dgn7to8 {
namespace {
/// The V7 line style number of a stored one: its low 28 bits.
constexpr std::uint32_t kLineStyleNumberMask = 0x0FFFFFFF;

/// The entry id of the table's record of the name, made when there is none.
std::uint32_t lineStyleEntryId(ZaDgLineStyleTable& table, const ZaString& name) {
  const ZaDgElementId known = table.getAt(name);
  if (!known.isNull()) {
    ZaDgLineStyleTableRecordPtr record = ZaDgLineStyleTableRecord::cast(known.openObject(ZaDg::kForRead).get());
    if (!record.isNull()) return record->getEntryId();
  }
  ZaDgLineStyleTableRecordPtr record = createObjectOf<ZaDgLineStyleTableRecord>();
  record->setName(name);
  table.add(ZaDgTableRecordPtr(record.get()), true);
  return record->getEntryId();
}

void convertAccordances(DG7Context& context, ZaDgLineStyleTable& table, CIsffCustLineStyleDef& styles) {
  for (int i = 0; i < styles.GetAccordancesCount(); ++i) {
    const I_dgCustLineStyles::ACCORDANCE* accordance = styles.GetAccordanceAt(i);
    if (accordance->name.isEmpty()) continue;
    const ZaString name = accordance->name;
    const std::uint32_t number = std::uint32_t(accordance->number) & kLineStyleNumberMask;
    context.addLineStyleAssociation(number, lineStyleEntryId(table, name));
  }
}
}  // namespace

void ConvertLineStyles(DG7Context* context, CIsffRecordsList* records, ZaDgDatabase* database) {
  if (!context || !records || !database) throw ZaError(eInvalidInput);
  context->clearLineStyleAssociations();
  ZaDgLineStyleTablePtr table = database->getLineStyleTable(ZaDg::kForWrite);
  if (table.isNull()) return;
  for (std::uint32_t i = 0; i < records->GetCount(); ++i) {
    CRecHeader* record = records->GetRecordAt(i);
    if (!record || record->GetType() != 66 || record->GetLevel() != 23) continue;
    if (auto* styles = dynamic_cast<CIsffCustLineStyleDef*>(record->GetEntityItf()))
      convertAccordances(*context, *table, *styles);
  }
}
}  // namespace Dgn7to8
