// Protected paged drawings: the password proven through the host's crypt
// service before the sections are read.
#include "ZaDwgFileLoader.h"

#include "ZaDbDatabase.h"
#include "ZaDbFileLiterals.h"
#include "ZaDbHostAppServices.h"
#include "ZaError.h"

ZaDbCrypt* ZaDwgFileLoader::loadSecurity(std::uint32_t flags) {
  std::vector<std::uint8_t> bytes;
  if (flags == 0 || !sectionBytes(ZaDbFileLiterals::kDwgSectionSecurity, bytes)) return nullptr;
  const ZaDwgSecuritySection section = zadwgReadSecurity(bytes);
  std::unique_ptr<ZaDbCrypt> crypt = zadwgCreateCrypt();
  ZaSecurityParams params;
  params.password = m_password;
  try {
    zadwgSettlePassword(*crypt, params, section, nullptr);
  } catch (const ZaError& e) {
    if (e.code() != eDwgFileIsEncrypted) throw;
    askHostForPassword(*crypt, params, section);
  }
  params.nFlags = flags & ~0x10u;
  m_crypt = std::move(crypt);
  database()->setSecurityParams(params);
  return m_crypt.get();
}

void ZaDwgFileLoader::askHostForPassword(ZaDbCrypt& crypt, ZaSecurityParams& params,
                                         const ZaDwgSecuritySection& section) {
  auto* host = dynamic_cast<ZaDbHostAppServices*>(database()->appServices());
  ZaString answer;
  while (host && host->getPassword(database()->originalFilename(), true, answer)) {
    params.password = answer;
    if (zadwgCheckPassword(crypt, params, section)) return;
  }
  params.password = ZaString();
  throw ZaError(eDwgFileIsEncrypted);
}

