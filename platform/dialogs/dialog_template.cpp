#include "platform/dialogs/dialog_template.h"

#include <algorithm>

namespace {

constexpr CSize kIconSize{22, 20};

std::vector<const CDialogTemplate*>& GetRegistry()
{
    static std::vector<const CDialogTemplate*> templates;
    return templates;
}

DialogControl MakeControl(std::string_view className, UINT id, std::string_view text, CPoint place, CSize size,
                          uint32_t style)
{
    return {className, id, text, {place, size}, WS_CHILD | WS_VISIBLE | style};
}

} // namespace

DialogControl DialogControl::With(uint32_t styles) const
{
    DialogControl changed = *this;
    changed.style |= styles;
    return changed;
}

DialogControl DialogControl::Without(uint32_t styles) const
{
    DialogControl changed = *this;
    changed.style &= ~styles;
    return changed;
}

DialogControl DialogControl::Id(UINT controlId) const
{
    DialogControl changed = *this;
    changed.id = controlId;
    return changed;
}

DialogControl DialogControl::Items(std::initializer_list<std::string_view> texts) const
{
    DialogControl changed = *this;
    changed.items = texts;
    return changed;
}

DialogControl DialogControl::Overlaid() const
{
    DialogControl changed = *this;
    changed.overlaid = true;
    return changed;
}

DialogControl LText(std::string_view text, int x, int y, int width, int height)
{
    return MakeControl(kStaticClass, IDC_STATIC, text, {x, y}, {width, height}, SS_LEFT);
}

DialogControl CText(std::string_view text, int x, int y, int width, int height)
{
    return LText(text, x, y, width, height).With(SS_CENTER);
}

DialogControl FieldLabel(std::string_view text, int x, int y, int width)
{
    return LText(text, x, y, width, kFieldHeight).With(SS_CENTERIMAGE);
}

DialogControl ValueText(UINT id, int x, int y, int width, int height)
{
    // A single line that is too long is cut at the edge, not at the last word that fits.
    const uint32_t oneLine = height < 2 * kTextHeight ? SS_CENTERIMAGE : 0;
    return LText({}, x, y, width, height).Id(id).With(SS_NOPREFIX | oneLine);
}

DialogControl IconControl(uint16_t icon, int x, int y)
{
    DialogControl control = MakeControl(kStaticClass, IDC_STATIC, {}, {x, y}, kIconSize, SS_ICON);
    control.icon = icon;
    return control;
}

DialogControl StaticFrame(int x, int y, int width, int height)
{
    return MakeControl(kStaticClass, IDC_STATIC, {}, {x, y}, {width, height}, SS_BLACKFRAME);
}

DialogControl GroupBox(std::string_view text, int x, int y, int width, int height)
{
    return MakeControl(kButtonClass, IDC_STATIC, text, {x, y}, {width, height}, BS_GROUPBOX);
}

DialogControl PushButton(UINT id, std::string_view text, int x, int y, int width, int height)
{
    return MakeControl(kButtonClass, id, text, {x, y}, {width, height}, BS_PUSHBUTTON | WS_TABSTOP);
}

DialogControl DefPushButton(UINT id, std::string_view text, int x, int y, int width, int height)
{
    return PushButton(id, text, x, y, width, height).With(BS_DEFPUSHBUTTON);
}

DialogControl OkButton(int x, int y)
{
    return DefPushButton(IDOK, "OK", x, y);
}

DialogControl CancelButton(int x, int y)
{
    return PushButton(IDCANCEL, "Cancel", x, y);
}

DialogControl HelpButton(int x, int y)
{
    return PushButton(IDHELP, "&Help", x, y);
}

DialogControl CheckBox(UINT id, std::string_view text, int x, int y, int width)
{
    return MakeControl(kButtonClass, id, text, {x, y}, {width, kCheckHeight}, BS_AUTOCHECKBOX | WS_TABSTOP);
}

DialogControl RadioButton(UINT id, std::string_view text, int x, int y, int width)
{
    return MakeControl(kButtonClass, id, text, {x, y}, {width, kCheckHeight}, BS_AUTORADIOBUTTON | WS_TABSTOP);
}

DialogControl EditText(UINT id, int x, int y, int width, int height)
{
    return MakeControl(kEditClass, id, {}, {x, y}, {width, height}, WS_BORDER | WS_TABSTOP);
}

DialogControl MultiLineEdit(UINT id, int x, int y, int width, int height)
{
    return EditText(id, x, y, width, height).With(ES_MULTILINE | ES_WANTRETURN | WS_VSCROLL);
}

DialogControl ListBox(UINT id, int x, int y, int width, int height)
{
    return MakeControl(kListBoxClass, id, {}, {x, y}, {width, height},
                       LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP);
}

DialogControl DropList(UINT id, int x, int y, int width)
{
    return MakeControl(kComboBoxClass, id, {}, {x, y}, {width, kFieldHeight}, CBS_DROPDOWNLIST | WS_TABSTOP);
}

DialogControl ComboBox(UINT id, int x, int y, int width)
{
    return MakeControl(kComboBoxClass, id, {}, {x, y}, {width, kFieldHeight}, CBS_DROPDOWN | WS_TABSTOP);
}

DialogControl CustomControl(std::string_view className, UINT id, int x, int y, int width, int height)
{
    return MakeControl(className, id, {}, {x, y}, {width, height}, 0);
}

CDialogTemplate::CDialogTemplate(UINT id, std::string_view caption, CSize size, std::vector<DialogControl> controls,
                                 uint32_t style)
    : m_id(id), m_caption(caption), m_rect({}, size), m_style(style), m_controls(std::move(controls))
{
    if (id != 0)
        GetRegistry().push_back(this);
}

CDialogTemplate::CDialogTemplate(UINT id, PageAt place, CSize size, std::vector<DialogControl> controls)
    : CDialogTemplate(id, {}, size, std::move(controls), WS_CHILD | WS_VISIBLE)
{
    m_rect.OffsetRect(place.x, place.y);
}

CDialogTemplate::~CDialogTemplate()
{
    if (m_id != 0)
        std::erase(GetRegistry(), this);
}

const CDialogTemplate* CDialogTemplate::Find(UINT id)
{
    const auto found = std::ranges::find(GetRegistry(), id, &CDialogTemplate::GetId);
    return found == GetRegistry().end() ? nullptr : *found;
}

std::vector<const CDialogTemplate*> CDialogTemplate::GetAll()
{
    std::vector<const CDialogTemplate*> all = GetRegistry();
    std::ranges::sort(all, {}, &CDialogTemplate::GetId);
    return all;
}
