/*
 * Checks the three typed passwords locally, then changes the password in a two-step exchange with
 * the server. OnOK sends a request that carries no password and waits on a job. The job takes a
 * challenge as its first reply and answers with data made from both passwords; its second reply
 * says whether the server agreed. The outcome reaches the dialog through a shared JobSlot. Dialog
 * and job hold separate copies of the passwords, and each wipes its own on destruction.
 */
#include "client/dialogs/change_password_dlg.h"

#include "client/base/busy_cursor.h"
#include "client/vosk/model/user.h"
#include "client/vosk/model/vosk.h"
#include "client/vosk/protocol/client_connection.h"
#include "client/vosk/protocol/client_job.h"
#include "net/flat.h"
#include "platform/core/string_table.h"
#include "platform/dialogs/dialog_template.h"
#include "toolkit/misc/error_box.h"
#include "toolkit/security/password.h"

namespace {

constexpr int kNewPasswordMissing = 160;
constexpr int kVerificationDiffers = 161;
constexpr int kWrongPassword = 162;
constexpr int kPasswordTooShort = 163;
constexpr int kPasswordIsName = 164;

const CStringTable kStrings{
    {kNewPasswordMissing, "Please enter a new password in both fields."},
    {kVerificationDiffers, "The new password does not match the verification."},
    {kWrongPassword, "The current password is incorrect."},
    {kPasswordTooShort, "The new password must be at least five (5) characters in length."},
    {kPasswordIsName, "You may not use your name for the password."},
};

constexpr size_t kMinPasswordLength = 5;
constexpr int kMaxPasswordLength = 32;

constexpr UINT IDD_CHANGE_PASSWORD = 1054;
constexpr UINT IDC_CURRENT = 2119;
constexpr UINT IDC_NEW = 2120;
constexpr UINT IDC_VERIFICATION = 2121;

// clang-format off
const CDialogTemplate kChangePasswordDialog{IDD_CHANGE_PASSWORD, "Change Password", {250, 62}, {
    FieldLabel("&Current password:", 7, 7, 70), EditText(IDC_CURRENT, 81, 7, 105).With(ES_PASSWORD),
    FieldLabel("&New password:", 7, 24, 70),    EditText(IDC_NEW, 81, 24, 105).With(ES_PASSWORD),
    FieldLabel("&Verification:", 7, 41, 70),    EditText(IDC_VERIFICATION, 81, 41, 105).With(ES_PASSWORD),
    OkButton(193, 7), CancelButton(193, 24), HelpButton(193, 41),
}};
// clang-format on

/// Answers the server's challenge with the proof of the current password and the masked new one, then takes the result.
class CChangePasswordJob : public CClientJob {
public:
    CChangePasswordJob(CClientConnection& connection, JobId id, const std::string& current, const std::string& next,
                       JobSlot<bool> refused)
        : CClientJob(connection, id, RequestType::ChangePassword), m_current(current), m_new(next), m_refused(refused)
    {
    }

    ~CChangePasswordJob() override
    {
        WipeString(m_current);
        WipeString(m_new);
    }

    void OnReply(CFlat& reply) override
    {
        // The exchange sets the flag and yields its old value, so the first reply goes to
        // AnswerChallenge and the next is read as the result.
        if (!std::exchange(m_challenged, true))
            return AnswerChallenge(reply);

        *m_refused = reply.ReadU8() != 0 || reply.HasFailed();
        // The result byte is read before HasFailed is asked, so a reply too short to hold it
        // counts as refused. After a refusal the connection keeps the key it had.
        if (!*m_refused)
            GetConnection().SetSessionKey(MakeStoredPasswordHash(m_new));
        // A refusal is an answer too, so the job is marked done either way before it goes. A job
        // that ends by another path is not marked.
        SetDone();
        Delete();
    }

    void OnEnd(CFlat* end) override { DeleteAndReport(ReadEndCode(end)); }

private:
    void AnswerChallenge(CFlat& reply)
    {
        const Challenge challenge = ReadChallenge(reply);
        if (reply.HasFailed())
            return Delete();
        CFlat answer;
        answer.WriteCompact(GetId());
        WritePasswordChange(answer, m_current, m_new, challenge);
        GetConnection().Send(answer);
    }

    std::string m_current;
    std::string m_new;
    JobSlot<bool> m_refused;
    bool m_challenged = false;
};

} // namespace

CChangePasswordDlg::CChangePasswordDlg(CWnd* parent, CVosk& vosk) : CVoskDialog(IDD_CHANGE_PASSWORD, parent, vosk) {}

CChangePasswordDlg::~CChangePasswordDlg()
{
    for (std::string* const password : {&m_current, &m_new, &m_verification})
        WipeString(*password);
}

void CChangePasswordDlg::DoDataExchange(CDataExchange& exchange)
{
    for (const auto& [id, password] :
         {std::pair{IDC_CURRENT, &m_current}, {IDC_NEW, &m_new}, {IDC_VERIFICATION, &m_verification}}) {
        // Wiped before the new text is stored, as an assignment could free the old characters or
        // overwrite only some of them.
        WipeString(*password);
        DDX_Text(exchange, id, *password);
        DDV_MaxChars(exchange, *password, kMaxPasswordLength);
    }
}

// Returns the first fault in the order tested. The caller must have made sure that GetVosk is not
// null. An empty current password is reported as wrong without asking the server. A new password
// of four characters is too short, and one of five passes that test.
int CChangePasswordDlg::FindFault() const
{
    const CPName& name = GetVosk()->GetConnection().GetOwnUser()->GetName();
    if (m_current.empty())
        return kWrongPassword;
    if (m_new.empty() || m_verification.empty())
        return kNewPasswordMissing;
    if (!EqualsNoCase(m_new, m_verification))
        return kVerificationDiffers;
    if (m_new.size() < kMinPasswordLength)
        return kPasswordTooShort;
    if (EqualsNoCase(m_new, name.GetFirst()) || EqualsNoCase(m_new, name.GetLast()))
        return kPasswordIsName;
    return 0;
}

void CChangePasswordDlg::OnOK()
{
    // m_waiting keeps a second OK, handled while Wait runs messages, from starting another
    // request.
    if (m_waiting || !UpdateData() || !GetVosk())
        return;
    if (const int fault = FindFault())
        return ShowErrorBoxID(fault, IDS_PRODUCT_NAME, this);

    CClientConnection& connection = GetVosk()->GetConnection();
    const JobSlot<bool> refused;
    CFlat request;
    const JobId id = connection.StartRequest(RequestType::ChangePassword, request);
    // The job is in place before the request goes out, so that the reply finds it. It may be gone
    // again when Send returns, hence the weak reference.
    const WeakRef<CJob> job = &connection.AddJob<CChangePasswordJob>(id, m_current, m_new, refused);
    connection.Send(request);

    m_waiting = true;
    const bool answered = job && [&] {
        const CBusyCursor busy;
        return job->Wait();
    }();
    m_waiting = false;
    if (!answered)
        return;
    // The dialog closes after a refusal as well, so the box that follows does not name it as
    // parent. Without an answer it has stayed open.
    EndDialog(IDOK);
    if (*refused)
        ShowErrorBoxID(kWrongPassword);
}
