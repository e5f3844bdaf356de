// transfer-benchmark: prints the bytes per second at which Ann Lee's session sends a 64 MB document to a test server
// over TCP/IP, and then fetches it back: the download first, then the upload.

#include "client/files/documents.h"
#include "client/files/file_jobs.h"
#include "client/vosk/model/message.h"
#include "platform/system/file.h"
#include "platform/window/message_loop.h"
#include "tests/client/files/files_fixture.h"

#include <chrono>
#include <cstdio>

namespace {

constexpr size_t kLength = size_t{64} << 20;

using Clock = std::chrono::steady_clock;

double BytesPerSecond(Clock::time_point start)
{
    return kLength / std::chrono::duration<double>(Clock::now() - start).count();
}

class Transfer : public CFilesFixture {};

TEST_F(Transfer, SixtyFourMegabytesUpAndDown)
{
    const std::string contents = MakeContents(kLength);
    const std::string path = WriteTestFile("large.bin", contents);

    const Clock::time_point upload = Clock::now();
    ASSERT_EQ(AddFileItem(Vosk(), client.Load(kFolder), path, "", AddMode::Ordinary), AddFileResult::Posted);
    const ItemId id = GetLastAddedItemId();
    while (client.Connection().GetTransferCount() > 0)
        PumpMessage();
    const double up = BytesPerSecond(upload);

    const Clock::time_point download = Clock::now();
    ASSERT_EQ(
        Vosk().OpenFileItem(client.Load<CFileDocument>(id), {.destination = TestPath("back"), .wait = WaitMode::Wait}),
        FileError::None);
    const double down = BytesPerSecond(download);

    std::string back;
    ASSERT_EQ(ReadWholeFile(TestPath("back"), back), FileError::None);
    ASSERT_TRUE(back == contents);
    std::printf("%.0f %.0f\n", down, up);
}

} // namespace
