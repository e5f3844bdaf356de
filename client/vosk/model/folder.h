/*
 * Describes a folder to the outline: where it may lie, what its row shows and how many children it
 * reports. The name serves as headline and row title, and the description as body text and source
 * of the title.
 */
#pragma once

#include "client/vosk/model/outline_item.h"

/// Holds documents, discussions and further folders.
class CFolder : public CPostedItem {
public:
    /// The kind of the folders that users make.
    static constexpr uint8_t kOrdinaryKind = 4;

    ItemType GetType() const override { return ItemType::Folder; }
    bool IsDiscussionTop() const override { return true; }
    bool CanBeChildOf(const CItem& parent) const override
    {
        // Folders nest in one another, or lie directly in a post box.
        return parent.IsPostBox() || parent.GetType() == ItemType::Folder;
    }
    // Always holds a value, even 0, which is how CItem::ApplyServerFlags knows that it may store
    // the server's count here.
    std::optional<uint16_t> GetChildCount() const override { return m_childCount; }
    void SetChildCount(uint16_t count) override { m_childCount = count; }
    // Lets AddPendingIds and SetPendingIds keep ids for this folder; for an item that returns
    // false, AddPendingIds refuses them.
    bool CanHoldPendingIds() const override { return true; }

    std::string GetTitle() const override { return GetFirstLine(m_description); }
    std::string GetHeadline() const override { return m_name; }
    std::string GetTitleText() const override { return m_name; }
    std::string GetBodyText() const override { return m_description; }
    std::string FormatUserPrefix(const std::string&) const override { return {}; }
    ItemIcon GetIcon(const CVosk&) const override { return ItemIcons::kFolder; }
    void BuildContextMenu(CMenu& menu, const CItemView& view) const override;

    uint8_t GetKind() const { return m_kind; }
    void SetKind(uint8_t kind) { m_kind = kind; }
    const std::string& GetName() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& GetDescription() const { return m_description; }
    void SetDescription(std::string description) { m_description = std::move(description); }

private:
    uint8_t m_kind = kOrdinaryKind;
    std::string m_name;
    std::string m_description;
    // Set from outside and not derived from the linked children, so the two can differ.
    uint16_t m_childCount = 0;
};
