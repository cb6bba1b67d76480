// Paged drawings: the password of protected ones proven through the host's
// crypt service before the sections are read, and the sections' pages
// decoded on the threads the host gives.
#include "dwgio/dwg/ZaDwgFileLoader.h"

#include <chrono>
#include <thread>

#include "database/database/ZaDbDatabase.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/database/ZaDbHostAppServices.h"
#include "runtime/rx/ZaError.h"

// Returns null, with m_crypt and the database's security parameters left as they were, when the
// flags are zero or there is no security section. The pointer returned stays owned by m_crypt.
ZaDbCrypt* ZaDwgFileLoader::loadSecurity(std::uint32_t flags) {
  std::vector<std::uint8_t> bytes;
  if (flags == 0 || !sectionBytes(ZaDbFileLiterals::kDwgSectionSecurity, bytes)) return nullptr;
  const ZaDwgSecuritySection section = zadwgReadSecurity(bytes);
  std::unique_ptr<ZaDbCrypt> crypt = zadwgCreateCrypt();
  ZaSecurityParams params;
  params.password = m_password;
  auto* host = dynamic_cast<ZaDbHostAppServices*>(database()->appServices());
  try {
    zadwgSettlePassword(*crypt, params, section, host ? host->getPasswordCache() : nullptr);
  } catch (const ZaError& e) {
    // A wrong password given costs time, against guessing.
    if (e.code() == eInvalidPassword) std::this_thread::sleep_for(std::chrono::seconds(2));
    // Only eDwgFileIsEncrypted leads to asking the host; a wrong password, after its wait, is
    // rethrown here like other errors.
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
  // An answer that fails the check asks again; the loop ends with a password that fits or when the
  // host gives none.
  while (host && host->getPassword(database()->originalFilename(), true, answer)) {
    params.password = answer;
    if (!zadwgCheckPassword(crypt, params, section)) continue;
    // The next protected drawing tries it before asking.
    if (ZaPwdCache* cache = host->getPasswordCache()) cache->add(answer);
    return;
  }
  params.password = ZaString();
  throw ZaError(eDwgFileIsEncrypted);
}


unsigned ZaDwgFileLoader::loadThreads() const {
  // A nonzero m_loadThreads wins over the host's number. Without a host, or for a number of 0 or
  // below, the result is 1.
  if (m_loadThreads) return m_loadThreads;
  ZaDbBaseHostAppServices* host = database()->appServices();
  const int threads = host ? host->numThreads(ZaDb::kMTLoading) : 1;
  return threads > 1 ? unsigned(threads) : 1u;
}

void ZaDwgFileLoader::loadPagedSectionsTogether() {
  ZaDbDatabase* db = database();
  // A database already in multi-threaded mode is left alone: the resets below would otherwise put
  // it back to single-threaded under the caller that set it.
  const bool together = loadThreads() > 1 && !db->isMultiThreadedMode();
  if (together) db->setMultiThreadedMode(ZaDb::kMTLoading);
  try {
    loadPagedSections();
  } catch (...) {
    if (together) db->setMultiThreadedMode(ZaDb::kSTMode);
    throw;
  }
  if (together) db->setMultiThreadedMode(ZaDb::kSTMode);
}
