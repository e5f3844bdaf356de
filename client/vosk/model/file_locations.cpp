/*
 * Keeps the local place of an item's files in the settings, with one section for each server and
 * one key for each item id. Reading climbs through parent folders, while writing touches only the
 * item itself.
 */
#include "client/vosk/model/file_locations.h"

#include "client/vosk/model/vosk.h"
#include "client/vosk/protocol/client_connection.h"
#include "platform/core/code_page.h"
#include "platform/core/text.h"
#include "platform/core/version.h"
#include "platform/dialogs/message_box.h"
#include "toolkit/misc/config.h"

namespace {

constexpr char kNotRememberedText[] =
    "Vantrell could not remember the place \"%s\", as its settings cannot hold that path. You will be asked for "
    "it when it is needed.";

std::string GetServerSection(const CVosk& vosk)
{
    // Item ids are looked up within their server's section, so equal ids on two servers stay
    // apart. Server id 0x1a2b gives "svr1a2b".
    return Format("svr%lx", vosk.GetConnection().GetServerId());
}

std::string GetItemKey(const CItem& item)
{
    return Format("%lx", item.GetId());
}

} // namespace

std::string GetItemFileLocation(const CVosk& vosk, const CItem& item)
{
    const std::string section = GetServerSection(vosk);
    for (const CItem* holder = &item; holder; holder = holder->GetParentItem()) {
        std::string location = CConfig().GetPath(section, GetItemKey(*holder));
        // Only a folder without a place passes the search on to its parent. Any other item ends
        // it, even with an empty result, so a document does not take its folder's place.
        if (!location.empty() || holder->GetType() != ItemType::Folder)
            return location;
    }
    return {};
}

bool SetItemFileLocation(const CVosk& vosk, const CItem& item, std::string_view location)
{
    const CConfig config;
    const std::string section = GetServerSection(vosk);
    if (config.WriteString(section, GetItemKey(item), location))
        return true;
    // The place remembered before is not this one: offered later as the item's, it would be the wrong file.
    config.DeleteKey(section, GetItemKey(item));
    MessageBox(nullptr, Format(kNotRememberedText, Utf8ToAnsi(location)), kProductName, MB_ICONEXCLAMATION);
    return false;
}
