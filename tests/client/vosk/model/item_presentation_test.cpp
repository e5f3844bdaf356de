/*
 * Checks how items present themselves: context menus, icons, remembered file locations and file
 * status. Menus are built against a recording viewer whose rights the test sets, then flattened
 * into one string, so that a single comparison covers labels, order, disabled entries and check
 * marks. File locations are written to the profile and read back through the same pair of
 * functions, with one direct look at the stored key.
 */
#include "client/vosk/model/file_locations.h"
#include "client/vosk/model/user.h"
#include "platform/system/profile.h"
#include "tests/client/vosk/model/model_fixture.h"
#include "toolkit/misc/popup_menu.h"

namespace {

// Answers every question about permissions from the one set of rights, so a test can vary them
// without a real section or user.
class CViewWithRights : public CRecordingViewer {
public:
    SectionRights GetContextRights() const override { return rights; }
    bool CanPost() const override { return rights.Has(SectionRight::Post); }
    bool CanDeleteCurrent() const override { return rights.Has(SectionRight::Delete); }

    SectionRights rights;
};

class ItemPresentation : public CModelFixture {
protected:
    /// The labels, with disabled ones in brackets and a star behind a checked one.
    std::string MenuOf(const COutlineItem& item, SectionRights rights) const
    {
        CViewWithRights view;
        view.vosk = vosk;
        view.rights = rights;
        CPopupMenu menu;
        item.BuildContextMenu(menu, view);

        std::string text;
        for (const MenuItem& entry : menu.GetItems()) {
            const std::string label = entry.IsSeparator() ? "-" : entry.text + (entry.checked ? "*" : "");
            // Every entry ends with a bar, a disabled separator would show as "[-]", and a checked
            // entry that is disabled keeps its star inside the brackets.
            text += (entry.enabled ? label : '[' + label + ']') + '|';
        }
        return text;
    }
};

} // namespace

TEST_F(ItemPresentation, EachKindHasItsOwnContextMenu)
{
    auto& subject = Put<CSubject>(PostBox(), 20);
    // The level is set on the subject, yet the star shows in the menu of the message below it, so
    // the mark is looked up through the discussion.
    subject.SetTrackLevel(TrackLevel::Low);
    EXPECT_EQ(MenuOf(Put<CMessage>(subject, 21), SectionRight::Post),
              "Reply...|New Subject...|New Folder...|[Delete]|-|Mark*|FYI...|Info...|");
    EXPECT_EQ(MenuOf(CMessage(), SectionRight::Delete),
              "[Reply...]|[New Subject...]|[New Folder...]|Delete|-|Mark|FYI...|Info...|");
    // Drop is enabled although Delete is not: leaving a private discussion does not need the right
    // to delete.
    EXPECT_EQ(MenuOf(CPrivateDiscussion(), SectionRight::Post),
              "Reply...|New Subject...|New Folder...|[Delete]|Drop|-|Mark|FYI...|Info...|");
    EXPECT_EQ(MenuOf(CBulletin(), {}), "[New Subject...]|[New Folder...]|[Delete]|-|FYI...|Info...|");
    EXPECT_EQ(MenuOf(CFolder(), SectionRight::Post),
              "Add File...|New Subject in Folder|New Folder...|[Delete]|-|Mark|FYI...|Info...|");
    EXPECT_EQ(MenuOf(CAttachment(), {}), "View|Launch|Save As...|Print|-|FYI...|Info...|");
    EXPECT_EQ(MenuOf(CRevision(), {}), "View|Launch|Save As...|-|FYI...|Info...|");
    // A section offers nothing but its information here, whatever the rights.
    EXPECT_EQ(MenuOf(CSection(), {}), "Info...|");
}

TEST_F(ItemPresentation, ADocumentsIconAndCommandsFollowItsLock)
{
    const UserRef me = connection->GetOwnUser();
    const UserRef other = std::make_shared<CUser>(77);
    // Lock needs a document without an owner, and Update needs one's own lock together with the
    // right to post. Unlock is open to the owner who may post and, for another user's lock, to
    // someone with the Manage right. Holding the lock without any rights enables nothing, as the
    // third case shows. The icon depends on the owner alone: 14 for no lock, 56 for one's own and
    // 42 for another's.
    const struct {
        UserRef owner;
        SectionRights rights;
        int cell;
        const char* commands;
    } cases[] = {
        {nullptr, {SectionRight::Post, SectionRight::Manage}, 14, "|[Update...]|Lock|[Unlock...]|"},
        {me, SectionRight::Post, 56, "|Update...|[Lock]|Unlock...|"},
        {me, {}, 56, "|[Update...]|[Lock]|[Unlock...]|"},
        {other, SectionRight::Post, 42, "|[Update...]|[Lock]|[Unlock...]|"},
        {other, SectionRight::Manage, 42, "|[Update...]|[Lock]|Unlock...|"},
    };
    for (const auto& [owner, rights, cell, commands] : cases) {
        // A new document for each case, so no lock is carried over.
        CFileDocument document;
        document.SetLockOwner(owner);
        EXPECT_EQ(document.GetIcon(*vosk), (ItemIcon{IconStrip::File, cell}));
        const std::string menu = MenuOf(document, rights);
        // The bars at both ends of the expected text make it match whole entries, so "|Lock|"
        // cannot be found inside "Unlock...".
        EXPECT_NE(menu.find(commands), std::string::npos) << menu;
    }
}

