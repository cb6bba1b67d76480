// Digital signatures of paged drawings: made over the stored page data of
// the sections when a save asks for one, checked the same way, both by the
// host's crypt service.
#include <cstring>
#include <string>
#include <vector>

#include "runtime/io/RxSystemServices.h"
#include "database/root/ZaDbFileLiterals.h"
#include "dwgio/dwg/paged/ZaDwgFileSecurity.h"
#include "dwgio/dwg/paged/ZaDwgR18FileController.h"
#include "runtime/rx/ZaError.h"
#include "runtime/io/ZaFileModes.h"
#include "runtime/io/ZaStreamBuf.h"

namespace zadwg_signature {

constexpr const wchar_t* kNoService = L"No service initialized to process digital signature!";

/// Whether the version text starts an R2004-family drawing.
bool pagedR18(const std::vector<std::uint8_t>& file) {
  // AC1021 is not in the list below; such a file, like one shorter than six bytes, is answered
  // with false, and zadwgValidateDrawingSignature then returns eInvalidInput.
  if (file.size() < 6) return false;
  const std::string version(file.begin(), file.begin() + 6);
  return version == "AC1018" || version == "AC1024" || version == "AC1027" || version == "AC1032";
}

std::vector<std::uint8_t> fileBytes(ZaStreamBuf& stream) {
  const std::uint64_t length = stream.length();
  // getBytes takes a 32-bit count, so a longer stream is refused before the buffer is made.
  if (length > std::uint64_t(UINT32_MAX)) throw ZaError(eInvalidInput);
  std::vector<std::uint8_t> bytes(std::size_t(length), 0);
  stream.seek(0, ZaDb::kSeekFromStart);
  if (!bytes.empty()) stream.getBytes(bytes.data(), std::uint32_t(bytes.size()));
  return bytes;
}

}  // namespace zadwg_signature

// Signs a file image: crypt is fed the page data of the loaded container, then makes the
// signature. signature is written only on success, and an empty result counts as a failure.
bool zadwgSignPaged(ZaDbCrypt& crypt, const ZaSecurityParams& params, std::span<const std::uint8_t> file,
                    ZaDwgDigitalSignature& signature) {
  ZaDwgR18FileController container(file);
  container.loadMetadata();
  container.collectPagesDataBySections(ZaDbFileLiterals::kDwgSectionSignature,
                                       [&crypt](std::span<const std::uint8_t> data) {
                                         crypt.appendDataToProcessSignature(data);
                                       });
  std::vector<std::uint8_t> made;
  if (!crypt.signData(params, made) || made.empty()) return false;
  signature = ZaDwgDigitalSignature();
  // The list opens with the number of sections, and their ids follow: sections 3 and 7 give 2, 3,
  // 7.
  signature.signedSections.push_back(std::int32_t(container.sections().size()));
  for (const ZaDwgR18FileSection& section : container.sections())
    signature.signedSections.push_back(std::int32_t(section.sectionId));
  signature.signature = std::move(made);
  return true;
}

// Compares the page bytes joined end to end, so a different cut into pages does not matter but a
// different order does. read is const and is not loaded here, so the caller has to bring it with
// its metadata loaded.
bool zadwgSameSignedData(const ZaDwgR18FileController& read, std::span<const std::uint8_t> file) {
  ZaDwgR18FileController made(file);
  made.loadMetadata();
  auto collect = [](const ZaDwgR18FileController& container) {
    std::vector<std::uint8_t> data;
    container.collectPagesDataBySections(ZaDbFileLiterals::kDwgSectionSignature,
                                         [&data](std::span<const std::uint8_t> page) {
                                           data.insert(data.end(), page.begin(), page.end());
                                         });
    return data;
  };
  return collect(read) == collect(made);
}

// The pages go to crypt through the same call and section name as in zadwgSignPaged, since both
// sides must take in the same bytes in the same order. A missing or empty signature section ends
// the check before crypt is made.
ZaDwgSignatureCheck zadwgVerifyPagedSignature(std::span<const std::uint8_t> file) {
  ZaDwgR18FileController container(file);
  container.loadMetadata();
  ZaDwgSignatureCheck check;
  const ZaDwgR18FileSection* section = container.findSection(ZaDbFileLiterals::kDwgSectionSignature);
  if (!section || section->length == 0) {
    check.result = ZaDwgSignatureCheck::kNoSignature;
    return check;
  }
  std::vector<std::uint8_t> bytes;
  container.readSection(*section, bytes);
  const ZaDwgDigitalSignature record = zadwgReadSignature(bytes);
  std::unique_ptr<ZaDbCrypt> crypt;
  try {
    crypt = zadwgCreateCrypt();
  } catch (const ZaError&) {
    throw ZaError(ZaString(zadwg_signature::kNoService));
  }
  container.collectPagesDataBySections(ZaDbFileLiterals::kDwgSectionSignature,
                                       [&crypt](std::span<const std::uint8_t> data) {
                                         crypt->appendDataToProcessSignature(data);
                                       });
  // False is treated as a service that could not do the work, and throws; the verdict on the
  // signature itself arrives in check.
  if (!crypt->verifySignature(record.signature, check)) throw ZaError(ZaString(zadwg_signature::kNoService));
  return check;
}

// A returned eOk says only that the check ran; the verdict is in check. A ZaError from reading or
// verifying passes through as an exception, and check is then left as it was.
ZaResult zadwgValidateDrawingSignature(const ZaString& path, ZaDwgSignatureCheck& check) {
  ZaRxSystemServices* system = zarxSystemServices();
  if (!system || !system->accessFile(path, int(Zav::kFileRead))) return eCantOpenFile;
  ZaSmartPtr<ZaStreamBuf> stream = system->createFile(path, Zav::kFileRead, Zav::kShareDenyNo, Zav::kOpenExisting);
  if (stream.isNull()) return eCantOpenFile;
  const std::vector<std::uint8_t> file = zadwg_signature::fileBytes(*stream);
  if (!zadwg_signature::pagedR18(file)) return eInvalidInput;
  check = zadwgVerifyPagedSignature(file);
  return eOk;
}
