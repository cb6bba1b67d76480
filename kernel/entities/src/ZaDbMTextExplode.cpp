// MText broken into single-line texts: one TEXT per laid-out fragment, at
// the fragment's place in the text's frame, in its height, width factor
// and slant; what older files and explode get instead of the MText.
#include "ZaDbMText.h"
#include "ZaDbMTextLayout.h"
#include "ZaDbText.h"
#include "ZaGeMatrix3d.h"

ZaResult ZaDbMText::subExplode(ZaArray<ZaRxObjectPtr>& pieces) const {
  assertReadEnabled();
  ZaDbMTextImpl* impl = mtextImpl();
  const ZaDbMTextLayoutResult& lay = impl->makeFragments(database());
  ZaGeVector3d x, y, z;
  impl->renderData.getUnitVectors(x, y, z);
  const ZaGeVector3d ocsX = ZaGeVector3d(ZaGeVector3d::kXAxis).transformBy(ZaGeMatrix3d::planeToWorld(z));
  const double rotation = ocsX.angleTo(x, z);
  const ZaGePoint3d origin = impl->renderData.location;
  for (const ZaMTextFragmentData& frag : lay.fragments) {
    if (frag.text.isEmpty() || frag.tab) continue;
    ZaSmartPtr<ZaDbText> text(new ZaDbText, kZaRxObjAttach);
    text->setPropertiesFrom(this, true);
    text->setNormal(z);
    text->setPosition(origin + x * frag.location.x + y * frag.location.y);
    text->setRotation(rotation);
    text->setHeight(frag.style.textSize());
    text->setWidthFactor(frag.style.xScale() > 0 ? frag.style.xScale() : 1.0);
    text->setOblique(frag.style.obliquingAngle());
    text->setTextStyle(impl->m_textStyle);
    text->setTextString(frag.text);
    pieces.append(ZaRxObjectPtr(text.get()));
  }
  return eOk;
}
