#include "tests/support/dialog_check.h"

#include <gtest/gtest.h>

TEST(DialogTemplates, EveryOneFitsItsTextsAndControls)
{
    CheckEveryDialogTemplate();
}
