/*
 * Finds the command with which the desktop would open a file, from the desktop's own association
 * lists and entries. The path is turned into MIME type names, each type into names of desktop
 * entries, and the first entry whose Exec line expands to an installed program gives the command.
 * An entry that is hidden, unusable or not installed gives an empty command, and the search moves
 * on to the next handler. Nothing is kept between calls: the lists are read from disk for each
 * search.
 */
#include "platform/system/file_handlers.h"

#include "platform/core/text.h"
#include "platform/system/file.h"
#include "platform/system/file_system.h"
#include "platform/system/paths.h"

#include <QFile>
#include <QMimeDatabase>
#include <QStandardPaths>

#include <algorithm>
#include <map>
#include <set>
#include <sys/stat.h>
#include <utility>

namespace {

using Command = std::vector<std::string>;
using KeyFile = std::map<std::string, std::map<std::string, std::string>>;

constexpr char kPlainTextType[] = "text/plain";
constexpr qint64 kSniffLength = 16384;

constexpr std::string_view kRunnableExtensions[] = {".exe", ".com", ".bat", ".cmd", ".pif", ".scr", ".msi",
                                                    ".lnk", ".vbs", ".jar", ".run", ".des", ".app"};
constexpr const char* kRunnableTypes[] = {
    "application/x-executable",        "application/x-sharedlib",      "application/x-shellscript",
    "application/x-desktop",           "application/x-java-archive",   "application/x-java-jnlp-file",
    "application/x-ms-dos-executable", "application/x-ms-shortcut",    "application/x-msi",
    "application/x-python-bytecode",   "application/x-pie-executable", "application/vnd.microsoft.portable-executable",
};

// A file that cannot be opened reads as empty, so its name alone can tell something about it.
QByteArray ReadStart(const std::string& path)
{
    QFile file(QFile::decodeName(path.c_str()));
    return file.open(QIODevice::ReadOnly) ? file.read(kSniffLength) : QByteArray();
}

// The contents are sniffed even when the name already has types, so that IsRunnableFile also sees
// a program behind a misleading name.
QList<QMimeType> GetTypesOf(const std::string& path)
{
    const QMimeDatabase types;
    return types.mimeTypesForFileName(QFile::decodeName(path.c_str())) << types.mimeTypeForData(ReadStart(path));
}

// A file that cannot be read gives no groups, the same as an empty one. When a key comes twice in
// a group the first value stays, as emplace does not overwrite.
KeyFile ReadKeyFile(const std::string& path)
{
    KeyFile groups;
    std::string contents;
    if (ReadWholeFile(path, contents) != FileError::None)
        return groups;

    std::string group;
    for (const std::string& untrimmed : Split(contents, '\n')) {
        const std::string_view line = Trim(untrimmed);
        // The first one splits the line, so a value may hold more: "Exec=viewer --file=%f" gives
        // the key "Exec" and the value "viewer --file=%f".
        const size_t equals = line.find('=');
        if (line.starts_with('['))
            group = Trim(line, "[]");
        else if (equals != std::string_view::npos && !line.starts_with('#'))
            groups[group].emplace(Trim(line.substr(0, equals)), Trim(line.substr(equals + 1)));
    }
    return groups;
}

std::vector<std::string> GetDirectories(QStandardPaths::StandardLocation kind)
{
    std::vector<std::string> directories;
    for (const QString& directory : QStandardPaths::standardLocations(kind))
        directories.push_back(QFile::encodeName(directory).toStdString());
    return directories;
}

/// The most binding first.
std::vector<KeyFile> ReadAssociationLists()
{
    const std::string desktops =
        QString::fromStdString(GetEnvironmentVariable("XDG_CURRENT_DESKTOP")).toLower().toStdString();
    std::vector<KeyFile> lists;
    // Qt names the user's own directory ahead of the system's, so within each kind the user's
    // choice comes first.
    for (const auto kind : {QStandardPaths::GenericConfigLocation, QStandardPaths::ApplicationsLocation}) {
        for (const std::string& directory : GetDirectories(kind)) {
            for (const std::string& desktop : Split(desktops, ':'))
                lists.push_back(ReadKeyFile(JoinPath(directory, desktop + "-mimeapps.list")));
            for (const char* name : {"mimeapps.list", "defaults.list", "mimeinfo.cache"})
                lists.push_back(ReadKeyFile(JoinPath(directory, name)));
        }
    }
    return lists;
}

/// The names of desktop entries, the preferred one first.
std::vector<std::string> ListHandlers(std::vector<KeyFile>& lists, const std::string& type)
{
    std::vector<std::string> handlers;
    // The defaults of all lists go in before any mere association. Indexing adds an empty string
    // for a missing group or type, which is why the lists are not const.
    for (KeyFile& list : lists)
        std::ranges::copy(Split(list["Default Applications"][type], ';'), std::back_inserter(handlers));

    // Grows from list to list, after a list's own associations are taken. A removal thus hides a
    // handler only in the less binding lists that follow, and a default that names it still
    // stands.
    std::set<std::string> removed;
    for (KeyFile& list : lists) {
        for (const char* group : {"Added Associations", "MIME Cache"}) {
            std::ranges::copy_if(Split(list[group][type], ';'), std::back_inserter(handlers),
                                 [&](const std::string& name) { return !removed.contains(name); });
        }
        std::ranges::copy(Split(list["Removed Associations"][type], ';'), std::inserter(removed, removed.end()));
    }
    // A list such as "a.desktop;" can leave an empty name behind its last separator, and that
    // would later be joined to the directory itself.
    std::erase(handlers, "");
    return handlers;
}

Command SplitExecLine(std::string_view value)
{
    // Once escaped as a value of the file, and once more inside quotes.
    const std::string line = ReplaceAll(value, "\\\\", "\\");
    // Begins with one argument, so that back() is valid from the first character on.
    Command arguments{""};
    bool quoted = false;
    for (size_t at = 0; at < line.size(); ++at) {
        // A backslash takes the next character along with it below, so an escaped quote never gets
        // here and becomes part of the argument.
        if (line[at] == '"')
            quoted = !quoted;
        else if (line[at] == ' ' && !quoted)
            arguments.emplace_back();
        else
            arguments.back() += line[at] == '\\' && at + 1 < line.size() ? line[++at] : line[at];
    }
    // Several spaces in a row each begin an argument, and those that stayed empty are dropped.
    std::erase(arguments, "");
    return arguments;
}

/// The path only ever becomes a whole argument or an option's value. Inside any other it could be read as code.
Command ExpandExecLine(std::string_view line, const std::string& path)
{
    Command command;
    bool hasPath = false;
    for (const std::string& argument : SplitExecLine(line)) {
        const size_t percent = argument.find('%');
        // Holds when the first "%" is the last character but one. In "--file=%f" it is at 7 of 9
        // characters; in "%f.bak" it is at 0 of 6, so that argument is passed on as text.
        const bool endsInCode = argument.size() >= 2 && percent == argument.size() - 2;
        const bool isOption = argument.starts_with('-') && argument.find(' ') == std::string::npos;
        if (!endsInCode) {
            command.push_back(ReplaceAll(argument, "%%", "%"));
        } else if (std::string_view("fFuU").find(argument.back()) != std::string_view::npos) {
            // For sh -c "cat %f" the last argument is "cat %f", which is no option, so the whole
            // entry is refused.
            if (percent != 0 && !isOption)
                return {};
            // The plain path is put in for "%u" and "%U" too, not a URL.
            command.push_back(argument.substr(0, percent) + path);
            hasPath = true;
        } else if (percent != 0) {
            command.push_back(argument.substr(0, percent));
        }
    }
    // An Exec line of "%f" alone would run the file itself.
    if (command.empty() || command.front() == path)
        return {};
    // A line without a code for the file gets it at the end: "viewer --new" becomes viewer, --new,
    // /tmp/a.txt.
    if (!hasPath)
        command.push_back(path);
    return command;
}

// The first directory that has the entry decides, even when the result is empty. A user's copy
// with Hidden=true therefore switches off the system's entry of the same name.
Command MakeCommand(const std::string& handler, const std::string& path)
{
    for (const std::string& directory : GetDirectories(QStandardPaths::ApplicationsLocation)) {
        auto entry = ReadKeyFile(JoinPath(directory, handler))["Desktop Entry"];
        if (entry.empty())
            continue;
        // The full path begins with "/", so a file named "-x" cannot be taken for an option.
        Command command = entry["Hidden"] == "true" ? Command() : ExpandExecLine(entry["Exec"], GetFullPath(path));
        // An empty command must stay empty, or a refused entry would turn into one that opens a
        // terminal.
        if (entry["Terminal"] == "true" && !command.empty())
            command.insert(command.begin(), {"x-terminal-emulator", "-e"});
        const bool isInstalled =
            !command.empty() && !QStandardPaths::findExecutable(QFile::decodeName(command.front().c_str())).isEmpty();
        return isInstalled ? command : Command();
    }
    return {};
}

// The type is the outer loop, so a handler of an earlier type wins over one of a later type,
// however binding the list that names it.
Command FindCommand(const QStringList& types, const std::string& path)
{
    std::vector<KeyFile> lists = ReadAssociationLists();
    for (const QString& type : types) {
        for (const std::string& handler : ListHandlers(lists, type.toStdString())) {
            if (Command command = MakeCommand(handler, path); !command.empty())
                return command;
        }
    }
    return {};
}

} // namespace

