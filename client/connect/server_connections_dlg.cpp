/*
 * Edits a private copy of the connection definitions beside a list box of their names. The list
 * box and m_defs share their positions, except that a new definition stands at the end without an
 * entry until its name is typed. Names go into the current definition at each keystroke, while its
 * address stays in the page until StoreCurrent fetches it, so that must succeed before another
 * definition is shown or the list is saved.
 */
#include "client/connect/server_connections_dlg.h"

#include "platform/core/string_table.h"
#include "platform/dialogs/dialog_template.h"
#include "toolkit/misc/error_box.h"
#include "toolkit/misc/window_helpers.h"

namespace {

constexpr int kNoNameText = 1137;

const CStringTable kStrings{{kNoNameText, "Please enter a name for this connection"}};

constexpr char kNotSavedText[] = "The connections could not be written to the configuration file (VANTRELL.INI).";

constexpr UINT IDD_SERVER_CONNECTIONS = 113;
constexpr UINT IDC_DELETE = 3;
constexpr UINT IDC_NEW = 4;

// The shared buttons come first, so that Tab leads from the type into its page and from there to OK.
// clang-format off
const CDialogTemplate kLayout{IDD_SERVER_CONNECTIONS, "Server Connections", {323, 155}, {
    OkButton(158, 134), CancelButton(212, 134), HelpButton(266, 134),
    GroupBox("Conn&ection", 7, 7, 118, 120),
    ListBox(CServerConnectionsDlg::kListId, 14, 19, 104, 83),
    PushButton(IDC_NEW, "&New", 14, 106), PushButton(IDC_DELETE, "De&lete", 68, 106),
    GroupBox("Configuration", 132, 7, 184, 120),
    FieldLabel("N&ame:", 139, 19, 52), EditText(CServerConnectionsDlg::kNameId, 195, 19, 114),
    FieldLabel("&Type:", 139, 36, 52), CAddressPages::TypeList(CServerConnectionsDlg::kTypeId, 195, 36, 114),
    CAddressPages::Place(139, 53),
}};
// clang-format on

constexpr int kMaxNameLength = 32;

} // namespace

void CServerConnectionsDlg::Run(CWnd* parent, int index)
{
    MakeSelfOwned<CServerConnectionsDlg>(index)->Create(IDD_SERVER_CONNECTIONS, parent, true);
}

CServerConnectionsDlg::CServerConnectionsDlg(int index) : m_defs(LoadConnectionDefs()), m_initialIndex(index)
{
    AddCommand(IDC_NEW, &CServerConnectionsDlg::OnNew);
    AddCommand(IDC_DELETE, &CServerConnectionsDlg::OnDelete);
    AddNotification(kNameId, EN_CHANGE, &CServerConnectionsDlg::OnNameChanged);
    AddNotification(kTypeId, CBN_SELCHANGE, &CServerConnectionsDlg::OnTypeChosen);
    AddNotification(kListId, LBN_SELCHANGE, &CServerConnectionsDlg::OnSelectionChanged);
}

bool CServerConnectionsDlg::OnInitDialog()
{
    CPolyParent::OnInitDialog();
    GetControl<CEdit>(kNameId).LimitText(kMaxNameLength);
    for (int i = 0; i < m_defs.GetCount(); ++i)
        GetList().AddString(m_defs[i].GetName());

    // The host goes on to select its first page, whichever is wanted.
    PostCall(m_hWnd, [this] { OnOpened(); });
    return false;
}

void CServerConnectionsDlg::OnOpened()
{
    // Skipped values alone can take up all the keys, and then there is neither a definition to
    // show nor room for a new one.
    if (m_defs.GetCount() == 0 && !m_defs.IsFull())
        return OnNew();
    MakeCurrent(m_defs.IsValidIndex(m_initialIndex) ? m_initialIndex : kNone);
    GotoDlgCtrl(GetDlgItem(kNameId));
}

void CServerConnectionsDlg::MakeCurrent(int index)
{
    // Filling the edit must not rename a definition.
    m_current = kNone;
    SetDlgItemText(kNameId, index == kNone ? "" : m_defs[index].GetName());
    m_current = index;

    // kNone is -1, which clears the selection of a list box.
    GetList().SetCurSel(index);
    if (index != kNone)
        ShowAddress();
    UpdateButtons();
}

