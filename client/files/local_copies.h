#pragma once

#include <string>

class CFileData;
class CFileDocument;
class CVosk;
class CWnd;

/// Where the document's local copy is remembered to be, or else where one would go.
std::string ProposeLocalCopy(const CVosk& vosk, const CFileDocument& document);

/// Whether the file at `path` has the time of the server's.
bool IsUnchangedCopy(const std::string& path, const CFileDocument& document);

/// Runs the Save As dialog for a copy of the item's file. Empty when the user cancels.
std::string AskForCopyPath(CWnd* owner, const CFileData& item);

/// Locks it for the user, without a word unless the server refuses. Waits.
bool LockDocument(CVosk& vosk, CFileDocument& document);
