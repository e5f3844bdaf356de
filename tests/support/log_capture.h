#pragma once

#include "platform/core/diagnostics.h"

#include <algorithm>

/// Takes the place of the application's log while it lives, with every trace switched on.
class CLogCapture : private CLogWriter {
public:
    CLogCapture() { SetLogWriter(this); }
    ~CLogCapture() { SetLogWriter(nullptr); }
    CLogCapture(const CLogCapture&) = delete;
    CLogCapture& operator=(const CLogCapture&) = delete;

    /// How many lines so far hold the text.
    int Count(std::string_view text) const
    {
        const auto holdsText = [&](const std::string& line) { return line.find(text) != std::string::npos; };
        return static_cast<int>(std::count_if(m_lines.begin(), m_lines.end(), holdsText));
    }

private:
    bool IsTraceOn(uint8_t, uint8_t) const override { return true; }
    void WriteLog(LogKind, std::string_view line) override { m_lines.emplace_back(line); }

    std::vector<std::string> m_lines;
};
