/*
 * Checks that an LSEQ keeps a day in its upper 13 bits and a number in its lower 19, so that
 * 0x280005 is 5 << 19 | 5.
 */
#include "common/lseq.h"

#include <gtest/gtest.h>

TEST(Lseq, HoldsADaySince1994AboveANumber)
{
    EXPECT_EQ(LSEQ(0x280005).GetDay(), 5);
    EXPECT_EQ(LSEQ(0x280005).GetSeq(), 5);
    EXPECT_EQ(LSEQ(0xFFFFFFFF).GetDay(), 8191);
    EXPECT_EQ(LSEQ(0xFFFFFFFF).GetSeq(), 524287);

    constexpr int64_t kSecondOfJanuary1994 = 757468800;
    // The day becomes 1 and the number 7 stays; one second earlier it is still day 0.
    EXPECT_EQ(LSEQ(0xFFF80007).SetDay(kSecondOfJanuary1994), 0x80007u);
    EXPECT_EQ(LSEQ(7).SetDay(kSecondOfJanuary1994 - 1), 7u);
}
