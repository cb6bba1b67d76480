// The two reactors that keep a drawing context's common line-type scale
// equal to the line-style scale of the model its view shows: one watches
// the model, the other the model's database. Binding a context to a view
// attaches them; a new view and the context's end detach them.
#pragma once

#include "dgn/database/ZaDgDatabaseReactor.h"
#include "dgn/elements/ZaDgElementReactor.h"

class ZaDgModel;
class ZaGiContextForDgDatabase;

/// Sets the context's common line-type scale to the model's line-style
/// scale (1 for a null model).
void updateContextLineTypeScale(const ZaDgModel* model, ZaGiContextForDgDatabase* context);

/// Held by the model among its transient reactors.
class ZaDgChangeLineStyleScaleModelReactor : public ZaDgModelReactor {
 public:
  ZA_DECLARE_MEMBERS(ZaDgChangeLineStyleScaleModelReactor);
  /// One reactor per model and context: nothing when the model already
  /// has one for the context, when either is null or the model does not
  /// open for write.
  static void attach(const ZaDgElementId& modelId, ZaGiContextForDgDatabase* context);
  /// Removes the model's first reactor for the context, if any.
  static void detach(const ZaDgElementId& modelId, ZaGiContextForDgDatabase* context);

  /// The element must be a model (ZaError_NotThatKindOfClass otherwise);
  /// a null element gives the context the scale 1.
  void giContextLinkedDataModified(const ZaDgElement* element) override;
  virtual ZaGiContextForDgDatabase* getContext() const { return m_context; }
  virtual void setContext(ZaGiContextForDgDatabase* context) { m_context = context; }

 private:
  ZaGiContextForDgDatabase* m_context = nullptr;
};

/// The database keeps a plain pointer to it; the reference `attach`
/// returns keeps it alive, so it is detached before that reference goes.
class ZaDgChangeLineStyleScaleDatabaseReactor : public ZaDgDatabaseReactor {
 public:
  ZA_DECLARE_MEMBERS(ZaDgChangeLineStyleScaleDatabaseReactor);
  /// The database's reactor for the context, made and registered when it
  /// has none; null when either is null.
  static ZaSmartPtr<ZaDgChangeLineStyleScaleDatabaseReactor> attach(ZaDgDatabase* database,
                                                                    ZaGiContextForDgDatabase* context);
  /// Unregisters the database's first reactor for the context, if any.
  static void detach(ZaDgDatabase* database, ZaGiContextForDgDatabase* context);

  /// Updates the context from the model of its view; nothing without a
  /// context, a view or a model id.
  void modified(const ZaDgDatabase* database) override;
  virtual ZaGiContextForDgDatabase* getContext() const { return m_context; }
  virtual void setContext(ZaGiContextForDgDatabase* context) { m_context = context; }

 private:
  ZaGiContextForDgDatabase* m_context = nullptr;
};
using ZaDgChangeLineStyleScaleDatabaseReactorPtr = ZaSmartPtr<ZaDgChangeLineStyleScaleDatabaseReactor>;
