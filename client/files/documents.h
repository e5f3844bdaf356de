#pragma once

#include "client/vosk/model/item_types.h"

#include <string>

class CFileData;
class CFileDocument;
class CItem;
class CVosk;
class CWnd;

// What users and automation do with file documents. All of these pump messages: the Vosk, the item and `list`, the
// window that the command came from, may each be gone afterwards.

/// True when the list should fetch the children of its current item again.
bool AddFilesToFolder(CWnd& list, CVosk& vosk, CItem& folder);

/// True when a revision has been posted, and the list should reset its rows.
bool UpdateFileFromLocalCopy(CWnd& list, CVosk& vosk, CFileDocument& document);

void LockFileItem(CWnd& list, CVosk& vosk, CFileDocument& document);
void UnlockFileItem(CWnd& list, CVosk& vosk, CFileDocument& document);

/// For a document, a revision or an attachment.
void SaveFileItemAs(CWnd& list, CVosk& vosk, CFileData& item);

/// Has the document's program open a local copy, which is posted or unlocked when that program ends.
void OpenFileItem(CWnd& list, CVosk& vosk, CFileDocument& document);

enum class AddFileResult {
    Posted,
    Skipped, ///< This file could not be opened; others may still be tried.
    Stop,
};

/// Posts a local file as a new document and waits for the answer. Its id is then `GetLastAddedItemId()`.
AddFileResult AddFileItem(CVosk& vosk, CItem& folder, const std::string& path, std::string_view description,
                          AddMode mode);

/// Likewise for a new revision.
bool AddFileRevision(CVosk& vosk, CFileDocument& document, std::string comment, const std::string& path, AddMode mode);
