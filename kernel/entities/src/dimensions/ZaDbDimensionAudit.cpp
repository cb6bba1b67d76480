// The dimension's audit: angles out of range and a text style that does
// not open are reported and, when fixing, reset.
#include <cmath>
#include <cstdio>

#include "database/root/ZaAuditInfo.h"
#include "database/sysvars/ZaDbDimVarOverrides.h"
#include "entities/dimensions/ZaDbDimension.h"
#include "text/ZaDbTextMeasure.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "database/object/ZaResBuf.h"

namespace ZaDbDimensionAuditDetail {
ZaString formatted(const char* format, double value) {
  char text[128];
  std::snprintf(text, sizeof text, format, value);
  return ZaString(text);
}

/// Reports an angle beyond 1e10 and sets it to 0 when fixing; 1 when found.
int checkAngle(ZaAuditInfo* info, const ZaDbObject* dim, double& angle, const char* format) {
  if (!(std::fabs(angle) > 1e10)) return 0;
  info->printError(dim, formatted(format, angle), L"Invalid", L"Set to 0");
  if (info->fixErrors()) angle = 0.0;
  return 1;
}

/// The error text of the effective text style; empty when it opens.
ZaString textStyleError(const ZaDbObjectId& style) {
  if (style.isNull()) return L"Dimension TextStyle Id is Null";
  ZaSmartPtr<ZaDbObject> obj;
  if (style.openObject(obj, ZaDb::kForRead, false) == eOk && ZaDbTextStyleTableRecord::cast(obj.get())) return ZaString();
  return L"Dimension TextStyleTableRecord";
}
}  // namespace ZaDbDimensionAuditDetail

void ZaDbDimensionImpl::audit(ZaAuditInfo* info) {
  using namespace ZaDbDimensionAuditDetail;
  ZaDbEntityImpl::audit(info);
  auto* dim = static_cast<ZaDbDimension*>(getObject());
  if (!dim || !info) return;
  int n = 0;
  n += checkAngle(info, dim, m_blockRotation, "Dimension block rotation (%g)");
  n += checkAngle(info, dim, m_oblique, "Dimension oblique angle (%g)");
  n += checkAngle(info, dim, m_textRotation, "Dimension text rotation (%g)");
  const ZaString error = textStyleError(zaDbEffectiveDimVar(dim->dimensionStyle(), 340, dim).id);
  if (!error.isEmpty()) {
    ++n;
    info->printError(dim, error, L"Invalid", L"Set to Default");
    if (info->fixErrors()) {
      ZaDbDimVarValue standard;
      standard.id = ZaDbTextMeasure::styleOrStandard(ZaDbObjectId(), dim->database());
      setDimVar(dim, 340, zaDbDimVarItem(*zaDbDimVarByCode(340), standard).get());
    }
  }
  if (n == 0) return;
  info->errorsFound(n);
  if (info->fixErrors()) info->errorsFixed(n);
}
