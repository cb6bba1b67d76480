// The host's cache of passwords that opened protected drawings.
#pragma once

#include <vector>

#include "ZaString.h"

/// Passwords that proved right, kept in memory for as long as their owner
/// (the host) lives, in the order added; duplicates allowed. Never written
/// anywhere.
class ZaPwdCache {
 public:
  void add(const ZaString& password) { m_passwords.push_back(password); }
  const std::vector<ZaString>& passwords() const { return m_passwords; }

 private:
  std::vector<ZaString> m_passwords;
};
