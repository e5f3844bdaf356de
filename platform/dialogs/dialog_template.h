#pragma once

#include "platform/controls/button.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/dialog_units.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/controls/static.h"
#include "platform/dialogs/dialog_ids.h"

#include <initializer_list>

// A dialog's layout is a constant beside its class. Places and sizes are x, y, width and height in dialog units, and
// the order of the controls is the tab order:
//
//     const CDialogTemplate kLoginDialog{IDD_LOGIN, "Log In", {220, 62}, {
//         FieldLabel("&Name:", 7, 7, 40),        EditText(IDC_NAME, 51, 7, 105),
//         FieldLabel("&Password:", 7, 24, 40),   EditText(IDC_PASSWORD, 51, 24, 105).With(ES_PASSWORD),
//         CheckBox(IDC_NEW_ONLY, "New &items only", 51, 43, 105),
//         OkButton(163, 7), CancelButton(163, 24), HelpButton(163, 41),
//     }};
//
// Radio buttons that follow each other are one group; `.With(WS_GROUP)` starts another.

inline constexpr int kTextHeight = 8;
inline constexpr int kCheckHeight = 10;
inline constexpr int kFieldHeight = 13;
inline constexpr int kButtonWidth = 50;
inline constexpr int kButtonHeight = 14;

/// One control of a template. Made by the functions below and adjusted by its own, which return the changed copy.
struct DialogControl {
    std::string_view className;
    UINT id = IDC_STATIC;
    std::string_view text;
    CRect rect;
    uint32_t style = 0;
    uint16_t icon = 0;
    std::vector<std::string_view> items;
    bool overlaid = false;

    DialogControl With(uint32_t styles) const;
    DialogControl Without(uint32_t styles) const;
    DialogControl Id(UINT controlId) const;
    DialogControl Hidden() const { return Without(WS_VISIBLE); }
    DialogControl Disabled() const { return With(WS_DISABLED); }
    /// What a combo box or a list box holds at the start.
    DialogControl Items(std::initializer_list<std::string_view> texts) const;
    /// Shares its place with another control on purpose; the dialog shows one of them.
    DialogControl Overlaid() const;
};

/// Text that wraps within its height.
DialogControl LText(std::string_view text, int x, int y, int width, int height = kTextHeight);
DialogControl CText(std::string_view text, int x, int y, int width, int height = kTextHeight);
/// The label beside an edit or a combo box: give it the same `y`.
DialogControl FieldLabel(std::string_view text, int x, int y, int width);
/// Text that the program fills in, in which "&" is an ordinary character.
DialogControl ValueText(UINT id, int x, int y, int width, int height = kTextHeight);
/// 22 by 20 units.
DialogControl IconControl(uint16_t icon, int x, int y);
/// A height of 1 makes it an etched line.
DialogControl StaticFrame(int x, int y, int width, int height);
DialogControl GroupBox(std::string_view text, int x, int y, int width, int height);

DialogControl PushButton(UINT id, std::string_view text, int x, int y, int width = kButtonWidth,
                         int height = kButtonHeight);
DialogControl DefPushButton(UINT id, std::string_view text, int x, int y, int width = kButtonWidth,
                            int height = kButtonHeight);
/// "OK" (the default button), "Cancel" and "&Help".
DialogControl OkButton(int x, int y);
DialogControl CancelButton(int x, int y);
DialogControl HelpButton(int x, int y);
/// The box takes 12 units of the width.
DialogControl CheckBox(UINT id, std::string_view text, int x, int y, int width);
DialogControl RadioButton(UINT id, std::string_view text, int x, int y, int width);

DialogControl EditText(UINT id, int x, int y, int width, int height = kFieldHeight);
/// With a scroll bar; Enter starts a new line.
DialogControl MultiLineEdit(UINT id, int x, int y, int width, int height);
/// Notifying and unsorted, with a vertical scroll bar when it needs one.
DialogControl ListBox(UINT id, int x, int y, int width, int height);
/// A combo box to choose from, and one that can also be typed in. Both are unsorted.
DialogControl DropList(UINT id, int x, int y, int width);
DialogControl ComboBox(UINT id, int x, int y, int width);
/// A window of a registered class, or of kPlainWindowClass for an object to subclass. It is visible; add the rest.
DialogControl CustomControl(std::string_view className, UINT id, int x, int y, int width, int height);

/// A popup opens over the middle of its owner. A modeless one shows when it is told to, or at once with WS_VISIBLE.
inline constexpr uint32_t kPopupDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;

/// Where a page lies in its parent.
struct PageAt {
    int x = 0;
    int y = 0;
};

/// Makes a layout available under its id, unless that is 0, for as long as it lives. It keeps no copy of the texts.
class CDialogTemplate {
public:
    CDialogTemplate(UINT id, std::string_view caption, CSize size, std::vector<DialogControl> controls,
                    uint32_t style = kPopupDialogStyle);
    /// A visible child without a frame: a page, a dialog bar, or the extra controls of a file dialog.
    CDialogTemplate(UINT id, PageAt place, CSize size, std::vector<DialogControl> controls);
    ~CDialogTemplate();
    CDialogTemplate(const CDialogTemplate&) = delete;
    CDialogTemplate& operator=(const CDialogTemplate&) = delete;

    static const CDialogTemplate* Find(UINT id);
    /// By id.
    static std::vector<const CDialogTemplate*> GetAll();

    UINT GetId() const { return m_id; }
    std::string_view GetCaption() const { return m_caption; }
    /// The client area, in dialog units.
    const CRect& GetRect() const { return m_rect; }
    uint32_t GetStyle() const { return m_style; }
    const std::vector<DialogControl>& GetControls() const { return m_controls; }

private:
    UINT m_id;
    std::string_view m_caption;
    CRect m_rect;
    uint32_t m_style;
    std::vector<DialogControl> m_controls;
};
