/*
 * Converts two drawing file headers between members and little-endian bytes: a masked block
 * guarded by a CRC, and a plain one. The constructor fills the mask sequence that encode() XORs
 * over the block, so one routine both masks and unmasks. Writing fills the fields, then the CRC,
 * then masks; reading undoes this in reverse order. The block methods take no length and need
 * kBlockSize bytes, while the plain reader checks the size it is given.
 */
#include "dwgio/dwg/paged/ZaDwgR18FileHeader.h"

#include <algorithm>
#include <cstring>

#include "runtime/io/ZaByteReader.h"
#include "database/root/ZaDbFileLiterals.h"
#include "dwgio/dwg/paged/ZaDwgR18Checksum.h"
#include "runtime/rx/ZaError.h"

namespace zadwgr18header {
constexpr unsigned kCrcOffset = 0x68;
constexpr unsigned kIdSize = 12;

void putU32(std::uint8_t*& p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) *p++ = std::uint8_t(v >> (8 * i));
}
void putU64(std::uint8_t*& p, std::uint64_t v) {
  putU32(p, std::uint32_t(v));
  putU32(p, std::uint32_t(v >> 32));
}
}  // namespace zadwgr18header

void zaDwgR18GenerateRandom(std::vector<std::uint8_t>& bytes) {
  std::uint32_t state = 1;
  for (std::uint8_t& b : bytes) {
    // Unsigned arithmetic wraps modulo 2^32. From state 1 the first step gives 0x29E2C0, so the
    // first byte is 0x29.
    state = state * 0x343FDu + 0x269EC3u;
    b = std::uint8_t(state >> 16);
  }
}

ZaDwgR18FileHeader::ZaDwgR18FileHeader() : maskSequence(256) { zaDwgR18GenerateRandom(maskSequence); }

void ZaDwgR18FileHeader::encode(std::uint8_t* buffer, unsigned length) const {
  // Rounds down to whole 4-byte words and caps at the mask's 256 bytes: a length of 110 masks 108,
  // leaving the rest unchanged.
  const unsigned n = std::min<unsigned>(length & ~3u, unsigned(maskSequence.size()));
  for (unsigned i = 0; i < n; ++i) buffer[i] ^= maskSequence[i];
}

void ZaDwgR18FileHeader::write(std::uint8_t* buffer) const {
  using namespace zadwgr18header;
  std::uint8_t* p = buffer;
  std::memset(p, 0, kIdSize);
  std::memcpy(p, ZaDbFileLiterals::kDwgR18HeaderId, kIdSize - 1);
  p += kIdSize;
  for (std::uint32_t v : {0u, 0x6Cu, 4u, std::uint32_t(rootGapId), std::uint32_t(rightGapId),
                          std::uint32_t(leftGapId), std::uint32_t(reservedOne), std::uint32_t(lastPageId)})
    putU32(p, v);
  putU64(p, lastPageEnd);
  putU64(p, headerCopyAddress);
  for (std::uint32_t v : {gapCount, pageCount, 0x20u, 0x80u, 0x40u, std::uint32_t(pageMapId)}) putU32(p, v);
  // Stored less 0x100, which read() adds back: address 0x500 is kept as 0x400.
  putU64(p, pageMapAddress - 0x100);
  for (std::uint32_t v : {std::uint32_t(sectionMapId), maxPageId, gapIdCounter, 0u}) putU32(p, v);
  // The CRC covers the block while its own last field still holds 0; the result then replaces that
  // placeholder.
  const std::uint32_t crc = zaDwgCrc32(buffer, kBlockSize);
  p -= 4;
  putU32(p, crc);
  encode(buffer, kBlockSize);
}

void ZaDwgR18FileHeader::read(std::uint8_t* buffer) {
  using namespace zadwgr18header;
  // Unmasks the caller's buffer in place, and it stays unmasked afterwards.
  encode(buffer, kBlockSize);
  std::uint8_t* crcField = buffer + kCrcOffset;
  const std::uint32_t stored = std::uint32_t(crcField[0] | crcField[1] << 8 | crcField[2] << 16) | std::uint32_t(crcField[3]) << 24;
  // The checksum was taken with this field zero, so it must be cleared before recomputing.
  putU32(crcField, 0);
  ZaByteReader r(buffer, kBlockSize);
  const std::string_view id = r.chars(kIdSize);
  if (id != std::string_view(ZaDbFileLiterals::kDwgR18HeaderId, kIdSize)) throw ZaError(eDwgNeedsRecovery);
  r.skip(12);
  rootGapId = r.i32le();
  rightGapId = r.i32le();
  leftGapId = r.i32le();
  reservedOne = r.i32le();
  lastPageId = r.i32le();
  lastPageEnd = r.u64le();
  headerCopyAddress = r.u64le();
  gapCount = r.u32le();
  pageCount = r.u32le();
  r.skip(12);
  pageMapId = r.i32le();
  pageMapAddress = r.u64le() + 0x100;
  sectionMapId = r.i32le();
  maxPageId = r.u32le();
  gapIdCounter = r.u32le();
  // The members are already overwritten when this throws.
  if (zaDwgCrc32(buffer, kBlockSize) != stored) throw ZaError(eDwgCRCError);
}

void ZaDwgR18PlainHeader::read(const std::uint8_t* file, std::size_t size) {
  if (size < kSize) throw ZaError(eDwgNeedsRecovery);
  ZaByteReader r(file, kSize);
  version.assign(r.chars(6));
  r.skip(5);
  maintenanceVersion = r.u8();
  r.skip(1);
  previewAddress = r.u32le();
  writerVersion = r.u8();
  writerMaintenance = r.u8();
  codePage = r.i16le();
  r.skip(3);
  securityFlags = r.u32le();
  r.skip(4);
  summaryInfoAddress = r.u32le();
  vbaProjectAddress = r.u32le();
  r.skip(4);
  appInfoAddress = r.u32le();
  // This version also holds both maintenance numbers as 32-bit words, which replace the single
  // bytes read above.
  if (version == "AC1032") {
    maintenanceVersion = r.u32leAt(0x3C);
    writerMaintenance = r.u32leAt(0x40);
  }
}

void ZaDwgR18PlainHeader::write(std::uint8_t* out) const {
  using namespace zadwgr18header;
  std::memset(out, 0, kSize);
  std::memcpy(out, version.data(), std::min<std::size_t>(6, version.size()));
  out[0x0B] = std::uint8_t(maintenanceVersion);
  out[0x0C] = 3;
  std::uint8_t* p = out + 0x0D;
  putU32(p, previewAddress);
  out[0x11] = std::uint8_t(writerVersion);
  out[0x12] = std::uint8_t(writerMaintenance);
  out[0x13] = std::uint8_t(codePage);
  out[0x14] = std::uint8_t(std::uint16_t(codePage) >> 8);
  p = out + 0x18;
  // Flags are stored only when bit 0 or 1 is set: 0x10 alone is written as 0, 0x11 unchanged.
  for (std::uint32_t v : {(securityFlags & 3) ? securityFlags : 0u, 0u, summaryInfoAddress, vbaProjectAddress, 0x80u,
                          appInfoAddress})
    putU32(p, v);
  if (version == "AC1032") {
    p = out + 0x3C;
    putU32(p, maintenanceVersion);
    putU32(p, writerMaintenance);
  }
}
