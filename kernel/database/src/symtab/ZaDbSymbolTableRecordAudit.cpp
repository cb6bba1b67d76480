// The audit of a symbol-table record: its name (empty, or with characters
// a name may not hold) and its external-reference dependence (the flag,
// the reference block and the "XREF|" prefix of the name agreeing), and
// the dependence of records read from DXF, derived from their names.
#include "database/root/ZaAuditInfo.h"
#include "database/root/ZaDbAuditReporter.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "runtime/rx/ZaError.h"

namespace zadb_symrecaudit {

/// The position of the first bar of `name`, or -1.
int barOf(const ZaString& name) { return name.find(L'|'); }

ZaDbBaseHostAppServices* servicesOf(const ZaDbObjectImpl* impl) {
  ZaDbDatabase* db = impl->database();
  return db ? db->appServices() : nullptr;
}

/// The block of `name` in the drawing's block table, or null.
ZaSmartPtr<ZaDbBlockTableRecord> blockNamed(ZaDbDatabase* db, const ZaString& name) {
  if (!db) return ZaSmartPtr<ZaDbBlockTableRecord>();
  ZaSmartPtr<ZaDbSymbolTable> blocks = ZaDbSymbolTable::cast(db->getBlockTableId().openObject(ZaDb::kForRead).get());
  const ZaDbObjectId id = blocks ? blocks->getAt(name) : ZaDbObjectId();
  return ZaDbBlockTableRecord::cast(id.isNull() ? nullptr : id.openObject(ZaDb::kForRead).get());
}

ZaSmartPtr<ZaDbBlockTableRecord> openBlock(const ZaDbObjectId& id) {
  return ZaDbBlockTableRecord::cast(id.isNull() ? nullptr : id.openObject(ZaDb::kForRead).get());
}

bool isReferenceBlock(const ZaDbBlockTableRecord* block) {
  return block->isFromExternalReference() || block->isFromOverlayReference();
}

/// Reports on the record, counting only where the audit's rules count.
struct Findings {
  ZaDbObject* record;
  ZaAuditInfo* info;
  ZaDbBaseHostAppServices* services;
  int errors = 0;

  ZaString text(unsigned number, const ZaString& arg = ZaString()) const {
    return zadbHostMessage(services, number, arg.c_str());
  }
  void say(const ZaString& value, const ZaString& fix) const {
    info->printError(record, value, text(563), fix);
  }
  bool fixing() const { return info->fixErrors(); }
  /// The record made writable for a repair.
  void makeWritable() const {
    if (!record->isWriteEnabled()) record->upgradeOpen();
    record->assertWriteEnabled();
  }
  void close() const {
    if (errors == 0) return;
    info->errorsFound(errors);
    if (fixing()) info->errorsFixed(errors);
  }
};

/// The host's repair name of the record, or the generated name.
ZaString fixedName(ZaDbObject* record, ZaDbBaseHostAppServices* services) {
  if (auto* host = dynamic_cast<ZaDbHostAppServices*>(services)) return host->fixName(record->objectId());
  return zaDbGenerateName(record->objectId(), services);
}

}  // namespace zadb_symrecaudit

using zadb_symrecaudit::Findings;

int ZaDbSymbolTableRecordImpl::badCharacterOf(const ZaString& name) const {
  // A name too long to walk is bad from its start.
  try {
    return verifyName(name, false);
  } catch (const ZaError&) {
    return 0;
  }
}

void ZaDbSymbolTableRecordImpl::verifyName(ZaAuditInfo* info) {
  using namespace zadb_symrecaudit;
  auto* record = dynamic_cast<ZaDbObject*>(getObject());
  if (!record || !info) return;
  Findings f{record, info, servicesOf(this)};
  ZaString replacement;
  if (m_name.isEmpty()) {
    replacement = zaDbGenerateName(f.record->objectId(), f.services);
    f.say(f.text(685), replacement);
  } else if (const int bad = badCharacterOf(m_name); bad >= 0) {
    replacement = fixedName(f.record, f.services);
    // A bad character after the reference prefix keeps the prefix.
    const int bar = barOf(m_name);
    if (bar >= 1 && bad >= bar && barOf(replacement) < 0) replacement = m_name.left(bar + 1) + replacement;
    f.say(f.text(686), replacement);
  } else {
    return;
  }
  f.errors = 1;
  if (f.fixing()) {
    f.makeWritable();
    setKeyName(replacement);
  }
  f.close();
}

namespace zadb_symrecaudit {
/// What the dependence checks found out: the block of the reference and
/// whether the record counts as dependent from here on.
struct Dependence {
  ZaSmartPtr<ZaDbBlockTableRecord> block;
  bool dependent = false;
};
}  // namespace zadb_symrecaudit

