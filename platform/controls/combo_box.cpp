/*
 * Runs a Qt combo widget behind each combo box window and keeps the items' texts and data in a
 * list beside it. The public calls find the control by window handle and answer empty or CB_ERR
 * when there is none. Changes made by the program block the widget's signals, while those of the
 * user reach the parent as posted notifications. For an owner-drawn box, a posted pass has the
 * owner paint each item into a bitmap, and the widget is given the resulting pictures.
 */
#include "platform/controls/combo_box.h"

#include "platform/controls/internal/combo_widget.h"
#include "platform/controls/internal/control_support.h"
#include "platform/controls/internal/item_list.h"
#include "platform/controls/internal/qt_text.h"
#include "platform/controls/test_access.h"
#include "platform/drawing/internal/pixels.h"
#include "platform/drawing/internal/qt_bridge.h"
#include "platform/window/internal/surface.h"

#include <QLineEdit>
#include <QPointer>

#include <utility>

namespace {

// Both bits must be compared together: CBS_DROPDOWN (2) is also contained in CBS_DROPDOWNLIST (3),
// so testing that bit alone would accept either kind.
constexpr uint32_t kKindMask = 0x3;
constexpr int kDefaultItemHeight = 15;
/// What the frame adds to the height of the field.
constexpr int kFrameHeight = 2;

// An index must mean the same item in `m_items` and in the widget, so every change to the items is
// made to both.
class CComboBoxControl : public CComboBox {
public:
    /// Null unless the window is a live combo box.
    static CComboBoxControl* Of(HWND window)
    {
        auto* const control = FindControl<CComboBoxControl>(window);
        return control && control->m_widget ? control : nullptr;
    }

    const CItemList& GetItems() const { return m_items; }
    int GetSelection() const { return m_widget->currentIndex(); }

    int Insert(int index, std::string_view text, uintptr_t data)
    {
        // The list settles the final index or refuses; the widget has to use that result, not the
        // requested index, to stay in step.
        index = m_items.Insert(index, text, data);
        if (index == CB_ERR)
            return CB_ERR;
        const int selected = GetSelection();
        // The selection stays on the same item: with item 2 selected, inserting at 1 makes it 3
        // and inserting at 3 leaves it 2. Without a selection, -1 stays -1.
        ChangeItems([&] { m_widget->insertItem(index, ToQString(text)); }, index <= selected ? selected + 1 : selected);
        return index;
    }

    // Expects an index that exists; DeleteString checks it.
    void Remove(int index)
    {
        m_items.Remove(index);
        const int selected = GetSelection();
        // With item 3 selected, removing 1 gives 2, removing 5 leaves 3, and removing 3 itself
        // leaves nothing selected.
        const int remaining = index == selected ? CB_ERR : selected - (index < selected);
        ChangeItems([&] { m_widget->removeItem(index); }, remaining);
    }

    void Clear()
    {
        m_items = {};
        // Emptying the widget resets its current index, which would otherwise be announced as
        // CBN_SELCHANGE. Typed text is not put back here, unlike in ChangeItems.
        const QSignalBlocker quiet(m_widget);
        m_widget->clear();
    }

    // An index without an item clears the selection.
    void Select(int index)
    {
        const QSignalBlocker quiet(m_widget);
        m_widget->setCurrentIndex(m_items.Has(index) ? index : CB_ERR);
    }

    // Signals stay on, so a change of index posts CBN_SELCHANGE. Picking the item that is already
    // current posts nothing.
    void PickAsUser(int index) { m_widget->setCurrentIndex(index); }

    void SetHeightOfItems(int height)
    {
        m_itemHeight = height;
        RequestPictures();
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Messages can arrive before OnCreate has made the widget or after Qt has deleted it.
        if (!m_widget)
            return CComboBox::WindowProc(message, wParam, lParam);
        switch (message) {
        case WM_GETTEXT:
            *FromParam<std::string>(lParam) = FromQString(m_widget->currentText());
            return 0;
        case WM_SETTEXT:
            SetText(*FromParam<const std::string_view>(lParam));
            return 0;
        case WM_SETFONT:
            m_widget->setFont(ToQFont(GetFont()));
            RequestPictures();
            return 0;
        case WM_SYSKEYDOWN:
            // Alt+Down and Alt+Up open the list; other Alt keys go to the base class.
            if (wParam != VK_DOWN && wParam != VK_UP)
                break;
            m_widget->showPopup();
            return 0;
        case WM_KEYDOWN:
        case WM_CHAR:
            ForwardKeyToWidget(*m_widget, message, wParam, lParam);
            return 0;
        }
        return CComboBox::WindowProc(message, wParam, lParam);
    }

