// The multileader's answers to the annotation-scale framework: the object
// context extension that makes its per-scale data, and the annotative
// extension that switches it between annotative and not. Both go onto the
// multileader class when it registers and leave with it; they run under
// the class of their base.
#pragma once

#include "database/annotation/ZaDbObjectContextPE.h"
#include "entities/text/ZaDbAnnotativeObjectPEImpl.h"

class ZaDbObjectContextMLeaderPE : public ZaDbObjectContextPE {
 public:
  /// The data starts as the multileader's default context, scaled to
  /// `context` (left unscaled for a factor of 0); not yet added.
  ZaSmartPtr<ZaDbObjectContextData> createContextData(const ZaDbObject* object, const ZaDbObjectContext& context,
                                                      const ZaDbObjectContext& defaultContext) const override;
  /// The base's addition, then for a resident multileader the content
  /// moved so that the leaders keep their connection points.
  ZaResult addContext(ZaDbObject* object, const ZaDbObjectContext& context) const override;
  /// Only multileader per-scale data.
  bool isValidContextData(const ZaDbObject* object, const ZaDbObjectContextData* data) const override;
};

class ZaDbAnnotativeMLeaderPEImpl : public ZaDbAnnotativeObjectPEImpl {
 public:
  bool annotative(const ZaDbObject* object) const override;
  /// The four scaled sizes become overrides and the current context takes
  /// the current annotation scale; throws eNoDatabase outside a database.
  ZaResult setAnnotative(ZaDbObject* object, bool annotative) override;
  /// Annotative as its style is; a non-annotative one takes its scale again.
  ZaResult setFromStyle(ZaDbObject* object, bool& ok) override;
  /// False.
  bool forceAnnoAllVisible(const ZaDbObject* object) const override;
  /// eNotImplementedYet, nothing changed.
  ZaResult setForceAnnoAllVisible(ZaDbObject* object, bool force) const override;
  ZaResult resetScaleDependentProperties(ZaDbObject* object) override;
};

/// Puts both extensions onto the multileader class.
void zadbAttachMLeaderAnnotationPEs();
