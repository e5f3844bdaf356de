#pragma once

#include <cstddef>
#include <string>

/// While it lives, keeps a copy of a directory as it is before each change that the layer makes in it: what a run that
/// was killed at that moment would leave there.
class CDiskHistory {
public:
    explicit CDiskHistory(std::string directory);
    ~CDiskHistory();
    CDiskHistory(const CDiskHistory&) = delete;
    CDiskHistory& operator=(const CDiskHistory&) = delete;

    /// Stops listening and keeps the directory as it is now, as the last copy.
    void Stop();
    size_t GetCount() const { return m_count; }
    /// Puts the copy in the directory's place.
    void Restore(size_t index) const;

private:
    void Keep();

    std::string m_directory;
    bool m_isListening = true;
    size_t m_count = 0;
};
