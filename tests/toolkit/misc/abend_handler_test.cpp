#include "toolkit/misc/abend_handler.h"

#include "tests/support/ui_driver.h"

#include <gtest/gtest.h>

TEST(AbendHandler, OnlyTheProcessStartedForItReportsAStackOverflow)
{
    CMessageBoxes boxes;
    const char* ordinary[] = {"vantrell", "/Automation"};
    const char* reporter[] = {"vantrell", kStackOverflowArgument};
    EXPECT_FALSE(ReportStackOverflowIfAsked(1, ordinary));
    EXPECT_FALSE(ReportStackOverflowIfAsked(2, ordinary));
    EXPECT_TRUE(ReportStackOverflowIfAsked(2, reporter));
    EXPECT_EQ(boxes.Take(), Texts{"Stack overflow.  Application will terminate."});
}
