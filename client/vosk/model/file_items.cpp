/*
 * Gives files, attachments, documents and revisions their titles, row texts and icons, and reads
 * the time and size of a local file that is to be posted. A document knows its current revision by
 * id. A revision finds its document through its parent in the tree, and takes from it both its
 * file name and whether it is the current one.
 */
#include "client/vosk/model/file_items.h"

#include "client/vosk/model/file_locations.h"
#include "client/vosk/model/vosk.h"
#include "client/vosk/protocol/client_connection.h"
#include "platform/core/diagnostics.h"
#include "platform/core/string_table.h"
#include "toolkit/misc/file_operations.h"
#include "toolkit/misc/xfer_file.h"

namespace {

constexpr uint16_t kRevisionLabel = 21;
constexpr uint16_t kCurrentRevisionLabel = 22;
constexpr uint16_t kFirstRevisionComment = 24;
constexpr uint16_t kFileTitlePrefix = 126;

const CStringTable kStrings{
    {kRevisionLabel, "v%u"},
    {kCurrentRevisionLabel, "v%u (Current)"},
    {kFirstRevisionComment, "Created."},
    {kFileTitlePrefix, "File "},
};

} // namespace

bool CFileData::ReadFileStatus()
{
    const std::optional<FileStatus> status = GetXferFileStatus(m_localPath);
    if (!status) {
        // Time and size keep their former values when the file cannot be read.
        ReportFileException(m_localPath, FileError::FileNotFound);
        return false;
    }
    m_fileTime = status->modified;
    m_fileSize = static_cast<uint32_t>(status->size);
    return true;
}

std::string CFileItem::GetTitle() const
{
    return LoadString(kFileTitlePrefix) + GetFileName();
}

ItemIcon CFileItem::GetIcon(const CVosk&) const
{
    return ItemIcons::kFile;
}

std::string CAttachment::GetTitleText() const
{
    VT_ASSERT(!"an attachment is drawn as a chip, not as a row");
    return m_name;
}

// The base is built afresh, so only what is set below comes over from it. The local path is not
// copied and starts empty.
CFileDocument::CFileDocument(const CFileDocument& other)
    : CFileData(), m_name(other.m_name), m_childCount(other.m_childCount),
      m_currentRevisionId(other.m_currentRevisionId), m_version(other.m_version), m_documentTime(other.m_documentTime),
      m_lastChangedBy(other.m_lastChangedBy), m_serverValue(other.m_serverValue)
{
    SetId(other.GetId());
    SetPostedTime(other.GetPostedTime());
    SetFileTime(other.GetFileTime());
    SetFileSize(other.GetFileSize());
    // The child count is copied but the children are not, so they are marked as unknown instead of
    // as none.
    SetFirstChild(NODE_UNKNOWN);
}

bool CFileDocument::CanBeChildOf(const CItem& parent) const
{
    return parent.GetType() == ItemType::Folder;
}

void CFileDocument::RememberFileLocation(const CVosk& vosk) const
{
    SetItemFileLocation(vosk, *this, GetLocalPath());
}

std::string CFileDocument::GetBodyText() const
{
    // The text follows the name in the row: "Draft" becomes " - Draft", while an empty description
    // adds no dash.
    return m_description.empty() ? m_description : " - " + m_description;
}

ItemIcon CFileDocument::GetIcon(const CVosk& vosk) const
{
    if (!IsLocked())
        return ItemIcons::kFile;
    return IsLockedByMe(vosk) ? ItemIcons::kLockedByMe : ItemIcons::kLockedByOther;
}

bool CFileDocument::IsLockedByMe(const CVosk& vosk) const
{
    // Without the lock test, a document with no lock owner would match a null own user.
    return IsLocked() && m_lockOwner == vosk.GetConnection().GetOwnUser();
}

bool CRevision::CanBeChildOf(const CItem& parent) const
{
    return parent.GetType() == ItemType::FileDocument;
}

std::string CRevision::GetFileName() const
{
    const CFileDocument* document = GetDocument();
    return document ? document->GetName() : std::string();
}

std::string CRevision::GetHeadline() const
{
    // Number 3 of "plan.doc" gives "plan.doc v3", or "plan.doc v3 (Current)" if it is the current
    // one.
    return GetFileName() + ' ' + GetTitleText();
}

std::string CRevision::GetTitleText() const
{
    return FormatString(IsCurrentRevision() ? kCurrentRevisionLabel : kRevisionLabel, m_number);
}

std::string CRevision::GetBodyText() const
{
    // Only number 0 or 1 gets the stock text when its comment is empty. Number 2 without a comment
    // stays blank.
    return m_number <= 1 && m_comment.empty() ? LoadString(kFirstRevisionComment) : m_comment;
}

ItemIcon CRevision::GetIcon(const CVosk&) const
{
    return IsCurrentRevision() ? ItemIcons::kFile : ItemIcons::kOldRevision;
}

CFileDocument* CRevision::GetDocument() const
{
    // Null without a parent, or under a parent that is not a document, so callers have to test it.
    return dynamic_cast<CFileDocument*>(GetParentItem());
}

bool CRevision::IsCurrentRevision() const
{
    const CFileDocument* document = GetDocument();
    // A revision without a document is never current, and so gets the icon of an old one.
    return document && document->GetCurrentRevisionId() == GetId();
}

std::string GetItemDosFileName(const CFileData& item)
{
    return MakeDosFileName(item.GetFileName());
}
