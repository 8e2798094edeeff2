/*
 * Loads a whole file into a string under a size limit and words every refusal for the user. The
 * path is opened once, and the kind and size are checked on that descriptor, so the file that was
 * checked is the file that gets read. After the open, an empty reason means all is well so far: a
 * step that goes wrong fills it, and the code behind it closes the descriptor and returns false.
 */
#include "core/RegularFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace
{

// Called only for modes that failed S_ISREG, so the last return covers whatever kind the tests
// above it do not name.
std::string kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return std::strerror(EISDIR);
    if (S_ISFIFO(mode))
        return "not a regular file but a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "not a regular file but a device";
    if (S_ISSOCK(mode))
        return "not a regular file but a socket";
    return "not a regular file";
}

// With the file's size when it is known; a file that grows while it is read
// has none.
std::string tooLarge(const std::string& size, std::size_t sizeLimit)
{
    // A size of "2048" against a limit of 1024 gives "2048 bytes, more than the 1024 bytes
    // allowed"; without a size the text starts at "more than".
    return (size.empty() ? "" : size + " bytes, ") + "more than the " + std::to_string(sizeLimit) + " bytes allowed";
}

} // namespace

bool RegularFile::read(const std::string& path, std::size_t sizeLimit, std::string& content, std::string& problem)
{
    if (readWithReason(path, sizeLimit, content, problem))
        return true;
    problem = path + ": " + problem;
    return false;
}

bool RegularFile::readWithReason(const std::string& path, std::size_t sizeLimit, std::string& content,
                                 std::string& reason)
{
    // Text left over from the caller would count as a failure in the checks below.
    reason.clear();
    // Without O_NONBLOCK opening a FIFO waits for a writer that never comes.
    int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
    {
        reason = std::strerror(errno);
        return false;
    }

    struct stat status{};
    if (fstat(descriptor, &status) != 0)
        reason = std::strerror(errno);
    else if (!S_ISREG(status.st_mode))
        reason = kindOf(status.st_mode);
    else if (static_cast<unsigned long long>(status.st_size) > sizeLimit)
        reason = tooLarge(std::to_string(status.st_size), sizeLimit);
    if (!reason.empty())
    {
        ::close(descriptor);
        return false;
    }

    // Read up to one byte past the limit, so a file that grows meanwhile is
    // caught too.
    content.clear();
    // Only a head start: the loop reads to the end of the file whatever size was reported.
    content.reserve(static_cast<std::size_t>(status.st_size));
    char chunk[65536];
    while (true)
    {
        ssize_t count = ::read(descriptor, chunk, sizeof chunk);
        // A signal arrived before any byte did, which is no failure: the same read is tried again.
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
        {
            reason = std::strerror(errno);
            break;
        }
        if (count == 0)
            break;
        content.append(chunk, static_cast<std::size_t>(count));
        if (content.size() > sizeLimit)
        {
            reason = tooLarge("", sizeLimit);
            break;
        }
    }
    ::close(descriptor);
    if (!reason.empty())
    {
        // A read that breaks off leaves no partial content, while a refusal before the first read
        // leaves the caller's string as it was.
        content.clear();
        return false;
    }
    return true;
}
