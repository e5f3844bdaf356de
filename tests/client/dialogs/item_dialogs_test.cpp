/*
 * Drives the New Folder and Item Info dialogs through their controls and checks what they return,
 * show and leave in the model or on the test server. DoModal does not return before the dialog
 * closes, so the user's steps are handed to a CWhenShown beforehand, and that object has to be
 * alive while DoModal runs. The folder tests share the fixture's client, server and message boxes,
 * while the Item Info test builds its own item and user and needs no connection.
 */
#include "client/dialogs/item_info_dlg.h"
#include "client/dialogs/new_folder_dlg.h"
#include "client/vosk/model/folder.h"
#include "client/vosk/model/user.h"
#include "tests/client/dialogs/compose_fixture.h"

namespace {

constexpr UINT kName = 108;
constexpr UINT kDescription = 104;

class NewFolder : public CComposeFixture {
protected:
    static Texts LoadedFolders(const CItem& parent)
    {
        // Children that are not folders are skipped, but the order of the rest is kept, so
        // comparing the result also checks where a new folder was put.
        Texts names;
        for (const CItem* item = parent.GetFirstChildItem(); item; item = item->GetNextItem()) {
            if (const auto* folder = dynamic_cast<const CFolder*>(item))
                names.push_back(folder->GetName());
        }
        return names;
    }
};

TEST_F(NewFolder, IsFetchedIntoItsPlaceBeforeTheDiscussions)
{
    const struct {
        const char* section;
        Texts folders;
    } cases[] = {{"Engineering", {"Specifications", "Drawings"}}, {"Lounge", {"Drawings"}}, {"Archive", {"Drawings"}}};
    for (const auto& [section, folders] : cases) {
        CItem& postBox = PostBoxOf(section);
        client.LoadChildren(&postBox);
        Vosk().ExchangeNewOnly(true);
        const CWhenShown user("New Folder", [&](UiWindow dialog) {
            dialog.Item(kDescription).Enter(" \n ");
            dialog.Item("OK").Click();
            EXPECT_EQ(boxes.Take(), Texts{"Please enter a subject for the message."});
            // No control is named, so the text goes wherever the refusal left the focus, which has
            // to be the name field. The newline then confirms the dialog.
            TypeText("Drawings\n");
        });
        EXPECT_EQ(CNewFolderDlg(pane, Vosk(), postBox).DoModal(), IDOK);

        EXPECT_EQ(LoadedFolders(postBox), folders) << section;
        EXPECT_TRUE(Vosk().ExchangeNewOnly(false));
    }
    EXPECT_EQ(pane.shownSections, (Texts{"Engineering", "Lounge", "Archive"}));
    EXPECT_EQ(server.Run("items", {{"kind", "folder"}}).back().Text("text"), "");
}

TEST_F(NewFolder, CanLieInAFolder)
{
    const CWhenShown user("New Folder in Folder \"Specifications\"", [](UiWindow dialog) {
        dialog.Item(kName).Enter("Old ones");
        dialog.Item("OK").Click();
    });
    EXPECT_EQ(CNewFolderDlg(pane, Vosk(), client.Load("Specifications")).DoModal(), IDOK);

    CItem& parent = client.Load("Specifications");
    client.LoadChildren(&parent);
    EXPECT_EQ(LoadedFolders(parent), Texts{"Old ones"});
}

TEST_F(NewFolder, EndsWithCancelWhenTheLinkIsLostDuringItsWait)
{
    CItem& postBox = PostBoxOf("Lounge");
    server.Fault("drop", Code::GetChildren);
    // The newline confirms the dialog, so the IDCANCEL comes from the lost link and not from a
    // button.
    const CWhenShown user("New Folder", [](UiWindow) { TypeText("Menus\n"); });
    EXPECT_EQ(CNewFolderDlg(pane, Vosk(), postBox).DoModal(), IDCANCEL);
}

TEST_F(NewFolder, InAFolderThatAnotherUserDeletesKeepsWhatWasTyped)
{
    Follow("Engineering");
    const CWhenShown user("New Folder in Folder \"Specifications\"", [&](UiWindow dialog) {
        dialog.Item(kName).Enter("Old ones");
        DeleteOnServer("Specifications");
        EXPECT_EQ(boxes.Take(), Texts{});
        // The deletion alone showed no message. The click brings it, and the dialog stays open
        // with its text.
        dialog.Item("OK").Click();
        EXPECT_EQ(boxes.Take(), Texts{"Server could not locate this item."});
        EXPECT_EQ(dialog.Item(kName).Text(), "Old ones");
        dialog.Item("Cancel").Click();
    });
    // Taken while the folder still exists, because the cache is searched for this id after the
    // deletion.
    const ItemId id = server.IdOf("Specifications");
    EXPECT_EQ(CNewFolderDlg(pane, Vosk(), client.Load(id)).DoModal(), IDCANCEL);
    EXPECT_EQ(Vosk().FindCachedItem(id), nullptr);
    EXPECT_EQ(server.Received(Code::AddItem), Texts{});
}

TEST(ItemInfo, NamesTheAuthorIfThereIsOne)
{
    const auto author = std::make_shared<CUser>(20);
    author->SetName({"Smith", "John", "Quincy"});
    CFolder item;
    item.SetPostedTime(800000000);
    // The first pair fixes the element type, so the nullptr of the second becomes an empty
    // shared_ptr, an item without an author.
    for (const auto& [user, name] : {std::pair{author, "John Quincy Smith"}, {nullptr, "n/a"}}) {
        item.SetAuthor(user);
        const CWhenShown shown("Item Info", [expected = name](UiWindow dialog) {
            EXPECT_EQ(dialog.Item(185).Text(), expected);
            // 800000000 seconds after the start of 1970 is Tuesday, 9 May 1995, 06:13:20 UTC.
            // Whatever follows the seconds is left open.
            EXPECT_TRUE(dialog.Item(186).Text().starts_with("Tue 5/9/95 6:13:20")) << dialog.Item(186).Text();
            dialog.Item("OK").Click();
        });
        CItemInfoDlg(nullptr, item).DoModal();
    }
}

} // namespace
