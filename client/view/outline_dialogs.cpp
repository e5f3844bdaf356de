/*
 * Asks the two questions of the outline in modal dialogs and turns the button that closed them
 * into a typed answer. The paste dialog carries its answer in a radio index, the removal dialog in
 * the id passed to EndDialog. Choices the user may not make are shown disabled.
 */
#include "client/view/outline_dialogs.h"

#include "platform/dialogs/dialog_template.h"
#include "platform/drawing/pictures.h"
#include "toolkit/3d/dialog_3d.h"

namespace {

// clang-format off
const CDialogTemplate kPasteAsDialog{IDD_PASTE_AS, "Paste As", {178, 62}, {
    RadioButton(IDC_PASTE_AS_SUBJECT, "Paste as &New Subject", 7, 9, 106),
    RadioButton(IDC_PASTE_AS_REPLY, "Paste as &Reply", 7, 26, 106),
    OkButton(121, 7), CancelButton(121, 24), HelpButton(121, 41),
}};

const CDialogTemplate kDeletePrivateDialog{IDD_DELETE_PRIVATE, "Delete Private Discussion", {232, 66}, {
    IconControl(IDI_QUESTION, 7, 7),
    LText("Do you want to drop this discussion, or delete it?  If you drop it, it leaves your view but is still "
          "available to the other participants.  If you delete it, it is gone for everyone.", 37, 7, 188, 33),
    DefPushButton(IDC_PRIVATE_DROP, "&Drop", 37, 45),
    PushButton(IDC_PRIVATE_DELETE, "D&elete", 91, 45),
    CancelButton(145, 45),
}};
// clang-format on

class CPasteAsDlg : public CDialog3D {
public:
    // The choice is both a PasteAs value and the index of a radio button, so the enumerators must
    // stay in the order of the buttons. With mayReply the value is 1, which selects the reply
    // button; without it 0, so the disabled button is not the one selected.
    CPasteAsDlg(CWnd& owner, bool mayReply)
        : CDialog3D(IDD_PASTE_AS, &owner), m_mayReply(mayReply),
          m_choice(static_cast<int>(mayReply ? PasteAs::Reply : PasteAs::NewSubject))
    {
    }

    PasteAs GetChoice() const { return static_cast<PasteAs>(m_choice); }

private:
    bool OnInitDialog() override
    {
        GetControl(IDC_PASTE_AS_REPLY).EnableWindow(m_mayReply);
        return CDialog3D::OnInitDialog();
    }

    // The index counts from the subject button, the first of the group, and is written back when
    // the dialog is confirmed.
    void DoDataExchange(CDataExchange& exchange) override { DDX_Radio(exchange, IDC_PASTE_AS_SUBJECT, m_choice); }

    bool m_mayReply;
    int m_choice;
};

class CDeletePrivateDlg : public CDialog3D {
public:
    CDeletePrivateDlg(CWnd& owner, bool mayDelete) : CDialog3D(IDD_DELETE_PRIVATE, &owner), m_mayDelete(mayDelete)
    {
        // The range relies on the ids of the two buttons following each other with no other
        // command between them. Each button closes the dialog with its own id, which
        // AskDropOrDelete then reads.
        AddCommandRange(IDC_PRIVATE_DROP, IDC_PRIVATE_DELETE,
                        [this](UINT button) { EndDialog(static_cast<int>(button)); });
    }

private:
    bool OnInitDialog() override
    {
        GetControl(IDC_PRIVATE_DELETE).EnableWindow(m_mayDelete);
        return CDialog3D::OnInitDialog();
    }

    bool m_mayDelete;
};

} // namespace

std::optional<PasteAs> AskPasteAs(CWnd& owner, bool mayReply)
{
    CPasteAsDlg dialog(owner, mayReply);
    return dialog.DoModal() == IDOK ? std::optional(dialog.GetChoice()) : std::nullopt;
}

std::optional<RemovalKind> AskDropOrDelete(CWnd& owner, bool mayDelete)
{
    switch (CDeletePrivateDlg(owner, mayDelete).DoModal()) {
    case IDC_PRIVATE_DROP:
        return RemovalKind::Drop;
    case IDC_PRIVATE_DELETE:
        return RemovalKind::Delete;
    // Cancelling, or any other result, removes nothing.
    default:
        return std::nullopt;
    }
}
