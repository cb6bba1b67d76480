// The single-line text's audit: the checks of its own values, each found
// error reported and, when the audit fixes errors, repaired.
#include <cmath>
#include <functional>
#include <vector>

#include "database/root/ZaAuditInfo.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "entities/text/ZaDbText.h"
#include "text/ZaDbTextMeasure.h"

namespace ZaDbTextAuditDetail {
// Checks a single-line text's height, width factor, oblique angle, alignment modes, style and
// mirroring flags in two passes. The first pass only collects findings, pairing the message
// strings with a repair function; the second reports them and, when the audit fixes errors, runs
// the repairs. The messages therefore show the values as they were found, whatever an earlier
// repair changes.
constexpr double kTwoPi = 6.283185307179586;
constexpr double kPi = 3.141592653589793;
// The strings handed to printError: what was found, the rule it breaks and what the repair sets.
struct Finding {
  ZaString value, validation, fix;
};
/// The drawing's current text style, else its standard one.
ZaDbObjectId defaultStyle(ZaDbDatabase* db) {
  // A null database is accepted; it leads to the standard style lookup just as a null TEXTSTYLE
  // does.
  const ZaDbObjectId current = db ? ZaDbDatabaseImpl::getImpl(db)->getTEXTSTYLE() : ZaDbObjectId();
  return current.isNull() ? ZaDbTextMeasure::styleOrStandard(ZaDbObjectId(), db) : current;
}
}  // namespace ZaDbTextAuditDetail

void ZaDbTextImpl::auditValues(const ZaDbObject* object, ZaAuditInfo* audit, double textSize) {
  using ZaDbTextAuditDetail::Finding;
  std::vector<std::pair<Finding, std::function<void(ZaDbTextImpl*, double)>>> found;
  // The returned reference points into the vector and holds only until the next add, which may
  // move the elements. Each check therefore fills its strings before the next one starts.
  auto add = [&](std::function<void(ZaDbTextImpl*, double)> fix) -> Finding& {
    found.push_back({Finding(), fix});
    return found.back().first;
  };
  // Catches zero and negative heights; the repair puts in the size that the caller passes.
  if (m_height <= 0) {
    Finding& f = add([](ZaDbTextImpl* r, double size) { r->m_height = size; });
    f.value.format(L"Height (%g)", m_height), f.validation = L"Not >0", f.fix.format(L"Set to %g", textSize);
  }
  if (m_widthFactor <= 1e-10) {
    Finding& f = add([](ZaDbTextImpl* r, double) { r->m_widthFactor = 1.0; });
    f.value.format(L"WidthFactor (%g)", m_widthFactor), f.validation = L"Not >0", f.fix.format(L"Set to %g", 1.0);
  }
  // Brings the angle into the range above -180 up to 180 degrees before the test. 350 degrees
  // becomes -10 and passes; 100 degrees stays 100 and is reported.
  double a = m_oblique - std::floor(m_oblique / ZaDbTextAuditDetail::kTwoPi) * ZaDbTextAuditDetail::kTwoPi;
  if (a > ZaDbTextAuditDetail::kPi) a -= ZaDbTextAuditDetail::kTwoPi;
  // The limit is 85 degrees in radians, the same bound the message states.
  if (std::fabs(a) > 1.4835298641951802) {
    Finding& f = add([](ZaDbTextImpl* r, double) { r->m_oblique = 0.0; });
    f.value.format(L"ObliqueAngle (%g)", m_oblique * 180.0 / ZaDbTextAuditDetail::kPi);
    f.validation.format(L"Not %f..%f degrees", -85.0, 85.0), f.fix.format(L"Set to %f degrees", 0.0);
  }
  if (m_horizontalMode > 5) {
    Finding& f = add([](ZaDbTextImpl* r, double) { r->m_horizontalMode = 0; });
    f.value = L"Horizontal mode invalid bits", f.validation.format(L"Not <= %d", 5), f.fix.format(L"Set to %d", 0);
  }
  if (m_verticalMode > 3) {
    Finding& f = add([](ZaDbTextImpl* r, double) { r->m_verticalMode = 0; });
    f.value = L"Vertical mode invalid bits", f.validation.format(L"Not <= %d", 3), f.fix.format(L"Set to %d", 0);
  }
  // A null style is first replaced by the standard one, so it is reported only when that one is
  // not usable either.
  const ZaDbObjectId style = ZaDbTextMeasure::styleOrStandard(m_textStyle, database());
  if (database() && !ZaDbTextMeasure::isUsableStyle(style)) {
    // Looked up now and captured by value, because the repair runs later, in the second pass.
    const ZaDbObjectId fallback = ZaDbTextAuditDetail::defaultStyle(database());
    Finding& f = add([fallback](ZaDbTextImpl* r, double) { r->m_textStyle = fallback; });
    f.value.format(L"TextStyle (%ls)", zaDbGetObjectIdName(style).c_str()), f.validation = L"Invalid";
    f.fix = L"Set to Default";
  }
  // The mask lets only the bits 2 and 4 through. Another bit in the low byte clears the whole
  // value: 3 becomes 0, so its valid bit 2 goes too.
  if (m_generationFlags & 0xF9) {
    Finding& f = add([](ZaDbTextImpl* r, double) { r->m_generationFlags = 0; });
    f.value = L"Mirroring invalid bits", f.validation = L"Invalid", f.fix.format(L"Set to %d", 0);
  }
  for (const auto& [f, fix] : found) {
    audit->printError(object, f.value, f.validation, f.fix);
    if (audit->fixErrors()) fix(this, textSize);
  }
  if (found.empty()) return;
  // The totals are given once, after the loop. Every finding carries a repair, so the fixed count
  // equals the found count.
  audit->errorsFound(int(found.size()));
  if (audit->fixErrors()) audit->errorsFixed(int(found.size()));
}
