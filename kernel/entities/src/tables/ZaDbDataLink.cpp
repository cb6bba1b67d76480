// The data link object: registration, its fields, the update and repath
// through the adapter's extension, custom data and the owned content.
#include "entities/tables/ZaDbDataLink.h"

#include "database/database/ZaDbDatabase.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/tables/ZaDbTableContent.h"
#include "runtime/rx/ZaError.h"

// --- Registration --------------------------------------------------------------------

namespace {
// Null means not registered: createObject() and rxUninit() throw in that state, and rxInit()
// throws in the opposite one.
ZaRxClass* g_pZaDbDataLinkDesc = nullptr;
}  // namespace

ZaRxClass* ZaDbDataLink::desc() { return g_pZaDbDataLinkDesc; }
ZaRxClass* ZaDbDataLink::isA() const { return g_pZaDbDataLinkDesc; }
ZaRxObject* ZaDbDataLink::queryX(const ZaRxClass* c) const {
  if (!c) return nullptr;
  if (ZaRxObject* found = ::zaRxQueryOwn(this, c, g_pZaDbDataLinkDesc)) return found;
  return ZaDbObject::queryX(c);
}
ZaSmartPtr<ZaDbDataLink> ZaDbDataLink::cast(const ZaRxObject* object) {
  if (!object) return ZaSmartPtr<ZaDbDataLink>();
  // Attaching takes over the reference that queryX() returned; a second one would never be
  // released.
  return ZaSmartPtr<ZaDbDataLink>(static_cast<ZaDbDataLink*>(object->queryX(desc())), kZaRxObjAttach);
}
ZaSmartPtr<ZaDbDataLink> ZaDbDataLink::createObject() {
  if (!g_pZaDbDataLinkDesc) throw ZaError(eNotInitializedYet);
  return ZaSmartPtr<ZaDbDataLink>(::zaRxCreateFrom(g_pZaDbDataLinkDesc));
}
ZaRxObjectPtr ZaDbDataLink::pseudoConstructor() { return ZaRxObjectPtr(new ZaDbDataLink, kZaRxObjAttach); }
void ZaDbDataLink::rxInit() { rxInit(nullptr); }
void ZaDbDataLink::rxUninit() {
  if (!g_pZaDbDataLinkDesc) throw ZaError(eNotInitializedYet);
  ::zaRxUninitClass(g_pZaDbDataLinkDesc);
  g_pZaDbDataLinkDesc = nullptr;
}
void ZaDbDataLink::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  using namespace ZaDbFileLiterals::DataLink;
  if (g_pZaDbDataLinkDesc) throw ZaError(eExtendedError);
  g_pZaDbDataLinkDesc = newZaRxClass(kClassName, ZaDbObject::desc(), &pseudoConstructor, ZaDb::kDHL_1021, 25, 0x480,
                                     kDxfName, kAppName, appNameChangeFunc, 0x180);
}

ZA_NO_CONS_DEFINE_MEMBERS(ZaDbDataLinkUpdatePE, ZaRxObject)

ZaDbDataLinkImpl* ZaDbDataLinkImpl::getImpl(const ZaDbObject* object) {
  // The cast is unchecked, so the caller must already know that the object is a data link.
  return static_cast<ZaDbDataLinkImpl*>(ZaDbSystemInternals::getImpl(object));
}

ZaDbDataLink::ZaDbDataLink() : ZaDbObject(new ZaDbDataLinkImpl) {}
ZaDbDataLink::ZaDbDataLink(ZaDbObjectImpl* impl) : ZaDbObject(impl) {}

// --- Targets ----------------------------------------------------------------------------

void ZaDbDataLinkImpl::addTarget(const ZaDbObjectId& id) {
  // An id already in the list is not added again, which lets removeTarget() stop at the first
  // match.
  for (const ZaDbObjectId& t : targets)
    if (t == id) return;
  targets.append(id);
}

// Removes the one entry with this id and keeps the others in order; an unknown id changes nothing.
void ZaDbDataLinkImpl::removeTarget(const ZaDbObjectId& id) {
  for (unsigned i = 0; i < targets.length(); ++i) {
    if (targets[i] != id) continue;
    targets.removeAt(i);
    return;
  }
}

// --- Name and plain fields ------------------------------------------------------------

