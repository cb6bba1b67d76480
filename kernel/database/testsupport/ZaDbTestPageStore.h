// A page store for tests of object paging: pages kept in memory, answers
// to subPage and writePage set by the test.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "database/object/ZaDbObjectId.h"
#include "database/paging/ZaDbPageController.h"
#include "runtime/io/ZaMemoryStream.h"

/// A page store in memory. Its answers to subPage and writePage can be
/// set per object; it counts what it is asked.
class ZaDbTestPageStore : public ZaDbPageController {
 public:
  explicit ZaDbTestPageStore(int mode) : m_mode(mode) {}
  int pagingMode() override { return m_mode; }
  ZaSmartPtr<ZaStreamBuf> readPage(std::int64_t key) override {
    auto found = pages.find(key);
    if (found == pages.end()) return ZaSmartPtr<ZaStreamBuf>();
    ZaSmartPtr<ZaMemoryStream> s = ZaMemoryStream::createNew(512);
    if (!found->second.empty()) s->putBytes(found->second.data(), std::uint32_t(found->second.size()));
    return ZaSmartPtr<ZaStreamBuf>(s.get());
  }
  bool writePage(std::int64_t& key, ZaStreamBuf* stream) override {
    ++writes;
    if (refuseWrites) return false;
    std::vector<std::uint8_t> bytes(std::size_t(stream->length()));
    if (!bytes.empty()) stream->getBytes(bytes.data(), std::uint32_t(bytes.size()));
    key = nextKey++;
    pages[key] = bytes;
    return true;
  }
  void attachDatabase(ZaDbDatabase* db) override { m_db = db; }
  ZaDbDatabase* database() override { return m_db; }
  ZaResult subPage(const ZaDbObjectId& id) override {
    auto found = answers.find(id);
    return found == answers.end() ? eOk : found->second;
  }

  std::map<std::int64_t, std::vector<std::uint8_t>> pages;
  std::map<ZaDbObjectId, ZaResult> answers;
  bool refuseWrites = false;
  int writes = 0;
  std::int64_t nextKey = 100;

 private:
  int m_mode;
  ZaDbDatabase* m_db = nullptr;
};

