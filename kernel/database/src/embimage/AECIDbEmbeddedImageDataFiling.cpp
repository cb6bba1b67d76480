// The embedded image data's DWG record and the DXF output through a proxy
// that the three embedded image classes share.
#include <algorithm>
#include <cstring>

#include "database/embimage/AECIDbEmbeddedImageData.h"
#include "database/entity/ZaDbEntity.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/filing/ZaDbIOModule.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/rx/ZaError.h"

namespace zadb_embimage_filing {
// Files two 64-bit times as one 16-byte block, the first in bytes 0 to 7. rdTimes splits it in the
// same order.
void wrTimes(ZaDbDwgFiler* filer, std::int64_t first, std::int64_t second) {
  std::uint8_t block[16];
  std::memcpy(block, &first, 8), std::memcpy(block + 8, &second, 8);
  filer->wrBytes(block, 16);
}
void rdTimes(ZaDbDwgFiler* filer, std::int64_t& first, std::int64_t& second) {
  std::uint8_t block[16];
  filer->rdBytes(block, 16);
  std::memcpy(&first, block, 8), std::memcpy(&second, block + 8, 8);
}

// The bits of the object's data left after the current position, in bits
// for file filers.
std::uint64_t bitsLeft(ZaDbDwgFiler* filer) {
  // Finds the end of the data by seeking there, so the result is a distance in the filer's own
  // units. From position 1000 with the end at 1021 it is 21; at or past the end it is 0.
  const std::int64_t here = filer->tell();
  filer->seek(0, ZaDb::kSeekFromEnd);
  const std::int64_t end = filer->tell();
  // The position has to be put back, because readImageBytes goes on reading from it.
  filer->seek(here, ZaDb::kSeekFromStart);
  return end > here ? std::uint64_t(end - here) : 0;
}
}  // namespace zadb_embimage_filing

// The order of the fields is the record format and must match dwgInFields step by step. If the
// base class fails, nothing of this class is written.
ZaResult AECIDbEmbeddedImageData::dwgOutFields(ZaDbDwgFiler* filer) const {
  using namespace zadb_embimage_filing;
  assertReadEnabled();
  const ZaResult result = ZaDbObject::dwgOutFields(filer);
  if (result != eOk) return result;
  filer->wrInt32(kCurrentClassVersion);
  wrTimes(filer, m_dataCreatedTime, m_dataModifiedTime);
  filer->wrString(m_originalFilePath);
  filer->wrString(m_originalFormat);
  wrTimes(filer, m_originalFileCreatedTime, m_originalFileModifiedTime);
  // The size passes through a signed number without losing bits: 3000000000 is written as
  // -1294967296, and the cast in dwgInFields restores it.
  filer->wrInt32(std::int32_t(m_originalFileSize));
  filer->wrInt32(m_reservedA);
  filer->wrInt32(m_reservedB);
  std::uint8_t block[AECISourceCorrelationInfo::kBlockSize];
  m_sourceCorrelation.write(block);
  filer->wrBytes(block, sizeof block);
  // The flag tells the reader whether picture data follows. The picture has to stay last, because
  // in a file its length is not written but found from the end of the record; a new field must go
  // before it.
  const bool hasImage = !m_imageRawData.isEmpty();
  filer->wrBool(hasImage);
  if (hasImage) writeImageBytes(filer);
  return eOk;
}

void AECIDbEmbeddedImageData::writeImageBytes(ZaDbDwgFiler* filer) const {
  filer->wrBytes(&m_dataHeaderWord, 4);
  std::uint8_t block[AECIImageProperties::kBlockSize];
  m_imageProperties.write(block);
  filer->wrBytes(block, sizeof block);
  const std::uint32_t size = std::uint32_t(m_imageRawData.size());
  // Filers other than the file filer get an explicit byte count and the whole buffer, and need no
  // end of record to find the length.
  if (filer->filerType() != ZaDb::kFileFiler) {
    filer->wrInt32(std::int32_t(size));
    if (size != 0) filer->wrBytes(m_imageRawData.asArrayPtr(), size);
    return;
  }
  // The valid bits end the object's data.
  const std::uint64_t bits = std::min(m_imageRawDataBits, std::uint64_t(size) * 8);
  // With 21 valid bits, two whole bytes are written and then bits 7 to 3 of the third, highest
  // first. Limiting the bits to the buffer's size keeps the index of that last byte inside it.
  const std::uint32_t whole = std::uint32_t(bits / 8);
  if (whole != 0) filer->wrBytes(m_imageRawData.asArrayPtr(), whole);
  for (unsigned i = 0; i < unsigned(bits % 8); ++i) filer->wrBool(((m_imageRawData[whole] >> (7 - i)) & 1u) != 0);
}

ZaResult AECIDbEmbeddedImageData::dwgInFields(ZaDbDwgFiler* filer) {
  using namespace zadb_embimage_filing;
  assertWriteEnabled(false, true);
  const ZaResult result = ZaDbObject::dwgInFields(filer);
  if (result != eOk) return result;
  // A record of a newer class version is given up before any further field is read, and the result
  // asks for a proxy in place of this object.
  if (filer->rdInt32() > kCurrentClassVersion) return eMakeMeProxy;
  rdTimes(filer, m_dataCreatedTime, m_dataModifiedTime);
  m_originalFilePath = filer->rdString();
  m_originalFormat = filer->rdString();
  rdTimes(filer, m_originalFileCreatedTime, m_originalFileModifiedTime);
  m_originalFileSize = std::uint32_t(filer->rdInt32());
  m_reservedA = filer->rdInt32();
  m_reservedB = filer->rdInt32();
  std::uint8_t block[AECISourceCorrelationInfo::kBlockSize];
  filer->rdBytes(block, sizeof block);
  m_sourceCorrelation.read(block);
  if (!filer->rdBool()) return eOk;
  return readImageBytes(filer);
}

