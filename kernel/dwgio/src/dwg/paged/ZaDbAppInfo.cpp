// The application information of DWG saves of 2004 and later.
#include "dwgio/dwg/paged/ZaDbAppInfo.h"

#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/database/ZaDbCoreModule.h"
#include "database/filing/ZaDbFiler.h"

namespace zadbappinfo {

// Builds the application information section: the ZaDbAppInfo constructor fills in the texts, and
// zadwgAppInfoSection lays them out for a file version. Versions before kDHL_2100a get narrow
// texts without comment or checksums. Later ones get wide texts, with a checksum ahead of the
// version, the comment and the product line.
void putU16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(std::uint8_t(v));
  out.push_back(std::uint8_t(v >> 8));
}

// Low half first, so 0x12345678 becomes 78 56 34 12.
void putU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  putU16(out, v & 0xFFFF);
  putU16(out, v >> 16);
}

/// A count of the characters and the closing zero, then those bytes.
void putNarrow(std::vector<std::uint8_t>& out, const ZaString& text) {
  const char* bytes = static_cast<const char*>(text);
  const std::uint32_t n = std::uint32_t(text.getLengthA());
  // The closing zero is counted too: "4001" is stored as count 5, four characters and a zero, 7
  // bytes in all.
  putU16(out, (n + 1) & 0xFFFF);
  out.insert(out.end(), bytes, bytes + n);
  out.push_back(0);
}

/// A count of the characters and the closing zero, then 16-bit units.
void putWide(std::vector<std::uint8_t>& out, const ZaString& text) {
  const std::uint32_t n = std::uint32_t(text.getLength());
  putU16(out, (n + 1) & 0xFFFF);
  for (std::uint32_t i = 0; i < n; ++i) putU16(out, std::uint32_t(text.getAt(int(i))) & 0xFFFF);
  putU16(out, 0);
}

ZaString productLine(const ZaString& product, const ZaString& company) {
  ZaString line;
  // The arguments fill the placeholders strictly in order, giving build_version "0.0",
  // registry_version "26.4" and locale 1033.
  line.format(L"<ProductInformation name =\"%ls\" CompanyName = \"%ls\" build_version=\"%d.%d\" "
              L"registry_version=\"%d.%d\" install_id_string=\"%ls\" registry_localeID=\"%d\"/>",
              product.c_str(), company.c_str(), 0, 0, 26, 4, L"ZAV", 1033);
  return line;
}

}  // namespace zadbappinfo

ZaDbAppInfo::ZaDbAppInfo(ZaDbBaseHostAppServices* host) : name(L"AppInfoDataList") {
  version.format(L"%ls %d.%d.%d.%d", L"Morvik(R)", 26, 4, 0, 0);
  comment = L"This file was last saved by a ZAV application or a ZAV licensed application.";
  ZaDbLibraryInfo* library = zadbGetLibraryInfo();
  // The host's own names win; the library information is used only when no host is given.
  const ZaString productName = host ? host->product() : library->getLibName();
  const ZaString company = host ? host->companyName() : library->getCompanyName();
  product = zadbappinfo::productLine(productName, company);
}

std::vector<std::uint8_t> zadwgAppInfoSection(const ZaDbAppInfo& info, int version) {
  using namespace zadbappinfo;
  std::vector<std::uint8_t> out;
  // The two layouts also differ in order: here the name comes before the first number, in the wide
  // layout after it.
  if (version < ZaDb::kDHL_2100a) {
    putNarrow(out, info.name);
    putU32(out, info.firstNumber);
    putNarrow(out, L"4001");
    putNarrow(out, info.product);
    putNarrow(out, info.version);
    return out;
  }
  putU32(out, info.firstNumber);
  putWide(out, info.name);
  putU32(out, info.secondNumber);
  out.insert(out.end(), info.versionChecksum.begin(), info.versionChecksum.end());
  putWide(out, info.version);
  out.insert(out.end(), info.commentChecksum.begin(), info.commentChecksum.end());
  putWide(out, info.comment);
  out.insert(out.end(), info.productChecksum.begin(), info.productChecksum.end());
  putWide(out, info.product);
  return out;
}
