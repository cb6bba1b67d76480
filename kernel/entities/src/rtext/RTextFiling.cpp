// Reactive text's DWG and DXF records: placement, height, flags, contents
// and text style; long contents go to DXF in pieces that never split an
// escape.
#include "database/database/ZaDbDatabase.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/fonts/ZaTextIterator.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/rtext/RText.h"
#include "runtime/rx/ZaError.h"
#include "text/ZaDbTextMeasure.h"

// ----- DWG -----

void RTextImpl::dwgOutRecord(ZaDbDwgFiler* f) {
  f->wrPoint3d(m_point);
  f->wrVector3d(m_normal);
  f->wrDouble(m_rotation);
  f->wrDouble(m_height);
  f->wrInt16(m_flags);
  f->wrString(m_contents);
  f->wrHardPointerId(styleIdOrStandard());
}

ZaResult RTextImpl::dwgInRecord(ZaDbDwgFiler* f) {
  clearCache();
  m_point = f->rdPoint3d();
  m_normal = f->rdVector3d();
  m_rotation = f->rdDouble();
  m_height = f->rdDouble();
  m_flags = f->rdInt16();
  m_contents = f->rdString();
  m_textStyle = f->rdHardPointerId();
  if (!database() && m_textStyle.database()) setDatabase(m_textStyle.database());
  return eOk;
}

ZaResult RText::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  if (const ZaResult es = ZaDbEntity::dwgOutFields(filer); es != eOk) return es;
  rtextImpl()->dwgOutRecord(filer);
  return eOk;
}

ZaResult RText::dwgInFields(ZaDbDwgFiler* filer) {
  assertWriteEnabled();
  if (const ZaResult es = ZaDbEntity::dwgInFields(filer); es != eOk) return es;
  return rtextImpl()->dwgInRecord(filer);
}

// ----- DXF -----

namespace RTextFiling {
ZaCodePageId codePage(const ZaDbObjectImpl& r, const ZaDbDxfFiler* f) {
  ZaDbDatabase* db = r.database() ? r.database() : f->database();
  return db ? db->dwgCodePage() : CP_UNDEFINED;
}

// Contents of fewer than 250 characters whole under group 1; longer ones
// in pieces of 250 under group 3, the piece in which the text ends under
// group 1 (none when the length is a multiple of 250).
void writeContents(ZaDbDxfFiler* f, const ZaString& contents, ZaCodePageId cp) {
  if (contents.getLength() < 250) return f->wrString(1, contents);
  ZaTextIterator it(contents.c_str(), contents.getLength(), true, cp, nullptr, nullptr);
  ZaString piece;
  for (int code = it.breakSafely(250, piece); code != 0; code = it.breakSafely(250, piece)) {
    f->wrString(code, piece);
    if (code == 1) break;
  }
}
}  // namespace RTextFiling

void RTextImpl::dxfOutRecord(ZaDbDxfFiler* f) {
  f->wrPoint3d(10, m_point);
  if (f->filerType() == ZaDb::kBagFiler) f->wrVector3d(210, m_normal);
  else f->wrVector3dOpt(210, m_normal, ZaGeVector3d::kZAxis);
  f->wrAngle(50, m_rotation);
  f->wrDouble(40, m_height);
  f->wrString(7, ZaDbTextMeasure::styleNameOf(styleIdOrStandard()));
  f->wrInt16(70, m_flags);
  RTextFiling::writeContents(f, m_contents, RTextFiling::codePage(*this, f));
}

ZaResult RTextImpl::dxfInRecord(ZaDbDxfFiler* f) {
  // Contents of 250 characters or more come as group 3 pieces before the
  // group 1 piece (or alone): they are joined, so that no text is lost.
  ZaString pieces;
  bool split = false;
  while (!f->atEOF() && !f->atEndOfObject() && !f->atExtendedData()) {
    switch (const int code = f->nextItem()) {
      case 1: m_contents = pieces + f->rdString(); pieces.empty(); split = false; break;
      case 3: pieces += f->rdString(); split = true; break;
      case 7: {
        const ZaString name = f->rdString();
        ZaDbTextMeasure::setTextStyleWithCheck(m_textStyle, name, f, static_cast<const ZaDbObject*>(getObject()));
        break;
      }
      case 10: f->rdPoint3d(m_point); break;
      case 40: m_height = f->rdDouble(); break;
      case 50: m_rotation = f->rdAngle(); break;
      case 70: m_flags = f->rdInt16(); break;
      case 210: {
        ZaGeVector3d n;
        f->rdVector3d(n);
        m_normal = checkNormal(n, f->getAuditInfo(), objectId());
        break;
      }
      default:
        if (const ZaResult es = dxfReadData(f, code); es != eOk) return es;
        break;
    }
  }
  if (split) m_contents = pieces;
  clearCache();
  return eOk;
}

ZaResult RText::dxfOutFields(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  if (const ZaResult es = ZaDbEntity::dxfOutFields(filer); es != eOk) return es;
  filer->wrSubclassMarker(ZaDbFileLiterals::RText::kClassName);
  rtextImpl()->dxfOutRecord(filer);
  return eOk;
}

ZaResult RText::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  if (const ZaResult es = ZaDbEntity::dxfInFields(filer); es != eOk) return es;
  if (!filer->atSubclassData(ZaDbFileLiterals::RText::kClassName)) return eOk;
  return rtextImpl()->dxfInRecord(filer);
}
