#pragma once

#include "client/vosk/model/item.h"

class CJob;
class CReference;

/// Where a hit lies. All of it is null when there is nothing to show.
struct HitPlace {
    CNodeRef container; ///< The post box.
    CNodeRef top;       ///< The item's discussion; for a section, its first one.
    CNodeRef item;      ///< Null for a section.
    ItemId attachmentId = 0;
};

/// Finds the item that a row of a hit list leads to. For one that is not in the cache it asks the server where it lies,
/// and fetches the missing part of that path. It follows one hit at a time.
class CHitResolver : public CWeakTarget {
public:
    /// Gets the outcome. Either call may wait, and may destroy the resolver.
    class Client {
    public:
        virtual void ShowHitTarget(const HitPlace& place) = 0;
        virtual void ShowHitFailure(int stringId) = 0;
        /// Whether a section is worth the fetch of the discussions that a new-only list left out.
        virtual bool WantsAllDiscussions() const { return true; }

    protected:
        ~Client() = default;
    };

    CHitResolver(CVosk& vosk, Client& client);
    ~CHitResolver();

    /// Gives up the hit before. The entry need not outlast a wait.
    void OpenHit(CReference& entry, WaitMode wait);
    /// The client hears no more of the hit that is being followed.
    void Cancel();

private:
    class CLookupJob;
    class CPathJob;

    struct Hit {
        ItemId id = 0;
        ItemId attachmentId = 0;
        bool isPersonal = false;
    };

    void RequestPath();
    void FetchPath(std::vector<ItemId> path);
    void Show(CItem& target);
    void ShowSection(CItem& section);

    WeakRef<CVosk> m_vosk;
    Client& m_client;
    Hit m_hit;
    WeakRef<CJob> m_pendingJob;
    /// Tells a wait that another hit has been opened meanwhile.
    unsigned m_hitCount = 0;
};

/// Waits for the item that the entry leads to. Null for a section, and when the item cannot be had.
CNodeRef GetFirstHitOfItem(CVosk& vosk, CReference& entry);
