/*
 * Shows a message box whose buttons, icon and size are worked out at run time. WndMessageBoxEx
 * either hands over to the system's box or runs CMessageBoxDlg modally. The constructor completes
 * the options, then OnInitDialog has Measure collect pixel sizes and LayOut place the window,
 * text, icon and buttons from them. The chosen button's id travels through OnCommand and EndDialog
 * back to the caller as the result.
 */
#include "toolkit/utilw/message_box_dlg.h"

#include "platform/dialogs/dialog_template.h"
#include "platform/dialogs/modal_scope.h"
#include "platform/drawing/dc.h"
#include "platform/drawing/pictures.h"
#include "platform/window/metrics.h"
#include "toolkit/3d/dialog_3d.h"

#include <algorithm>
#include <array>

namespace {

constexpr size_t kMaxButtons = 5;

// clang-format off
const CDialogTemplate kLayout{IDD_MESSAGE_BOX, "Error", {122, 52}, {
    ValueText(IDC_BOX_TEXT, 36, 14, 70),
    IconControl(0, 7, 11).Id(IDC_BOX_ICON),
}};
// clang-format on

/// In pixels.
struct Measures {
    int lineHeight = 0;
    int margin = 0;
    int captionWidth = 0;
    // Zero means that there is no icon, and LayOut then reserves no column for it.
    int iconSize = 0;
    CSize text;
    int buttonHeight = 0;
    std::vector<int> buttonWidths;
};

class CMessageBoxDlg : public CDialog3D {
public:
    CMessageBoxDlg(CWnd* owner, std::string_view text, std::string_view caption, UINT type, MessageBoxOptions options);

private:
    bool OnInitDialog() override;
    bool OnCommand(UINT id, int code, HWND control) override;

    Measures Measure() const;
    void LayOut(const Measures& measures);
    void CreateButtons(const Measures& measures, CPoint first);
    void FocusDefaultButton();

