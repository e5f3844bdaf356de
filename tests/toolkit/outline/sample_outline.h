#pragma once

#include "platform/window/window.h"
#include "tests/support/ui_driver.h"
#include "toolkit/misc/dib.h"
#include "toolkit/outline/outline_view.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

inline constexpr int kLineHeight = 20;

struct SampleEntry {
    int depth;
    std::string text;
    int lines = 1;
};

/// Fetches its nodes from a list in display order. A node draws its text on each of its lines, with the number of
/// the line after the first, inside a frame that shows its state.
class CSampleModel : public COutlineModel {
public:
    explicit CSampleModel(std::vector<SampleEntry> entries);

    std::unique_ptr<COutlineNode> FetchFirstChild(const CNodeRef& node) override;
    std::unique_ptr<COutlineNode> FetchNextSibling(const CNodeRef& node) override;
    bool IsNextSiblingReady(const CNodeRef& node) override { return !stalledAfter.contains(GetText(node)); }

    std::string GetText(const CNodeRef& node) const { return node ? m_entries[node->GetID() - 1].text : ""; }

    std::set<std::string> stalledAfter;
    /// Runs once, inside the next fetch.
    std::function<void()> duringFetch;

private:
    std::unique_ptr<COutlineNode> Fetch(size_t index, int depth);

    std::vector<SampleEntry> m_entries;
};

class CSampleView : public COutlineView {
public:
    CSampleView() : COutlineView(15, 7, 8) { SetPrintTemplate(IDD_PRINT_DISCUSSIONS); }

    int GetNodeCount() override { return nodeCount; }
    int GetNodeIndex(const CNodeRef& node) override { return static_cast<int>(node->GetID()) - 1; }

    int nodeCount = 0;
    int timeouts = 0;
    /// "<" before each change of the selection and ">" after it.
    std::string selectionEvents;
    std::function<bool(const CNodeRef&)> onPrepare;
    /// By text: the number of lines of a node whose row has grown or shrunk.
    std::map<std::string, int> lines;

private:
    bool PrepareNode(const CNodeRef& node, RowFlags, bool) override;
    bool OnWaitTimeout() override { return ++timeouts > 0; }
    void OnSelChanging() override { selectionEvents += '<'; }
    void OnSelChanged() override { selectionEvents += '>'; }
};

/// A view 200 wide and five and a half lines high.
class OutlineViewTest : public testing::Test {
protected:
    /// "n0", "n1" and so on, all at the top level.
    static std::vector<SampleEntry> List(int count);

    void Show(std::vector<SampleEntry> entries);
    CNodeRef Find(std::string_view text);
    void ClickRow(int index);
    void Scroll(ScrollCode code, int position = 0);

    /// The texts of the rows, with a blank between.
    std::string Rows() const;
    std::string Top() const { return model->GetText(view->GetRows().GetFirst().GetNode()); }
    std::string Current() const { return model->GetText(view->GetCurrentNode()); }
    /// What is on the screen left of the scroll bar.
    PackedDib Picture() const;
    /// Whether what is on the screen is what painting everything anew gives.
    bool LooksFreshlyPainted();

    CWnd frame;
    std::unique_ptr<CSampleModel> model;
    std::unique_ptr<CSampleView> view;
};
