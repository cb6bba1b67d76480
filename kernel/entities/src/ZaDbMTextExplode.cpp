// MText broken into single-line texts through the MText explode
// vectorizer: one TEXT per drawn fragment in its style, with fraction bars
// and frames as lines; what older files and explode get instead of the
// MText.
#include "ZaDbMText.h"
#include "ZaGiDrawObjectForExplodeVariants.h"
#include "RxObject.h"

ZaResult ZaDbMText::subExplode(ZaArray<ZaRxObjectPtr>& pieces) const {
  assertReadEnabled();
  ZaStaticRxObject<ZaGiDrawObjectForExplodeMText> vectorizer;
  vectorizer.setTextStyle(textStyle());
  return vectorizer.explode(this, pieces);
}