    std::string m_text;
    std::string m_caption;
    UINT m_type;
    MessageBoxOptions m_options;
    std::array<CButton, kMaxButtons> m_buttons;
};

CMessageBoxDlg::CMessageBoxDlg(CWnd* owner, std::string_view text, std::string_view caption, UINT type,
                               MessageBoxOptions options)
    : CDialog3D(IDD_MESSAGE_BOX, owner), m_text(text), m_caption(caption), m_type(type), m_options(std::move(options))
{
    // The caller's own buttons replace the set that the type asks for; they are not added to it.
    if (m_options.buttons.empty()) {
        for (const int id : GetMessageBoxButtons(type))
            m_options.buttons.push_back({id, std::string(GetMessageBoxButtonLabel(id))});
    }
    // CreateButtons uses the same index for m_buttons, which has room for five, so further entries
    // are cut off here.
    m_options.buttons.resize(std::min(m_options.buttons.size(), kMaxButtons));
    if (!CPictureTable::Find(PictureKind::Icon, m_options.icon))
        m_options.icon = GetMessageBoxIcon(type);
}

bool CMessageBoxDlg::OnInitDialog()
{
    CDialog3D::OnInitDialog();
    // Stored before the text is tested, so the caller gets the handle even when the box closes
    // straight away.
    if (m_options.window)
        *m_options.window = m_hWnd;
    if (m_text.empty()) {
        EndDialog(IDCANCEL);
        return false;
    }
    if (!m_caption.empty())
        SetWindowText(m_caption);
    SetDlgItemText(IDC_BOX_TEXT, m_text);
    GetControl<CStatic>(IDC_BOX_ICON).SetIcon(m_options.icon);
    GetControl(IDC_BOX_ICON).ShowWindow(m_options.icon ? SW_SHOW : SW_HIDE);

    LayOut(Measure());
    // The close command acts as Cancel, so it is available only if such a button was created.
    // LayOut must have run by now, as it makes the buttons.
    EnableCloseCommand(GetDlgItem(IDCANCEL));
    FocusDefaultButton();
    // False keeps the focus set above; true would let the dialog manager move it to the first
    // control.
    return false;
}

bool CMessageBoxDlg::OnCommand(UINT id, int code, HWND control)
{
    // Escape sends this id even where no Cancel button exists, and without this test it would
    // close a box that demands an answer.
    if (id == IDCANCEL && !GetDlgItem(IDCANCEL))
        return true;
    if ((id < IDOK || id > IDNO) && id != kMessageBoxOtherId)
        return CDialog3D::OnCommand(id, code, control);
    EndDialog(id);
    return true;
}

Measures CMessageBoxDlg::Measure() const
{
    constexpr int kTextSlack = 10;
    constexpr int kNarrowestButtonUnits = 30;
    // A bevelled button needs more room around its label than the line height alone gives.
    constexpr int kLowestButton = MapDialogPoint({0, kButtonHeight}).y;

    CScreenDC dc;
    dc.SelectObject(GetDialogFont());
    const TEXTMETRIC metrics = dc.GetTextMetrics();
    Measures m;
    m.lineHeight = metrics.tmHeight;
    m.margin = 2 * metrics.tmAveCharWidth;
    m.captionWidth = m_caption.empty() ? 0 : 2 * m.margin + dc.GetTextExtent(m_caption).cx;
    m.iconSize = m_options.icon ? GetSystemMetrics(SM_CXICON) : 0;

    CRect text(0, 0, GetSystemMetrics(SM_CXFULLSCREEN) * 6 / 10, 0);
    // DT_CALCRECT draws nothing. It wraps the text at 60 per cent of the screen width, 1152 of
    // 1920 pixels, and changes the rectangle to the size actually needed.
    dc.DrawText(m_text, text, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    m.text = {text.Width() + kTextSlack, text.Height()};

    m.buttonHeight = std::max(m.lineHeight * 7 / 5, kLowestButton);
    for (const MessageBoxButton& button : m_options.buttons) {
        m.buttonWidths.push_back(
            std::max(m.margin + dc.GetTextExtent(button.label).cx, MapDialogPoint({kNarrowestButtonUnits, 0}).x));
    }
    return m;
}

void CMessageBoxDlg::LayOut(const Measures& m)
{
    const int frame = GetSystemMetrics(SM_CXDLGFRAME);
    const int iconColumn = m.iconSize ? m.iconSize + m.margin : 0;
    // Starts at minus one margin because the loop adds one after each button, including the last.
    // Two buttons of 80 with a margin of 12 make 172.
    int buttons = -m.margin;
    for (const int width : m.buttonWidths)
        buttons += width + m.margin;

    const int buttonRow = buttons + 2 * m.margin;
    const int textRow = iconColumn + m.text.cx + 2 * m.margin;
    const int titleRow = m.captionWidth + GetSystemMetrics(SM_CXSIZE);
    // Decides between two arrangements. With those two buttons the row needs 196; a text 100 wide
    // needs 124, so without a longer caption the buttons are the wide part and, if there is an
    // icon, start beside it. Otherwise they are centred under the text.
    const bool narrowButtons = buttonRow < std::max(m.text.cx + 2 * m.margin, m.captionWidth);
    const bool buttonsBesideIcon = !narrowButtons && m.iconSize;

    // A short text must not push the icon against the caption.
    const int bodyHeight = std::max(m.text.cy, m.iconSize - m.lineHeight / 2);
    // The outer size, frame and caption included. The two and a half lines are the space above the
    // body, between body and buttons, and below the buttons.
    const CSize size{
        2 * frame + (buttonsBesideIcon ? buttonRow + 2 * m.iconSize : std::max({textRow, titleRow, buttonRow})),
        m.lineHeight * 5 / 2 + m.buttonHeight + bodyHeight + GetSystemMetrics(SM_CYCAPTION) + 2 * frame,
    };
    // A box wider than the screen starts at the left edge, so that its beginning stays visible.
    MoveWindow(std::max(GetSystemMetrics(SM_CXFULLSCREEN) / 2 - size.cx / 2, 0),
               GetSystemMetrics(SM_CYFULLSCREEN) / 2 - size.cy / 2, size.cx, size.cy);

    const int firstButton = buttonsBesideIcon ? iconColumn : (size.cx - buttons) / 2;
    // Children are placed in client coordinates, so the frame counted in the window's width is
    // taken off again.
    CreateButtons(m, {firstButton - frame, bodyHeight + 2 * m.lineHeight});

    // Beside an icon of 32 the first button starts at 44, and the text begins halfway along it, at
    // 84. Without an icon it lines up with the first button.
    const int textLeft =
        narrowButtons ? m.margin + iconColumn : firstButton + (buttonsBesideIcon ? m.buttonWidths.front() / 2 : 0);
    // Text and icon are each centred on the body. With a line of 16, a text of 16 and an icon of
    // 32 the body is 24 high, which puts the text at 20 and the icon at 12.
    GetControl(IDC_BOX_TEXT).MoveWindow(CRect({textLeft, m.lineHeight + (bodyHeight - m.text.cy) / 2}, m.text));
    GetControl(IDC_BOX_ICON).MoveWindow(m.margin, m.lineHeight + (bodyHeight - m.iconSize) / 2, m.iconSize, m.iconSize);
}

void CMessageBoxDlg::CreateButtons(const Measures& m, CPoint first)
{
    CPoint corner = first;
    for (size_t i = 0; i < m_options.buttons.size(); ++i) {
        m_buttons[i].Create(m_options.buttons[i].label, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                            CRect(corner, {m.buttonWidths[i], m.buttonHeight}), this, m_options.buttons[i].id);
        m_buttons[i].SetFont(GetDialogFont(), false);
        corner.x += m.buttonWidths[i] + m.margin;
    }
}

void CMessageBoxDlg::FocusDefaultButton()
{
    // Turns the flag into an index: MB_DEFBUTTON3 is 0x200, which divided by 0x100 gives 2. A
    // number beyond the last button falls back to the first.
    const size_t number = (m_type & MB_DEFMASK) / MB_DEFBUTTON2;
    CButton& button = m_buttons[number < m_options.buttons.size() ? number : 0];
    SetDefID(button.GetDlgCtrlID());
    button.SetFocus();
}

} // namespace

int WndMessageBox(CWnd* owner, std::string_view text, std::string_view caption, UINT type)
{
    return WndMessageBoxEx(owner, text, caption, type, {});
}

int WndMessageBoxEx(CWnd* owner, std::string_view text, std::string_view caption, UINT type,
                    const MessageBoxOptions& options)
{
    // This combination goes to the system's own box, which knows nothing of the options: custom
    // buttons, icon and the window handle are not used.
    if ((type & MB_SYSTEMMODAL) && (type & MB_ICONMASK) == MB_ICONHAND)
        return MessageBox(owner, text, caption, type);
    // Declared outside the condition so that it lasts until DoModal has returned.
    CModalScope otherWindows;
    if (type & MB_SYSTEMMODAL)
        otherWindows.BlockAll();
    return CMessageBoxDlg(owner, text, caption, type, options).DoModal();
}