TEST_F(ItemPresentation, ReplyIconsAlternateByLevelAndShowAttachments)
{
    auto& subject = Put<CSubject>(PostBox(), 20);
    auto& reply = Put<CMessage>(subject, 21);
    auto& second = Put<CMessage>(reply, 22);
    const auto cells = [&] {
        return std::vector{subject.GetIcon(*vosk).cellOffset, reply.GetIcon(*vosk).cellOffset,
                           second.GetIcon(*vosk).cellOffset};
    };
    // The subject and the reply two levels below it share a cell, and the one between them has the
    // other.
    EXPECT_EQ(cells(), (std::vector{84, 70, 84}));

    // Only the subject is given a reply count. With attachments it therefore no longer shares a
    // cell with the second reply: 98 against 126.
    subject.SetChildCount(2);
    // The element type is spelled out because the list mixes a pointer to CSubject with pointers
    // to CMessage, from which none can be deduced.
    for (CMessage* message : std::initializer_list<CMessage*>{&subject, &reply, &second})
        message->AnnounceAttachments(1);
    EXPECT_EQ(cells(), (std::vector{98, 112, 126}));
    // Announcing sets only the number. The attachment itself has not arrived, so asking for it
    // gives null.
    EXPECT_EQ(reply.GetAttachment(0), nullptr);
}

TEST_F(ItemPresentation, AFolderButNoFileTakesTheLocationOfItsParent)
{
    auto& outer = Put<CFolder>(PostBox(), 0x2A);
    auto& inner = Put<CFolder>(outer, 0x2B);
    SetItemFileLocation(*vosk, outer, "/home/ann/plans");

    // The key is the item's id in lowercase hexadecimal: 0x2A becomes "2a".
    EXPECT_EQ(CProfile().GetString("svrabc", "2a"), "/home/ann/plans");
    EXPECT_EQ(GetItemFileLocation(*vosk, inner), "/home/ann/plans");
    // A folder's location must not be taken for that of a file inside it, so a file without its
    // own entry gives an empty string.
    EXPECT_EQ(GetItemFileLocation(*vosk, Put<CFileDocument>(inner, 0x2C)), "");
}

TEST_F(ItemPresentation, ALocalCopyDeepInFoldersIsRememberedWhole)
{
    auto& document = Put<CFileDocument>(Put<CFolder>(PostBox(), 0x2A), 0x2C);
    std::string copy = "/home/ann";
    // Starts with 9 characters and adds 18 a round, so 33 rounds reach 603, and the file name
    // brings it to 613. A read that cut long values would return a shorter path.
    while (copy.size() < 600)
        copy += "/quarterly-reports";
    copy += "/plans.txt";
    EXPECT_TRUE(SetItemFileLocation(*vosk, document, copy));
    EXPECT_EQ(GetItemFileLocation(*vosk, document), copy);
}

TEST_F(ItemPresentation, APlaceThatTheProfileCannotHoldIsRefusedAndTheOldOneForgotten)
{
    auto& document = Put<CFileDocument>(Put<CFolder>(PostBox(), 0x2A), 0x2C);
    // An earlier location is stored first, so that the test can tell forgetting it from never
    // having had one.
    SetItemFileLocation(*vosk, document, "/home/ann/plans.txt");
    CMessageBoxes boxes;
    // The line break inside the path is what the profile cannot hold.
    EXPECT_FALSE(SetItemFileLocation(*vosk, document, "/home/ann/two\nlines.txt"));
    EXPECT_EQ(boxes.Take(),
              (Texts{"Vantrell could not remember the place \"/home/ann/two\nlines.txt\", as its settings "
                     "cannot hold that path. You will be asked for it when it is needed."}));
    // The old path must not remain after the refusal, or a later lookup would lead to a file that
    // the user has since replaced.
    EXPECT_EQ(GetItemFileLocation(*vosk, document), "");
}

TEST_F(ItemPresentation, AFileThatIsMissingIsReportedAndKeepsItsOldStatus)
{
    CAttachment attachment;
    // The file holds the five bytes of "hello", which is the size expected at the end.
    attachment.SetLocalPath(WriteTestFile("note.txt", "hello"));
    EXPECT_TRUE(attachment.ReadFileStatus());

    attachment.SetLocalPath(TestPath("gone.txt"));
    EXPECT_FALSE(attachment.ReadFileStatus());
    EXPECT_EQ(boxes.Take(), Texts{"File \"" + TestPath("gone.txt") + "\" does not exist."});
    // The failed read leaves the size from the first file, although the path now names another.
    EXPECT_EQ(attachment.GetFileSize(), 5u);
}