// Reads what writeImageBytes wrote and must branch on the filer type in the same way.
ZaResult AECIDbEmbeddedImageData::readImageBytes(ZaDbDwgFiler* filer) {
  using namespace zadb_embimage_filing;
  filer->rdBytes(&m_dataHeaderWord, 4);
  std::uint8_t block[AECIImageProperties::kBlockSize];
  filer->rdBytes(block, sizeof block);
  m_imageProperties.read(block);
  if (filer->filerType() != ZaDb::kFileFiler) {
    const std::int32_t count = filer->rdInt32();
    // The count is checked before the buffer is sized by it.
    zadbCheckCount(filer, count, 1);
    m_imageRawData.resize(ZaBinaryData::size_type(count));
    if (count != 0) filer->rdBytes(m_imageRawData.asArrayPtr(), std::uint32_t(count));
    m_imageRawDataBits = std::uint64_t(count) * 8;
    return eOk;
  }
  // A file record holds no count: whatever is left after the properties is the picture.
  const std::uint64_t bits = bitsLeft(filer);
  // This limit keeps the byte count, and the one byte that may be added to it, within 32 bits.
  if (bits / 8 > 0x7FFFFFFFu) throw ZaError_DwgObjectImproperlyRead();
  const std::uint32_t whole = std::uint32_t(bits / 8);
  const unsigned rest = unsigned(bits % 8);
  zadbCheckCount(filer, whole, 1);
  ZaBinaryData bytes;
  // A remainder takes one more byte: 21 bits give 2 whole bytes and a third with 5 bits in use.
  bytes.resize(ZaBinaryData::size_type(whole + (rest ? 1 : 0)));
  if (whole != 0) filer->rdBytes(bytes.asArrayPtr(), whole);
  std::uint8_t last = 0;
  // The first bit read goes to bit 7, as it was written, and the unused low bits stay zero.
  for (unsigned i = 0; i < rest; ++i) last = std::uint8_t(last | unsigned(filer->rdBool()) << (7 - i));
  if (rest) bytes[whole] = last;
  // The buffer and its bit count are replaced together, once all bits have been read.
  m_imageRawData = std::move(bytes);
  m_imageRawDataBits = bits;
  // A record that announces a picture but has no bits left also ends as a proxy.
  return m_imageRawData.isEmpty() ? eMakeMeProxy : eOk;
}

void AECIDbEmbeddedImageData::dxfOut(ZaDbDxfFiler* filer) const {
  if (!zadbDxfOutAsProxy(this, filer)) ZaDbObject::dxfOut(filer);
}

namespace zadb_embimage_filing {
// Makes the proxy through the KV_DbIO module. Entities are tested for first, because an entity is
// an object too and would otherwise take the plain object's route.
ZaSmartPtr<ZaDbObject> proxyOf(const ZaDbObject* object) {
  ZaRxModulePtr module = zarxSafeLoadApp(L"KV_DbIO");
  auto* io = dynamic_cast<ZaDbIOModule*>(module.get());
  if (!io) throw ZaError(eNotThatKindOfClass);
  const ZaDb::MaintReleaseVer maint = ZaDb::MaintReleaseVer(55);
  if (const ZaDbEntity* entity = ZaDbEntity::cast(object).get())
    return ZaSmartPtr<ZaDbObject>(io->EntityToProxy(entity, ZaDb::kDHL_1032, maint).get());
  return io->ObjectToProxy(object, ZaDb::kDHL_1032, maint);
}
}  // namespace zadb_embimage_filing

// Lets a proxy stand in for the object while it is written to DXF, then puts the object back.
// False means that nothing was written, because the object has no id or no database, and the
// caller must write it itself.
bool zadbDxfOutAsProxy(const ZaDbObject* object, ZaDbDxfFiler* filer) {
  if (object->objectId().isNull() || !object->database()) return false;
  ZaSmartPtr<ZaDbObject> proxy = zadb_embimage_filing::proxyOf(object);
  auto* self = const_cast<ZaDbObject*>(object);
  // Remembers that the object was not open for write, so that its earlier open mode can be
  // restored at the end.
  const bool upgraded = !self->isWriteEnabled();
  // Undo recording goes off before the object is opened for write, so that the temporary exchange
  // is not recorded.
  self->disableUndoRecording(true);
  if (upgraded) self->upgradeOpen();
  self->handOverTo(proxy.get(), true, true);
  try {
    // The proxy is written while open for read, and opened for write again before it hands the
    // place back.
    proxy->downgradeOpen();
    proxy->dxfOut(filer);
    proxy->upgradeOpen();
  } catch (...) {
    // The error may have come before or after the downgrade, so the proxy is upgraded only if it
    // needs it. The object then gets its place back before the error goes on; otherwise the proxy
    // would remain in the drawing.
    if (!proxy->isWriteEnabled()) proxy->upgradeOpen();
    proxy->handOverTo(self, true, true);
    throw;
  }
  proxy->handOverTo(self, true, true);
  if (upgraded) self->downgradeOpen();
  self->disableUndoRecording(false);
  return true;
}
