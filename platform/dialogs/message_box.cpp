/*
 * Builds message boxes from our own controls, laid out to fit each text. MessageBox copies the
 * strings, finds the owner and runs a CMessageBox, which measures the text, puts icon, text and
 * buttons into a template in dialog units, and runs it as a modal dialog. Whatever ends the box,
 * the result is an id among its buttons. For MB_SYSTEMMODAL a CModalScope around the run blocks
 * the program's other windows.
 */
#include "platform/dialogs/message_box.h"

#include "platform/dialogs/dialog.h"
#include "platform/dialogs/dialog_template.h"
#include "platform/dialogs/modal_scope.h"
#include "platform/drawing/dc.h"
#include "platform/drawing/pictures.h"
#include "platform/window/metrics.h"

#include <algorithm>

namespace {

// In dialog units.
constexpr int kMargin = 7;
constexpr int kGap = 4;
constexpr int kIconColumn = 30;
constexpr int kIconHeight = 20;
constexpr int kWidestText = 280;
/// The caption shares its bar with the desktop's buttons, and is drawn in a larger font than ours.
constexpr int kCaptionExtra = 50;
constexpr int kCaptionUnitsPerCharacter = 5;

/// Rounds up, with a unit to spare for the way back.
CSize ToDialogUnits(CSize pixels)
{
    // The base units span 4 dialog units across and 8 down. With a base of 7 by 16 pixels, 100 by
    // 32 pixels give 57 + 2 = 59 by 16 + 1 = 17 units.
    return {pixels.cx * 4 / GetDialogBaseUnits().cx + 2, pixels.cy * 8 / GetDialogBaseUnits().cy + 1};
}

/// A text too large for the screen goes into an edit that scrolls.
DialogControl MakeTextControl(std::string_view text, int x)
{
    CScreenDC dc;
    dc.SelectObject(GetDialogFont());
    CRect wrapped = MapDialogRect({0, 0, kWidestText, 0});
    // DT_CALCRECT draws nothing: it sets the height, narrows the rectangle to a short text, and
    // widens it for a word that does not fit.
    dc.DrawText(text, wrapped, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    const CSize size = ToDialogUnits(wrapped.Size());
    // The rest of the screen is left for the icon, buttons and frame.
    const CSize most = ToDialogUnits({GetSystemMetrics(SM_CXSCREEN) * 4 / 5, GetSystemMetrics(SM_CYSCREEN) * 2 / 3});

    if (size.cx > most.cx || size.cy > most.cy) {
        // A text may be too wide yet low, so the edit gets at least four field heights. The upper
        // bound is raised likewise, because std::clamp needs its bounds in order.
        const int height = std::clamp(size.cy, 4 * kFieldHeight, std::max(most.cy, 4 * kFieldHeight));
        DialogControl edit = MultiLineEdit(kMessageBoxTextId, x, kMargin, kWidestText, height).With(ES_READONLY);
        edit.text = text;
        return edit;
    }
    // Centres a low text on the height of an icon: one of 8 units starts at 7 + (20 - 8) / 2 = 13.
    const int y = kMargin + std::max(kIconHeight - size.cy, 0) / 2;
    // Matches DT_NOPREFIX in the measuring, so that an "&" in the text is shown.
    return LText(text, x, y, size.cx, size.cy).Id(kMessageBoxTextId).With(SS_NOPREFIX);
}

class CMessageBox : public CDialog {
public:
    CMessageBox(CWnd* owner, UINT type) : CDialog(0, owner), m_type(type), m_buttons(GetMessageBoxButtons(type))
    {
        // IDOK and IDCANCEL lie outside this range and arrive through OnOK and OnCancel.
        AddCommandRange(IDABORT, IDNO, [this](UINT id) { EndDialog(static_cast<int>(id)); });
    }

    int Run(std::string_view text, std::string_view caption)
    {
        std::vector<DialogControl> controls;
        const uint16_t icon = GetMessageBoxIcon(m_type);
        if (icon)
            controls.push_back(IconControl(icon, kMargin, kMargin).Id(kMessageBoxIconId));
        controls.push_back(MakeTextControl(text, kMargin + (icon ? kIconColumn : 0)));

        // Read before the buttons are added, while the text is still the last control.
        const CRect textRect = controls.back().rect;
        // Gaps stand only between buttons, so the last one is taken off.
        const int rowWidth = static_cast<int>(m_buttons.size()) * (kButtonWidth + kGap) - kGap;
        const int captionWidth = kCaptionExtra + static_cast<int>(caption.size()) * kCaptionUnitsPerCharacter;
        // Twenty characters of caption ask for 50 + 20 * 5 = 150 units. The caption can widen the
        // box to 280 at most, while text and buttons count in full.
        const int width =
            std::max({textRect.right + kMargin, rowWidth + 2 * kMargin, std::min(captionWidth, kWidestText)});
        const int rowTop = std::max(textRect.bottom, kMargin + kIconHeight) + kMargin;
        int x = (width - rowWidth) / 2;
        for (const int id : m_buttons) {
            controls.push_back(PushButton(id, GetMessageBoxButtonLabel(id), x, rowTop));
            x += kButtonWidth + kGap;
        }

        const int answer = RunModal({0, caption, {width, rowTop + kButtonHeight + kMargin}, std::move(controls)});
        // A box destroyed with its owner may return an id that it has no button for.
        return Offers(answer) ? answer : GetSafestAnswer();
    }

    void OnOK() override
    {
        if (Offers(IDOK))
            EndDialog(IDOK);
    }

    void OnCancel() override
    {
        // Yes/No and Abort/Retry/Ignore have neither Cancel nor OK, so there the user has to pick
        // a button.
        if (CanBeDismissed())
            EndDialog(GetSafestAnswer());
    }

protected:
    bool OnInitDialog() override
    {
        // MB_DEFBUTTON2 is one step: 0x0100 / 0x0100 = 1, the second button. A place beyond the
        // row falls back to the first.
        const size_t place = (m_type & MB_DEFMASK) / MB_DEFBUTTON2;
        const int defaultButton = m_buttons[place < m_buttons.size() ? place : 0];
        SetDefID(defaultButton);
        GetControl(defaultButton).SetFocus();
        EnableCloseCommand(CanBeDismissed());
        // False, because the focus has been set here.
        return false;
    }

private:
    bool Offers(int id) const { return std::ranges::count(m_buttons, id) != 0; }
    bool CanBeDismissed() const { return Offers(IDCANCEL) || Offers(IDOK); }

    int GetSafestAnswer() const
    {
        // Ordered by how little each answer sets going. A box with none of these has OK alone.
        for (const int id : {IDCANCEL, IDNO, IDABORT}) {
            if (Offers(id))
                return id;
        }
        return IDOK;
    }

    UINT m_type;
    std::vector<int> m_buttons;
};

} // namespace

std::vector<int> GetMessageBoxButtons(UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE:
        return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL:
        return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
        return {IDYES, IDNO};
    case MB_RETRYCANCEL:
        return {IDRETRY, IDCANCEL};
    default:
        return {IDOK};
    }
}

