#include "client/vosk/model/drafts.h"

#include "client/vosk/model/open_vosks.h"
#include "client/vosk/model/vosk.h"
#include "platform/core/string_table.h"
#include "platform/dialogs/message_box.h"
#include "toolkit/misc/error_box.h"

#include <algorithm>

namespace {

constexpr int kConfirmDiscard = 1192;

const CStringTable kStrings{
    {kConfirmDiscard, "Your message has not been posted.  Do you want to discard it?"},
};

} // namespace

bool ConfirmDiscardingDrafts(CWnd* owner, std::span<CVosk* const> vosks)
{
    const bool holdsWork =
        std::ranges::any_of(vosks, [](const CVosk* vosk) { return IsOpenVosk(vosk) && vosk->HoldsUnpostedWork(); });
    return !holdsWork || AskToDiscardDraft(owner);
}

bool AskToDiscardDraft(CWnd* owner)
{
    return MessageBox(owner, LoadString(kConfirmDiscard), LoadString(IDS_PRODUCT_NAME),
                      MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}
