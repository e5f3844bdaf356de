/*
 * Counts unposted drafts over a group of sessions, asks once whether they may go, and ends the
 * sessions. EndSessions takes weak references first, then asks through ConfirmDiscardingDrafts if
 * the policy is Ask, then visits the sessions one by one. A refusal there ends none of them, while
 * under Keep one session can stay open as the others end.
 */
#include "client/vosk/model/drafts.h"

#include "client/vosk/model/open_vosks.h"
#include "client/vosk/model/vosk.h"
#include "platform/core/string_table.h"
#include "platform/dialogs/message_box.h"
#include "toolkit/misc/error_box.h"

#include <vector>

namespace {

constexpr int kConfirmDiscard = 1192;
constexpr int kConfirmDiscardSeveral = 1193;

const CStringTable kStrings{
    {kConfirmDiscard, "Your message has not been posted.  Do you want to discard it?"},
    {kConfirmDiscardSeveral, "%d messages have not been posted.  Do you want to discard them?"},
};

/// Where nobody can be asked, nothing may be thrown away or cut off.
bool MayEndUnasked(const CVosk& vosk)
{
    return vosk.IsClosing() || (!vosk.HoldsUnpostedWork() && !vosk.HoldsWorkOnItsWay());
}

} // namespace

int CountDrafts(std::span<CVosk* const> vosks)
{
    // Three sessions with 0, 2 and 1 drafts give 3, as the ids differ from window to window.
    return static_cast<int>(ListDrafts(vosks).size());
}

std::set<DraftId> ListDrafts(std::span<CVosk* const> vosks)
{
    std::set<DraftId> drafts;
    for (const CVosk* vosk : vosks) {
        // The open check comes first, since the pointer may be used only if it passes. A closing
        // session adds nothing, so its drafts raise no question.
        if (IsOpenVosk(vosk) && !vosk->IsClosing())
            drafts.merge(vosk->ListUnpostedWork());
    }
    return drafts;
}

bool EndSessions(CWnd* owner, std::span<CVosk* const> vosks, DraftPolicy policy)
{
    // The question pumps messages, so a session may end by itself meanwhile.
    const std::vector<WeakRef<CVosk>> sessions(vosks.begin(), vosks.end());
    if (policy == DraftPolicy::Ask && !ConfirmDiscardingDrafts(owner, vosks))
        return false;

    bool allEnd = true;
    for (const WeakRef<CVosk>& vosk : sessions) {
        // Checked afresh on each turn, as a session may have gone during the question or while an
        // earlier one ended. One that has gone does not make the result false.
        if (!vosk || !IsOpenVosk(vosk.Get()))
            continue;
        if (policy == DraftPolicy::Keep && !MayEndUnasked(*vosk)) {
            vosk->KeepOpenForWork();
            allEnd = false;
        } else {
            vosk->End();
        }
    }
    return allEnd;
}

bool ConfirmDiscardingDrafts(CWnd* owner, std::span<CVosk* const> vosks)
{
    const int count = CountDrafts(vosks);
    return count == 0 || AskToDiscardDrafts(owner, count);
}

bool AskToDiscardDrafts(CWnd* owner, int count)
{
    const std::string question = count == 1 ? LoadString(kConfirmDiscard) : FormatString(kConfirmDiscardSeveral, count);
    return MessageBox(owner, question, LoadString(IDS_PRODUCT_NAME), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) ==
           IDYES;
}
