#include "client/vosk/model/file_locations.h"

#include "client/vosk/model/vosk.h"
#include "client/vosk/protocol/client_connection.h"
#include "platform/core/text.h"
#include "toolkit/misc/config.h"

namespace {

std::string GetServerSection(const CVosk& vosk)
{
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
        std::string location = CConfig().GetString(section, GetItemKey(*holder));
        if (!location.empty() || holder->GetType() != ItemType::Folder)
            return location;
    }
    return {};
}

void SetItemFileLocation(const CVosk& vosk, const CItem& item, std::string_view location)
{
    CConfig().WriteString(GetServerSection(vosk), GetItemKey(item), location);
}
