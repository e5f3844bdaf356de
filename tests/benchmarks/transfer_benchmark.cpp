// transfer-benchmark: prints the bytes per second at which Ann Lee's session sends a 64 MB document to a test server
// over TCP/IP, and then fetches it back: the download first, then the upload.

#include "client/files/documents.h"
#include "client/files/file_jobs.h"
#include "client/vosk/model/message.h"
#include "platform/system/file.h"
#include "platform/window/message_loop.h"
#include "tests/client/files/files_fixture.h"
#include "tests/support/test_environment.h"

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
    // A test server keeps a copy of every message for the tests to read, which would be most of its work here.
    server.Run("forget", {{"keep", 0}});
    const std::string contents = MakeContents(kLength);
    const std::string path = WriteTestFile("large.bin", contents);

    // The items are looked up through the test server's control line beforehand, as that is no part of a transfer.
    CItem& folder = client.Load(kFolder);
    const Clock::time_point upload = Clock::now();
    ASSERT_EQ(AddFileItem(Vosk(), folder, path, "", AddMode::Ordinary), AddFileResult::Posted);
    const ItemId id = GetLastAddedItemId();
    while (client.Connection().GetTransferCount() > 0)
        PumpMessage();
    const double up = BytesPerSecond(upload);

    const CFileDocument& document = client.Load<CFileDocument>(id);
    const Clock::time_point download = Clock::now();
    ASSERT_EQ(Vosk().OpenFileItem(document, {.destination = TestPath("back"), .wait = WaitMode::Wait}),
              FileError::None);
    const double down = BytesPerSecond(download);

    std::string back;
    ASSERT_EQ(ReadWholeFile(TestPath("back"), back), FileError::None);
    ASSERT_TRUE(back == contents);
    std::printf("%.0f %.0f\n", down, up);
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Without the tests' driver, which looks for windows to answer at every turn of the pump: while packets stream,
    // that would be much of the client's work, which the program itself does not do. No window comes here.
    InstallTestEnvironment();
    return RUN_ALL_TESTS();
}
