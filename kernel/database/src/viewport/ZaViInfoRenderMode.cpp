// The render mode of views from older files taken over by a visual style.
#include "database/database/ZaDbDatabase.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/object/ZaDbObject.h"
#include "database/viewport/ZaDbViewportViewInfo.h"

namespace zadb_viinfo_render {
/// The visual style that stands for `renderMode` in files without styles.
const wchar_t* styleOfRenderMode(int renderMode) {
  namespace L = ZaDbFileLiterals;
  // Mode 0 and any value outside 1 to 6 fall to the default, so an unaudited number still yields a
  // usable style name.
  switch (renderMode) {
    case 1: return L::kVisualStyleWireframe;
    case 2: return L::kVisualStyleHidden;
    case 3: return L::kVisualStyleFlat;
    case 4: return L::kVisualStyleGouraud;
    case 5: return L::kVisualStyleFlatWithEdges;
    case 6: return L::kVisualStyleGouraudWithEdges;
    default: return L::kVisualStyle2dWireframe;
  }
}
}  // namespace zadb_viinfo_render

// Gives a style only to a view that has none and whose object is in a database; a style already
// set is kept.
void ZaViInfo::composeForLoadRenderMode(ZaDbObject* object, ZaDb::SaveType, ZaDb::DwgVersion version) {
  ZaDbDatabase* db = object ? object->database() : nullptr;
  if (!m_visualStyleId.isNull() || !db) return;
  object->assertWriteEnabled(true, true);
  ZaSmartPtr<ZaDbObject> opened = db->getVisualStyleDictionaryId(true).openObject(ZaDb::kForRead);
  ZaSmartPtr<ZaDbDictionary> styles = ZaDbDictionary::cast(opened.get());
  // Files up to this version take the style from their render mode: mode 2 gives the hidden style.
  // Newer ones get the 2D wireframe style, and their mode is reset to 0 to agree with it.
  const bool withoutStyles = version <= ZaDb::kDHL_1800;
  const wchar_t* name =
      withoutStyles ? zadb_viinfo_render::styleOfRenderMode(m_renderMode) : ZaDbFileLiterals::kVisualStyle2dWireframe;
  if (!withoutStyles && m_renderMode != 0) m_renderMode = 0;
  // If the dictionary can't be opened, the style id stays null.
  if (styles) m_visualStyleId = styles->getAt(name);
}