namespace zadb_datalink {
/// The link's owner opened as a dictionary; null without an owner.
ZaSmartPtr<ZaDbDictionary> ownerDictionary(const ZaDbObject* link, ZaDb::OpenMode mode) {
  const ZaDbObjectId owner = link->ownerId();
  if (owner.isNull()) return ZaSmartPtr<ZaDbDictionary>();
  const ZaSmartPtr<ZaDbObject> object = owner.safeOpenObject(mode);
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(object.get());
  // An owner of another class throws, so for the callers a null dictionary means only that the
  // link has no owner.
  if (!dict) zaRxThrowNotThatKindOfClass(object.get(), ZaDbDictionary::desc());
  return dict;
}
}  // namespace zadb_datalink

ZaString ZaDbDataLink::name() const {
  assertReadEnabled();
  const ZaSmartPtr<ZaDbDictionary> dict = zadb_datalink::ownerDictionary(this, ZaDb::kForRead);
  // For an owned link the dictionary's entry is the valid name; the stored one counts only while
  // there is no owner.
  return dict ? dict->nameAt(objectId()) : linkImpl()->name;
}

void ZaDbDataLink::setName(const ZaString& name) {
  assertWriteEnabled();
  const ZaSmartPtr<ZaDbDictionary> dict = zadb_datalink::ownerDictionary(this, ZaDb::kForWrite);
  // The dictionary is renamed first. If it refuses the new name, the stored name stays unchanged
  // too, so the two do not drift apart.
  if (dict && !dict->setName(dict->nameAt(objectId()), name)) return;
  linkImpl()->name = name;
}

ZaString ZaDbDataLink::description() const {
  assertReadEnabled();
  return linkImpl()->description;
}
void ZaDbDataLink::setDescription(const ZaString& description) {
  assertWriteEnabled();
  linkImpl()->description = description;
}
ZaString ZaDbDataLink::getToolTip() const {
  assertReadEnabled();
  return linkImpl()->toolTip;
}
void ZaDbDataLink::setToolTip(const ZaString& toolTip) {
  assertWriteEnabled();
  linkImpl()->toolTip = toolTip;
}
ZaString ZaDbDataLink::dataAdapterId() const {
  assertReadEnabled();
  return linkImpl()->dataAdapterId;
}
void ZaDbDataLink::setDataAdapterId(const ZaString& adapterId) {
  assertWriteEnabled();
  linkImpl()->dataAdapterId = adapterId;
}
ZaString ZaDbDataLink::connectionString() const {
  assertReadEnabled();
  return linkImpl()->connectionString;
}
void ZaDbDataLink::setConnectionString(const ZaString& connection) {
  assertWriteEnabled();
  linkImpl()->connectionString = connection;
}
ZaDb::DataLinkOption ZaDbDataLink::option() const {
  assertReadEnabled();
  return ZaDb::DataLinkOption(linkImpl()->option);
}
void ZaDbDataLink::setOption(ZaDb::DataLinkOption option) {
  assertWriteEnabled();
  linkImpl()->option = option;
}
int ZaDbDataLink::updateOption() const {
  assertReadEnabled();
  return linkImpl()->updateOption;
}
void ZaDbDataLink::setUpdateOption(int option) {
  assertWriteEnabled();
  linkImpl()->updateOption = option;
}
bool ZaDbDataLink::isValid() const {
  assertReadEnabled();
  return true;
}
void ZaDbDataLink::setUpdateStatus(const ZaString& message) {
  assertWriteEnabled();
  // Only the message changes; the status code that getUpdateStatus() returns stays as it was.
  linkImpl()->updateStatusMessage = message;
}
// Appends without clearing the caller's array, and returns the link's own count: an array of 2 ids
// grows to 5 for a link with 3 targets, and the result is 3.
int ZaDbDataLink::getTargets(ZaArray<ZaDbObjectId>& targets) const {
  assertReadEnabled();
  const ZaArray<ZaDbObjectId>& own = linkImpl()->targets;
  for (const ZaDbObjectId& id : own) targets.append(id);
  return int(own.length());
}
void ZaDbDataLink::getSourceFiles(ZaDb::DataLinkGetSourceContext, ZaArray<ZaString>&) const { assertReadEnabled(); }

// --- Update and repath ----------------------------------------------------------------

