#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <sys/types.h>

// Reads a whole file a user or the system named, safely: only a regular file is read (a FIFO
// would block for ever, a device such as /dev/zero never ends), and only up to a bound, so that
// nothing handed to the program can hang it or exhaust its memory.
class RegularFile {
public:
    // Reads `path` into `contents`. False, with the last error set and `contents` empty, when
    // it cannot be opened (the system's error), is not a regular file (EISDIR, kErrorIsFifo,
    // kErrorIsDevice, kErrorNotRegularFile) or holds more than `maxBytes` bytes (EFBIG).
    // Nothing but a regular file is ever opened.
    static bool Read(const std::string& path, size_t maxBytes, std::string& contents);

    // Opens `path` for reading, only when it is a regular file, without ever blocking on a
    // FIFO: a descriptor, or -1 with the last error (the system's, or why it is no regular file).
    static int Open(const std::string& path);
    // The same as a stream; null with the last error.
    static std::FILE* OpenStream(const std::string& path);

    // The same for an open descriptor of any kind (standard input), read to its end.
    static bool ReadDescriptor(int fd, size_t maxBytes, std::string& contents);

    // Why a file of this kind is no regular file (EISDIR, kErrorIsFifo, kErrorIsDevice,
    // kErrorNotRegularFile); 0 for a regular file.
    static int KindError(mode_t mode);

};
