#pragma once

#include "resources/ProductTexts.h"

#include <cstddef>
#include <string>

class RegisterCache;

// The configuration file: the header line, then one "name=value" line per saved register, with
// CR LF line ends (CR LF or LF are read).
class ConfigurationFile {
public:
    static constexpr const char* kHeader = ProductTexts::kConfigurationFileHeader;
    // Far past any file Save writes: a larger file is none of ours.
    static constexpr size_t kMaxBytes = 1u << 20;

    enum class Outcome {
        Done,
        CannotCreate, // the file could not be created
        CannotWrite,  // writing or completing it failed; the old file is kept
        CannotOpen,   // the file could not be opened
        LineInError,  // the header or a register line is wrong
        CannotRead,   // reading it failed
    };

    // Writes the saved registers of `registers` to `path`, each confirmed by the router first
    // (see RegisterCache::ConfirmSavedValues; CannotWrite with EIO when one is not). The old file is
    // replaced only once the new one is complete and on disk. `error` receives the system error
    // of a failure.
    static Outcome Save(const std::string& path, RegisterCache& registers, int& error);

    // Reads `path` into `file` (a cache without a link) line by line. `line` receives the number of the
    // line in error (an empty file is in error at line 1), `error` the system error. Only a
    // regular file is read (CannotOpen with EISDIR, kErrorIsFifo or kErrorIsDevice otherwise),
    // and none over kMaxBytes (CannotRead, EFBIG).
    static Outcome Load(const std::string& path, RegisterCache& file, long& line, int& error);
};
