/*
 * Finds the object behind a control and the group around it, reads mnemonics out of labels, and
 * supplies the shared dialog font.
 */
#include "platform/controls/control.h"

#include "platform/controls/dialog_units.h"
#include "platform/controls/internal/control_support.h"
#include "platform/core/code_page.h"
#include "platform/drawing/font.h"

CWnd* GetControlObject(const CWnd* window)
{
    if (!window)
        return nullptr;
    CWnd* const object = GetClassObject(window->GetSafeHwnd());
    return object ? object : CWnd::FromHandle(window->GetSafeHwnd());
}

std::vector<HWND> GetControlGroup(const CWnd& control)
{
    const CWnd* const parent = control.GetParent();
    if (!parent)
        return {};
    std::vector<HWND> group;
    bool reached = false;
    // Collects afresh at each WS_GROUP until the control has been met, then stops at the next one.
    // For A (WS_GROUP), B, C (WS_GROUP), D and the control B, the result is A, B.
    for (const HWND sibling : parent->GetChildren()) {
        if (CWnd::FromHandle(sibling)->GetStyle() & WS_GROUP) {
            if (reached)
                break;
            group.clear();
        }
        group.push_back(sibling);
        reached = reached || sibling == control.GetSafeHwnd();
    }
    return group;
}

char GetMnemonic(std::string_view label)
{
    // Steps over "&&" as a pair, since it stands for a plain ampersand: "Save && E&xit" gives 'X'.
    // An ampersand at the very end marks nothing.
    for (size_t at = label.find('&'); at != label.npos && at + 1 < label.size(); at = label.find('&', at + 2)) {
        if (label[at + 1] != '&')
            return AnsiUpper(label[at + 1]);
    }
    return 0;
}

std::string StripMnemonic(std::string_view label)
{
    std::string shown;
    for (size_t at = 0; at < label.size(); ++at) {
        // Drops one ampersand and keeps what follows: "R&&D" becomes "R&D".
        if (label[at] == '&' && ++at == label.size())
            break;
        shown += label[at];
    }
    return shown;
}

bool IsTextClipped(const CWnd& control)
{
    const auto* const labelled = FindControl<CLabelled>(control.GetSafeHwnd());
    return labelled && labelled->IsLabelClipped();
}

const CFont& GetDialogFont()
{
    static const CFont font({"MS Sans Serif", PointsToFontHeight(8)});
    return font;
}
