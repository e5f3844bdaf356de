#pragma once

#include "client/vosk/model/folder.h"
#include "client/vosk/model/message.h"
#include "client/vosk/model/post_box.h"
#include "tests/client/vosk/vosk_fixture.h"

/// An open Vosk whose tree the test fills directly, with every list known to its end.
class CModelFixture : public CVoskFixture {
public:
    /// Appends a childless item that has been read. A section gets its post box.
    template <class Item>
    Item& Put(CItem& parent, ItemId id)
    {
        return static_cast<Item&>(Link(std::make_unique<Item>(), &parent, id));
    }
    CSection& PutRootSection(ItemId id)
    {
        return static_cast<CSection&>(Link(std::make_unique<CSection>(), nullptr, id));
    }

    std::string Discussions() const { return Tree(PostBox().GetFirstChild()); }

    CMessageBoxes boxes;

private:
    CItem& Link(std::unique_ptr<CItem> made, CItem* parent, ItemId id)
    {
        CItem& item = *made;
        item.SetId(id);
        CItem* last = parent ? parent->GetFirstChildItem() : &Root();
        while (last && last->GetNextItem())
            last = last->GetNextItem();
        if (last)
            vosk->LinkNextSibling(*last, std::move(made));
        else
            vosk->LinkFirstChild(parent, std::move(made));

        item.SetFirstChild(nullptr);
        item.SetNextSibling(nullptr);
        item.UpdateDepth();
        if (item.GetType() == ItemType::Section)
            Put<CPostBox>(item, id + 1);
        return item;
    }
};
