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

// The rows of RegistrationKeyTable by name, for the pages that show them and the tests.
namespace RegistrationRow {
inline constexpr size_t kSerialNumber = kRegistrationSerialNumber;
inline constexpr size_t kLastName = 1;
inline constexpr size_t kFirstName = 2;
inline constexpr size_t kMiddleInitial = 3;
inline constexpr size_t kPhoneNumber = 4;
inline constexpr size_t kTitle = 5;
inline constexpr size_t kDepartment = 6;
inline constexpr size_t kCompanyName = 7;
inline constexpr size_t kAddress1 = 8;
inline constexpr size_t kAddress2 = 9;
inline constexpr size_t kCity = 10;
inline constexpr size_t kState = 11;
inline constexpr size_t kZip = 12;
inline constexpr size_t kCountry = 13;
inline constexpr size_t kCompanySize = 14;
inline constexpr size_t kSupplierName = 15;
inline constexpr size_t kSupplierState = 16;
inline constexpr size_t kSupplierCountry = 17;
inline constexpr size_t kPurchaseMonth = 18;
inline constexpr size_t kPurchaseYear = 19;
inline constexpr size_t kUnitsPlanned = 20;
static_assert(kUnitsPlanned + 1 == kRegistrationFieldCount);
}
