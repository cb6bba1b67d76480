// The multileader's audit: a leader linetype, style or text style that
// does not open, and text content that is missing.
#include "database/database/ZaDbDatabase.h"
#include "database/root/ZaAuditInfo.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/symtab/ZaDbLinetypeTableRecord.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "entities/mleader/ZaDbMLeader.h"
#include "runtime/rx/ZaError.h"

namespace ZaDbMLeaderAuditDetail {
/// The host's message, else the text given, with its one argument.
ZaString message(ZaDbDatabase* db, unsigned id, const wchar_t* text, const ZaString& arg = ZaString()) {
  // A null db leaves no services to ask, so the caller's literal text is used, as it is when the
  // services give an empty string for the id.
  ZaDbBaseHostAppServices* services = db ? db->appServices() : nullptr;
  ZaString out = services ? services->formatMessage(id) : ZaString();
  if (out.isEmpty()) out = text;
  out.replace(ZaString(L"%ls"), arg);
  return out;
}

// True only when the id is not null, the object opens in the mode asked for and casts to Record;
// an id that leads to another class counts as not opening. A ZaError thrown on the way becomes
// false, so one bad id does not stop the audit.
template <class Record>
bool opensAs(const ZaDbObjectId& id, ZaDb::OpenMode mode) {
  try {
    ZaSmartPtr<ZaDbObject> obj;
    return !id.isNull() && id.openObject(obj, mode) == eOk && Record::cast(obj.get());
  } catch (const ZaError&) {
    return false;
  }
}

ZaString nameOf(const ZaDbObjectId& id) { return ZaString(static_cast<const wchar_t*>(id.getHandle().ascii())); }

// Every problem raises the found count; the fixed count goes up only when the caller reports a
// repair.
void count(ZaAuditInfo* info, bool fixed) {
  info->errorsFound(1);
  if (fixed) info->errorsFixed(1);
}
}  // namespace ZaDbMLeaderAuditDetail

void ZaDbMLeaderImpl::audit(ZaAuditInfo* info) {
  using namespace ZaDbMLeaderAuditDetail;
  ZaDbEntityImpl::audit(info);
  auto* leader = static_cast<ZaDbMLeader*>(getObject());
  if (!leader || !info) return;
  ZaDbDatabase* db = leader->database();
  const bool fix = info->fixErrors();
  if (!opensAs<ZaDbLinetypeTableRecord>(m_leaderLineTypeId, ZaDb::kForRead)) {
    const ZaDbObjectId byLayer = db ? db->getLinetypeByLayerId() : ZaDbObjectId();
    // Printed before the repair, because the message shows the handle of the id that failed.
    info->printError(leader, message(db, 599, L"LineType Id %ls", nameOf(m_leaderLineTypeId)),
                     message(db, 563, L"Invalid"),
                     message(db, 574, L"Set to default LineType \"%ls\"", db ? db->symbolNameOf(byLayer) : ZaString()));
    if (fix) m_leaderLineTypeId = byLayer;
    count(info, fix);
  }
  if (!opensAs<ZaDbMLeaderStyle>(m_styleId, ZaDb::kForWrite)) {
    info->printError(leader, message(db, 729, L"LeaderStyle Id is Null"), ZaString(), ZaString());
    // Stays null unless errors are being fixed and there is a database, so the problem counts as
    // fixed only when a non-null style was really put in.
    const ZaDbObjectId current = fix && db ? db->mleaderstyle() : ZaDbObjectId();
    if (!current.isNull()) m_styleId = current;
    count(info, !current.isNull());
  }
  if (m_contentType != ZaDbMLeaderStyle::kMTextContent) return;
  ZaDbMLeaderAnnotContextImpl* ctx = getCurContextData(leader, nullptr);
  auto* text = static_cast<MLContent_Text*>(ctx->getContent(ZaDbMLeaderStyle::kMTextContent));
  // The entity says text but its current context holds none: the entity's type falls back to no
  // content. This case is counted without a printed message.
  if (!text) {
    if (fix) m_contentType = ZaDbMLeaderStyle::kNoneContent;
    return count(info, fix);
  }
  // Only the text of the current context is checked here.
  if (opensAs<ZaDbTextStyleTableRecord>(text->m_textStyleId, ZaDb::kForRead)) return;
  info->printError(leader, message(db, 733, L"TextStyle (%ls)", nameOf(leader->objectId())), message(db, 563, L"Invalid"),
                   message(db, 580, L"Set to Default"));
  if (fix && db) text->m_textStyleId = db->getTextStyleStandardId();
  count(info, fix && db);
}
