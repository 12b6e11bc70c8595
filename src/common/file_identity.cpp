/*
 * Reduces paths to a directory or a device and inode pair, so that two names can be compared as
 * files.
 */
#include "common/files.h"
#include "common/files_parts.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

std::string directory_of(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

std::string system_reason()
{
    return std::strerror(errno);
}

FileIdentity identity_of(const std::string& path)
{
    FileIdentity id;
    struct stat st {};
    // Any stat failure, not only a missing file, leaves exists false.
    if (stat(path.c_str(), &st) == 0) {
        id.exists = true;
        id.device = st.st_dev;
        id.inode = st.st_ino;
    }
    return id;
}

bool same_file(const FileIdentity& a, const FileIdentity& b)
{
    // Two failed lookups both hold device 0 and inode 0; exists keeps them from matching.
    return a.exists && b.exists && a.device == b.device && a.inode == b.inode;
}
