// Drawing an attribute definition: its tag where a user edits it, its
// value where a constant definition inside a block shows, else nothing.
#include "runtime/gi/GiCommonDraw.h"
#include "runtime/gi/GiContext.h"
#include "entities/text/ZaDbAttribute.h"
#include "entities/text/ZaDbAttributeDefinition.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "entities/text/ZaDbMText.h"
#include "entities/text/ZaDbMTextLayout.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/fields/ZaDbField.h"
#include "runtime/rx/ZaError.h"

namespace ZaDbAttributeDefinitionDrawDetail {
/// The drawable flag that tells the vectorizer to skip the drawable.
constexpr std::uint32_t kInvisibleDrawable = 0x10;

// Gives null without a draw object, without a context, or when the context's database is not a
// ZaDbDatabase. drawTag then falls back on the definition's own database.
ZaDbDatabase* drawDatabase(const ZaGiCommonDraw* draw) {
  ZaGiContext* ctx = draw ? draw->context() : nullptr;
  return ctx ? ZaDbDatabase::cast(ctx->database()) : nullptr;
}

/// Annotative definitions draw per viewport in the display passes.
bool perViewport(const ZaDbAttributeDefinitionImpl* r, const ZaGiWorldDraw* wd) {
  // An annotative definition at regen type 4 waits for the viewport pass; at 5 the world draw
  // handles it.
  return r->isAnnotativeByXdata() && wd->regenType() <= 4;
}

// The result is not const although the argument is, which lets the const subWorldDraw clear the
// MText's cache.
ZaDbMTextImpl* mtextImplOf(const ZaDbMText* m) { return static_cast<ZaDbMTextImpl*>(ZaDbSystemInternals::getImpl(m)); }

/// A definition with a "TEXT" field shows its value unless the field's
/// "ACFD_FIELDTEXT_ATTDEF" entry is a non-zero integer.
bool useAttDefFieldValue(const ZaDbAttributeDefinition* definition) {
  if (!definition->hasFields()) return false;
  try {
    ZaDbFieldPtr field =
        ZaDbField::cast(definition->getField(ZaDbFileLiterals::kTextFieldName, ZaDb::kForRead).get());
    if (!field) return false;
    int flag = 0;
    return !field->getData(ZaDbFileLiterals::kFieldTextAttDefKey).get(flag) || flag == 0;
  } catch (const ZaError&) {
    // A field that cannot be read counts as no field value, so the tag is drawn and the error does
    // not stop the drawing.
    return false;
  }
}
}  // namespace ZaDbAttributeDefinitionDrawDetail

// Makes the one choice that both draw methods and subSetAttributes rely on. True means draw the
// tag; false with drawValue set means draw the value; false with drawValue clear means draw
// nothing.
bool drawTag(const ZaDbAttributeDefinition* definition, ZaDbDatabase* db, const ZaGiCommonDraw* draw,
             bool& drawValue) {
  // Set before the early returns, so that the caller's variable is defined on every path.
  drawValue = false;
  const ZaDbObjectId owner = definition->ownerId();
  if (owner.isNull()) return true;
  if (!db) db = definition->database();
  if (!db) return true;
  if (owner == db->modelSpaceId() || owner == db->paperSpaceId()) {
    // Without a draw object the field test is skipped and the tag is chosen. Regen type 7 also
    // shows the tag, whatever the field says.
    if (draw && draw->regenType() != ZaGiRegenType(7) &&
        ZaDbAttributeDefinitionDrawDetail::useAttDefFieldValue(definition)) {
      drawValue = true;
      return false;
    }
    return true;
  }
  if (!definition->isConstant()) return false;
  const int mode = ZaDbDatabaseImpl::getImpl(db)->getATTMODE();
  // With ATTMODE 2 a constant definition shows even if it is invisible; with 1 it shows only when
  // visible; with 0 nothing shows.
  drawValue = mode == 2 || (mode == 1 && !definition->isInvisible());
  return false;
}

bool ZaDbAttributeDefinition::subWorldDraw(ZaGiWorldDraw* wd) const {
  using namespace ZaDbAttributeDefinitionDrawDetail;
  assertReadEnabled();
  const ZaDbAttributeDefinitionImpl* r = definitionImpl();
  bool value = false;
  if (drawTag(this, drawDatabase(wd), wd, value)) {
    // False leaves the drawing to subViewportDraw, where the scale of each viewport can apply.
    if (perViewport(r, wd)) return false;
    r->draw(wd->geometry(), wd, r->m_tag);
    return true;
  }
  // True although nothing was drawn: there is nothing left for a viewport pass to add.
  if (!value) return true;
  if (const ZaDbMText* m = r->mtext()) {
    if (perViewport(r, wd)) return false;
    ZaDbMTextImpl* mr = mtextImplOf(m);
    mr->clearCache();  // the embedded MText follows the definition's edits
    mr->draw(wd->geometry(), wd);
    return true;
  }
  return ZaDbText::subWorldDraw(wd);
}

void ZaDbAttributeDefinition::subViewportDraw(ZaGiViewportDraw* vd) const {
  using namespace ZaDbAttributeDefinitionDrawDetail;
  assertReadEnabled();
  const ZaDbAttributeDefinitionImpl* r = definitionImpl();
  if (!r->isAnnotativeByXdata()) return;  // the world draw drew it
  bool value = false;
  if (drawTag(this, drawDatabase(vd), vd, value)) return r->draw(vd->geometry(), vd, r->m_tag);
  if (!value) return;
  if (const ZaDbMText* m = r->mtext()) {
    const ZaDbMTextImpl* mr = mtextImplOf(m);
    // The layout uses the context's database and falls back on the definition's own when the
    // context gives none.
    mr->drawLayout(vd->geometry(), vd, mr->layout(drawDatabase(vd) ? drawDatabase(vd) : database()));
    return;
  }
  r->draw(vd->geometry(), vd, r->getString());
}

std::uint32_t ZaDbAttributeDefinition::subSetAttributes(ZaGiDrawableTraits* traits) const {
  std::uint32_t flags = ZaDbText::subSetAttributes(traits);
  // Without a database drawTag would choose the tag anyway, so the base flags are already the
  // answer.
  if ((flags & ZaDbAttributeDefinitionDrawDetail::kInvisibleDrawable) != 0 || !database()) return flags;
  bool value = false;
  // The null draw object skips the field test, which cannot alter the outcome: tag or value,
  // something is drawn. Only a definition that would draw nothing gets the flag, such as one in a
  // block that is not constant.
  if (!drawTag(this, nullptr, nullptr, value) && !value) flags |= ZaDbAttributeDefinitionDrawDetail::kInvisibleDrawable;
  return flags;
}
