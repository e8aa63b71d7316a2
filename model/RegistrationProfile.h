#pragma once

#include "model/RegistrationRecord.h"

#include <string>

// The registration profile file "Register.CV7" keeps the record from one run to the next. It
// is the user's own: it lives in the user's configuration directory and is written nowhere
// else, so that it is neither shared between the users of an installed program nor left behind
// in the program's directory. A record that an older install kept beside the program is still
// read while the user has none.

// The file the record is written to. False when the user has no configuration directory (no
// home): the record then cannot be kept.
bool RegistrationProfilePath(std::string& path);

// The file the record is read from: `userPath` when that file exists, else the one an older
// install kept in `programDirectory` when that exists, else `userPath` (which may be "").
std::string RegistrationProfileToRead(const std::string& userPath, const std::string& programDirectory);

// Writes all 21 rows to the user's file (creating its directory with mode 0700). False when
// there is no home (RegistrationProfilePath fails), or with the last error when the directory
// cannot be made or the file cannot be read or written.
bool SaveRegistrationRecord(const RegistrationRecord& record);
// Writes all 21 rows to `path` in one replacement of the file (created with mode 0600), keeping
// its other lines. False with the last error when the file cannot be written, or cannot be read
// (it is then left as it is rather than replaced by our rows only).
bool SaveRegistrationRecord(const RegistrationRecord& record, const std::string& path);

// Reads rows 1 to 20; a missing file, section or key gives the empty text, a longer value is
// cut to 127 characters. Row 0 is never read.
void LoadRegistrationRecord(RegistrationRecord& record);
void LoadRegistrationRecord(RegistrationRecord& record, const std::string& path);
