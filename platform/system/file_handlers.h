#pragma once

#include <string>
#include <vector>

// The programs that the desktop has for the types of files. A command is an argument vector for CProcess::Start that
// holds the file's absolute path as one argument; it is empty when there is no such program.

/// The type is told by the name and, failing that, by the contents. A runnable file has no command, as its handler
/// would run it.
std::vector<std::string> FindOpenCommand(const std::string& path);

/// For the handler of plain text, whatever the file holds.
std::vector<std::string> FindTextEditorCommand(const std::string& path);

/// Whether its name or its contents make it a program, a script or a launcher.
bool IsRunnableFile(const std::string& path);

void ClearExecutePermission(const std::string& path);
/// For its owner alone.
void SetExecutePermission(const std::string& path);
