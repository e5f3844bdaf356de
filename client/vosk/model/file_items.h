#pragma once

#include "client/vosk/model/outline_item.h"

/// An item with a file on the server.
class CFileData : public CPostedItem {
public:
    bool HasFile() const override { return true; }

    /// The name that users see, and that a local copy is given.
    virtual std::string GetFileName() const = 0;
    /// The id under which the server keeps the file's contents.
    virtual ItemId GetContentId() const { return GetId(); }

    int64_t GetFileTime() const { return m_fileTime; }
    void SetFileTime(int64_t time) { m_fileTime = time; }
    uint32_t GetFileSize() const { return m_fileSize; }
    void SetFileSize(uint32_t size) { m_fileSize = size; }

    /// The local file that is to be posted.
    const std::string& GetLocalPath() const { return m_localPath; }
    void SetLocalPath(std::string path) { m_localPath = std::move(path); }
    /// Takes time and size from the local file. Tells the user when that cannot be read.
    bool ReadFileStatus();

private:
    int64_t m_fileTime = kNoItemTime;
    uint32_t m_fileSize = 0;
    std::string m_localPath;
};

/// A file whose contents never change.
class CFileItem : public CFileData {
public:
    std::string GetTitle() const override;
    ItemIcon GetIcon(const CVosk& vosk) const override;
};

/// A file that is attached to a message. Owned by that message, and never linked into the tree.
class CAttachment : public CFileItem {
public:
    ItemType GetType() const override { return ItemType::Attachment; }
    bool HasAuthor() const override { return false; }
    bool CanBeChildOf(const CItem&) const override { return false; }

    std::string GetFileName() const override { return m_name; }
    std::string GetChipText() const override { return m_name; }
    std::string GetTitleText() const override;
    std::string GetBodyText() const override { return GetTitleText(); }
    void BuildContextMenu(CMenu& menu, const CItemView& view) const override;

    const std::string& GetName() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

private:
    std::string m_name;
};

/// A file that users revise in turn, each locking it first. Its children are its revisions and discussions.
class CFileDocument : public CFileData {
public:
    CFileDocument() = default;
    /// The copy has no description, no lock owner and children that are not known yet.
    CFileDocument(const CFileDocument& other);

    ItemType GetType() const override { return ItemType::FileDocument; }
    bool IsDiscussionTop() const override { return true; }
    bool CanBeChildOf(const CItem& parent) const override;
    std::optional<uint16_t> GetChildCount() const override { return m_childCount; }
    void SetChildCount(uint16_t count) override { m_childCount = count; }
    bool ShowsReplyCount() const override { return false; }
    void RememberFileLocation(const CVosk& vosk) const override;

    std::string GetFileName() const override { return m_name; }
    ItemId GetContentId() const override { return m_currentRevisionId; }

    std::string GetTitle() const override { return m_description.empty() ? m_name : m_description; }
    std::string GetHeadline() const override { return m_name; }
    std::string GetTitleText() const override { return m_name; }
    std::string GetBodyText() const override;
    bool BoldTitle() const override { return false; }
    UserRef GetShownAuthor() const override { return nullptr; }
    UserRef GetRowUser() const override { return m_lockOwner; }
    ItemIcon GetIcon(const CVosk& vosk) const override;
    void BuildContextMenu(CMenu& menu, const CItemView& view) const override;

    const std::string& GetName() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& GetDescription() const { return m_description; }
    void SetDescription(std::string description) { m_description = std::move(description); }

    ItemId GetCurrentRevisionId() const { return m_currentRevisionId; }
    void SetCurrentRevisionId(ItemId id) { m_currentRevisionId = id; }
    /// The number of the current revision.
    uint16_t GetVersion() const { return m_version; }
    void SetVersion(uint16_t version) { m_version = version; }
    int64_t GetDocumentTime() const { return m_documentTime; }
    void SetDocumentTime(int64_t time) { m_documentTime = time; }
    /// The id of the user who posted the current revision.
    ItemId GetLastChangedBy() const { return m_lastChangedBy; }
    void SetLastChangedBy(ItemId userId) { m_lastChangedBy = userId; }
    /// It means nothing to the client, which sends it when it adds the document.
    uint16_t GetServerValue() const { return m_serverValue; }
    void SetServerValue(uint16_t value) { m_serverValue = value; }

    bool IsLocked() const { return m_lockOwner != nullptr; }
    bool IsLockedByMe(const CVosk& vosk) const;
    const UserRef& GetLockOwner() const { return m_lockOwner; }
    void SetLockOwner(UserRef owner) { m_lockOwner = std::move(owner); }

private:
    std::string m_name;
    std::string m_description;
    uint16_t m_childCount = 0;
    ItemId m_currentRevisionId = 0;
    uint16_t m_version = 0;
    int64_t m_documentTime = kNoItemTime;
    ItemId m_lastChangedBy = 0;
    uint16_t m_serverValue = 10;
    UserRef m_lockOwner;
};

/// One stored version of a document.
class CRevision : public CFileItem {
public:
    ItemType GetType() const override { return ItemType::Revision; }
    bool CanBeChildOf(const CItem& parent) const override;

    /// The document's name; empty for a revision that is linked under none.
    std::string GetFileName() const override;
    std::string GetTitle() const override { return GetFirstLine(GetBodyText()); }
    std::string GetHeadline() const override;
    std::string GetTitleText() const override;
    std::string GetBodyText() const override;
    ItemIcon GetIcon(const CVosk& vosk) const override;
    void BuildContextMenu(CMenu& menu, const CItemView& view) const override;

    CFileDocument* GetDocument() const;
    bool IsCurrentRevision() const;

    uint16_t GetNumber() const { return m_number; }
    void SetNumber(uint16_t number) { m_number = number; }
    const std::string& GetComment() const { return m_comment; }
    void SetComment(std::string comment) { m_comment = std::move(comment); }

private:
    uint16_t m_number = 0;
    std::string m_comment;
};

/// The item's file name in its 8.3 form.
std::string GetItemDosFileName(const CFileData& item);