ZaSmartPtr<ZaDbDataLinkUpdatePE> ZaDbDataLink::updateExtension() const {
  const ZaRxClass* cls = isA();
  // Either class descriptor can be null before registration, so both are tested before the lookup.
  // A null result means that no adapter extension is attached to the class.
  const ZaRxObjectPtr x = cls && ZaDbDataLinkUpdatePE::desc() ? cls->getX(ZaDbDataLinkUpdatePE::desc()) : ZaRxObjectPtr();
  if (!x) return ZaSmartPtr<ZaDbDataLinkUpdatePE>();
  ZaSmartPtr<ZaDbDataLinkUpdatePE> pe = ZaDbDataLinkUpdatePE::cast(x.get());
  if (!pe) zaRxThrowNotThatKindOfClass(x.get(), ZaDbDataLinkUpdatePE::desc());
  return pe;
}

namespace zadb_datalink {
void recordNoAdapter(ZaDbDataLinkImpl* impl) {
  // Results are stored with kStatusBias added, which leaves a stored 0 free to mean that no update
  // has taken place. statusResult() subtracts it again.
  impl->updateStatus = std::int32_t(eDataLinkAdapterNotFound) + ZaDbDataLinkImpl::kStatusBias;
  impl->updateStatusMessage = ZaDbFileLiterals::DataLink::kAdapterNotFoundMessage;
}

void storeTime(ZaDbDataLinkImpl* impl, const ZaTimeStamp& now) {
  short month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0, ms = 0;
  now.getDate(month, day, year);
  now.getTime(hour, minute, second, ms);
  // The stored order is year, month, day and then the time down to milliseconds, while getDate()
  // delivers the month first. validTime() and getUpdateStatus() rely on these positions.
  const short parts[7] = {year, month, day, hour, minute, second, ms};
  for (int i = 0; i < 7; ++i) impl->updateTime[i] = parts[i];
}

bool validTime(const std::int16_t* t) {
  // Read as unsigned, a negative value becomes a large one and fails the upper limit: -1 turns
  // into 65535, which is above 23. Month, day and year have a lower limit of their own, so a time
  // of all zeros is invalid.
  const auto u = [](std::int16_t v) { return std::uint16_t(v); };
  return t[1] >= 1 && t[1] <= 12 && t[2] >= 1 && t[2] <= 31 && t[0] > 0 && u(t[3]) <= 23 && u(t[4]) <= 59 &&
         u(t[5]) <= 59 && u(t[6]) <= 999;
}
/// The result a stored status stands for: a data link result or eOk as
/// stored; a link never updated (stored 0) has not been updated yet, and
/// any other value is some other data link error.
ZaResult statusResult(std::int32_t stored) {
  // Undoes the bias first; only then can the value be compared with result codes.
  const std::int32_t code = stored - ZaDbDataLinkImpl::kStatusBias;
  if (code == eOk || (code >= eDataLinkAdapterNotFound && code <= eDataLinkOtherError)) return ZaResult(code);
  return stored == 0 ? eDataLinkNotUpdatedYet : eDataLinkOtherError;
}
}  // namespace zadb_datalink

// Hands the work to the adapter extension and then records the direction, options and time of the
// run, in the fields and as custom data. Without an adapter only the status and its message
// change.
void ZaDbDataLink::update(ZaDb::UpdateDirection direction, ZaDb::UpdateOption options) {
  using namespace ZaDbFileLiterals::DataLink;
  assertWriteEnabled();
  ZaDbDataLinkImpl* impl = linkImpl();
  const ZaSmartPtr<ZaDbDataLinkUpdatePE> pe = updateExtension();
  if (!pe) return zadb_datalink::recordNoAdapter(impl);
  // What the adapter reports is its own business; the status stays.
  pe->update(this, direction, options);
  impl->updateDirection = direction;
  impl->updateOption = options;
  ZaTimeStamp now;
  // The time is kept in universal time, so whoever shows it has to convert it.
  now.getUniversalTime();
  zadb_datalink::storeTime(impl, now);
  const ZaValue updateOptions{int(options)};
  // Taken after the adapter has run, so a connection string that it changed on the link is the one
  // recorded.
  const ZaValue connection{impl->connectionString};
  const ZaValue sourceDate{long(now.packedValue())};
  // The values are locals, which is enough because setCustomData() copies them. The keys are
  // fixed, so a repeated update replaces these entries and the list does not grow.
  setCustomData(kUpdateOptionsKey, &updateOptions);
  setCustomData(kConnectionStringKey, &connection);
  setCustomData(kSourceDateKey, &sourceDate);
}

