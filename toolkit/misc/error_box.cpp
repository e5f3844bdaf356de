#include "toolkit/misc/error_box.h"

#include "platform/core/diagnostics.h"
#include "platform/core/string_table.h"
#include "platform/core/version.h"
#include "platform/dialogs/message_box.h"
#include "platform/window/window.h"

namespace {

const CStringTable kStrings{{IDS_PRODUCT_NAME, kProductName}};

CWnd* FindCaptionedWindowAroundFocus()
{
    CWnd* window = CWnd::GetFocus();
    while (window && (window->GetStyle() & WS_CAPTION) != WS_CAPTION)
        window = window->GetParent();
    return window;
}

} // namespace

std::string LoadRequiredString(int id)
{
    std::string text = LoadString(id);
    VT_ASSERT(!text.empty());
    return text;
}

void ShowErrorBox(std::string_view text, int captionId, CWnd* owner)
{
    MessageBox(owner ? owner : FindCaptionedWindowAroundFocus(), text,
               captionId ? LoadRequiredString(captionId) : kProductName, MB_OK | MB_ICONHAND);
}

void ShowErrorBoxID(int messageId, int captionId, CWnd* owner)
{
    ShowErrorBox(LoadRequiredString(messageId), captionId, owner);
}
