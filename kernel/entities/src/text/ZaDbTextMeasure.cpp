// Measuring text by the advances of its fonts; the text style check of
// the readers.
#include "text/ZaDbTextMeasure.h"

#include <cmath>

#include "database/root/ZaAuditInfo.h"
#include "entities/text/ZaDbMTextLayout.h"
#include "runtime/rx/ZaError.h"
#include "runtime/gi/ZaFont.h"

// Works out text boxes from font advances and checks the text styles that readers and audits meet.
// The box comes from the style's font, or its big font when it has no other. The style functions
// open records by id, and a failed lookup leaves the caller's style in force.
bool zaDbTextFontExtents(const ZaGiTextStyle& style, const ZaString& text, bool raw, ZaGePoint3d& min,
                         ZaGePoint3d& max, ZaGePoint3d& end) {
  ZaFont* font = style.getFont() ? style.getFont() : style.getBigFont();
  if (!font || std::fabs(font->getAbove()) <= 1e-10) return false;
  const double advance = zaDbMTextAdvance(style, text, raw);
  const double h = style.textSize();
  // The descent is scaled to the text height: height 2.5 with above 8 and below -2 gives a bottom
  // of -0.625. The test above keeps a zero ascent out of the division.
  min.set(0.0, -h * std::fabs(font->getBelow()) / font->getAbove(), 0.0);
  max.set(advance, h, 0.0);
  end.set(advance, 0.0, 0.0);
  return true;
}

bool ZaDbTextMeasure::isUsableStyle(const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbObject> obj;
  try {
    if (id.isNull() || id.openObject(obj, ZaDb::kForRead, false) != eOk) return false;
  } catch (const ZaError&) {
    return false;
  }
  const ZaDbTextStyleTableRecord* rec = ZaDbTextStyleTableRecord::cast(obj.get());
  return rec && !rec->isShapeFile();
}

bool ZaDbTextMeasure::setTextStyleWithCheck(ZaDbObjectId& id, const ZaString& name, ZaDbDxfFiler* filer,
                                            const ZaDbObject* object) {
  ZaDbDatabase* db = object && object->database() ? object->database() : filer->database();
  if (!db) throw ZaError(eNoDatabase);
  const ZaDbObjectId found = styleIdByName(db, name);
  if (!found.isNull()) {
    id = found;
    return true;
  }
  ZaAuditInfo* audit = filer->getAuditInfo();
  if (!audit) return false;
  // The replacement is settled before the report, which prints its name.
  if (id.isNull()) id = styleIdByName(db, ZaDbFileLiterals::kTextStyleStandard);
  ZaString value;
  value.format(L"TextStyle (%ls)", name.c_str());
  audit->printError(object, value, ZaString(L"Invalid"), styleNameOf(id));
  audit->errorsFound(1);
  audit->errorsFixed(1);
  return false;
}
