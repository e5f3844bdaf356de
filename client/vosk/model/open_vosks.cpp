#include "client/vosk/model/open_vosks.h"

#include "client/vosk/model/vosk.h"
#include "platform/core/diagnostics.h"

#include <algorithm>

namespace {

using VoskTable = std::vector<std::unique_ptr<CVosk>>;

VoskTable& GetTable()
{
    // Never destroyed: a Vosk that closed during static destruction would find the services it needs gone.
    static VoskTable& table = *new VoskTable;
    return table;
}

VoskTable::iterator FindInTable(const CVosk* vosk)
{
    return std::ranges::find(GetTable(), vosk, &std::unique_ptr<CVosk>::get);
}

} // namespace

CVosk& RegisterOpenVosk(std::unique_ptr<CVosk> vosk)
{
    return *GetTable().emplace_back(std::move(vosk));
}

void UnregisterOpenVosk(CVosk& vosk)
{
    const auto entry = FindInTable(&vosk);
    if (!VT_ASSERT(entry != GetTable().end()))
        return;

    // The destructor runs other code, which has to find the table in order.
    const std::unique_ptr<CVosk> leaving = std::move(*entry);
    GetTable().erase(entry);
}

bool IsOpenVosk(const CVosk* vosk)
{
    return FindInTable(vosk) != GetTable().end();
}

bool AreTooManyVosksOpen()
{
    return GetTable().size() >= kMaxOpenVosks;
}

std::vector<CVosk*> GetOpenVosks()
{
    std::vector<CVosk*> vosks;
    for (const auto& vosk : GetTable())
        vosks.push_back(vosk.get());
    return vosks;
}

void CloseAllVosks()
{
    for (CVosk* vosk : GetOpenVosks()) {
        if (IsOpenVosk(vosk))
            vosk->NotifyClosing(CloseReason::ByUser);
    }
}

void DeleteAllVosks()
{
    while (!GetTable().empty())
        UnregisterOpenVosk(*GetTable().back());
}
