// The layout updater: header variables of a space copied back into the
// layout of its block.
#include "database/layout/ZaDbLayoutUpdater.h"

#include "runtime/rx/RxObject.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/layout/ZaDbLayout.h"
#include "runtime/rx/ZaError.h"

namespace zadb_layout_updater {

// The layout of the model-space block or of the current paper-space block,
// open for write (erased ones included).
/// The layout of the model or current paper space; none when the drawing
/// has no such space or the space no layout (a drawing being built or read).
ZaSmartPtr<ZaDbLayout> openLayout(const ZaDbDatabase* db, bool model) {
  const ZaDbDatabaseIds& ids = ZaDbDatabaseImpl::getImpl(db)->dbIds();
  const ZaDbObjectId blockId = model ? ids.modelSpace : ids.paperSpace;
  // A null id is an expected state and makes copyInto do nothing, whereas an id that leads to the
  // wrong kind of object throws below.
  if (blockId.isNull()) return ZaSmartPtr<ZaDbLayout>();
  ZaSmartPtr<ZaDbBlockTableRecord> block =
      ZaDbBlockTableRecord::cast(blockId.safeOpenObject(ZaDb::kForRead, true).get());
  if (!block) throw ZaError(eNotThatKindOfClass);
  if (block->getLayoutId().isNull()) return ZaSmartPtr<ZaDbLayout>();
  // Write mode is needed because the copy functions assign straight to the fields of the layout's
  // implementation.
  ZaSmartPtr<ZaDbLayout> layout = ZaDbLayout::cast(block->getLayoutId().safeOpenObject(ZaDb::kForWrite, true).get());
  if (!layout) throw ZaError(eNotThatKindOfClass);
  return layout;
}

template <class Copy>
void copyInto(const ZaDbDatabase* db, bool model, Copy copy) {
  // The smart pointer lives until the function returns, so the layout stays open while the copy
  // writes into it.
  ZaSmartPtr<ZaDbLayout> layout = openLayout(db, model);
  if (!layout) return;
  copy(*ZaDbLayoutImpl::getImpl(layout.get()), *ZaDbDatabaseImpl::getImpl(db));
}

void setBit(std::uint16_t& word, std::uint16_t bit, bool on) {
  // The operators work on int, so the result is cast back to 16 bits. Clearing bit 4 in the word 5
  // leaves 1, and the other flags are kept.
  word = on ? std::uint16_t(word | bit) : std::uint16_t(word & ~bit);
}

using L = ZaDbLayoutImpl;
using H = ZaDbDatabaseImpl;

}  // namespace zadb_layout_updater

// Each use defines one notification method. The model argument chooses the layout and the body
// does the copy, with l as the target layout and h as the header it reads.
#define ZA_LAYOUT_UPDATER_COPY(Var, model, body)                                     \
  void ZaDbLayoutUpdater::headerSysVar_##Var##_Changed(const ZaDbDatabase* db) {    \
    using namespace zadb_layout_updater;                                            \
    copyInto(db, model, [](L& l, const H& h) { body; });                            \
  }
// Model and paper variables share the same layout fields and differ only in the layout opened:
// EXTMIN and PEXTMIN both end in m_extMin. PSLTSCALE also goes through validateLists, so stale
// viewport lists are rebuilt before its flag is set.
ZA_LAYOUT_UPDATER_COPY(INSBASE, true, l.m_insBase = h.getINSBASE())
ZA_LAYOUT_UPDATER_COPY(EXTMIN, true, l.m_extMin = h.getEXTMIN())
ZA_LAYOUT_UPDATER_COPY(EXTMAX, true, l.m_extMax = h.getEXTMAX())
ZA_LAYOUT_UPDATER_COPY(LIMMIN, true, l.m_limMin = h.getLIMMIN())
ZA_LAYOUT_UPDATER_COPY(LIMMAX, true, l.m_limMax = h.getLIMMAX())
ZA_LAYOUT_UPDATER_COPY(LIMCHECK, true, setBit(l.m_layoutFlags, L::kLimCheck, h.getLIMCHECK()))
ZA_LAYOUT_UPDATER_COPY(PINSBASE, false, l.m_insBase = h.getPINSBASE())
ZA_LAYOUT_UPDATER_COPY(PLIMCHECK, false, setBit(l.m_layoutFlags, L::kLimCheck, h.getPLIMCHECK()))
ZA_LAYOUT_UPDATER_COPY(PEXTMIN, false, l.m_extMin = h.getPEXTMIN())
ZA_LAYOUT_UPDATER_COPY(PEXTMAX, false, l.m_extMax = h.getPEXTMAX())
ZA_LAYOUT_UPDATER_COPY(PLIMMIN, false, l.m_limMin = h.getPLIMMIN())
ZA_LAYOUT_UPDATER_COPY(PLIMMAX, false, l.m_limMax = h.getPLIMMAX())
ZA_LAYOUT_UPDATER_COPY(PUCSNAME, false, l.m_namedUcsId = h.getPUCSNAME())
ZA_LAYOUT_UPDATER_COPY(PSLTSCALE, false, setBit(l.validateLists()->m_layoutFlags, L::kPsLtScale, h.getPSLTSCALE()))
#undef ZA_LAYOUT_UPDATER_COPY

ZaDbLayoutUpdater* dbLayoutUpdater() {
  // One updater serves all databases. It keeps no link to a particular one, as each notification
  // passes the database in.
  static ZaStaticRxObject<ZaDbLayoutUpdater> updater;
  return &updater;
}

void zadbAttachLayoutUpdater(ZaDbDatabase* db) {
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db);
  ZaDbLayoutUpdater* updater = dbLayoutUpdater();
  // Registering the updater twice would run each copy twice. Comparing pointers is enough because
  // there is a single instance.
  for (ZaDbDatabaseReactor* reactor : impl->reactors())
    if (reactor == updater) return;
  impl->addReactor(updater);
}
