// The drawing context of an export limited to a selection set: the space
// blocks it opens draw only the selected entities.
#pragma once

#include "database/gicontext/ZaGiContextForDbDatabase.h"

class ZaSelectionSet;

/// Opening the paper-space block (and the model-space block unless model
/// space stays whole) gives a wrapper whose world drawing passes on only
/// the nested drawables the selection set holds; the wrapper is made once
/// and handed out for both blocks. Any other id opens as usual.
class ZaGiFilteredContextForDbDatabase : public ZaGiContextForDbDatabase {
 public:
  ZA_DECLARE_MEMBERS(ZaGiFilteredContextForDbDatabase);
  /// The set is not reference counted: it must outlive the context.
  static ZaSmartPtr<ZaGiFilteredContextForDbDatabase> createObject(const ZaSelectionSet* selection,
                                                                    bool wholeModelSpace);
  ZaSmartPtr<ZaGiDrawable> openDrawable(ZaDbStub* drawableId) override;
  const ZaSelectionSet* getSelectionSet() const { return m_selection; }

 private:
  const ZaSelectionSet* m_selection = nullptr;
  ZaSmartPtr<ZaGiDrawable> m_filtering;
  bool m_wholeModelSpace = false;
};
