/*
 * Writes a search request as a flat run of fields and reads the limit on hits from the profile.
 * The order and width of the fields in Flatten are the format itself, so they cannot be changed on
 * this side alone.
 */
#include "client/view/search_request.h"

#include "net/flat.h"
#include "platform/core/text.h"
#include "platform/core/version.h"
#include "platform/system/profile.h"

namespace {

constexpr uint32_t kOrderByDate = 1;
constexpr uint32_t kOrderBySection = 4;
constexpr uint16_t kReservedWord = 0;
constexpr int16_t kReservedOption = 0;

constexpr int kFewestHits = 10;
constexpr int kUsualHits = 200;
constexpr int kMostHits = 500;

void WriteIds(CFlat& flat, const std::vector<ItemId>& ids)
{
    // The count comes first, so an empty list is written as a single zero.
    flat.WriteU32(static_cast<uint32_t>(ids.size()));
    for (const ItemId id : ids)
        flat.WriteU32(id);
}

} // namespace

CFlat SearchRequest::Flatten() const
{
    CFlat flat;
    flat.WriteU32(sortBySection ? kOrderBySection : kOrderByDate).WriteU16(kReservedWord);
    const Period limits = period.value_or(Period());
    // A limit that is not set still takes its place, as a zero.
    for (const std::optional<int64_t>& limit : {limits.from, limits.to})
        limit ? flat.WriteTime(*limit) : flat.WriteU32(0);

    flat.WriteString(filePattern);
    for (const bool kind : {files, messages, sections, users, bulletins})
        flat.WriteCompact(kind);
    flat.WriteString(text).WriteCompact(kReservedOption);
    WriteIds(flat, authorIds);
    WriteIds(flat, groupIds);
    WriteIds(flat, sectionIds);
    flat.WriteU32(maxHits);
    return flat;
}

uint32_t ReadMaxSearchHits()
{
    const int count = ParseInt(CProfile().GetString(kProductName, "MaxSearchHits"));
    // A value out of range is not moved to the nearest bound: 9 and 501 both give 200.
    return count >= kFewestHits && count <= kMostHits ? count : kUsualHits;
}
