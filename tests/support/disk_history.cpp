/*
 * Keeps numbered copies of a directory, one for each change reported under it and a last one from
 * Stop, and can put any of them back.
 */
#include "tests/support/disk_history.h"

#include "platform/system/file_system.h"
#include "tests/support/test_environment.h"

#include <filesystem>
#include <utility>

namespace fs = std::filesystem;

namespace {

constexpr auto kCopyOptions = fs::copy_options::recursive | fs::copy_options::copy_symlinks;

std::string CopyPath(size_t index)
{
    return TestPath("disk history/" + std::to_string(index));
}

} // namespace

CDiskHistory::CDiskHistory(std::string directory) : m_directory(std::move(directory))
{
    // The listener compares with the directory and one slash, so a name given as data/ must not
    // become data//.
    while (m_directory.ends_with('/'))
        m_directory.pop_back();
    fs::create_directories(TestPath("disk history"));
    SetFileChangeListener([this](const std::string& path) {
        if (path.starts_with(m_directory + '/'))
            Keep();
    });
}

CDiskHistory::~CDiskHistory()
{
    Stop();
}

void CDiskHistory::Stop()
{
    // The destructor calls this too; a second call must not add another copy.
    if (!std::exchange(m_isListening, false))
        return;
    SetFileChangeListener({});
    Keep();
}

void CDiskHistory::Restore(size_t index) const
{
    fs::remove_all(m_directory);
    fs::copy(CopyPath(index), m_directory, kCopyOptions);
}

void CDiskHistory::Keep()
{
    // Copied without the layer, which would tell of the copying too.
    fs::copy(m_directory, CopyPath(m_count++), kCopyOptions);
}
