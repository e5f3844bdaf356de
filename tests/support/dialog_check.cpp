#include "tests/support/dialog_check.h"

#include "platform/core/text.h"
#include "platform/dialogs/dialog_manager.h"
#include "platform/dialogs/dialog_template.h"
#include "platform/system/paths.h"
#include "tests/support/ui_driver.h"

#include <gtest/gtest.h>

#include <set>

namespace {

bool IsFrame(const CWnd& control)
{
    // The style bits mean different things in each class, so the class is tested along with them.
    const CWnd* const object = GetControlObject(&control);
    return (dynamic_cast<const CButton*>(object) && (control.GetStyle() & BS_TYPEMASK) == BS_GROUPBOX) ||
           (dynamic_cast<const CStatic*>(object) && (control.GetStyle() & SS_TYPEMASK) == SS_BLACKFRAME);
}

bool Contains(const CRect& outer, const CRect& inner)
{
    return (outer & inner) == inner;
}

/// The inside of a group box begins below its caption.
CRect GetInside(const CWnd& frame, const CRect& rect)
{
    CRect inside = rect.Inflated(-1, -1);
    // Without a caption, a frame from 0,0 to 100,50 has the inside 1,1 to 99,49. With one, the top
    // moves down by the height of a line of text.
    if (!frame.GetWindowText().empty())
        inside.top = rect.top + GetDialogBaseUnits().cy;
    return inside;
}

std::vector<std::string> FindFaults(const CWnd& dialog, const std::set<HWND>& overlaid)
{
    std::vector<std::string> faults;
    const auto placeOf = [&](const CWnd& control) { return dialog.ScreenToClient(control.GetWindowRect()); };
    const auto nameOf = [](const CWnd& control) {
        return Format("%s %u \"%s\"", control.GetClassName(), control.GetDlgCtrlID(), control.GetWindowText());
    };
    const auto holds = [&](const CWnd& frame, const CWnd& control) {
        return IsFrame(frame) && Contains(GetInside(frame, placeOf(frame)), placeOf(control));
    };

    std::vector<const CWnd*> shown;
    for (const HWND handle : dialog.GetChildren()) {
        const CWnd& control = *CWnd::FromHandle(handle);
        if (IsTextClipped(control))
            faults.push_back(nameOf(control) + " is too small for its text");
        if (!Contains(dialog.GetClientRect(), placeOf(control)))
            faults.push_back(nameOf(control) + " lies outside");

        // Pages lie on top of each other.
        if (!(control.GetStyle() & WS_VISIBLE) || overlaid.contains(handle) || control.GetClassName() == kDialogClass)
            continue;
        // Compares with earlier controls only, so each pair is tested once. A frame may hold the
        // other control whichever of the two comes first.
        for (const CWnd* const other : shown) {
            if (!(placeOf(control) & placeOf(*other)).IsRectEmpty() && !holds(control, *other) &&
                !holds(*other, control))
                faults.push_back(nameOf(control) + " overlaps " + nameOf(*other));
        }
        shown.push_back(&control);
    }
    return faults;
}

/// A class that the program registers when it starts, or at first use, is shown as an empty list.
std::vector<DialogControl> WithStandIns(std::vector<DialogControl> controls)
{
    for (DialogControl& control : controls) {
        if (!GetClassInfo(control.className) || control.className == kPlainWindowClass) {
            control.className = kListBoxClass;
            // Only the child and visible bits are kept, since the class's own bits would mean
            // something else to a list box.
            control.style = (control.style & (WS_CHILD | WS_VISIBLE)) | WS_BORDER;
        }
    }
    return controls;
}

void CheckTemplate(const CDialogTemplate& layout)
{
    SCOPED_TRACE(Format("dialog %u \"%s\"", layout.GetId(), layout.GetCaption()));
    const std::vector<DialogControl>& controls = layout.GetControls();
    CWnd dialog;
    // A failure leaves only this function, and the remaining templates are still checked.
    ASSERT_TRUE(
        CreateDialogWindow(dialog, {0, layout.GetCaption(), layout.GetRect().Size(), WithStandIns(controls)}, nullptr));

    std::set<UINT> ids;
    std::set<HWND> overlaid;
    // Matched with the controls by position, so the children must come in the template's order; at
    // throws when there are fewer.
    const std::vector<HWND> windows = dialog.GetChildren();
    for (size_t at = 0; at < controls.size(); ++at) {
        const UINT id = controls[at].id;
        EXPECT_TRUE(id == IDC_STATIC || ids.insert(id).second) << "control id " << id << " is used twice";
        if (controls[at].overlaid)
            overlaid.insert(windows.at(at));
    }
    // FindFaults reads each control's own visible bit and so needs no dialog on screen.
    for (const std::string& fault : FindFaults(dialog, overlaid))
        ADD_FAILURE() << fault;

    dialog.ShowWindow(SW_SHOW);
    // Lets the painting finish before a picture is taken.
    Settle();
    if (const std::string directory = GetEnvironmentVariable("VANTRELL_DIALOG_PICTURES"); !directory.empty()) {
        EXPECT_TRUE(UiWindow(dialog).SavePicture(JoinPath(directory, Format("%u.png", layout.GetId()))));
    }
}

} // namespace

std::vector<std::string> FindLayoutFaults(const CWnd& dialog)
{
    return FindFaults(dialog, {});
}

void CheckEveryDialogTemplate()
{
    std::set<UINT> ids;
    for (const CDialogTemplate* const layout : CDialogTemplate::GetAll()) {
        EXPECT_TRUE(ids.insert(layout->GetId()).second) << "template id " << layout->GetId() << " is used twice";
        CheckTemplate(*layout);
    }
}
