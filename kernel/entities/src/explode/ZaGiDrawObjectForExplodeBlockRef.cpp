// The geometry explode of a block reference: its block's entities with
// by-block properties resolved, then its attributes as text (multiline
// ones as MText), shown or hidden by the attribute display mode.
#include "entities/text/ZaDbAttribute.h"
#include "entities/text/ZaDbAttributeDefinition.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "entities/text/ZaDbMText.h"
#include "entities/text/ZaDbText.h"
#include "entities/explode/ZaGiDrawObjectForExplodeVariants.h"

namespace za_gi_explode_blockref_detail {
/// A single-line attribute as plain text in its place, with the text data
/// of each of its annotation scales.
ZaSmartPtr<ZaDbEntity> attributeAsText(const ZaDbAttribute* a) {
  ZaSmartPtr<ZaDbText> t = ZaDbText::createObject();
  t->copyFromAttribute(a);
  return t;
}

/// The attribute as text, or as a copy of its MText when multiline.
ZaSmartPtr<ZaDbEntity> attributeAsEntity(const ZaDbAttribute* a) {
  if (a->isMTextAttribute())
    if (ZaSmartPtr<ZaDbMText> m = a->getMTextAttribute())
      if (ZaSmartPtr<ZaDbEntity> copy = ZaDbEntity::cast(m->clone().get())) return copy;
  return attributeAsText(a);
}

/// Whether the reference's block holds nothing that draws in it: no
/// entity but attribute definitions (which show nothing inside a block).
bool blockDrawsNothing(const ZaDbBlockReference* ref) {
  ZaSmartPtr<ZaDbBlockTableRecord> block =
      ZaDbBlockTableRecord::cast(ref->blockTableRecord().openObject(ZaDb::kForRead).get());
  if (!block) return false;
  for (ZaSmartPtr<ZaDbObjectIterator> it = block->newIterator(); !it->done(); it->step())
    if (!ZaDbAttributeDefinition::cast(it->entity(ZaDb::kForRead, false).get())) return false;
  return true;
}

/// Attribute display mode 0 hides every attribute, 1 the invisible ones,
/// 2 none.
bool hiddenByMode(const ZaDbAttribute* a, int mode) { return mode == 0 || (mode == 1 && a->isInvisible()); }
}  // namespace za_gi_explode_blockref_detail

ZaResult exExplodeBlockRefGeometry(const ZaDbBlockReference* ref, ZaArray<ZaRxObjectPtr>& pieces) {
  namespace d = za_gi_explode_blockref_detail;
  ZaStaticRxObject<ZaGiDrawObjectForExplodeBlockRefGeometry> vectorizer;
  // A reference to a block that draws nothing still gives its attributes.
  const ZaResult drawn = vectorizer.explode(ref, pieces);
  if (drawn != eOk && !(drawn == eCannotExplodeEntity && d::blockDrawsNothing(ref))) return drawn;
  const auto before = pieces.length();
  const int mode = ref->database() ? ZaDbDatabaseImpl::getImpl(ref->database())->getATTMODE() : 1;
  for (ZaSmartPtr<ZaDbObjectIterator> it = ref->attributeIterator(); it && !it->done(); it->step()) {
    ZaSmartPtr<ZaDbAttribute> a = ZaDbAttribute::cast(it->entity(ZaDb::kForRead, false).get());
    if (!a) continue;
    ZaSmartPtr<ZaDbEntity> e = d::attributeAsEntity(a.get());
    vectorizer.resolveByBlock(e.get());
    if (d::hiddenByMode(a.get(), mode)) e->setVisibility(ZaDb::kInvisible, true);
    pieces.append(ZaRxObjectPtr(e.get()));
  }
  if (drawn != eOk && pieces.length() == before) return drawn;
  for (const ZaRxObjectPtr& piece : pieces)
    if (auto* nested = dynamic_cast<ZaDbBlockReference*>(piece.get()))
      ZaDbBlockReferenceImpl::applyNestedXDictAfterExplode(nested);
  return eOk;
}
