/*
 * Runs an edit window on a Qt text widget that is operated through CEditor. The public calls find
 * the control by window handle and do nothing or answer empty without one. Changes are detected by
 * comparing the editor's text with the text last reported: right after a key message or
 * ReplaceSel, and in a posted call when the editor itself signals one. Setting the whole text
 * restarts that comparison and clears the modified flag.
 */
#include "platform/controls/edit.h"

#include "platform/controls/internal/control_support.h"
#include "platform/controls/internal/editors.h"
#include "platform/drawing/internal/qt_bridge.h"
#include "platform/window/internal/surface.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace {

class CEditControl : public CEdit, public CBordered {
public:
    static CEditor* GetEditor(HWND window)
    {
        const auto* const control = FindControl<CEditControl>(window);
        return control ? CEditor::Of(control->m_widget) : nullptr;
    }

    /// Tells the parent when the text is no longer what it was last told of.
    static void ReportChange(HWND window)
    {
        auto* const control = FindControl<CEditControl>(window);
        const CEditor* const editor = GetEditor(window);
        // An editor is only found through a control, so this check covers `control` as well.
        if (!editor)
            return;
        std::string text = editor->GetText();
        // One edit can lead here twice, from the key message and from the posted call; the second
        // finds equal text and sends no further EN_CHANGE.
        if (text == control->m_reportedText)
            return;
        // Both members are updated before the parent hears of it, because its handler may ask for
        // the modified flag, set new text or destroy the window.
        control->m_reportedText = std::move(text);
        control->m_modified = true;
        NotifyParent(window, EN_CHANGE);
    }

    void UpdateColors(bool focused)
    {
        if (!m_widget)
            return;
        // Starts from the application's palette each time, so the grey of a read-only field goes
        // away when it becomes editable again.
        QPalette palette = QApplication::palette();
        if (GetStyle() & ES_READONLY)
            palette.setColor(QPalette::Base, ToQColor(GetSysColor(COLOR_BTNFACE)));
        // An unfocused field keeps its selection and only hides it, by painting it in the ordinary
        // text and background colours. ES_NOHIDESEL keeps it visible.
        const bool showsSelection = focused || (GetStyle() & ES_NOHIDESEL);
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            palette.setColor(group, QPalette::Highlight,
                             showsSelection ? ToQColor(GetSysColor(COLOR_HIGHLIGHT))
                                            : palette.color(group, QPalette::Base));
            palette.setColor(group, QPalette::HighlightedText,
                             showsSelection ? ToQColor(GetSysColor(COLOR_HIGHLIGHTTEXT))
                                            : palette.color(group, QPalette::Text));
        }
        m_widget->setPalette(palette);
    }

    bool m_modified = false;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (!m_widget)
            return CEdit::WindowProc(message, wParam, lParam);
        switch (message) {
        case WM_GETTEXT:
            *FromParam<std::string>(lParam) = CEditor::Of(m_widget)->GetText();
            return 0;
        case WM_SETTEXT:
            Replace(*FromParam<const std::string_view>(lParam));
            // Replace has already recorded the new text as reported, so ReportChange would stay
            // silent; the notification is sent directly, even when the text is the same as before.
            NotifyParent(m_hWnd, EN_CHANGE);
            return 0;
        case WM_SETFONT:
            m_widget->setFont(ToQFont(GetFont()));
            return 0;
        case WM_KEYDOWN:
        case WM_CHAR:
            ForwardKeyToWidget(*m_widget, message, wParam, lParam);
            // Reports before the key message returns, without waiting for the posted call.
            ReportChange(m_hWnd);
            return 0;
        default:
            return CEdit::WindowProc(message, wParam, lParam);
        }
    }

    int OnCreate(const CREATESTRUCT& create) override
    {
        EnsureApplication();
        // The callback holds the handle, not `this`, as the window may be gone when the posted
        // call runs.
        m_widget =
            CEditor::Make(create.style, [window = m_hWnd] { PostCall(window, [window] { ReportChange(window); }); });
        m_widget->setFont(ToQFont(GetFont()));
        // Records the initial text as reported, so creation neither sends EN_CHANGE nor marks the
        // control as modified.
        Replace(create.text);
        // Needs `m_widget` to be set, since it finds the editor through the window handle. It also
        // gives the widget its first colours.
        SetReadOnly(create.style & ES_READONLY);
        HostWidget(m_hWnd, m_widget);
        return 0;
    }

    void OnNcCalcSize(CRect& rect) override
    {
        ReserveEdge(*this, rect);
        CEdit::OnNcCalcSize(rect);
    }

    void OnNcPaint() override
    {
        CEdit::OnNcPaint();
        PaintEdge(*this);
    }

    UINT OnGetDlgCode() override
    {
        const uint32_t style = GetStyle();
        // A read-only field gives up Enter even with ES_WANTRETURN, leaving the key to the default
        // button.
        const bool wantsReturn = (style & (ES_WANTRETURN | ES_READONLY)) == ES_WANTRETURN;
        // Tabbing into a long text must not put all of it at the mercy of the next key.
        return DLGC_WANTCHARS | DLGC_WANTARROWS | (style & ES_MULTILINE ? 0 : DLGC_HASSETSEL) |
               (wantsReturn ? DLGC_WANTRETURN : 0);
    }

    void OnSetFocus(HWND) override
    {
        UpdateColors(true);
        NotifyParent(m_hWnd, EN_SETFOCUS);
    }

    void OnKillFocus(HWND) override
    {
        UpdateColors(false);
        NotifyParent(m_hWnd, EN_KILLFOCUS);
    }