std::string_view GetMessageBoxButtonLabel(int id)
{
    constexpr std::string_view kLabels[] = {"OK", "Cancel", "&Abort", "&Retry", "&Ignore", "&Yes", "&No"};
    // The labels must stay in the order of the ids, starting at IDOK. Other ids get an empty
    // label.
    return id >= IDOK && id <= IDNO ? kLabels[id - IDOK] : std::string_view();
}

uint16_t GetMessageBoxIcon(UINT type)
{
    switch (type & MB_ICONMASK) {
    case 0:
        return 0;
    case MB_ICONHAND:
        return IDI_HAND;
    case MB_ICONEXCLAMATION:
        return IDI_EXCLAMATION;
    case MB_ICONASTERISK:
        return IDI_ASTERISK;
    default:
        return IDI_QUESTION;
    }
}

int MessageBox(CWnd* owner, std::string_view text, std::string_view caption, UINT type)
{
    // The caller's strings may belong to something that goes away while the box is up.
    const std::string shownText(text);
    const std::string shownCaption(caption.empty() ? "Error" : caption);
    // The owner is sought before BlockAll, since without a given parent FindModalOwner accepts
    // only enabled windows.
    CMessageBox box(FindModalOwner(owner), type);
    if (!(type & MB_SYSTEMMODAL))
        return box.Run(shownText, shownCaption);

    CModalScope everything;
    // The box has no window yet, so it is not blocked itself.
    everything.BlockAll();
    const int answer = box.Run(shownText, shownCaption);
    everything.Release();
    everything.RestoreFocus();
    return answer;
}
