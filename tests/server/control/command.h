#pragma once

#include "tests/server/control/control_line.h"
#include "tests/server/registry.h"
#include "tests/server/server.h"

/// Thrown by a command that cannot be carried out.
struct CommandError {
    std::string text;
};

/// One line from a test, while its handler runs.
struct Command : ControlLine {
    /// The item whose id or title the field holds; the oldest, if several have that title. Throws when there is none.
    StoredItem& GetItem(const std::string& key) const;
    /// The account of the user whose id or name the field holds. Throws when there is none.
    Account& GetAccount(const std::string& key = "user") const;
    /// The sessions of the user that the field "user" names, or without that field all.
    std::vector<CPeer*> GetPeers() const;

    /// Adds a row to the answer.
    void Answer(ControlFields row) { rows.push_back(std::move(row)); }

    CServer& server;
    CStore& store;
    std::vector<ControlFields> rows;
};

struct CommandEntry {
    std::string_view key;
    void (*run)(Command& command);
};

/// Each family of commands has one. tests/server/README.md lists them.
using CCommandTable = CRegistry<CommandEntry>;
