/*
 * Finds the program's own directories and takes paths apart as text. The user's directories come
 * from the environment and are created on each request if missing, while the path of the program
 * is read once. Most helpers only handle strings; GetFullPath also needs the current directory,
 * and FindFileNoCase reads the disk.
 */
#include "platform/system/paths.h"

#include "platform/core/text.h"
#include "platform/system/file_system.h"

#include <cstdlib>
#include <filesystem>

#include <sys/stat.h>

namespace {

constexpr mode_t kOwnerOnly = 0700;

void MakePrivateDirectories(const std::string& path)
{
    // "/" and "." are their own parents, so the recursion ends there if no directory exists on the
    // way.
    if (IsDirectory(path) || GetDirectoryOf(path) == path)
        return;
    MakePrivateDirectories(GetDirectoryOf(path));
    // The result is not reported; the caller gets its path either way.
    mkdir(path.c_str(), kOwnerOnly);
}

std::string GetUserDirectory(const char* variable, std::string_view belowHome)
{
    std::string base = GetEnvironmentVariable(variable);
    // A relative value counts as unset. With HOME=/home/u the base is then "/home/u/.config" for
    // the configuration.
    if (!base.starts_with('/'))
        base = JoinPath(GetEnvironmentVariable("HOME"), belowHome);
    const std::string directory = GetFullPath(JoinPath(base, "vantrell"));
    MakePrivateDirectories(directory);
    return directory;
}

} // namespace

std::string GetProgramPath()
{
    // Kept, because the link reads "(deleted)" once an upgrade has replaced the file.
    static const std::string path = [] {
        std::error_code ignored;
        return std::filesystem::read_symlink("/proc/self/exe", ignored).string();
    }();
    return path;
}

std::string GetProgramDirectory()
{
    return GetDirectoryOf(GetProgramPath());
}

std::string GetConfigDirectory()
{
    return GetUserDirectory("XDG_CONFIG_HOME", ".config");
}

std::string GetDataDirectory()
{
    return GetUserDirectory("XDG_DATA_HOME", ".local/share");
}

std::string GetSystemTempDirectory()
{
    for (const char* variable : {"TEMP", "TMP", "TMPDIR"}) {
        if (const std::string value = GetEnvironmentVariable(variable); !value.empty())
            return GetFullPath(value);
    }
    return "/tmp";
}

std::string GetEnvironmentVariable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string JoinPath(std::string_view directory, std::string_view name)
{
    std::string path(directory);
    // An empty directory adds no slash, as that would make the name absolute.
    if (!path.empty() && !path.ends_with('/'))
        path += '/';
    return path += name;
}

std::string GetFileNameOf(std::string_view path)
{
    // Without a slash rfind gives npos, and adding 1 wraps to 0, so the whole path is the name.
    return std::string(path.substr(path.rfind('/') + 1));
}

std::string GetDirectoryOf(std::string_view path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return ".";
    // Keeps the root's slash: "/a" gives "/", "/a/b" gives "/a".
    return std::string(path.substr(0, slash == 0 ? 1 : slash));
}

std::string GetExtensionOf(std::string_view path)
{
    const std::string name = GetFileNameOf(path);
    const size_t dot = name.rfind('.');
    // "a.tar.gz" gives ".gz", and ".profile" is all extension.
    return dot == std::string::npos ? "" : name.substr(dot);
}

std::string GetFullPath(std::string_view path)
{
    const std::string absolute = path.starts_with('/') ? std::string(path) : JoinPath(GetCurrentDirectory(), path);
    // "/a/./b/../c/" becomes "/a/c/", and the slash at the end goes next.
    std::string full = std::filesystem::path(absolute).lexically_normal().string();
    if (full.size() > 1 && full.ends_with('/'))
        full.pop_back();
    return full;
}

std::string FindFileNoCase(std::string_view directory, std::string_view name)
{
    const std::string exact = JoinPath(directory, name);
    // An exact match wins over other spellings and spares listing the directory.
    if (GetFileStatus(exact))
        return exact;
    for (const std::string& entry : ListDirectory(std::string(directory))) {
        if (EqualsNoCase(entry, name))
            return JoinPath(directory, entry);
    }
    return exact;
}
