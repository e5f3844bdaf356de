/*
 * Creates and renames a section through the menu commands and checks that the tiles follow at
 * once.
 */
#include "client/base/command_ids.h"
#include "tests/client/view/viewer_fixture.h"

namespace {

using SectionCommands = CViewerFixture;

// The function runs after NameIt() has returned, so it captures the pointer by value.
std::function<void(UiWindow)> NameIt(const char* name)
{
    return [name](UiWindow dialog) {
        dialog.Item(2044).Enter(name);
        dialog.Item(IDOK).Click();
    };
}

TEST_F(SectionCommands, ANewSubsectionGetsATileAndCanBeManagedAtOnce)
{
    GoTo("Engineering");
    const size_t tiles = Tiles().GetTiles().size();
    // The callback is registered before the command that brings up its dialog.
    const CWhenShown create("New Subsection", NameIt("Testing"));
    Choose(Command::kNewSubsection);
    EXPECT_EQ(Tiles().GetTiles().size(), tiles + 1);

    GoTo("Testing");
    const CWhenShown manage("Section Manager", NameIt("Trials"));
    Choose(Command::kManageSection);
    EXPECT_EQ(Tiles().GetCurrentSection()->GetName(), "Trials");
    EXPECT_EQ(Tiles().GetCurrentSection()->GetId(), server.IdOf("Trials"));
}

} // namespace
