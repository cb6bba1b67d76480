// Temporary files: created exclusively, readable and writable by the user
// alone (mode 0600), in a folder the caller names, never through a
// symbolic link.
#pragma once

#include "runtime/io/ZaFileModes.h"
#include "runtime/io/ZaStreamBuf.h"
#include "runtime/text/ZaString.h"

/// A file just created, and the stream open on it.
struct ZaTempFile {
  ZaString path;
  ZaSmartPtr<ZaStreamBuf> stream;
};

/// Creates the new, empty file `name` (a plain file name) in the folder
/// `folder` with mode 0600 and opens it with `accessMode` (kFileDeleteOnClose
/// removes it when the stream goes). Throws ZaError(eNoFileName) for an
/// empty folder or name, a ZaError_FileException with the path and
/// eFileAccessErr for a name that is not a plain file name or is a symbolic
/// link (which may lead out of the folder), eFileExists for a name that
/// exists, and eCantOpenFile when the folder cannot be opened or the file
/// cannot be created.
ZaTempFile zaCreateFileInFolder(const ZaString& folder, const ZaString& name,
                                Zav::FileAccessMode accessMode = Zav::kFileRead | Zav::kFileWrite);

/// Creates a file of a new unique name (zaTempFileName() followed by
/// `extension`, such as ".png") in `folder` as zaCreateFileInFolder does.
/// Throws as that does; eFileExists only when fresh names kept colliding.
ZaTempFile zaCreateTempFile(const ZaString& folder, const ZaString& extension = ZaString(),
                            Zav::FileAccessMode accessMode = Zav::kFileRead | Zav::kFileWrite);
