/*
 * Gives a new file the owner, group and mode of the file it will replace. The owner is tried first
 * and the mode set after it, and whatever ownership could not be kept comes back as a text for the
 * user.
 */
#include "cli/file_owner.hpp"

#include "messages/messages.hpp"

#include <cerrno>
#include <system_error>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace gradecheck {

#ifdef _WIN32
std::string take_owner_and_mode(int, const std::string&)
{
    return {};
}
#else
namespace {

std::string owner_and_group(uid_t owner, gid_t group)
{
    return std::to_string(owner) + ":" + std::to_string(group);
}

// What could not be kept of the target's owner and group, or nothing.
std::string keep_owner(int descriptor, const struct stat& target)
{
    struct stat own {};
    if (fstat(descriptor, &own) != 0 || (own.st_uid == target.st_uid && own.st_gid == target.st_gid) ||
        fchown(descriptor, target.st_uid, target.st_gid) == 0) {
        return {};
    }
    // Saved before the calls below can overwrite errno, as the message needs the first failure's
    // reason.
    const int error = errno;
    // Owner and group together were refused, but the group alone may be allowed; an owner of -1
    // leaves the owner as it is.
    if (own.st_gid != target.st_gid) {
        static_cast<void>(fchown(descriptor, static_cast<uid_t>(-1), target.st_gid));
    }
    // Read again, so that the message names the group the file ended up with.
    static_cast<void>(fstat(descriptor, &own));
    return "its owner and group, " + owner_and_group(target.st_uid, target.st_gid) + ", could not be kept (" +
           system_reason({error, std::generic_category()}, Access::WRITING) + "); the fixed list has " +
           owner_and_group(own.st_uid, own.st_gid);
}

mode_t new_file_mode()
{
    // umask() tells the mask only by replacing it, so it is put back at once. A mask of 022 gives
    // mode 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

std::string take_owner_and_mode(int descriptor, const std::string& target)
{
    struct stat info {};
    if (::stat(target.c_str(), &info) != 0) {
        fchmod(descriptor, new_file_mode());
        return {};
    }
    std::string not_kept = keep_owner(descriptor, info);
    // After the owner: a change of owner clears the set-user-ID bit.
    fchmod(descriptor, info.st_mode & 07777);
    return not_kept;
}
#endif

}  // namespace gradecheck
