/*
 * Takes paths and file names apart and puts them together again, copies files and expands an
 * environment variable at the head of a path. normalizePath splits its text through ZA::Path,
 * which folds ".." as components arrive, and joins the rest with '/'. The extension helpers rest
 * on splitFileName, whose extension keeps its dot.
 */
#include "app/ZaAppPaths.h"

#include <cctype>
#include <cstdlib>
#include <fstream>

namespace ZA {

Path::Path(const std::string& path) {
  std::string rest = path;
  while (!rest.empty()) {
    const std::size_t i = rest.find_first_of("/\\");
    // A separator at the front means an empty component, so doubled separators collapse into one.
    if (i == 0) {
      rest.erase(0, 1);
      continue;
    }
    if (i == std::string::npos) {
      add(rest);
      return;
    }
    add(rest.substr(0, i));
    rest.erase(0, i + 1);
  }
}

void Path::add(const std::string& component) {
  // A ".." with nothing to cancel is kept: "a/../../b" drops a, keeps the second ".." and ends as
  // "../b".
  if (!m_components.empty() && component == ".." && m_components.back() != "..") {
    m_components.pop_back();
    return;
  }
  m_components.push_back(component);
}

std::string Path::asStr(bool trailing, char separator) const {
  std::string out;
  for (std::size_t i = 0; i < m_components.size(); ++i) {
    if (i) out += separator;
    out += m_components[i];
  }
  // An empty path gets no trailing separator, which would turn it into the root.
  if (trailing && !m_components.empty()) out += separator;
  return out;
}

}  // namespace ZA

std::string normalizePath(const std::string& path, bool trailing) {
  std::string out = ZA::Path(path).asStr(trailing, '/');
  // The split loses a leading slash, so it is put back to keep an absolute path absolute.
  if (!path.empty() && path[0] == '/') out.insert(out.begin(), '/');
  return out;
}

void splitFileName(const std::string& name, std::string& base, std::string& extension) {
  const std::size_t dot = name.rfind('.');
  // A dot in first place starts no extension, so ".profile" is all base.
  if (!name.empty() && dot != std::string::npos && dot >= 1) {
    base = name.substr(0, dot);
    extension = name.substr(dot);
    return;
  }
  base = name;
  extension.clear();
}

bool addExtensionIfNotExist(std::string& name, const std::string& extension) {
  if (name.empty()) return false;
  std::string base, ext;
  splitFileName(name, base, ext);
  // A bare final dot counts as no extension and is replaced: "plan." with ".pdf" becomes
  // "plan.pdf".
  if (!ext.empty() && ext != ".") return false;
  name = base + extension;
  return true;
}

bool copy_file(const std::string& source, const std::string& destination) {
  std::ifstream in(source, std::ios::binary);
  std::ofstream out(destination, std::ios::binary | std::ios::trunc);
  if (!in || !out) return false;
  out << in.rdbuf();
  return !in.bad() && !out.fail() && !out.bad();
}

namespace zaapp_paths {
bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
}  // namespace zaapp_paths

bool zaAppExpandEnvPath(std::string& path) {
  if (path.size() < 4 || path.compare(0, 2, "${") != 0) return false;
  const std::size_t close = path.find('}');
  // Rejects "${}", whose brace is at 2. For "${HOME}/x" the brace is at 6 and the name is the 4
  // characters from 2.
  if (close == std::string::npos || close < 3) return false;
  const std::string name = path.substr(2, close - 2);
  if (std::isdigit(static_cast<unsigned char>(name[0]))) return false;
  for (char c : name)
    if (!zaapp_paths::isNameChar(c)) return false;
  const char* value = std::getenv(name.c_str());
  if (!value || !*value) return false;
  path = value + path.substr(close + 1);
  return true;
}

std::string zaAppLower(std::string text) {
  // The cast is needed because tolower is undefined for negative char values.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string zaAppLowerTail(const std::string& text, std::size_t n) {
  return zaAppLower(text.size() <= n ? text : text.substr(text.size() - n));
}
