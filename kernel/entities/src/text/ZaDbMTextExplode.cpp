// MText broken into single-line texts through the MText explode
// vectorizer: one TEXT per drawn fragment in its style, with fraction bars
// and frames as lines (tabs as blanks inside the text around them); what
// older files and explode get instead of the MText. Exploded into
// geometry, it is drawn as for display and its background mask becomes a
// wipeout.
#include "entities/text/ZaDbMText.h"
#include "entities/explode/ZaGiDrawObjectForExplodeVariants.h"
#include "runtime/rx/RxObject.h"

namespace ZaDbMTextExplodeDetail {
/// Lays the MText out with its tabs merged for as long as it explodes
/// (under the process-wide switch), the fragments of its drawing kept
/// apart from those.
class MergedTabs {
 public:
  explicit MergedTabs(ZaDbMTextImpl* r)
      : m_impl(r), m_on(zadbIsEnableMergeMTextTabForExplore() && !r->renderData.mergeTabsForExplode) {
    if (!m_on) return;
    r->renderData.mergeTabsForExplode = true;
    r->clearCache();
  }
  ~MergedTabs() {
    if (!m_on) return;
    m_impl->renderData.mergeTabsForExplode = false;
    m_impl->clearCache();
  }
  MergedTabs(const MergedTabs&) = delete;
  MergedTabs& operator=(const MergedTabs&) = delete;

 private:
  ZaDbMTextImpl* m_impl;
  bool m_on;
};
}  // namespace ZaDbMTextExplodeDetail

ZaResult ZaDbMText::subExplode(ZaArray<ZaRxObjectPtr>& pieces) const {
  assertReadEnabled();
  ZaDbMTextExplodeDetail::MergedTabs merged(mtextImpl());
  ZaStaticRxObject<ZaGiDrawObjectForExplodeMText> vectorizer;
  vectorizer.setTextStyle(textStyle());
  return vectorizer.explode(this, pieces);
}

ZaResult ZaDbMText::explodeGeometry(ZaArray<ZaRxObjectPtr>& pieces) const {
  assertReadEnabled();
  ZaStaticRxObject<ZaGiDrawObjectForExplodeMTextGeometry> vectorizer;
  vectorizer.setTextStyle(textStyle());
  vectorizer.setRegenType(kZaGiStandardDisplay);
  return vectorizer.explode(this, pieces);
}
