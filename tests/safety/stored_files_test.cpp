// The four files that the program keeps for the user between runs: the profile, the read marks, the file cache's
// table and the user dictionary. A kill in the middle of a save leaves each old or new, and a damaged one gives a
// message or a fresh start.

#include "client/base/file_cache.h"
#include "client/vosk/model/read_list.h"
#include "platform/core/text.h"
#include "platform/system/file.h"
#include "platform/system/file_system.h"
#include "platform/system/library.h"
#include "platform/system/paths.h"
#include "platform/system/profile.h"
#include "spell/vtspell.h"
#include "tests/client/app/running_app.h"
#include "tests/support/child_process.h"
#include "tests/support/hex.h"
#include "tests/support/test_environment.h"
#include "tests/support/ui_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <random>
#include <regex>
#include <set>

#include <poll.h>
#include <unistd.h>

using namespace std::string_literals;

namespace {

constexpr char kLoopVariable[] = "VANTRELL_SAVE_LOOP";
/// Stops the saver as it is about to make that many changes to the files that it keeps, counted from its second round.
constexpr char kStopVariable[] = "VANTRELL_SAVE_STOP";
constexpr char kStoppedLine[] = "stopped\t";
constexpr uint32_t kFileId = 0x5AFE;
constexpr uint32_t kRecordKey = 7;
constexpr uint32_t kServer = 0xAB;
constexpr int kFillerKeys = 40;
constexpr int kKills = 24;
/// Replays the moments of the kills of an earlier run, which printed it.
constexpr char kKillSeedVariable[] = "VANTRELL_KILL_SEED";

ItemId MarkOf(uint32_t number)
{
    return 8000u << 19 | number;
}

std::string FillerValue(int key)
{
    return std::string(200, static_cast<char>('a' + key % 26));
}

/// The user dictionary's two calls, through the library as the program makes them.
class CSpelling {
public:
    CSpelling() : m_library(LoadLibrary(JoinPath(GetProgramDirectory(), "vtspell.so"))) {}
    ~CSpelling() { FreeLibrary(m_library); }

    bool IsLoaded() const { return m_library != HMODULE::None; }
    /// Loads the dictionaries, the user's too.
    void Check(const char* word) { GetProcAddress<decltype(SPELLDICT)>(m_library, "SPELLDICT")(word, 4, 0); }
    int Add(const std::string& word)
    {
        return GetProcAddress<decltype(ADDTOUSERDICT)>(m_library, "ADDTOUSERDICT")(word.c_str());
    }
    /// Saves, and then reads the dictionary at `path` if one is given.
    int Save(const char* path = nullptr)
    {
        return GetProcAddress<decltype(STRESETUSERDICT)>(m_library, "STRESETUSERDICT")(path, nullptr);
    }

private:
    HMODULE m_library;
};

std::string WordOf(int round)
{
    return Format("zq%d", round);
}

/// The user's directories of a process that was killed, for as long as this lives.
class CBorrowedHome {
public:
    CBorrowedHome(const std::string& config, const std::string& data)
    {
        for (const auto& [variable, value] : {std::pair{"XDG_CONFIG_HOME", config}, {"XDG_DATA_HOME", data}}) {
            m_saved.emplace_back(variable, std::getenv(variable));
            setenv(variable, value.c_str(), true);
        }
    }

