#include "ZaDbDxfWriter.h"

#include "ZaDbDxfHeaderVars.h"
#include "ZaDbDxfLoader.h"
#include "ZaDbObject.h"
#include "ZaDbObjectImpl.h"
#include "ZaDbSymbolTable.h"
#include "ZaDbFileLiterals.h"
#include "ZaError.h"

ZA_CONS_DEFINE_MEMBERS(ZaDbDxfWriter, ZaDbFilerControllerImpl)

namespace L = ZaDbFileLiterals::Dxf;

void ZaDbDxfWriter::setFiler(ZaDbCommonDxfFilerImpl* filer) {
  if (m_filer.get()) m_filer->setController(nullptr);
  m_filer = filer;
  if (filer) filer->setController(this);
}

void ZaDbDxfWriter::writeSectionStart(const std::string& name) {
  m_filer->wrRawItem({0, L::kSection});
  m_filer->wrRawItem({2, name});
}

void ZaDbDxfWriter::writeRecords(const std::vector<ZaDbObjectId>& records) {
  for (const ZaDbObjectId& id : records) {
    ZaSmartPtr<ZaDbObject> object = id.openObject(ZaDb::kForRead);
    if (object.get()) zadbDxfOutRecord(*object, m_filer.get());
  }
}

void ZaDbDxfWriter::writeDrawing(const ZaDbDxfContents& contents) {
  if (!m_filer.get() || !stream()) throw ZaError(eNotApplicable);
  for (const ZaDbDxfContents::Section& section : contents.sections) {
    writeSectionStart(section.name);
    if (section.name == L::kHeader) {
      for (const ZaDbDxfContents::HeaderVar& var : contents.header) {
        m_filer->wrRawItem({9, var.name});
        if (zadbDxfWriteChangedHeaderVar(database(), var.name, var.items, m_filer.get())) continue;
        for (const ZaDxfRawItem& item : var.items) m_filer->wrRawItem(item);
      }
    }
    for (const ZaDxfRawItem& item : section.items) m_filer->wrRawItem(item);
    writeRecords(section.records);
    m_filer->wrRawItem({0, L::kEndSection});
  }
  m_filer->wrRawItem({0, L::kEndOfFile});
}

void zadbDxfOutRecord(const ZaDbObject& object, ZaDbDxfFiler* filer) {
  const char* table = zadbDxfTableName(&object);
  if (!table) {
    object.dxfOut(filer);
    return;
  }
  filer->wrString(0, ZaString(ZaDbFileLiterals::DxfReal::kTable));
  filer->wrString(2, ZaString(table));
  if (filer->dwgVersion() < 17) {
    filer->wrInt16(70, std::int16_t(static_cast<const ZaDbSymbolTable&>(object).tableImpl()->size()));
    return;
  }
  object.dxfOutFields(filer);
  ZaDbObjectImpl* impl = ZaDbSystemInternals::getImpl(&object);
  if (!impl->hasXData(filer->dwgVersion(), filer->filerType())) return;
  filer->writeXDataStart();
  impl->dxfOutXData(filer);
}