void ZaDbDataLink::repathSourceFiles(ZaString& basePath, ZaDb::PathOption option) {
  assertWriteEnabled();
  ZaDbDataLinkImpl* impl = linkImpl();
  // The option is recorded before the adapter is looked for, so it is kept even when none is
  // found.
  impl->pathOption = std::int16_t(option);
  const ZaSmartPtr<ZaDbDataLinkUpdatePE> pe = updateExtension();
  if (!pe) return zadb_datalink::recordNoAdapter(impl);
  ZaString newPath;
  const ZaResult result = pe->repathSourceFiles(basePath, option, newPath);
  // Unlike update(), this stores the adapter's result as the link's status, biased like the
  // others, together with the description that goes with it.
  impl->updateStatus = std::int32_t(result) + ZaDbDataLinkImpl::kStatusBias;
  impl->updateStatusMessage = ZaError(result).description();
}

// Each output is optional and skipped when null. The result is the stored status, not the outcome
// of this call.
ZaResult ZaDbDataLink::getUpdateStatus(ZaDb::UpdateDirection* direction, ZaTimeStamp* time, ZaString* message) const {
  assertReadEnabled();
  const ZaDbDataLinkImpl* impl = linkImpl();
  if (direction) *direction = ZaDb::UpdateDirection(impl->updateDirection);
  if (time) {
    const std::int16_t* t = impl->updateTime;
    // A stored time that is out of range is reported as zero and not passed on to the time stamp.
    if (zadb_datalink::validTime(t)) {
      // setDate() takes month, day, year, but the array starts with the year, hence the indices 1,
      // 2, 0.
      time->setDate(t[1], t[2], t[0]);
      time->setTime(t[3], t[4], t[5], t[6]);
    } else {
      time->setToZero();
    }
  }
  if (message) *message = impl->updateStatusMessage;
  return zadb_datalink::statusResult(impl->updateStatus);
}

// --- Custom data -----------------------------------------------------------------------

ZaValue ZaDbDataLink::getCustomData(const ZaString& key) const {
  assertReadEnabled();
  const ZaArray<ZaCustomData>& items = linkImpl()->customData;
  const int at = findCustomData(items, key);
  // An unknown key gives a default value, not an error.
  return at < 0 ? ZaValue() : ZaValue(items[unsigned(at)].value);
}

// A value replaces the entry under the key or adds a new one; null removes the entry, and null for
// an unknown key does nothing. The value is copied, so the caller keeps its own.
void ZaDbDataLink::setCustomData(const ZaString& key, const ZaValue* value) {
  assertWriteEnabled();
  ZaArray<ZaCustomData>& items = linkImpl()->customData;
  const int at = findCustomData(items, key);
  if (at >= 0 && value) items[unsigned(at)].value.set(*value);
  else if (at >= 0) items.removeAt(unsigned(at));
  else if (value) items.append(ZaCustomData{key, ZaValue(*value)});
}

// --- Content ---------------------------------------------------------------------------

ZaDbObjectId ZaDbDataLink::contentId() const {
  assertReadEnabled();
  ZaDbDataLinkImpl* impl = linkImpl();
  ZaDbDatabase* db = database();
  // Content is created on the first request and its id returned from then on. A link outside a
  // database has nowhere to put it and returns the null id.
  if (!impl->contentId.isNull() || !db) return impl->contentId;
  ZaRxClass* cls = ZaDbTableContent::desc();
  if (!cls) throw ZaError(eNotInitializedYet);
  const ZaRxObjectPtr made = cls->create();
  ZaSmartPtr<ZaDbTableContent> content = ZaDbTableContent::cast(made.get());
  if (!content) zaRxThrowNotThatKindOfClass(made.get(), ZaDbTableContent::desc());
  // The link is passed as the owner of the new content. Remembering the id changes the
  // implementation object although the link is only open for reading, and without it each call
  // would add another content object.
  impl->contentId = db->addZaDbObject(content.get(), objectId());
  return impl->contentId;
}
