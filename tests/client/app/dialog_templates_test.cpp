#include "platform/dialogs/dialog_template.h"
#include "platform/window/help.h"
#include "tests/support/dialog_check.h"

#include <gtest/gtest.h>

TEST(DialogTemplates, EveryOneFitsItsTextsAndControls)
{
    CheckEveryDialogTemplate();
}

TEST(DialogTemplates, EveryOneHasAHelpPage)
{
    // A first-time tip asks for the help of the tip that it shows, not for that of its template.
    constexpr UINT kTipTemplate = 9100;
    for (const CDialogTemplate* const layout : CDialogTemplate::GetAll()) {
        if (layout->GetId() == kTipTemplate)
            continue;
        ASSERT_TRUE(WinHelp(HELP_CONTEXT, layout->GetId()));
        EXPECT_FALSE(GetShownHelpText().starts_with("Vantrell Help")) << "no page for template " << layout->GetId();
    }
    WinHelp(HELP_QUIT);
}
