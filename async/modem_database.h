#pragma once

#include "platform/system/paths.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Turns a modem command as it is written in a settings file into its bytes, at most 80:
///
///     |  a carriage return      <ESC> <27> <1Bh>  \027 \1Bh  ^[ ^27  a byte by name or number      `x  x as it is
///
/// A "~" stays, and is a pause when the command is sent.
std::string DecodeModemString(std::string_view text);

/// How to talk to one modem. The commands are decoded.
struct CModemProfile {
    /// An empty name gives the defaults. False, leaving the defaults, for a modem that no database file in `directory`
    /// has. The program's own database lies beside it.
    bool Load(std::string_view modemName, const std::string& directory = GetProgramDirectory());

    std::string modemInit = "\r~ATE0V1X4\r";
    std::string dialPrefix = "ATDT";
    std::string answerSetup = "\r~ATS0=1\r";
    std::string hangCommand = "+++~~~ATH\r";
    /// Whether the port keeps its speed, rather than following that of the connection.
    bool lockSpeed = true;
    bool modemFlow = true;
    uint32_t maxSpeed = UINT32_MAX;
};

/// The path of the first database file in `directory` that describes the modem.
std::optional<std::string> FindModemFile(std::string_view modemName,
                                         const std::string& directory = GetProgramDirectory());

/// The names that the database files in `directory` list, in their order.
std::vector<std::string> LoadModemList(const std::string& directory = GetProgramDirectory());
