// The mail library: it has the desktop's mail program open a draft, which the user then sends.

#include "platform/core/clock.h"
#include "platform/core/code_page.h"
#include "platform/core/uri.h"
#include "platform/mapi/mapi.h"
#include "platform/system/file_system.h"
#include "platform/system/library.h"
#include "platform/system/paths.h"
#include "platform/system/process.h"

#include <filesystem>
#include <span>

namespace {

constexpr int64_t kCopyLifeSeconds = 7 * 24 * 60 * 60;

/// The mail program reads the attachments when the user sends the draft, long after the caller's files have gone. So
/// it is given copies, each in a numbered folder here.
std::string GetOutbox()
{
    return JoinPath(GetDataDirectory(), "outbox");
}

void RemoveOldCopies()
{
    for (const std::string& name : ListDirectory(GetOutbox())) {
        const std::string folder = JoinPath(GetOutbox(), name);
        const std::optional<FileStatus> status = GetFileStatus(folder);
        std::error_code ignored;
        if (status && GetClockTime() - status->modified > kCopyLifeSeconds)
            std::filesystem::remove_all(folder, ignored);
    }
}

/// The name comes from a server. It must not lead out of its folder, nor mean anything in the lists in which the
/// desktop passes attachments on.
std::string MakeCopyName(std::string name)
{
    for (char& character : name) {
        if (!IsCharAlphaNumeric(character) && std::string_view(" .-_()+").find(character) == std::string_view::npos)
            character = '_';
    }
    return Trim(name, ". ").empty() ? "attachment" : AnsiToUtf8(name);
}

std::optional<std::string> CopyToOutbox(const MapiFileDesc& file)
{
    std::error_code error;
    std::filesystem::create_directories(GetOutbox(), error);
    std::string folder;
    int number = 0;
    do
        folder = JoinPath(GetOutbox(), std::to_string(++number));
    while (!std::filesystem::create_directory(folder, error) && !error);

    const std::string copy = JoinPath(folder, MakeCopyName(file.fileName ? file.fileName : GetFileNameOf(file.path)));
    if (error || !std::filesystem::copy_file(file.path, copy, error))
        return std::nullopt;
    return copy;
}

/// All of the texts go into one address, where none of them can be taken for an option.
std::string MakeMailAddress(const MapiMessage& message)
{
    std::string recipients;
    for (const MapiRecipDesc& recipient : std::span(message.recipients, message.recipientCount))
        recipients += (recipients.empty() ? "" : ",") + EscapeForUri(recipient.name, "@");
    return Format("mailto:%s?subject=%s&body=%s", recipients, EscapeForUri(message.subject),
                  EscapeForUri(message.text));
}

} // namespace

VT_EXPORT MapiSendMailProc MAPISendMail;

uint32_t MAPISendMail(uint32_t, uint32_t, const MapiMessage* message, uint32_t, uint32_t)
{
    RemoveOldCopies();

    std::vector<std::string> arguments{"xdg-email", "--utf8"};
    for (const MapiFileDesc& file : std::span(message->files, message->fileCount)) {
        const std::optional<std::string> copy = CopyToOutbox(file);
        if (!copy)
            return MAPI_FAILURE;
        arguments.insert(arguments.end(), {"--attach", *copy});
    }
    arguments.push_back(MakeMailAddress(*message));
    return HandToDesktop(arguments) ? MAPI_SUCCESS : MAPI_FAILURE;
}