void CServerConnectionsDlg::ShowAddress()
{
    const CConnectDef& def = m_defs[m_current];
    // The type's number serves as both the position in the combo box and the page index, so the
    // three orders must agree.
    const int type = static_cast<int>(def.GetTransportType());
    GetControl<CComboBox>(kTypeId).SetCurSel(type);
    SelectPage(type);
    m_pages.Find(def.GetTransportType())->LoadFromDef(def);
}

void CServerConnectionsDlg::UpdateButtons()
{
    // A second definition without an entry would break the match between list positions and
    // definitions, so only one can be pending.
    EnableDlgControl(*this, IDC_NEW, !IsNewPending() && !m_defs.IsFull());
    EnableDlgControl(*this, IDC_DELETE, m_current != kNone && !IsNewPending());
}

bool CServerConnectionsDlg::StoreCurrent()
{
    // With nothing current there is nothing to lose, and the caller may go on.
    if (m_current == kNone)
        return true;
    CConnectDef& def = m_defs[m_current];
    // A name of blanks alone counts as missing. The page may refuse its address too, and the false
    // result then keeps the user on this definition.
    if (!Trim(def.GetName()).empty())
        return m_pages.Find(def.GetTransportType())->SaveToDef(def);

    FocusControl(GetControl(kNameId));
    ShowErrorBoxID(kNoNameText);
    return false;
}

void CServerConnectionsDlg::OnNew()
{
    if (m_defs.IsFull() || !StoreCurrent())
        return;
    GotoDlgCtrl(GetDlgItem(kNameId));
    m_defs.Add(CConnectDef::Create(PROTOCOLTYPE::IpxSpx, {}));
    // With three named definitions the new one has index 3 while the list has three entries, which
    // makes IsNewPending true. The first character typed adds the fourth entry.
    MakeCurrent(m_defs.GetCount() - 1);
}

void CServerConnectionsDlg::OnDelete()
{
    if (m_current == kNone || IsNewPending())
        return;
    // Both removals use the same index, so the later entries still match their definitions.
    GetList().DeleteString(m_current);
    m_defs.Remove(m_current);
    // The address on the page belongs to the deleted definition, so it is not stored before the
    // switch.
    MakeCurrent(m_defs.GetCount() > 0 ? 0 : kNone);
}

void CServerConnectionsDlg::OnNameChanged()
{
    CEdit& edit = GetControl<CEdit>(kNameId);
    if (RefuseCharacters(edit, ",") || m_current == kNone)
        return;

    m_defs[m_current].SetName(edit.GetWindowText());
    // An existing entry is replaced at its own position. A pending one has none to delete, and the
    // insertion below ends its pending state, which is why the buttons are updated afterwards.
    if (!IsNewPending())
        GetList().DeleteString(m_current);
    GetList().SetCurSel(GetList().InsertString(m_current, edit.GetWindowText()));
    UpdateButtons();
}

void CServerConnectionsDlg::OnTypeChosen()
{
    const int type = std::max(GetControl<CComboBox>(kTypeId).GetCurSel(), 0);
    if (m_current == kNone)
        return SelectPage(type);
    // The address of one type means nothing to another, so only the name is carried over. It is
    // read before Replace destroys the old definition.
    m_defs.Replace(m_current, CConnectDef::Create(static_cast<PROTOCOLTYPE>(type), m_defs[m_current].GetName()));
    ShowAddress();
}

void CServerConnectionsDlg::OnSelectionChanged()
{
    // The list box has moved on already, but m_current still names the old definition. If that
    // cannot be stored, the selection goes back, which sends no further notification.
    const int chosen = GetList().GetCurSel();
    if (StoreCurrent())
        MakeCurrent(chosen);
    else
        GetList().SetCurSel(m_current);
}

void CServerConnectionsDlg::OnOK()
{
    // The window stays open when the current entry is incomplete or the profile cannot be written,
    // so the edits are not lost.
    if (!StoreCurrent())
        return;
    if (m_defs.Save())
        EndParent();
    else
        ShowErrorBox(kNotSavedText);
}
