#pragma once

#include <cstddef>
#include <iterator>

// One field of the registration record: where it lives in the profile file. The row order is
// the order of the profile file and of the upload.
struct RegistrationKey {
    const char* section;
    const char* key;
};

inline constexpr RegistrationKey RegistrationKeyTable[] = {
    {"Corvane", "Serial Number"},
    {"User", "Last Name"},
    {"User", "First Name"},
    {"User", "Middle Initial"},
    {"User", "Phone Number"},
    {"User", "Title"},
    {"User", "Department"},
    {"Company", "Name"},
    {"Company", "Address1"},
    {"Company", "Address2"},
    {"Company", "City"},
    {"Company", "State"},
    {"Company", "Zip"},
    {"Company", "Country"},
    {"Company", "Size"},
    {"Supplier", "Name"},
    {"Supplier", "State"},
    {"Supplier", "Country"},
    {"Purchase", "Month"},
    {"Purchase", "Year"},
    {"Purchase", "Plans"},
};

inline constexpr size_t kRegistrationFieldCount = std::size(RegistrationKeyTable);
static_assert(kRegistrationFieldCount == 21);

// Row 0 is the router's serial number: set by the program, never typed in or loaded.
inline constexpr size_t kRegistrationSerialNumber = 0;
