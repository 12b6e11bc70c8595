/*
 * Tells whether two paths name the same file and finds the input that an output would overwrite.
 * same_path compares the canonical forms from resolved_path, and input_under tests file identities
 * as well.
 */
#include "common/files.h"
#include "common/files_parts.h"

#include <climits>
#include <cstdlib>

std::string resolved_path(const std::string& path)
{
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) != nullptr) {
        return resolved;
    }
    // A file not there yet has no real path, so its directory is resolved and the name added:
    // "out.txt" in /data becomes "/data/out.txt".
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (realpath(directory_of(path).c_str(), resolved) == nullptr) {
        return "";
    }
    return std::string(resolved) + (std::string(resolved) == "/" ? "" : "/") + name;
}

bool same_path(const std::string& a, const std::string& b)
{
    const std::string resolved_a = resolved_path(a);
    // Two paths that both fail to resolve do not count as equal.
    return !resolved_a.empty() && resolved_a == resolved_path(b);
}

const ReadInput* input_under(const std::string& output, const std::vector<ReadInput>& inputs)
{
    const FileIdentity target = identity_of(output);
    for (const ReadInput& input : inputs) {
        if (same_file(target, input.identity) || (!input.path.empty() && same_path(output, input.path))) {
            return &input;
        }
    }
    return nullptr;
}
