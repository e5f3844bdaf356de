// trim-benchmark: prints the nanoseconds that an insertion takes into a node cache above its limit that can free
// nothing, as a list of 1,000 and then of 50,000 grows, each figure over the last 1,000 insertions. The oldest node
// stays locked and every other one leads on to the next, so no trim can evict anything.

#include "toolkit/outline/node_cache.h"
#include "toolkit/outline/outline_model.h"
#include "toolkit/outline/outline_row.h"

#include <chrono>
#include <cstdio>

namespace {

constexpr int kNodeSize = 100;
/// Below the size of the shorter list.
constexpr int32_t kLimit = 50000;
constexpr int kTimed = 1000;

class CListNode : public COutlineNode {
public:
    int GetSize() const override { return kNodeSize; }
    std::unique_ptr<COutlineRow> DrawRow(COutlineView&, int, int&, RowFlags, COutlineRow*) override { return {}; }
    int GetLineDownStep(int, int height, const COutlineRow&) const override { return height; }
    int GetLineUpStep(int, int height, const COutlineRow&) const override { return height; }
};

class CListModel : public COutlineModel {
public:
    CListModel() : COutlineModel(kLimit, false) {}

    std::unique_ptr<COutlineNode> FetchFirstChild(const CNodeRef& node) override
    {
        return node ? nullptr : std::make_unique<CListNode>();
    }
    std::unique_ptr<COutlineNode> FetchNextSibling(const CNodeRef&) override { return nullptr; }
};

/// Of the last kTimed insertions that make the list that long.
double NanosecondsPerInsertion(int length)
{
    CListModel model;
    const CNodeRef first = model.GetFirstChild({});
    COutlineNode* last = first.Get();
    const auto append = [&] { last = model.LinkNextSibling(*last, std::make_unique<CListNode>()); };
    for (int i = 1; i < length - kTimed; ++i)
        append();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kTimed; ++i)
        append();
    const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / kTimed;
}

} // namespace

int main()
{
    NanosecondsPerInsertion(50000);
    std::printf("%.0f %.0f\n", NanosecondsPerInsertion(1000), NanosecondsPerInsertion(50000));
}