    int OnCreate(const CREATESTRUCT& create) override
    {
        EnsureApplication();
        m_widget = new CComboWidget((create.style & kKindMask) == CBS_DROPDOWN);
        m_widget->setFont(ToQFont(GetFont()));
        // Posting lets the widget finish its own work before the parent's handler runs. The call
        // keeps the handle, not `this`, because the window may be gone by then.
        const auto poster = [window = m_hWnd](int code) {
            return [window, code] { PostCall(window, [window, code] { NotifyParent(window, code); }); };
        };
        QObject::connect(m_widget, &QComboBox::currentIndexChanged, m_widget, poster(CBN_SELCHANGE));
        // Qt emits textEdited for the user's edits only, so SetText causes no CBN_EDITCHANGE.
        if (m_widget->isEditable())
            QObject::connect(m_widget->lineEdit(), &QLineEdit::textEdited, m_widget, poster(CBN_EDITCHANGE));
        HostWidget(m_hWnd, m_widget);
        return 0;
    }

    // The pictures are as wide as the client area, so a new size makes them stale.
    void OnSize(SizeType, int, int) override { RequestPictures(); }
    UINT OnGetDlgCode() override { return DLGC_WANTARROWS | DLGC_WANTCHARS; }
    void OnKillFocus(HWND) override { NotifyParent(m_hWnd, CBN_KILLFOCUS); }

    void OnSetFocus(HWND) override
    {
        // Arriving by keyboard selects the text for overtyping. With the left button down, the
        // selection is left to the click.
        if (m_widget && m_widget->isEditable() && !IsKeyDown(VK_LBUTTON))
            m_widget->lineEdit()->selectAll();
        NotifyParent(m_hWnd, CBN_SETFOCUS);
    }

private:
    /// Left alone, Qt would select a neighbour or the first item, and replace what has been typed.
    template <class Change>
    void ChangeItems(Change change, int selection)
    {
        const QSignalBlocker quiet(m_widget);
        // Must be read before the change. If "Bolt" is selected but the field reads "Bolts", the
        // text counts as typed and is put back; text equal to the selected item follows the
        // selection.
        const bool wasTyped = GetSelection() == CB_ERR || m_widget->currentText() != m_widget->itemText(GetSelection());
        const QString typed = m_widget->currentText();
        change();
        m_widget->setCurrentIndex(selection);
        if (wasTyped)
            m_widget->setEditText(typed);
        RequestPictures();
    }

    void SetText(std::string_view text)
    {
        // Selecting replaces the text of the field, so it has to come before setEditText. Without
        // an exact match the selection is cleared; a field that cannot be edited then stays empty,
        // as setEditText works only on an editable one.
        Select(m_items.FindExact(CB_ERR, text));
        m_widget->setEditText(ToQString(text));
    }

    void RequestPictures()
    {
        // The flag merges requests: inserting fifty items in a row posts one drawing pass. It is
        // left untouched for a box that is not owner-drawn.
        if (!(GetStyle() & CBS_OWNERDRAWFIXED) || std::exchange(m_picturesRequested, true))
            return;
        PostCall(m_hWnd, [window = m_hWnd] { DrawPictures(window); });
    }

    /// The owner's handler may change the list or destroy the window.
    static void DrawPictures(HWND window)
    {
        // Cleared before drawing starts, so that a change made by the owner's handler during this
        // pass posts another one.
        if (CComboBoxControl* const control = Of(window))
            control->m_picturesRequested = false;
        // The control is looked up again at each step rather than kept, and the bound is the
        // current list, not a count taken beforehand.
        for (int index = 0; Of(window) && Of(window)->m_items.Has(index); ++index) {
            const QImage normal = DrawPicture(window, index, 0);
            const QImage selected = DrawPicture(window, index, ODS_SELECTED);
            if (CComboBoxControl* const control = Of(window))
                control->m_widget->SetPictures(index, normal, selected);
        }
    }