// A dependent record whose reference block does not open: the block of its
// prefix, when that is a reference with a path, or no dependence.
namespace zadb_symrecaudit {
void lostXrefBlock(ZaDbSymbolTableRecordImpl& r, Findings& f, Dependence& d) {
  f.errors += 1;
  const int bar = barOf(r.m_name);
  if (bar > 0) d.block = blockNamed(r.database(), r.m_name.left(bar));
  const bool withPath = d.block && !d.block->pathName().isEmpty();
  if (withPath && d.block->isFromExternalReference()) {
    f.say(f.text(691, r.m_name.left(bar)), f.text(581));
    if (f.fixing()) f.makeWritable(), r.m_xrefBlockId = d.block->objectId();
    return;
  }
  // An overlay of the prefix with a path is left as found.
  if (withPath && isReferenceBlock(d.block.get())) return;
  f.say(f.text(689, zaDbGetObjectIdName(r.m_xrefBlockId)), f.text(698));
  d.block = nullptr;
  d.dependent = false;
  if (!f.fixing()) return;
  f.makeWritable();
  r.setFlagBit(ZaDbSymbolTableRecordImpl::kDependent, false);
  r.setFlagBit(ZaDbSymbolTableRecordImpl::kResolved, false);
  r.m_xrefBlockId = ZaDbObjectId();
}
}  // namespace zadb_symrecaudit

// An independent record naming a reference block: dependent after all when
// the block is the one its prefix names, else the block is dropped.
namespace zadb_symrecaudit {
void strayXrefBlock(ZaDbSymbolTableRecordImpl& r, Findings& f, Dependence& d) {
  f.errors += 1;
  const int bar = barOf(r.m_name);
  d.block = openBlock(r.m_xrefBlockId);
  if (d.block && bar > 0 && d.block->getName() == r.m_name.left(bar)) {
    f.say(f.text(692, zaDbGetObjectName(d.block.get())), f.text(578));
    d.dependent = true;
    if (f.fixing()) f.makeWritable(), r.setFlagBit(ZaDbSymbolTableRecordImpl::kDependent, true);
    return;
  }
  f.say(f.text(690, zaDbGetObjectIdName(r.m_xrefBlockId)), f.text(579));
  d.block = nullptr;
  if (f.fixing()) f.makeWritable(), r.m_xrefBlockId = ZaDbObjectId();
}
}  // namespace zadb_symrecaudit

// An independent record with a reference prefix whose block is a
// reference: dependent on it.
namespace zadb_symrecaudit {
void prefixXrefBlock(ZaDbSymbolTableRecordImpl& r, Findings& f, Dependence& d) {
  // The finding counts whether or not the prefix names a reference; the
  // bar of an independent record counts once more below.
  f.errors += 1;
  d.block = blockNamed(r.database(), r.m_name.left(barOf(r.m_name)));
  if (!d.block || !isReferenceBlock(d.block.get())) {
    d.block = nullptr;
    return;
  }
  f.say(f.text(692, zaDbGetObjectName(d.block.get())), f.text(578));
  d.dependent = true;
  if (!f.fixing()) return;
  f.makeWritable();
  r.setFlagBit(ZaDbSymbolTableRecordImpl::kDependent, true);
  r.setFlagBit(ZaDbSymbolTableRecordImpl::kResolved, d.block->isResolved());
  r.m_xrefBlockId = d.block->objectId();
}
}  // namespace zadb_symrecaudit

// The name agreeing with the dependence found: a dependent name carries the
// reference's prefix, an independent one no bar.
namespace zadb_symrecaudit {
void dependentName(ZaDbSymbolTableRecordImpl& r, Findings& f, const Dependence& d) {
  const int bar = barOf(r.m_name);
  ZaString replacement;
  if (d.dependent && bar < 0 && d.block && !r.m_name.isEmpty()) {
    replacement = d.block->getName() + L"|" + r.m_name;
    f.say(f.text(693, r.m_name), replacement);
  } else if (!d.dependent && bar > 0) {
    replacement = zaDbGenerateName(f.record->objectId(), f.services);
    f.say(f.text(697), replacement);
  } else {
    return;
  }
  f.errors += 1;
  if (f.fixing()) f.makeWritable(), r.setKeyName(replacement);
}
}  // namespace zadb_symrecaudit

void ZaDbSymbolTableRecordImpl::verifyXrefDependence(ZaAuditInfo* info) {
  using namespace zadb_symrecaudit;
  auto* record = dynamic_cast<ZaDbObject*>(getObject());
  if (!record || !info) return;
  Findings f{record, info, servicesOf(this)};
  Dependence d;
  d.dependent = testFlag(kDependent);
  if (d.dependent) {
    d.block = openBlock(m_xrefBlockId);
    if (!d.block) lostXrefBlock(*this, f, d);
  } else if (!m_xrefBlockId.isNull()) {
    strayXrefBlock(*this, f, d);
  } else if (barOf(m_name) > 0) {
    prefixXrefBlock(*this, f, d);
  }
  dependentName(*this, f, d);
  f.close();
}

void ZaDbSymbolTableRecordImpl::audit(ZaAuditInfo* info) {
  ZaDbObjectImpl::audit(info);
  if (info && m_name.isEmpty()) verifyName(info);
}

void ZaDbSymbolTableRecordImpl::adjustXrefDependenceFromDXF(const ZaDbSymbolTable* blocks) {
  const int bar = zadb_symrecaudit::barOf(m_name);
  if (bar >= 1 && blocks) m_xrefBlockId = blocks->getAt(m_name.left(bar));
}

void ZaDbSymbolTableRecordImpl::verifyXrefDepFlagFromDXF() {
  if (!testFlag(kDependent) || zadb_symrecaudit::barOf(m_name) >= 0) return;
  setFlagBit(kDependent, false);
  setFlagBit(kResolved, false);
}
