/*
 * Implements the sample model, its nodes and the helpers with which the outline tests drive a
 * view. The model turns a flat list in display order into a tree by comparing depths, and its
 * nodes draw themselves as framed lines of text. The fixture builds window, view and model anew
 * for each list and settles the messages after showing or scrolling. Its picture helpers copy the
 * pane from the screen so that tests can compare pixels.
 */
#include "tests/toolkit/outline/sample_outline.h"

#include "platform/core/text.h"
#include "platform/drawing/window_dc.h"
#include "toolkit/misc/toolkit_rsrc.h"

#include <utility>

namespace {

constexpr int kTextIndent = 19;

class CSampleNode : public COutlineNode {
public:
    // The ID is the position in the list plus one. Entry ID - 1 is therefore the node's own, and
    // index ID is already the entry after it.
    CSampleNode(uint32_t id, SampleEntry entry) : m_id(id), m_entry(std::move(entry)) {}

    uint32_t GetID() const override { return m_id; }
    int GetSize() const override { return 1; }
    int GetLineDownStep(int, int, const COutlineRow&) const override { return kLineHeight; }
    int GetLineUpStep(int, int, const COutlineRow&) const override { return kLineHeight; }

    std::unique_ptr<COutlineRow> DrawRow(COutlineView& view, int x, int& y, RowFlags flags, COutlineRow*) override
    {
        // Only a CSampleView can override the number of lines; with another kind of view the
        // entry's own number holds.
        const auto* const sample = dynamic_cast<const CSampleView*>(&view);
        const int lines =
            sample && sample->lines.contains(m_entry.text) ? sample->lines.at(m_entry.text) : m_entry.lines;
        CDC& dc = view.GetPaintDC();
        // The font has to be selected before the frame is worked out, since GetTextExtent measures
        // with the font in the DC.
        view.SelectObject(CToolkitRsrc::Get().GetFont());
        const int left = x + kTextIndent;
        const CRect frame(left - 2, y, left + dc.GetTextExtent(m_entry.text).cx + 20, y + lines * kLineHeight);
        // Measuring skips the drawing but takes the same way to y and the right edge, so a
        // measured row is as large as a drawn one.
        if (!flags.Has(RowState::MeasureOnly) && dc.RectVisible(frame)) {
            for (int line = 0; line < lines; ++line)
                dc.TextOut(left, y + line * kLineHeight + 16,
                           line ? Format("%s:%d", m_entry.text, line) : m_entry.text);
            if (flags.HasAny({RowState::CurrentFocused, RowState::CurrentUnfocused}))
                dc.FrameRect(frame, CBrush(flags.Has(RowState::CurrentFocused) ? kBlack : kLightGray));
        }
        view.RestoreObject();
        // y goes back to the caller as the bottom of this row: a node of 3 lines at 40 leaves it
        // at 100.
        y = frame.bottom;
        return std::make_unique<COutlineRow>(frame.right);
    }

private:
    uint32_t m_id;
    SampleEntry m_entry;
};

} // namespace

CSampleModel::CSampleModel(std::vector<SampleEntry> entries)
    : COutlineModel(INT32_MAX, true), m_entries(std::move(entries))
{
}

std::unique_ptr<COutlineNode> CSampleModel::FetchFirstChild(const CNodeRef& node)
{
    return node ? Fetch(node->GetID(), m_entries[node->GetID() - 1].depth + 1) : Fetch(0, 0);
}

std::unique_ptr<COutlineNode> CSampleModel::FetchNextSibling(const CNodeRef& node)
{
    const int depth = m_entries[node->GetID() - 1].depth;
    size_t index = node->GetID();
    // Skips the descendants. With depths 0 1 2 2 1, the node with ID 2 starts at index 2, passes
    // both entries of depth 2 and stops at index 4, its sibling. If the entry there is less deep,
    // the depths differ in Fetch and the result is null.
    while (index < m_entries.size() && m_entries[index].depth > depth)
        ++index;
    return Fetch(index, depth);
}

std::unique_ptr<COutlineNode> CSampleModel::Fetch(size_t index, int depth)
{
    std::unique_ptr<COutlineNode> node;
    // The node is made before the action runs because the action may destroy the model; after it
    // only locals are touched.
    if (index < m_entries.size() && m_entries[index].depth == depth)
        node = std::make_unique<CSampleNode>(index + 1, m_entries[index]);
    // The callback is taken out before it is called, so a fetch that it causes itself does not run
    // it again.
    if (const auto action = std::exchange(duringFetch, nullptr))
        action();
    return node;
}

bool CSampleView::PrepareNode(const CNodeRef& node, RowFlags, bool)
{
    // The copy keeps the callable alive while it runs, even if it replaces onPrepare or destroys
    // the view.
    const auto prepare = onPrepare;
    return !prepare || prepare(node);
}

std::vector<SampleEntry> OutlineViewTest::List(int count)
{
    std::vector<SampleEntry> entries;
    for (int i = 0; i < count; ++i)
        entries.push_back({0, Format("n%d", i)});
    return entries;
}

void OutlineViewTest::Show(std::vector<SampleEntry> entries)
{
    constexpr CRect kArea(0, 0, 200, 110);
    if (frame.GetSafeHwnd() == kNoWindow)
        frame.CreateEx(0, kPlainWindowClass, "Outline", WS_POPUP | WS_VISIBLE, kArea);
    // The assignment destroys a previous view while its model still exists; the model is replaced
    // only after that.
    view = std::make_unique<CSampleView>();
    // The size has to be read before the entries are moved into the model.
    view->nodeCount = static_cast<int>(entries.size());
    model = std::make_unique<CSampleModel>(std::move(entries));
    view->Create(WS_CHILD | WS_VISIBLE, kArea, &frame, 1);
    view->SetModel(model.get());
    frame.SetActiveWindow();
    view->SetFocus();
    Settle();
}

CNodeRef OutlineViewTest::Find(std::string_view text)
{
    CNodeRef node = view->GetNextVisibleNode({});
    // Passing true also leads into collapsed nodes, so a search may fetch and load nodes that have
    // no row. It returns null when nothing matches.
    while (node && model->GetText(node) != text)
        node = view->GetNextVisibleNode(node, true);
    return node;
}

void OutlineViewTest::ClickRow(int index)
{
    UiWindow(*view).Click(view->GetRowRect(index).TopLeft() + CPoint{5, 5});
}

void OutlineViewTest::Scroll(ScrollCode code, int position)
{
    view->SendMessage(WM_VSCROLL, code, PackPair(position, 0));
    Settle();
}

std::string OutlineViewTest::Rows() const
{
    std::string texts;
    for (int index = 0; index < view->GetRows().GetSize(); ++index)
        texts += (index ? " " : "") + model->GetText(view->GetRows()[index].GetNode());
    return texts;
}

PackedDib OutlineViewTest::Picture() const
{
    CBitmap picture;
    picture.CreateCompatibleBitmap(view->GetContentRect().Size());
    // The temporary memory DC is gone at the end of this statement, before the bits of the bitmap
    // are read.
    CMemoryDC(picture).BitBlt(view->GetContentRect(), CClientDC(*view), {});
    return BitmapToDib(picture);
}

// The check repaints the view, so whatever a test looks at afterwards is the fresh picture.
bool OutlineViewTest::LooksFreshlyPainted()
{
    const PackedDib before = Picture();
    view->Invalidate();
    Settle();
    return before == Picture();
}
