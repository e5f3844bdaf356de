#pragma once

#include "client/vosk/model/file_items.h"

using AttachmentList = std::vector<std::unique_ptr<CAttachment>>;

/// A reply in a discussion, and the base of the other postings that have a text.
class CMessage : public CPostedItem {
public:
    ItemType GetType() const override { return ItemType::Message; }
    int GetSize() const override;
    bool IsMessage() const override { return true; }
    bool CanBeChildOf(const CItem& parent) const override;
    bool AcceptsReplies() const override { return true; }

    std::string GetTitle() const override { return GetFirstLine(m_text); }
    std::string GetHeadline() const override { return m_subject; }
    std::string GetTitleText() const override { return m_subject; }
    std::string GetBodyText() const override { return m_text; }
    ItemIcon GetIcon(const CVosk& vosk) const override;
    void BuildContextMenu(CMenu& menu, const CItemView& view) const override;

    const std::string& GetSubject() const { return m_subject; }
    void SetSubject(std::string subject) { m_subject = std::move(subject); }

    const std::string& GetText() const { return m_text; }
    /// The whole text.
    void SetText(std::string text);
    /// The beginning that a summary record carries.
    void SetTextStart(std::string start);
    /// What a detail record adds to that beginning. When it comes again, it is not added a second time.
    void SetTextRest(std::string_view rest);

    bool HasAttachments() const override { return m_attachmentCount != 0; }
    CAttachment* GetAttachment(size_t index) const override;
    /// Empty until the full record has come.
    const AttachmentList& GetAttachments() const { return m_attachments; }
    void SetAttachments(AttachmentList attachments);
    size_t GetAttachmentCount() const { return m_attachmentCount; }
    /// For a summary record, which counts the attachments without bringing them.
    void AnnounceAttachments(size_t count);

private:
    int GetReplyLevel() const;

    std::string m_subject;
    std::string m_text;
    std::optional<size_t> m_startLength;
    AttachmentList m_attachments;
    size_t m_attachmentCount = 0;
};

/// The posting that opens a discussion.
class CSubject : public CMessage {
public:
    ItemType GetType() const override { return ItemType::Subject; }
    bool IsDiscussionTop() const override { return true; }
    bool CanBeChildOf(const CItem& parent) const override;
    std::optional<uint16_t> GetChildCount() const override { return m_replyCount; }
    void SetChildCount(uint16_t count) override { m_replyCount = count; }
    bool CanHoldPendingIds() const override { return true; }
    ItemIcon GetIcon(const CVosk& vosk) const override;

private:
    uint16_t m_replyCount = 0;
};

/// A subject in the Personal section, seen only by its participants.
class CPrivateDiscussion : public CSubject {
public:
    bool IsPrivate() const override { return true; }
    ItemIcon GetIcon(const CVosk& vosk) const override;
    void BuildContextMenu(CMenu& menu, const CItemView& view) const override;

    const std::vector<ItemId>& GetParticipants() const { return m_participants; }
    /// Each followed by a line feed.
    const std::string& GetParticipantNames() const { return m_participantNames; }
    void SetParticipants(std::vector<ItemId> participants, std::string names);

private:
    std::vector<ItemId> m_participants;
    std::string m_participantNames;
};

/// A posting that takes no replies.
class CBulletin : public CMessage {
public:
    ItemType GetType() const override { return ItemType::Bulletin; }
    bool CanBeChildOf(const CItem& parent) const override;
    bool AcceptsReplies() const override { return false; }
    bool ShowsReplyCount() const override { return false; }
    bool CanHoldPendingIds() const override { return true; }
    ItemIcon GetIcon(const CVosk& vosk) const override;
    void BuildContextMenu(CMenu& menu, const CItemView& view) const override;
};
