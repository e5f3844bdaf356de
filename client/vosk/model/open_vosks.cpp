#include "client/vosk/model/open_vosks.h"

#include "client/vosk/model/vosk.h"
#include "platform/core/diagnostics.h"
#include "platform/core/version.h"
#include "platform/dialogs/message_box.h"

#include <algorithm>
#include <array>

namespace {

using VoskTable = std::array<std::unique_ptr<CVosk>, kMaxOpenVosks>;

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

bool IsInUse(const CVosk* vosk)
{
    return vosk->GetViewCount() > 0;
}

} // namespace

CVosk* RegisterOpenVosk(std::unique_ptr<CVosk> vosk)
{
    const auto slot = FindInTable(nullptr);
    if (slot == GetTable().end())
        return nullptr;
    *slot = std::move(vosk);
    return slot->get();
}

void UnregisterOpenVosk(CVosk& vosk)
{
    const auto entry = FindInTable(&vosk);
    if (!VT_ASSERT(entry != GetTable().end()))
        return;

    // The destructor runs other code, which has to find the table in order.
    const std::unique_ptr<CVosk> leaving = std::move(*entry);
}

bool IsOpenVosk(const CVosk* vosk)
{
    return vosk && FindInTable(vosk) != GetTable().end();
}

bool HasRoomForOpenVosk()
{
    return FindInTable(nullptr) != GetTable().end();
}

bool AreTooManyVosksOpen()
{
    return std::ranges::count_if(GetOpenVosks(), IsInUse) >= static_cast<std::ptrdiff_t>(kMaxOpenVosks);
}

void ReportTooManyVosks(CWnd* owner)
{
    MessageBox(owner, "Too many connections open.", kProductName, MB_ICONERROR);
}

std::vector<CVosk*> GetOpenVosks()
{
    std::vector<CVosk*> vosks;
    for (const auto& vosk : GetTable()) {
        if (vosk)
            vosks.push_back(vosk.get());
    }
    return vosks;
}

bool CloseAllVosks(CWnd* owner, DraftPolicy drafts)
{
    return EndSessions(owner, GetOpenVosks(), drafts);
}

void DeleteAllVosks()
{
    EndSessions(nullptr, GetOpenVosks(), DraftPolicy::Discard);
    for (std::vector<CVosk*> vosks; !(vosks = GetOpenVosks()).empty();)
        UnregisterOpenVosk(*vosks.back());
}
