// PLACEHOLDER: a minimal stand-in for the kernel's wide string, kept only
// until the copy-on-write string lands. Same names for the members it has.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <cwchar>
#include <string>

#include "ZaCodePageId.h"

class ZaString {
 public:
  ZaString() = default;
  ZaString(const wchar_t* s) : m_s(s ? s : L"") {}
  ZaString(const wchar_t* s, int n) : m_s(s, static_cast<std::size_t>(n)) {}
  ZaString(const char* s, ZaCodePageId = CP_CNT) {
    for (; s && *s; ++s) m_s.push_back(static_cast<unsigned char>(*s));
  }
  int getLength() const { return static_cast<int>(m_s.size()); }
  bool isEmpty() const { return m_s.empty(); }
  const wchar_t* c_str() const { return m_s.c_str(); }
  operator const wchar_t*() const { return m_s.c_str(); }
  int compare(const wchar_t* o) const { return std::wcscmp(c_str(), o ? o : L""); }
  int iCompare(const wchar_t* o) const { return ::wcscasecmp(c_str(), o ? o : L""); }
  bool operator==(const ZaString& o) const { return m_s == o.m_s; }
  bool operator!=(const ZaString& o) const { return m_s != o.m_s; }
  bool operator<(const ZaString& o) const { return m_s < o.m_s; }
  ZaString& operator+=(const ZaString& o) { m_s += o.m_s; return *this; }
  ZaString& operator+=(const wchar_t* o) { if (o) m_s += o; return *this; }
  ZaString& operator+=(wchar_t c) { if (c) m_s += c; return *this; }
  friend ZaString operator+(const ZaString& a, const ZaString& b) { ZaString r(a); r += b; return r; }
  ZaString& format(const wchar_t* fmt, ...) {
    wchar_t buf[4096];
    va_list ap;
    va_start(ap, fmt);
    std::vswprintf(buf, 4096, fmt, ap);
    va_end(ap);
    m_s = buf;
    return *this;
  }
  void empty() { m_s.clear(); }
  struct lessnocase {
    bool operator()(const ZaString& a, const ZaString& b) const { return a.iCompare(b) < 0; }
  };
  static const ZaString kEmpty;

 private:
  std::wstring m_s;
};
inline const ZaString ZaString::kEmpty;
