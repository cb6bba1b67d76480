// The OLE item handler classes: the creation of a frame's handler, the
// stored item's settings read and written by the base, and the simplest
// handler's bytes.
#include "database/ole/ZaOleItemHandler.h"

#include "database/root/ZaDbFileLiterals.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"

namespace {
// A richer handler comes from the module named after the class, which takes
// over the class's constructor when it loads; without it, or when the
// constructor is still this one (creating through it would come back here),
// the frame keeps its bytes through the simplest handler.
ZaRxObjectPtr ZaOleItemHandler_create() {
  ZaRxDynamicLinker* linker = zarxDynamicLinker();
  ZaRxModulePtr module;
  try {
    if (linker) module = linker->loadApp(ZaDbFileLiterals::Ole::kItemHandlerAppName, true);
  } catch (const ZaError&) {
    module = ZaRxModulePtr();
  }
  if (!module.isNull()) {
    module = ZaRxModulePtr();
    ZaRxClass* cls = ZaOleItemHandler::desc();
    if (!cls) throw ZaError(eNotInitializedYet);
    if (cls->constructor() != &ZaOleItemHandler::pseudoConstructor) {
      ZaRxObjectPtr made = cls->create();
      if (!made.isNull() && !made->isKindOf(ZaOleItemHandler::desc())) throw ZaError_NotThatKindOfClass(made->isA(), ZaOleItemHandler::desc());
      return made;
    }
  }
  return zaRxNewObject<ZaOleItemSimplestHandler>();
}

std::uint32_t ZaOleItemHandler_get32(ZaStreamBuf* s) {
  std::uint8_t b[4];
  s->getBytes(b, 4);
  return std::uint32_t(b[0] | b[1] << 8 | b[2] << 16) | std::uint32_t(b[3]) << 24;
}

std::uint16_t ZaOleItemHandler_get16(ZaStreamBuf* s) {
  std::uint8_t b[2];
  s->getBytes(b, 2);
  return std::uint16_t(b[0] | b[1] << 8);
}

void ZaOleItemHandler_put32(ZaStreamBuf* s, std::uint32_t v) {
  const std::uint8_t b[4] = {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)};
  s->putBytes(b, 4);
}
}  // namespace

ZA_DEFINE_MEMBERS_EX(ZaOleItemHandler, ZaGiSelfGdiDrawable, L"ZaOleItemHandler", ZaOleItemHandler_create)
ZA_NO_CONS_DEFINE_MEMBERS(ZaOleItemHandlerBase, ZaOleItemHandler)
ZA_NO_CONS_DEFINE_MEMBERS(ZaOleItemInitStream, ZaStreamBuf)

void ZaOleItemHandlerBase::load(ZaStreamBuf* stream) {
  m_oleVersion = ZaOleItemHandler_get32(stream);
  m_itemId = ZaOleItemHandler_get32(stream);
  m_adviseType = DvAspect(std::int32_t(ZaOleItemHandler_get32(stream)));
  setMonikerAssigned(ZaOleItemHandler_get16(stream) != 0);
  m_drawAspect = DvAspect(std::int32_t(ZaOleItemHandler_get32(stream)));
  std::uint32_t size = ZaOleItemHandler_get32(stream);
  setCompoundDocument(size, stream);
}

void ZaOleItemHandlerBase::save(ZaStreamBuf* stream) const {
  ZaOleItemHandler_put32(stream, m_oleVersion);
  ZaOleItemHandler_put32(stream, m_itemId);
  ZaOleItemHandler_put32(stream, std::uint32_t(m_adviseType));
  const std::uint8_t moniker[2] = {std::uint8_t(m_monikerAssigned), 0};
  stream->putBytes(moniker, 2);
  ZaOleItemHandler_put32(stream, std::uint32_t(m_drawAspect));
  ZaOleItemHandler_put32(stream, getCompoundDocumentDataSize());
  getCompoundDocument(stream);
}

void ZaOleItemHandlerBase::draw(ZaGiCommonDraw&, void*, const ZaGsDCRect&) const {}

bool ZaOleItemHandlerBase::getImageData(ZaBinaryData&, ZaString*) const { return false; }

void ZaOleItemSimplestHandler::getCompoundDocument(ZaStreamBuf* stream) const {
  if (!m_document.empty()) stream->putBytes(m_document.asArrayPtr(), std::uint32_t(m_document.size()));
}

void ZaOleItemSimplestHandler::setCompoundDocument(std::uint32_t size, ZaStreamBuf* stream) {
  // The bytes are read in slices so that a size the stream cannot back is
  // refused by the stream before it is allocated whole.
  ZaBinaryData bytes;
  std::uint8_t slice[4096];
  for (std::uint32_t done = 0; done < size;) {
    std::uint32_t n = std::min<std::uint32_t>(sizeof slice, size - done);
    stream->getBytes(slice, n);
    for (std::uint32_t i = 0; i < n; ++i) bytes.append(slice[i]);
    done += n;
  }
  m_document = bytes;
}
