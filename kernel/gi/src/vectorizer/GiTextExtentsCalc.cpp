// Measuring a text for the text-extents cache.
#include "runtime/gi/GiContext.h"
#include "gi/vectorizer/GiExtCalc.h"
#include "gi/vectorizer/GiTextExtentsCache.h"
#include "runtime/gi/GiTextStyle.h"
#include "geometry/basics/ZaGeExtents3d.h"

namespace gi_text_extents_calc_detail {
// An extents calculator that lives on the stack of one measurement.
class LocalExtCalc : public ZaGiExtCalc {
 public:
  // Reference counting does nothing here: the scope of the measurement ends the object's life, and
  // a counting release could try to delete a stack object.
  void addRef() override {}
  void release() override {}
};

ZaGiTextExtentsValue measure(ZaGiContext& context, const ZaGiTextStyle& style, const wchar_t* text,
                             std::int32_t length, std::uint32_t extentsFlags) {
  LocalExtCalc calc;
  calc.setContext(&context);
  calc.resetExtents();
  // The mirroring flags are cleared on a copy, so the caller's style stays as it was and the box
  // is that of unmirrored text.
  ZaGiTextStyle plain(style);
  plain.setUpsideDown(false);
  plain.setBackward(false);
  ZaGePoint3d end(0, 0, 0);
  context.drawText(&calc, end, text, length, &plain, extentsFlags);
  ZaGiTextExtentsValue value;
  value.endPos.set(end.x, end.y);
  ZaGeExtents3d box;
  calc.getExtents(box);
  const ZaGePoint3d lo = box.minPoint(), hi = box.maxPoint();
  // A box whose minimum exceeds its maximum on some axis holds no geometry. Then min and max keep
  // the state of a new value, while endPos is still filled from the draw call.
  if (hi.x >= lo.x && hi.y >= lo.y && hi.z >= lo.z) {
    value.min.set(lo.x, lo.y);
    value.max.set(hi.x, hi.y);
  }
  return value;
}
}  // namespace gi_text_extents_calc_detail

// Looks the key up first and measures on a miss. The lookup and the store each choose a cache
// anew, and no lock is held while measuring.
void zagiCalcTextExtents(ZaGiContext& context, const ZaGiTextStyle& style, const wchar_t* text, std::int32_t length,
                         std::uint32_t extentsFlags, ZaGiTextExtentsValue& value) {
  const ZaGiTextExtentsKey key = ZaGiTextExtentsKey::fromStyle(style, text, length, extentsFlags);
  if (zagiGetCachedTextExtents(key, value)) return;
  value = gi_text_extents_calc_detail::measure(context, style, text, length, extentsFlags);
  zagiSetCachedTextExtents(key, value);
}