    static QImage DrawPicture(HWND window, int index, UINT state)
    {
        const CComboBoxControl* const control = Of(window);
        // Without a control the rectangle is empty, so the return below also guards the uses of
        // `control` further down.
        const CRect rect(0, 0, control ? control->GetClientRect().Width() : 0, control ? control->m_itemHeight : 0);
        CBitmap picture;
        if (rect.IsRectEmpty() || !picture.CreateCompatibleBitmap(rect.Size()))
            return {};
        CMemoryDC dc(picture);
        // Gives the owner a painted background, even if its handler draws only text.
        dc.FillSolidRect(rect, GetSysColor(COLOR_WINDOW));
        dc.SelectObject(control->GetFont());
        const UINT id = control->GetDlgCtrlID();
        DRAWITEMSTRUCT item{
            ODT_COMBOBOX, id, index, ODA_DRAWENTIRE, state, window, &dc, rect, control->GetItemData(index)};
        // `control` must not be used after this call, since the handler may have destroyed the
        // window.
        SendToParent(window, WM_DRAWITEM, id, ToParam(&item));
        // A deep copy, because the bitmap ends with this function.
        return picture.GetPixels()->image.copy();
    }

    // Becomes null by itself when Qt deletes the widget.
    QPointer<CComboWidget> m_widget;
    CItemList m_items;
    int m_itemHeight = kDefaultItemHeight;
    bool m_picturesRequested = false;
};

const bool kRegistered = RegisterControlClass<CComboBoxControl>(kComboBoxClass);

const CItemList& GetItems(HWND window)
{
    // Stands in for a missing control, so that the reading calls need no check of their own.
    static const CItemList none;
    const auto* const control = CComboBoxControl::Of(window);
    return control ? control->GetItems() : none;
}

} // namespace

int CComboBox::GetCount() const
{
    return GetItems(m_hWnd).GetCount();
}

int CComboBox::AddString(std::string_view text, uintptr_t data)
{
    // Only this call honours CBS_SORT; InsertString puts an item where it is told, even in a
    // sorted box.
    return InsertString(GetStyle() & CBS_SORT ? GetItems(m_hWnd).FindSortedPlace(text) : -1, text, data);
}

int CComboBox::InsertString(int index, std::string_view text, uintptr_t data)
{
    auto* const control = CComboBoxControl::Of(m_hWnd);
    return control ? control->Insert(index, text, data) : CB_ERR;
}

int CComboBox::DeleteString(int index)
{
    if (!GetItems(m_hWnd).Has(index))
        return CB_ERR;
    CComboBoxControl::Of(m_hWnd)->Remove(index);
    return GetCount();
}

void CComboBox::ResetContent()
{
    if (auto* const control = CComboBoxControl::Of(m_hWnd))
        control->Clear();
}

std::string CComboBox::GetLBText(int index) const
{
    return GetItems(m_hWnd).Get(index).text;
}

uintptr_t CComboBox::GetItemData(int index) const
{
    return GetItems(m_hWnd).Get(index).data;
}

int CComboBox::FindString(int after, std::string_view prefix) const
{
    return GetItems(m_hWnd).FindPrefix(after, prefix);
}

int CComboBox::FindStringExact(int after, std::string_view text) const
{
    return GetItems(m_hWnd).FindExact(after, text);
}

int CComboBox::SelectString(int after, std::string_view prefix)
{
    const int index = FindString(after, prefix);
    return index == CB_ERR ? CB_ERR : SetCurSel(index);
}

int CComboBox::GetCurSel() const
{
    const auto* const control = CComboBoxControl::Of(m_hWnd);
    return control ? control->GetSelection() : CB_ERR;
}

int CComboBox::SetCurSel(int index)
{
    if (auto* const control = CComboBoxControl::Of(m_hWnd))
        control->Select(index);
    // Reports the selection that resulted: CB_ERR after an index without an item, and also after
    // -1 has cleared the selection as asked.
    return GetCurSel();
}

void CComboBox::SetItemHeight(int index, int height)
{
    auto* const control = CComboBoxControl::Of(m_hWnd);
    if (!control)
        return;
    // Item height affects only the pictures. For the field the window itself is resized: a height
    // of 15 makes it 17 pixels high, frame included.
    if (index >= 0)
        control->SetHeightOfItems(height);
    else
        SetWindowPos(HWND_TOP, 0, 0, GetWindowRect().Width(), height + kFrameHeight,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool CComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message != WM_DRAWITEM)
        return CWnd::OnChildNotify(message, wParam, lParam, result);
    // The structure lives in DrawPicture's frame, so DrawItem must not keep its address or the
    // device context in it.
    DrawItem(*FromParam<const DRAWITEMSTRUCT>(lParam));
    return true;
}

void PickComboBoxItem(HWND comboBox, int index)
{
    if (auto* const control = CComboBoxControl::Of(comboBox))
        control->PickAsUser(index);
}