    ~CBorrowedHome()
    {
        for (const auto& [variable, value] : m_saved)
            setenv(variable.c_str(), value.c_str(), true);
    }

private:
    std::vector<std::pair<std::string, std::string>> m_saved;
};

/// What a kill may leave of the profile: the whole file of some round.
void ExpectWholeProfile(const std::string& config)
{
    std::string contents;
    ASSERT_EQ(ReadWholeFile(JoinPath(config, "vantrell/VANTRELL.INI"), contents), FileError::None);
    ASSERT_TRUE(contents.ends_with("\r\n")) << "the profile is cut";
    for (int key = 0; key < kFillerKeys; ++key)
        EXPECT_NE(contents.find(Format("Key%d=%s\r\n", key, FillerValue(key))), std::string::npos) << "lost Key" << key;
    EXPECT_TRUE(std::regex_search(contents, std::regex("\r\nRound=[0-9]+\r\n"))) << "no round";
}

void ExpectWholeReadMarks()
{
    CReadList list;
    list.SetFileId(kFileId);
    list.Load(kRecordKey);
    ASSERT_TRUE(list.IsValid()) << "the read marks are damaged";
    const uint32_t round = list.GetOrdinal();
    ASSERT_GT(round, 0u);
    for (uint32_t number = 1; number <= round; ++number)
        EXPECT_FALSE(list.IsUnread(MarkOf(number))) << number << " of " << round;
    EXPECT_TRUE(list.IsUnread(MarkOf(round + 1))) << round;
}

void ExpectWholeCacheTable(const CFileCache& cache)
{
    // The table names the files of rounds 1 to some n, and no other.
    std::string contents;
    ASSERT_EQ(ReadWholeFile(JoinPath(cache.GetCacheDirectory(), "VTCACHE.TOC"), contents), FileError::None)
        << "no table at " << cache.GetCacheDirectory();
    int listed = 0;
    while (const_cast<CFileCache&>(cache).IsItemCached(kServer, listed + 1))
        ++listed;
    EXPECT_GT(listed, 0);
    for (int beyond = listed + 2; beyond < listed + 10; ++beyond)
        EXPECT_FALSE(const_cast<CFileCache&>(cache).IsItemCached(kServer, beyond)) << beyond;
}

void ExpectWholeUserDictionary(const std::string& data)
{
    const std::string contents = FileContents(JoinPath(data, "vantrell/dict.u"));
    ASSERT_FALSE(contents.empty());
    EXPECT_TRUE(std::regex_match(contents, std::regex("(Zq[0-9]+,)+"))) << contents;
    int round = 1;
    for (const std::string& word : Split(contents.substr(0, contents.size() - 1), ','))
        EXPECT_EQ(word, "Z" + WordOf(round++).substr(1));
}

/// The names of the four files, for what stops the saver as it changes one of them.
Texts StoredFileNames()
{
    return {"VANTRELL.INI", Format("%x.vt", kFileId), "VTCACHE.TOC", "dict.u"};
}

/// Makes the saver stop for good, to be killed there, as it is about to make its `count`-th change to the four files:
/// then a kill lands in the middle of a save however loaded the machine is. The layer tells of a replacement while it
/// lies written beside its file, before it takes the file's place.
void StopAtChange(int count)
{
    // The layer calls a copy of the listener, so the count lives outside it.
    const auto left = std::make_shared<int>(count);
    SetFileChangeListener([left, names = StoredFileNames()](const std::string& path) {
        if (std::ranges::find(names, std::filesystem::path(path).filename().string()) == names.end() || --*left > 0)
            return;
        std::cout << kStoppedLine << path << std::endl;
        for (;;)
            pause();
    });
}

/// Saves all four files, round after round, until it is killed. It exists only in the process that the kill test
/// starts, which alone names the loop.
class CSaverTest : public testing::Test {
    void TestBody() override;
};

[[maybe_unused]] const bool g_isSaverProcess =
    std::getenv(kLoopVariable) &&
    testing::RegisterTest("StoredFilesSaver", "SaveUntilKilled", nullptr, nullptr, __FILE__, __LINE__,
                          []() -> testing::Test* { return new CSaverTest; });

void CSaverTest::TestBody()
{
    for (int key = 0; key < kFillerKeys; ++key)
        CProfile().WriteString("Vantrell", Format("Key%d", key), FillerValue(key));
    CSpelling spelling;
    ASSERT_TRUE(spelling.IsLoaded());
    spelling.Check("word");
    std::cout << "dirs\t" << std::getenv("XDG_CONFIG_HOME") << '\t' << std::getenv("XDG_DATA_HOME") << std::endl;

    CReadList marks;
    marks.SetFileId(kFileId);
    for (uint32_t round = 1;; ++round) {
        CProfile().WriteInt("Vantrell", "Round", static_cast<int>(round));

        marks.SetOrdinal(round);
        marks.MarkRead(MarkOf(round));
        {
            CFileCache cache;
            marks.Save(kRecordKey);
            const std::string path = cache.GetLocalPath(kServer, Format("f%u.txt", round));
            ASSERT_EQ(WriteWholeFile(path, "x"), FileError::None);
            cache.AddFile(path, Format("f%u.txt", round), round, 1);
            cache.SetFileState(path, CacheFileState::Complete);
        }

        ASSERT_GT(spelling.Add(WordOf(static_cast<int>(round))), 0);
        ASSERT_EQ(spelling.Save(), 1);
        if (round != 1)
            continue;
        std::cout << "saved" << std::endl;
        if (const char* stop = std::getenv(kStopVariable))
            StopAtChange(std::atoi(stop));
    }
}

} // namespace

