#pragma once

#include "async/link_result.h"
#include "platform/core/text.h"
#include "platform/system/file.h"

/// A key of the profile's section [Async].
int GetAsyncSetting(std::string_view key, int fallback);
std::string GetAsyncText(std::string_view key, std::string_view fallback = {});

/// Each is its bit in the setting `TraceMask`.
enum class TraceLevel { Detail = 0x01, Information = 0x02, Warning = 0x04, Error = 0x08, Modem = 0x10 };

/// Where the link's lines go, and which of them. It reads its settings once.
class CLinkTrace {
public:
    CLinkTrace();

    /// The one that the link uses, made at its first line.
    static CLinkTrace& Get();

    void Write(TraceLevel level, std::string_view format, std::initializer_list<FormatArg> args);

private:
    enum class Destination { Application, Debugger, File, Nowhere };

    void OpenLogFile();

    int m_mask;
    Destination m_destination;
    CFile m_file;
};

template <TraceLevel level>
struct LinkTracer {
    template <class... Args>
    void operator()(std::string_view format, const Args&... args) const
    {
        CLinkTrace::Get().Write(level, format, {FormatArg(args)...});
    }
};

inline constexpr LinkTracer<TraceLevel::Error> TraceError;
inline constexpr LinkTracer<TraceLevel::Warning> TraceWarning;
inline constexpr LinkTracer<TraceLevel::Information> TraceInfo;
inline constexpr LinkTracer<TraceLevel::Modem> TraceModem;
inline constexpr LinkTracer<TraceLevel::Detail> TraceDetail;

/// As an error, or for a success as information.
void ReportResult(std::string_view label, LinkResult result);
