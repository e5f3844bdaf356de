#pragma once

#include "client/automation/ole_items.h"

class CFlat;
class CHitEntry;
struct SearchRequest;

/// The hits of one search, in the order of their arrival. Shared by the Search object and the job that fills it.
class COleSearchResults {
public:
    /// Waits for the last record. Null when the request failed.
    static std::shared_ptr<COleSearchResults> Search(CVosk& vosk, const SearchRequest& query);

    void AddSearchHit(std::shared_ptr<CHitEntry> entry) { m_entries.push_back(std::move(entry)); }

    /// Gives the Vosk's own item for each hit that fits the kind, until `visit` answers false. A hit whose item cannot
    /// be had is passed over.
    void ForEachHit(CVosk& vosk, ObjectKind kind, const std::function<bool(const CKeptItem&)>& visit) const;

private:
    std::vector<std::shared_ptr<CHitEntry>> m_entries;
};