/// The replacements that a kill left behind under the roots.
std::vector<std::filesystem::path> FindLeftovers(const Texts& roots)
{
    std::vector<std::filesystem::path> leftovers;
    for (const std::string& root : roots) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            if (std::regex_match(entry.path().filename().string(), std::regex("~vt[0-9a-f]{16}\\.tmp")))
                leftovers.push_back(entry.path());
        }
    }
    return leftovers;
}

/// Removes what a kill left behind, as the next save in each directory does. They are made old first, as they would
/// be by the next run; the checks may have removed some already, as the next run's saves.
void ExpectLeftoversRemovedBySaving(const std::vector<std::filesystem::path>& leftovers)
{
    std::set<std::filesystem::path> directories;
    for (const std::filesystem::path& leftover : leftovers) {
        std::error_code gone;
        std::filesystem::last_write_time(leftover,
                                         std::filesystem::file_time_type::clock::now() - std::chrono::minutes(1), gone);
        directories.insert(leftover.parent_path());
    }
    for (const std::filesystem::path& directory : directories) {
        EXPECT_EQ(WriteWholeFile((directory / "saved again").string(), "x"), FileError::None);
        for (const auto& entry : std::filesystem::directory_iterator(directory))
            EXPECT_FALSE(entry.path().filename().string().starts_with("~vt")) << entry.path();
    }
}

TEST(StoredFiles, AKillWhileTheyAreSavedLeavesEachOldOrNew)
{
    const char* given = std::getenv(kKillSeedVariable);
    const unsigned seed =
        given && *given ? static_cast<unsigned>(std::strtoul(given, nullptr, 10)) : std::random_device{}();
    std::cout << kKillSeedVariable << "=" << seed << std::endl;
    std::mt19937 random(seed);
    int leftovers = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE(kill);
        // Every other kill stops the saver at the next of its changes to the four files, so that together they
        // strike each change of its first rounds whatever the machine's load; the rest strike at any moment.
        const bool isStopped = kill % 2 == 1;
        const int stopAt = kill / 2 + 1;
        setenv(kLoopVariable, "1", true);
        if (isStopped)
            setenv(kStopVariable, std::to_string(stopAt).c_str(), true);
        CChildProcess saver(GetProgramPath(), {"--gtest_filter=StoredFilesSaver.SaveUntilKilled"});
        unsetenv(kLoopVariable);
        unsetenv(kStopVariable);
        Texts dirs;
        while (const std::optional<std::string> line = saver.ReadLine()) {
            if (line->starts_with("dirs\t")) {
                dirs = Split(*line, '\t');
                break;
            }
        }
        ASSERT_EQ(dirs.size(), 3u) << "the saver did not start";
        ASSERT_EQ(saver.ReadLine(), "saved");
        std::string stoppedAt;
        if (isStopped) {
            const std::optional<std::string> line = saver.ReadLine();
            ASSERT_TRUE(line && line->starts_with(kStoppedLine)) << "the saver did not stop at change " << stopAt;
            stoppedAt = line->substr(std::size(kStoppedLine) - 1);
        } else {
            poll(nullptr, 0, std::uniform_int_distribution<int>(0, 600)(random));
        }
        saver.Kill();
        // Counted before the checks, whose saves remove the leftovers that look old to them, as a next run's would.
        const std::vector<std::filesystem::path> left = FindLeftovers({dirs[1], dirs[2]});

        {
            const CBorrowedHome home(dirs[1], dirs[2]);
            ExpectWholeProfile(dirs[1]);
            const CFileCache cache;
            ExpectWholeReadMarks();
            ExpectWholeCacheTable(cache);
            ExpectWholeUserDictionary(dirs[2]);
        }
        if (isStopped) {
            const auto isBeside = [&](const std::filesystem::path& leftover) {
                return std::filesystem::equivalent(leftover.parent_path(),
                                                   std::filesystem::path(stoppedAt).parent_path());
            };
            EXPECT_TRUE(std::ranges::any_of(left, isBeside))
                << "no replacement left by a kill at change " << stopAt << ", of " << stoppedAt;
        }
        ExpectLeftoversRemovedBySaving(left);
        leftovers += static_cast<int>(left.size());
        std::error_code ignored;
        std::filesystem::remove_all(std::filesystem::path(dirs[1]).parent_path(), ignored);
    }
    // A kill in the middle of a save leaves its replacement behind, as each stopped kill does.
    std::cout << leftovers << " replacements left by " << kKills << " kills" << std::endl;
    EXPECT_GT(leftovers, 0);
}

