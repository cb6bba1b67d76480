// Multileader styles: arrowhead and block content set by name, and the
// audit of the colours and the leader point count.
#include "database/root/ZaAuditInfo.h"
#include "database/database/ZaDbDatabase.h"
#include "database/objects/ZaDbMLeaderStyle.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/sysvars/ZaDmUtil.h"

namespace zadb_mlscheck {
/// An index colour outside 0..256 is reported as "Color value"; fixing
/// makes it by layer. Answers whether it was bad.
bool auditColour(ZaCmColor& color, ZaAuditInfo* info, const ZaRxObject* object) {
  if (color.colorMethod() != ZaCmEntityColor::kByACI) return false;
  const std::int16_t index = color.colorIndex();
  if (index >= 0 && index <= 256) return false;
  info->printError(object, L"Color value", ZaString(), ZaString());
  if (info->fixErrors()) color.setColorMethod(ZaCmEntityColor::kByLayer);
  return true;
}

bool auditPointCount(std::int32_t& count, ZaAuditInfo* info, const ZaRxObject* object) {
  if (std::uint32_t(count) <= 5000) return false;
  ZaString value, validation, fix;
  info->printError(object, value.format(L"Segments amount %d", int(count)), validation.format(L"Not %d..%d", 0, 5000),
                   fix.format(L"Set to %d", 2));
  if (info->fixErrors()) count = 2;
  return true;
}
}  // namespace zadb_mlscheck

void ZaDbMLeaderStyleImpl::audit(ZaAuditInfo* info) {
  ZaDbObjectImpl::audit(info);
  const ZaRxObject* object = getObject();
  int faults = 0;
  for (ZaCmColor* color : {&m_textColor, &m_leaderLineColor, &m_blockColor})
    faults += zadb_mlscheck::auditColour(*color, info, object) ? 1 : 0;
  faults += zadb_mlscheck::auditPointCount(m_maxLeaderSegmentsPoints, info, object) ? 1 : 0;
  if (faults == 0) return;
  info->errorsFound(faults);
  if (info->fixErrors()) info->errorsFixed(faults);
}

void ZaDbMLeaderStyle::setArrowSymbolId(const ZaString& name) {
  ZaDbMLeaderStyleImpl* s = writable(true);
  const ZaDbObjectId id = ZaDmUtil::getArrowId(name, database());
  if (id.isNull()) throw ZaError(eInvalidInput);
  s->m_arrowSymbolId = id;
}

// A style outside a drawing is refused with a ZaError like every other
// failure of the style.
void ZaDbMLeaderStyle::setBlockId(const ZaString& name) {
  ZaDbMLeaderStyleImpl* s = writable(true);
  ZaDbDatabase* db = database();
  if (!db) throw ZaError(eNoDatabase);
  ZaSmartPtr<ZaDbSymbolTable> blocks = ZaDbSymbolTable::cast(db->getBlockTableId().safeOpenObject().get());
  const ZaDbObjectId id = blocks ? blocks->getAt(name) : ZaDbObjectId();
  if (id.isNull()) throw ZaError(eInvalidInput);
  s->m_blockContentId = id;
}
