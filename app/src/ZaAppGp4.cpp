// GP4 rasters: the header's pixel counts read, the Group 4 data wrapped in
// a little-endian TIFF directory, and the copy handed to the file search.
//
// Example: a header record "rpelcnt: 000010,000020" and one data byte give
// a TIFF of 147 bytes: 49 49 2A 00 09 00 00 00, the data byte, then 11
// directory entries (width 10, height 20, rows per strip 20, one strip of
// 1 byte at offset 8) and a zero next-directory offset.
#include "app/ZaAppGp4.h"

#include <cstdlib>
#include <cstring>
#include <iostream>

#include "app/CVXCadCommon.h"
#include "app/ZaAppPaths.h"
#include "runtime/io/RxSystemServices.h"
#include "runtime/io/ZaStreamBuf.h"

namespace zaapp_gp4 {
constexpr std::size_t kHeader = 2048, kRecord = 128;

void put16(std::vector<std::uint8_t>& b, std::uint32_t v) { b.push_back(std::uint8_t(v)), b.push_back(std::uint8_t(v >> 8)); }
void put32(std::vector<std::uint8_t>& b, std::uint32_t v) { put16(b, v & 0xFFFF), put16(b, v >> 16); }
void entry(std::vector<std::uint8_t>& b, std::uint16_t tag, std::uint16_t type, std::uint32_t value) {
  put16(b, tag), put16(b, type), put32(b, 1), put32(b, type == 3 ? value & 0xFFFF : value);
}

/// Width and height of the first "rpelcnt" record; 0 and 0 without one.
void pixelCounts(const std::uint8_t* header, long& width, long& height) {
  width = height = 0;
  for (std::size_t r = 0; r < kHeader / kRecord; ++r) {
    char record[kRecord];
    std::memcpy(record, header + r * kRecord, kRecord);
    record[kRecord - 1] = 0;
    char* colon = std::strchr(record, ':');
    if (!colon || std::string(record, colon) != "rpelcnt") continue;
    char* end = nullptr;
    width = std::strtol(colon + 1, &end, 10);
    if (*end) height = std::strtol(end + 1, nullptr, 10);
    return;
  }
}
}  // namespace zaapp_gp4

std::vector<std::uint8_t> gp4_to_tiff(const std::vector<std::uint8_t>& gp4) {
  using namespace zaapp_gp4;
  if (gp4.size() <= kHeader) return {};
  long width = 0, height = 0;
  pixelCounts(gp4.data(), width, height);
  const auto n = std::uint32_t(gp4.size() - kHeader);
  std::vector<std::uint8_t> tiff = {'I', 'I', 42, 0};
  tiff.reserve(std::size_t(n) + 146);
  put32(tiff, n + 8);
  tiff.insert(tiff.end(), gp4.begin() + kHeader, gp4.end());
  put16(tiff, 11);
  entry(tiff, 256, 3, std::uint32_t(width)), entry(tiff, 257, 3, std::uint32_t(height));
  entry(tiff, 258, 3, 1), entry(tiff, 259, 3, 4), entry(tiff, 262, 3, 0), entry(tiff, 273, 4, 8);
  entry(tiff, 274, 3, 1), entry(tiff, 277, 3, 1), entry(tiff, 278, 3, std::uint32_t(height));
  entry(tiff, 279, 4, n), entry(tiff, 284, 3, 1);
  put32(tiff, 0);
  return tiff;
}

bool zaAppIsGp4Name(const std::string& fileName) {
  if (fileName.size() <= 3) return false;
  const std::string tail = zaAppLowerTail(fileName, 4);
  return tail == ".gp4" || tail == ".cal";
}

std::string CVXPdfExport::handleGP4(std::string& found, FindFileHint hint) {
  ZaRxSystemServices* services = zarxSystemServices();
  ZaSmartPtr<ZaStreamBuf> in =
      services ? services->createFile(zaAppWide(found), Zav::kFileRead, Zav::kShareDenyNo, Zav::kOpenExisting)
               : ZaSmartPtr<ZaStreamBuf>();
  if (in.isNull()) {
    std::cout << "Unable to read input file" << std::endl;
    return std::string();
  }
  std::vector<std::uint8_t> bytes(std::size_t(in->length()), 0);
  if (!bytes.empty()) in->getBytes(bytes.data(), std::uint32_t(bytes.size()));
  in.release();
  const std::vector<std::uint8_t> tiff = gp4_to_tiff(bytes);
  found = tempPath + zaAppUtf8(services->getTempFileName()) + ".tiff";
  ZaSmartPtr<ZaStreamBuf> out =
      services->createFile(zaAppWide(found), Zav::kFileWrite, Zav::kShareDenyNo, Zav::kCreateAlways);
  if (!tiff.empty()) out->putBytes(tiff.data(), std::uint32_t(tiff.size()));
  out.release();
  tempFilesToDelete.push_back(found);
  return baseSearch(found, hint);
}
