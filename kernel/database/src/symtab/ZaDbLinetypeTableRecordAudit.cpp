// The linetype record's audit: dash count, dash flags, the length of a
// continuous pattern and the description's unprintable characters.
#include "database/root/ZaAuditInfo.h"
#include "database/symtab/ZaDbLinetypeTableRecord.h"

namespace zadb_ltypeaudit {
// The literal's type picks the overload, so a %d format needs an int such as 15 and a %g format
// needs a double such as 0.0.
ZaString text(const wchar_t* format, int value) {
  ZaString out;
  out.format(format, value);
  return out;
}

ZaString text(const wchar_t* format, double value) {
  ZaString out;
  out.format(format, value);
  return out;
}
}  // namespace zadb_ltypeaudit

void ZaDbLinetypeTableRecordImpl::audit(ZaAuditInfo* info) {
  ZaDbSymbolTableRecordImpl::audit(info);
  namespace A = zadb_ltypeaudit;
  const ZaRxObject* object = getObject();
  const bool fix = info->fixErrors();
  int faults = 0;
  if (m_dashes.size() == 1) {
    ++faults;
    info->printError(object, L"Dash count less than 2", L"Invalid", L"Continuous");
    if (fix) {
      m_dashes.clear();
      // Zeroed together with the dashes, so the empty-pattern check below does not count the same
      // record a second time.
      setPatternLength(0.0);
    }
  } else {
    for (std::uint32_t i = 0; i < m_dashes.size(); ++i) {
      // Only the low four bits may be set: 0x000F passes, while 0x0012 leaves 0x0010 and is a
      // fault.
      if ((m_dashes[i].flags & 0xFFF0u) == 0) continue;
      ++faults;
      info->printError(object, L"Bad complex LineType element type", A::text(L"Not <= %d", 15),
                       A::text(L"Set to %d", 0));
      // The whole dash goes back to its defaults, not just its flags.
      if (fix) m_dashes[i] = ZaGiLinetypeDash();
    }
  }
  if (m_dashes.isEmpty() && patternLength() != 0.0) {
    ++faults;
    info->printError(object, L"Continuous pattern length is not zero", A::text(L"Not %g", 0.0),
                     A::text(L"Set to %g", 0.0));
    if (fix) setPatternLength(0.0);
  }
  // Adds one fault at most, however many characters the call finds.
  if (fixUnprintableCharacters(m_comments, info, static_cast<const ZaDbObject*>(object))) ++faults;
  if (!faults) return;
  info->errorsFound(faults);
  if (fix) info->errorsFixed(faults);
}
