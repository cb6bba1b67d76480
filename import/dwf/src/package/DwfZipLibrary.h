// libzip, opened on its first use: only DWF packages need it, and it brings
// libcrypto and libbz2 into every run that links it.
#pragma once

#include <zip.h>

namespace KV_DWF_IMPORT {

#define ZA_DWF_ZIP_FUNCTIONS(X)                                                                                    \
  X(zip_error_init) X(zip_error_fini) X(zip_error_strerror) X(zip_error_code_zip) X(zip_source_buffer_create)     \
  X(zip_source_free) X(zip_open_from_source) X(zip_discard) X(zip_get_error) X(zip_strerror) X(zip_get_num_entries) \
  X(zip_get_name) X(zip_name_locate) X(zip_fopen_index_encrypted) X(zip_fread) X(zip_file_strerror) X(zip_fclose)

/// The entry points the package reader calls, by the library's own names.
struct DwfZipLibrary {
#define ZA_DWF_ZIP_POINTER(name) decltype(&::name) name = nullptr;
  ZA_DWF_ZIP_FUNCTIONS(ZA_DWF_ZIP_POINTER)
#undef ZA_DWF_ZIP_POINTER
};

/// The process's one copy, opened and resolved on the first call; throws
/// DwfToolkitError when the library or one of its entry points cannot be
/// found.
const DwfZipLibrary& dwfZipLibrary();

}  // namespace KV_DWF_IMPORT
