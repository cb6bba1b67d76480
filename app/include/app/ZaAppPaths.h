// Path and file-name helpers of the converter. Paths are UTF-8 text; both
// "/" and "\" separate components on input, "/" joins them on output.
#pragma once

#include <string>
#include <vector>

namespace ZA {

/// A path as its components, outermost first; separators and empty
/// components are not kept, and ".." folds into the component before it.
class Path {
 public:
  explicit Path(const std::string& path);
  /// The components joined with `separator`, with a trailing one when
  /// `trailing` is set and there is a component.
  std::string asStr(bool trailing, char separator = '/') const;
  const std::vector<std::string>& components() const { return m_components; }

 private:
  void add(const std::string& component);
  std::vector<std::string> m_components;
};

}  // namespace ZA

/// The components of `path` joined with "/", a trailing "/" when asked and
/// there is a component, and a leading "/" when `path` begins with one.
std::string normalizePath(const std::string& path, bool trailing = false);
/// Splits at the last "." when it is at index 1 or later.
void splitFileName(const std::string& name, std::string& base, std::string& extension);
/// Gives `name` the extension when it has none (or only a "."); false for an
/// empty name or one that already has an extension.
bool addExtensionIfNotExist(std::string& name, const std::string& extension);
/// Copies a whole file in binary; false when either stream fails, also for
/// an empty source.
bool copy_file(const std::string& source, const std::string& destination);
/// Expands "${NAME}" at the start of a job path from the environment.
/// Only a well-formed "${NAME}" whose NAME is a set variable of letters,
/// digits and "_" is expanded; anything else leaves the path unchanged and
/// gives false.
bool zaAppExpandEnvPath(std::string& path);
/// The last `n` characters (all of them when shorter), lower-cased ASCII.
std::string zaAppLowerTail(const std::string& text, std::size_t n);
/// ASCII lower case.
std::string zaAppLower(std::string text);