private:
    void Replace(std::string_view text)
    {
        CEditor* const editor = CEditor::Of(m_widget);
        editor->SetText(text);
        // Reads the text back instead of storing the argument, so a form that the editor gives it
        // is not taken for a later change.
        m_reportedText = editor->GetText();
        m_modified = false;
    }

    QPointer<QWidget> m_widget;
    // What the parent was last told of, or what the program last set.
    std::string m_reportedText;
};

const bool kRegistered = RegisterControlClass<CEditControl>(kEditClass, IDC_IBEAM);

} // namespace

bool CEdit::Create(uint32_t style, const CRect& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(kEditClass, {}, style, rect, parent, id);
}

void CEdit::LimitText(int length)
{
    if (CEditor* const editor = CEditControl::GetEditor(m_hWnd))
        editor->SetLimit(length);
}

int CEdit::GetLimitText() const
{
    const CEditor* const editor = CEditControl::GetEditor(m_hWnd);
    return editor ? editor->GetLimit() : 0;
}

void CEdit::SetReadOnly(bool readOnly)
{
    CEditor* const editor = CEditControl::GetEditor(m_hWnd);
    if (!editor)
        return;
    // The style has to change first, because UpdateColors reads ES_READONLY from it.
    ModifyStyle(ES_READONLY, readOnly ? ES_READONLY : 0);
    editor->SetReadOnly(readOnly);
    FindControl<CEditControl>(m_hWnd)->UpdateColors(HasFocus());
}

bool CEdit::GetModify() const
{
    const auto* const control = FindControl<CEditControl>(m_hWnd);
    return control && control->m_modified;
}

void CEdit::SetModify(bool modified)
{
    if (auto* const control = FindControl<CEditControl>(m_hWnd))
        control->m_modified = modified;
}

CEdit::Selection CEdit::GetSel() const
{
    const CEditor* const editor = CEditControl::GetEditor(m_hWnd);
    return editor ? editor->GetSelection() : Selection();
}

void CEdit::SetSel(int start, int end)
{
    CEditor* const editor = CEditControl::GetEditor(m_hWnd);
    if (!editor)
        return;
    // A negative start drops the selection and leaves the caret at its end, whatever `end` says.
    if (start < 0)
        start = end = editor->GetSelection().end;
    const int length = static_cast<int>(editor->GetText().size());
    // A negative end means the end of the text. With 10 characters, (0, -1) selects 0 to 10 and
    // (4, 50) selects 4 to 10.
    editor->Select(std::min(start, length), end < 0 ? length : std::min(end, length));
}

void CEdit::ReplaceSel(std::string_view text)
{
    if (CEditor* const editor = CEditControl::GetEditor(m_hWnd)) {
        editor->ReplaceSelection(text);
        // Unlike setting the whole text, this counts as an edit: if the text differs, the control
        // becomes modified and EN_CHANGE is sent.
        CEditControl::ReportChange(m_hWnd);
    }
}