namespace {

/// Every way in which the test damages a file: cut at each length up to a limit and at a few beyond, emptied,
/// overwritten in a few places with bytes that a length field could hold, and replaced by noise.
std::string Hex(const std::string& bytes)
{
    return ::Hex(ByteSpan(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

Texts Damaged(const std::string& whole, unsigned seed)
{
    Texts variants{""};
    for (size_t length = 1; length < whole.size(); length += length < 80 ? 1 : whole.size() / 7)
        variants.push_back(whole.substr(0, length));
    std::mt19937 random(seed);
    const auto any = [&](size_t limit) { return std::uniform_int_distribution<size_t>(0, limit - 1)(random); };
    const char* const fills[] = {"\xFF\xFF", "\x7F\xFF", "\x00\x00", "\xFF\xFF\xFF\x7F", "\x80"};
    for (int i = 0; i < 120; ++i) {
        std::string changed = whole;
        for (int place = 0; place < 1 + i % 3; ++place) {
            const std::string_view fill = fills[any(std::size(fills))];
            const size_t offset = any(changed.size());
            changed.replace(offset, std::min(fill.size(), changed.size() - offset), fill.substr(0, 4));
        }
        variants.push_back(changed);
    }
    for (const size_t length : {1, 7, 64, 4096}) {
        std::string noise(length, 0);
        for (char& byte : noise)
            byte = static_cast<char>(any(256));
        variants.push_back(noise);
    }
    return variants;
}

} // namespace

TEST(StoredFiles, DamagedReadMarksAreWholeAgainAfterOneSave)
{
    const CFileCache cache;
    const std::string path = cache.GetCacheDirectory() + Format("%x.vt", kFileId);
    for (const uint32_t key : {kRecordKey, kRecordKey + 1}) {
        CReadList list;
        list.SetFileId(kFileId);
        list.SetOrdinal(key);
        list.MarkRead(MarkOf(key));
        list.Save(key);
    }
    const std::string whole = FileContents(path);
    ASSERT_FALSE(whole.empty());

    CMessageBoxes boxes;
    for (const std::string& damaged : Damaged(whole, 1)) {
        ASSERT_EQ(WriteWholeFile(path, damaged), FileError::None);
        CReadList list;
        list.SetFileId(kFileId);
        list.Load(kRecordKey);
        list.MarkRead(MarkOf(99));
        list.Save(kRecordKey);

        CReadList again;
        again.SetFileId(kFileId);
        again.Load(kRecordKey);
        EXPECT_TRUE(again.IsValid() && !again.IsUnread(MarkOf(99))) << Hex(damaged);
    }
    EXPECT_EQ(boxes.Take(), Texts{});
}

TEST(StoredFiles, ADamagedCacheTableKeepsWhatIsWholeOfIt)
{
    std::string table;
    std::vector<std::string> paths;
    {
        CFileCache cache;
        for (uint32_t item = 1; item <= 3; ++item) {
            paths.push_back(cache.GetLocalPath(kServer, Format("f%u.txt", item)));
            ASSERT_EQ(WriteWholeFile(paths.back(), "x"), FileError::None);
            cache.AddFile(paths.back(), Format("f%u.txt", item), item, 1);
            cache.SetFileState(paths.back(), CacheFileState::Complete);
        }
        table = cache.GetCacheDirectory() + "VTCACHE.TOC";
    }
    const std::string whole = FileContents(table);
    ASSERT_FALSE(whole.empty());

    CMessageBoxes boxes;
    int partlyKept = 0;
    for (const std::string& damaged : Damaged(whole, 2)) {
        ASSERT_EQ(WriteWholeFile(table, damaged), FileError::None);
        {
            CFileCache cache;
            partlyKept += cache.IsItemCached(kServer, 1) && !cache.IsItemCached(kServer, 3);
            // A file that the table no longer names is not the cache's either, so it must not be handed out.
            for (uint32_t item = 1; item <= 3; ++item) {
                if (cache.IsItemCached(kServer, item)) {
                    EXPECT_EQ(cache.GetPathOfItem(kServer, item), paths[item - 1]);
                }
            }
            EXPECT_FALSE(cache.IsItemCached(kServer, 4));
        }
        CFileCache afterwards;
        EXPECT_EQ(boxes.Take(), Texts{});
        for (const std::string& path : paths) {
            if (!GetFileStatus(path)) {
                ASSERT_EQ(WriteWholeFile(path, "x"), FileError::None);
            }
        }
    }
    EXPECT_GT(partlyKept, 0);
}

TEST(StoredFiles, ADamagedUserDictionaryStillTakesWords)
{
    const std::string path = JoinPath(GetDataDirectory(), "dict.u");
    const std::string whole = "Vosk,Zarvo,Tidewater,";
    CMessageBoxes boxes;
    int round = 0;
    for (std::string damaged : Damaged(whole, 3)) {
        ASSERT_EQ(WriteWholeFile(path, damaged), FileError::None);
        const std::string word = WordOf(++round);
        {
            // The program may have the library loaded already, so the file is read by changing to it from another.
            CSpelling spelling;
            spelling.Check("word");
            EXPECT_EQ(spelling.Save(TestPath("elsewhere.u").c_str()), 1);
            EXPECT_EQ(spelling.Save(path.c_str()), 1);
            EXPECT_GT(spelling.Add(word), 0);
            EXPECT_EQ(spelling.Save(), 1);
        }
        EXPECT_EQ(FileContents(path), damaged + "Z" + word.substr(1) + ",");
    }
    EXPECT_EQ(boxes.Take(), Texts{});
}

TEST(StoredFiles, TheProgramStartsOnADamagedProfileAndCanStillSave)
{
    const std::string path = JoinPath(GetConfigDirectory(), "VANTRELL.INI");
    const Texts damages = {
        "",
        "[Vantrell]\r\nFramePos=1,2,\0\xFF\r\n[Vant"s,
        "[Vantrell\r\nLastUser\r\n=\r\n[]\r\n==x\r\n",
        "[Vantrell]\r\nFramePos=" + std::string(100000, '9') + "\r\nFileCacheDir=\r\n",
        "\xFF\xFE[\0V\0"s,
    };
    for (const std::string& damaged : damages) {
        ASSERT_EQ(WriteWholeFile(path, damaged), FileError::None);
        CMessageBoxes boxes;
        EXPECT_TRUE(RunApp([](UiWindow frame) { EXPECT_TRUE(frame.IsVisible()); })) << Hex(damaged);
        EXPECT_TRUE(CProfile().WriteString("Vantrell", "Saved", "yes"));
        EXPECT_EQ(CProfile().GetString("Vantrell", "Saved"), "yes");
        boxes.Take();
    }
}
