/*
 * Opens a document in its program and follows it until that program ends. The user picks a path
 * and whether to lock; the document is then locked if need be and fetched, and the fetch's
 * callback starts the program. Launches with the lock are kept in one list, where the end of a
 * task finds its launch: a changed file leads to an offer to post a revision, an unchanged one to
 * unlocking. A document that the user has already locked, with a remembered location, skips all
 * this and opens from the local copy.
 */
#include "client/files/launched_documents.h"

#include "client/base/main_window.h"
#include "client/files/document_dialogs.h"
#include "client/files/documents.h"
#include "client/files/held_item.h"
#include "client/files/launch.h"
#include "client/files/local_copies.h"
#include "client/vosk/model/file_items.h"
#include "client/vosk/model/file_locations.h"
#include "client/vosk/protocol/client_connection.h"
#include "platform/core/clock.h"
#include "platform/core/code_page.h"
#include "platform/core/string_table.h"
#include "platform/core/version.h"
#include "platform/dialogs/message_box.h"
#include "platform/frames/mdi_frame_wnd.h"
#include "platform/system/file_system.h"
#include "toolkit/misc/error_box.h"
#include "toolkit/misc/file_operations.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int kUseLocalCopyQuestion = 41;
constexpr int kTooManyLaunchesText = 1077;
constexpr int kUpdateByHandText = 1095;

const CStringTable kStrings{
    {kUseLocalCopyQuestion, "You have this file locked.  Launch using local copy in \"%s\"?"},
    {kTooManyLaunchesText, "Vantrell cannot launch the file because of an internal application error. Try shutting "
                           "down and restarting Vantrell to correct the problem."},
    {kUpdateByHandText, "Vantrell could not locate and open the file which was launched.  You will need to manually "
                        "update it via the File Update command."},
};

constexpr size_t kMaxLaunchedDocuments = 32;
/// A program that ends sooner has probably handed the file to another one.
constexpr int64_t kShortestEditMs = 2000;

using HeldDocument = CHeldItem<CFileDocument>;

/// A document from the moment that it is fetched for its program.
struct Launch {
    Launch(CVosk& owner, const CFileDocument& original) : vosk(&owner), document(original) {}

    // Null once the session is closing or gone. Ask again after each dialog or wait, as the
    // session can close meanwhile.
    CVosk* GetOpenVosk() const { return vosk && !vosk->IsClosing() ? vosk.Get() : nullptr; }
    CFileDocument* FindCachedDocument() const
    {
        return GetOpenVosk() ? dynamic_cast<CFileDocument*>(vosk->FindCachedItem(document.GetId())) : nullptr;
    }

    WeakRef<CVosk> vosk;
    /// A copy, as the original may leave the cache.
    CFileDocument document;
    bool isLocked = false;
    // Set only when this launch took the lock itself. If the user had the lock before, isLocked is
    // true and this is false, so a failed launch leaves that lock alone.
    bool tookLock = false;
    TaskId task = CFileCache::kNoTask;
    int64_t startTick = 0;
    int64_t startSize = 0;
};

/// Those with the lock.
std::vector<std::shared_ptr<Launch>> g_launches;

// A cached document is unlocked through the session, and only if the lock is still the user's. One
// that has left the cache is unlocked by a request on the connection, made with the launch's copy.
// Nothing happens once the session is closed.
void Unlock(const Launch& launch)
{
    if (CFileDocument* const cached = launch.FindCachedDocument()) {
        if (cached->IsLockedByMe(*launch.vosk))
            launch.vosk->UnlockFile(*cached);
    } else if (CVosk* const vosk = launch.GetOpenVosk()) {
        vosk->GetConnection().UnlockFile(launch.document, {});
    }
}

void GiveUp(const std::shared_ptr<Launch>& launch)
{
    std::erase(g_launches, launch);
    // Cleared as it is read, so a second call for the same launch cannot unlock twice.
    if (std::exchange(launch->tookLock, false))
        Unlock(*launch);
}

void StartProgram(const std::shared_ptr<Launch>& launch, const std::string& path)
{
    // Measured before the program starts, so that its first write already counts as a change.
    launch->startSize = GetFileSizeReporting(path, false).value_or(0);
    launch->task = ShellOpenFile(path, launch->document.GetName());
    if (launch->task == CFileCache::kNoTask)
        return GiveUp(launch);

    launch->startTick = GetTickCount();
    if (const CVosk* const vosk = launch->GetOpenVosk())
        SetItemFileLocation(*vosk, launch->document, path);
    // Without the lock the launch is not in g_launches, and OnLaunchedDocumentEnded would find
    // nothing to do for its task.
    if (launch->isLocked)
        CFileCache::Get()->AddLaunchedTask(path, launch->task);
}

