#pragma once

#include "model/RegistrationRecord.h"

#include <string>

// The registration profile file "Register.CV7" keeps the record from one run to the next.
// It lives in the program's directory; when the user may not write there (an installed
// program) it lives in the user's configuration directory instead.

// Builds the profile file's full name. False only when no directory at all can be found; the
// save and load then do nothing.
bool RegistrationProfilePath(std::string& path);

// Writes all 21 rows in one replacement of the file (created with mode 0600). Failures lose the
// save and are not reported.
void SaveRegistrationRecord(const RegistrationRecord& record);
void SaveRegistrationRecord(const RegistrationRecord& record, const std::string& path);

// Reads rows 1 to 20; a missing file, section or key gives the empty text, a longer value is
// cut to 127 characters. Row 0 is never read.
void LoadRegistrationRecord(RegistrationRecord& record);
void LoadRegistrationRecord(RegistrationRecord& record, const std::string& path);
