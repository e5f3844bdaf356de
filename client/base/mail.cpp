/*
 * Sends a mail through one of two mail libraries, chosen by the Mail section of the system
 * profile. SendMailMessage packs its arguments into a Mail, Send picks and loads the library, and
 * SendBySmi or SendByMapi converts the Mail into that library's own structures. Failures come back
 * as message ids, which Send turns into the text that SendMailMessage shows. The two library
 * objects are shared between sends and are released by FreeMailLibraries.
 */
#include "client/base/mail.h"

#include "client/base/service_library.h"
#include "client/base/smi.h"
#include "platform/core/code_page.h"
#include "platform/mapi/mapi.h"
#include "platform/system/profile.h"
#include "platform/window/window.h"
#include "toolkit/misc/error_box.h"
#include "toolkit/misc/file_operations.h"
#include "toolkit/misc/window_helpers.h"

namespace {

constexpr int kNoMessage = 0;
constexpr int kMailUnavailable = 9520;
constexpr int kLibraryNotLoaded = 9521;
constexpr int kLibraryIncompatible = 9522;
constexpr int kNotSent = 9536;
constexpr int kOutOfMemory = 9537;
constexpr int kInvalidAddress = 9538;
constexpr int kNameNotFound = 9539;
constexpr int kNotSupported = 9540;
constexpr int kAttachmentNotOpened = 9541;
constexpr int kTooManyAttachments = 9542;
constexpr int kTooManyRecipients = 9543;

// The text for kLibraryNotLoaded has a place for the file name and so goes through FormatString;
// the others are shown as they stand.
const CStringTable kStrings{
    {kMailUnavailable, "Mail is unavailable.  Please check the [Mail] section of your WIN.INI file for either SMI=1 or "
                       "MAPI=1."},
    {kLibraryNotLoaded, "File: \"%s\" could not be loaded.  If this file is not in your PATH, you may modify the the "
                        "[Mail] section in your WIN.INI."},
    {kLibraryIncompatible, "Mail system could not be initialized.  Your mail program may be incompatible with this "
                           "version of Vantrell."},
    {kNotSent, "Message could not be created and sent.  Please check your mail system."},
    {kOutOfMemory, "Messaging error: out of memory.  Try closing some applications or increasing your Windows virtual "
                   "memory size."},
    {kInvalidAddress, "Messaging error: invalid address."},
    {kNameNotFound, "The specified e-mail address or name could not be found."},
    {kNotSupported, "Messaging error: The messaging system does not support the required functionality."},
    {kAttachmentNotOpened, "An attachment could not be opened."},
    {kTooManyAttachments, "Too many attachments were specified."},
    {kTooManyRecipients, "Too many recipients were specified."},
};

constexpr char kMailSection[] = "Mail";

// Send has to load a library into one of these before SendBySmi or SendByMapi can bind a function
// from it.
CServiceLibrary g_smiLibrary;
CServiceLibrary g_mapiLibrary;

// Apart from the flag and the handle it holds references only, so it must not outlive the
// arguments of SendMailMessage. It is filled by position there, so the order of the members
// matters.
struct Mail {
    const std::string& subject;
    const std::string& text;
    const std::vector<std::string>& recipients;
    const CMailRequest& attachments;
    bool showDialog;
    HWND owner;
};

// Cancelling counts as success, since the user chose it and needs no message. A result without a
// case of its own leaves the switch and becomes kNotSent.
int GetSmiMessage(SmiResult result)
{
    switch (result) {
    case SmiResult::Sent:
    case SmiResult::Cancelled:
        return kNoMessage;
    case SmiResult::OutOfMemory:
        return kOutOfMemory;
    case SmiResult::NameNotFound:
        return kNameNotFound;
    case SmiResult::NotSupported:
        return kNotSupported;
    case SmiResult::AttachmentNotOpened:
        return kAttachmentNotOpened;
    case SmiResult::InvalidAddress:
        return kInvalidAddress;
    case SmiResult::TooManyAttachments:
        return kTooManyAttachments;
    case SmiResult::TooManyRecipients:
        return kTooManyRecipients;
    }
    return kNotSent;
}

/// Both give the id of the message to show.
int SendBySmi(const Mail& mail)
{
    // A library that loads but lacks this function is reported as incompatible, not as a file that
    // could not be loaded.
    const auto send = g_smiLibrary.Bind<SmiSendMailProc>("SMISendMail");
    if (!send)
        return kLibraryIncompatible;

    // Both arrays hold bare pointers into the strings of the mail, which must stay unchanged until
    // the call returns.
    std::vector<SmiRecipient> recipients;
    for (const std::string& name : mail.recipients)
        recipients.push_back({.name = name.c_str()});
    std::vector<SmiFile> files;
    // Only the path and the name are filled in here; the position in the text is passed on by
    // SendByMapi alone.
    for (const CMailRequest::File& file : mail.attachments.files)
        files.push_back({.path = file.path.c_str(), .fileName = file.name.c_str()});

    return GetSmiMessage(send(mail.owner, static_cast<uint32_t>(recipients.size()), recipients.data(),
                              static_cast<uint32_t>(files.size()), files.data(), mail.subject.c_str(),
                              mail.text.c_str(), 0, mail.showDialog, 0));
}

int SendByMapi(const Mail& mail)
{
    const auto send = g_mapiLibrary.Bind<MapiSendMailProc>("MAPISendMail");
    if (!send)
        return kLibraryIncompatible;

    std::vector<MapiRecipDesc> recipients;
    for (const std::string& name : mail.recipients)
        recipients.push_back({.recipientClass = MAPI_TO, .name = name.c_str()});
    std::vector<MapiFileDesc> files;
    // The names are bound in the order in which CMailRequest::File declares its members, so
    // reordering those would mix up path and name without an error from the compiler.
    for (const auto& [path, name, position] : mail.attachments.files)
        files.push_back({.position = static_cast<uint32_t>(position), .path = path.c_str(), .fileName = name.c_str()});

    // Both arrays have to be complete by now, as the message keeps pointers to their storage and a
    // later push_back could move it.
    const MapiMessage message{.subject = mail.subject.c_str(),
                              .text = mail.text.c_str(),
                              .recipientCount = static_cast<uint32_t>(recipients.size()),
                              .recipients = recipients.data(),
                              .fileCount = static_cast<uint32_t>(files.size()),
                              .files = files.data()};
    // MAPI_LOGON_UI lets the mail system ask for a logon even when the message itself goes out
    // without a dialog.
    const uint32_t result = send(0, mail.owner, &message, MAPI_LOGON_UI | (mail.showDialog ? MAPI_DIALOG : 0), 0);
    // As with SMI, a cancelled mail is no failure. The other results share one general message
    // here instead of being told apart.
    return result == MAPI_SUCCESS || result == MAPI_USER_ABORT ? kNoMessage : kNotSent;
}

/// Gives the text to show, if any.
std::string Send(const Mail& mail)
{
    const CProfile settings(kSystemProfile);
    const bool smi = settings.GetInt(kMailSection, "SMI", 0) != 0;
    // SMI wins when both are switched on. With SMI at 0 or missing, MAPI is used if its value is
    // not 0; with neither, this returns before a library is loaded.
    if (!smi && settings.GetInt(kMailSection, "MAPI", 0) == 0)
        return LoadString(kMailUnavailable);

    std::string file = settings.GetString(kMailSection, smi ? "SMIDLL" : "MAPIDLL");
    // The default names have no directory, so the change of directory below is left out for them.
    if (file.empty())
        file = smi ? "SMI.DLL" : "MAPI.DLL";
    // A mail system finds its other files beside its library.
    if (const std::string directory = GetPathDirectory(file); !directory.empty())
        ChangeDirectory(directory);
    if (!(smi ? g_smiLibrary : g_mapiLibrary).Load(file))
        return FormatString(kLibraryNotLoaded, Utf8ToAnsi(file));

    const int messageId = smi ? SendBySmi(mail) : SendByMapi(mail);
    // An empty text stands for "nothing to show", whether the mail was sent or cancelled.
    return messageId == kNoMessage ? "" : LoadString(messageId);
}

} // namespace

void SendMailMessage(const std::string& subject, const std::string& text, const std::vector<std::string>& recipients,
                     const CMailRequest& attachments, bool showDialog, CWnd* owner)
{
    const HWND ownerWindow = owner ? owner->GetSafeHwnd() : kNoWindow;
    // The temporary Mail lasts until Send has returned, and the text that comes back is a copy of
    // its own.
    const std::string failure = Send({subject, text, recipients, attachments, showDialog, ownerWindow});
    if (!failure.empty())
        ShowErrorBox(failure, 0, CWnd::FromHandle(ownerWindow));
}

void FreeMailLibraries()
{
    // Not to be called while a send is under way, as that one is still running code inside the
    // library.
    g_smiLibrary.Free();
    g_mapiLibrary.Free();
}
