#pragma once

#include <cstddef>
#include <string>

// Reads files that must be ordinary files on disk: a FIFO would block the
// game for good and a device such as /dev/zero never ends, so both are
// refused before a byte is read.
class RegularFile
{
public:
    // The whole file at `path` into `content`. False, with the path and the
    // reason in `problem`, when it cannot be opened, is not a regular file
    // or holds more than `sizeLimit` bytes.
    static bool read(const std::string& path, std::size_t sizeLimit, std::string& content, std::string& problem);
    // The same with only the reason in `reason`, for messages that name the
    // file their own way.
    static bool readWithReason(const std::string& path, std::size_t sizeLimit, std::string& content,
                               std::string& reason);
};
