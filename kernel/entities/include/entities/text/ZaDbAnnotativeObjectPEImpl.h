// The annotative extension of entities that keep per-scale data of their
// own (text, attributes, attribute definitions, MText): switching between
// annotative and not, kept in step in the annotative extended data and the
// annotation-scale store of the object's context data.
#pragma once

#include "database/annotation/ZaDbAnnotativeObjectPE.h"

class ZaDbAnnotativeObjectPEImpl : public ZaDbAnnotativeObjectPE {
 public:
  ZA_DECLARE_MEMBERS(ZaDbAnnotativeObjectPEImpl);
  /// The object's implementation: annotative extended data and per-scale data.
  bool annotative(const ZaDbObject* object) const override;
  /// On: the flag 1 in the extended data and data of the current
  /// annotation scale when the store has none. Off: the flag 0, the
  /// object keeps the look of the current scale and the store is emptied.
  /// eNotApplicable for block references, eNoDatabase outside a database,
  /// eInvalidInput without a context data manager.
  ZaResult setAnnotative(ZaDbObject* object, bool annotative) override;
  /// Not taken from a style here: `changed` false, eNotImplementedYet.
  ZaResult setFromStyle(ZaDbObject* object, bool& changed) override;
  /// The optional flag after the annotative one in the extended data.
  bool forceAnnoAllVisible(const ZaDbObject* object) const override;
  /// Writes that flag (the object becomes annotative by extended data when
  /// it had no flag yet); always eOk.
  ZaResult setForceAnnoAllVisible(ZaDbObject* object, bool force) const override;
  /// Every scale's data made afresh from the object's values (the default
  /// one stays the default); eOk, also without scale data.
  ZaResult resetScaleDependentProperties(ZaDbObject* object) override;
};

/// Writes the annotative extended data of `object` with its flag: the
/// application, the data name, a brace group of version 1 and the flag.
/// Items that are not in that form are dropped from the first difference
/// on; a resident object's database gets the application registered.
void zadbSetAnnoXData(ZaDbObject* object, bool annotative);

/// Attaches the extension to the text and MText classes (the entities
/// module); `rxUninit` takes it off again.
struct ZaDbTextAnnotativePEAttachment {
  static void rxInit();
  static void rxUninit();
};