std::vector<std::string> FindOpenCommand(const std::string& path)
{
    if (IsRunnableFile(path))
        return {};

    QStringList types;
    // Kept apart, so that every type of the file itself is tried before the broader ones it
    // derives from.
    QStringList ancestors;
    for (const QMimeType& type : GetTypesOf(path)) {
        types << type.name() << type.aliases();
        ancestors << type.allAncestors();
    }
    types << ancestors;
    // Nearly every type descends from this one, so its handler would be offered almost any file.
    types.removeAll("application/octet-stream");
    return FindCommand(types, path);
}

std::vector<std::string> FindTextEditorCommand(const std::string& path)
{
    // There is no test for runnable files here, so a script can still be opened for editing.
    return FindCommand({kPlainTextType}, path);
}

bool IsRunnableFile(const std::string& path)
{
    // Only the last extension counts: "a.txt.EXE" gives ".EXE", which matches ".exe".
    const std::string extension = GetExtensionOf(path);
    if (std::ranges::any_of(kRunnableExtensions, [&](auto runnable) { return EqualsNoCase(extension, runnable); }))
        return true;

    const QByteArray start = ReadStart(path);
    // The group header of a launcher may follow comments, so it is searched for in all the bytes
    // read; the other two marks count only at the very start.
    if (start.startsWith("#!") || start.startsWith("\177ELF") || start.contains("[Desktop Entry]"))
        return true;

    // Inheritance also catches types that merely derive from a listed one.
    return std::ranges::any_of(GetTypesOf(path), [](const QMimeType& type) {
        return std::ranges::any_of(kRunnableTypes, [&](const char* runnable) { return type.inherits(runnable); });
    });
}

void ClearExecutePermission(const std::string& path)
{
    struct stat status {};
    // DEFFILEMODE is 0666, so 0755 becomes 0644, and set-id bits go as well. A file without a
    // status is left alone.
    if (stat(path.c_str(), &status) == 0)
        chmod(path.c_str(), status.st_mode & DEFFILEMODE);
}

void SetExecutePermission(const std::string& path)
{
    struct stat status {};
    // Turns 0644 into 0744; bits above the nine permissions are dropped.
    if (stat(path.c_str(), &status) == 0)
        chmod(path.c_str(), (status.st_mode & ACCESSPERMS) | S_IXUSR);
}
