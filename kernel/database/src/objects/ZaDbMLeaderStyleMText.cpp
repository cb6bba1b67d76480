// The default MText of a multileader style: made and read through the
// MText extension the entities module attaches to its MText class.
#include <cmath>

#include "runtime/rx/RxClass.h"
#include "runtime/rx/RxDictionary.h"
#include "runtime/rx/RxInit.h"
#include "database/entity/ZaDbEntity.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/objects/ZaDbMLeaderStyle.h"
#include "database/objects/ZaDbMTextPropertiesPE.h"
#include "runtime/rx/ZaError.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaDbMTextPropertiesPE, ZaRxObject)

namespace zadb_mlsmtext {
// The MText class with its extension; ZaError when it is not loaded.
ZaRxClass* mtextClass() {
  // The MText class is looked up by name at run time, so this module needs no link to the one that
  // defines it. Having the class is not enough: without the attached extension its text could not
  // be set, so that case fails in the same way.
  ZaRxDictionaryPtr classes = zarxClassDictionary();
  ZaSmartPtr<ZaRxClass> cls = classes ? ZaRxClass::cast(classes->getAt(ZaDbFileLiterals::kMTextClassName).get()) : ZaSmartPtr<ZaRxClass>();
  if (cls.isNull() || !ZaDbMTextPropertiesPE::desc() || cls->getX(ZaDbMTextPropertiesPE::desc()).isNull())
    throw ZaError(ZaString(L"ZaDbZaDbMTextis not loaded"));
  return cls.get();
}

const ZaDbMTextPropertiesPE& propertiesOf(const ZaDbEntity* mtext) {
  // A null entity, an unregistered extension class and an entity without the extension all end as
  // a null pointer here, and so give the same error.
  const ZaDbMTextPropertiesPE* pe =
      ZaDbMTextPropertiesPE::desc() && mtext
          ? static_cast<const ZaDbMTextPropertiesPE*>(mtext->queryX(ZaDbMTextPropertiesPE::desc()))
          : nullptr;
  if (!pe) throw ZaError(eNotThatKindOfClass);
  return *pe;
}
}  // namespace zadb_mlsmtext

ZaSmartPtr<ZaDbEntity> ZaDbMLeaderStyle::defaultMText() const {
  assertReadEnabled();
  ZaRxClass* cls = zadb_mlsmtext::mtextClass();
  ZaDbDatabase* db = database();
  if (!db) throw ZaError(eNoDatabase);
  ZaSmartPtr<ZaDbEntity> mtext = ZaDbEntity::cast(cls->create().get());
  if (mtext.isNull()) throw ZaError(eNotThatKindOfClass);
  const ZaDbMTextPropertiesPE& pe = zadb_mlsmtext::propertiesOf(mtext.get());
  const ZaDbMLeaderStyleImpl* s = styleImpl();
  // The database defaults come first, because applied later they could replace the style, colour
  // and height set below.
  mtext->setDatabaseDefaults(db, false);
  pe.setTextStyle(mtext.get(), s->m_textStyleId);
  mtext->setColor(s->m_textColor, true);
  // A height within 1e-10 of zero counts as not set, and the MText keeps the height it already
  // has.
  if (std::abs(s->m_textHeight) > 1e-10) pe.setTextHeight(mtext.get(), s->m_textHeight);
  pe.setContents(mtext.get(), s->m_defaultMTextContents);
  return mtext;
}

void ZaDbMLeaderStyle::setDefaultMText(const ZaDbEntity* mtext) {
  // The extension is fetched before the style is made writable, so a null or unsuitable entity
  // throws while the style is still unchanged.
  const ZaDbMTextPropertiesPE& pe = zadb_mlsmtext::propertiesOf(mtext);
  ZaDbMLeaderStyleImpl* s = writable(true);
  s->m_textStyleId = pe.textStyle(mtext);
  s->m_textColor = mtext->color();
  s->m_textHeight = pe.textHeight(mtext);
  s->m_defaultMTextContents = pe.contents(mtext);
}