void FetchAndLaunch(const HeldDocument& document, const std::string& path, bool lock)
{
    CVosk& vosk = document.GetVosk();
    // Checked before locking, so that a refusal leaves no new lock behind.
    if (lock && g_launches.size() == kMaxLaunchedDocuments)
        return ShowErrorBoxID(kTooManyLaunchesText);
    const bool takesLock = lock && !document->IsLockedByMe(vosk);
    if (takesLock && (!LockDocument(vosk, *document) || !document))
        return;

    const auto launch = std::make_shared<Launch>(vosk, *document);
    launch->isLocked = lock;
    launch->tookLock = takesLock;
    // Listed while the file is still being fetched, so that waiting launches count towards the
    // limit too.
    if (lock)
        g_launches.push_back(launch);

    // The callback shares ownership of the launch. One without the lock is in no list and would
    // otherwise be gone before its file arrives.
    const auto onDone = [launch](bool succeeded, const std::string& copy) {
        succeeded ? StartProgram(launch, copy) : GiveUp(launch);
    };
    if (vosk.OpenFileItem(*document, {.destination = path, .onDone = onDone}) != FileError::None)
        GiveUp(launch);
}

/// `path`, or another one, if it holds a file that the user wants to keep. Empty when the user cancels.
std::string ProtectLocalFile(const HeldDocument& document, const std::string& path)
{
    // Nothing is asked when the path is free or its file still has the server's time, since
    // overwriting then loses no changes.
    if (!FileExists(path) || IsUnchangedCopy(path, *document))
        return path;
    CReplaceLocalCopyDlg dialog(document.GetList(), document.GetVosk(), path);
    if (dialog.DoModal() != IDOK || !document)
        return {};
    return dialog.Overwrites() ? path : AskForCopyPath(document.GetList(), *document);
}

/// Empty when the user cancels.
std::string LocateCheckedOutFile(const HeldDocument& document)
{
    CLocateFileDlg dialog(document.GetList(), *document);
    if (dialog.DoModal() != IDOK || !document)
        return {};
    // Remembered at once, so that the next open goes straight to this file.
    SetItemFileLocation(document.GetVosk(), *document, dialog.GetPathName());
    return dialog.GetPathName();
}

void OpenLocalCopy(const HeldDocument& document, std::string path)
{
    if (FileExists(path)) {
        const std::string question = FormatString(kUseLocalCopyQuestion, Utf8ToAnsi(path));
        if (MessageBox(document.GetList(), question, kProductName, MB_YESNOCANCEL | MB_ICONQUESTION) != IDYES)
            return;
    } else {
        path = LocateCheckedOutFile(document);
    }
    // No Launch is made here, so the end of this program neither unlocks the document nor offers
    // an update.
    if (!path.empty() && document)
        ShellOpenFile(path, std::string(document->GetName()));
}

void OfferUpdate(Launch& launch, const std::string& path)
{
    CLaunchEndDlg dialog(GetMainFrame(), *launch.vosk, launch.document.GetName());
    if (dialog.DoModal() != IDOK || !dialog.Updates() || !launch.GetOpenVosk())
        return;

    CFileDocument* const cached = launch.FindCachedDocument();
    // The launch's own copy stands in for a document that has left the cache, so the changes can
    // still be posted.
    if (!AddFileRevision(*launch.vosk, cached ? *cached : launch.document, dialog.GetComment(), path,
                         AddMode::AfterLaunch))
        return;
    // Looked up afresh, since posting can take a while and the earlier pointer may no longer hold.
    if (CFileDocument* const revised = launch.FindCachedDocument())
        launch.vosk->NotifyItemChanged(*revised, ItemChange::ChildrenChanged);
}

} // namespace

void OpenFileItem(CWnd& list, CVosk& vosk, CFileDocument& document)
{
    const HeldDocument held(&list, vosk, document);
    if (const std::string location = GetItemFileLocation(vosk, document);
        document.IsLockedByMe(vosk) && !location.empty())
        return OpenLocalCopy(held, location);

    CLaunchDlg dialog(&list, vosk, document, ProposeLocalCopy(vosk, document));
    if (dialog.DoModal() != IDOK || !held)
        return;
    const std::string path = ProtectLocalFile(held, dialog.GetPath());
    if (!path.empty() && held)
        FetchAndLaunch(held, path, dialog.WantsLock());
}

void OnLaunchedDocumentEnded(TaskId task, const std::string& path)
{
    const auto found = std::ranges::find(g_launches, task, &Launch::task);
    if (found == g_launches.end())
        return;
    // The launch leaves the list before any dialog opens, so that the same task cannot be handled
    // twice. This pointer keeps it alive until the end of the method.
    const std::shared_ptr<Launch> launch = *found;
    g_launches.erase(found);
    if (!launch->GetOpenVosk())
        return;

    // A different size settles that the file was changed; with equal sizes the time decides, so an
    // edit from 5000 to 5000 bytes is still noticed. An unchanged file is unlocked only if the
    // program ran for more than 2000 ms. After 500 ms, say, another program may have the file, so
    // the lock stays and the user is told to update by hand, as also when the file's size cannot
    // be read.
    const std::optional<int64_t> size = GetFileSizeReporting(path, false);
    if (size && (*size != launch->startSize || !IsUnchangedCopy(path, launch->document)))
        OfferUpdate(*launch, path);
    else if (size && GetTickCount() - launch->startTick > kShortestEditMs)
        Unlock(*launch);
    else
        ShowErrorBoxID(kUpdateByHandText);
}

void ForgetLaunchedDocuments()
{
    g_launches.clear();
}
