#pragma once

#include "toolkit/utilw/virtual_list_box.h"

#include <deque>
#include <optional>

/// The items that a virtual list box has in view, and the questions to its owner that change them. It knows the
/// control only by its handle, so a move can run to its end after the window has gone; every question then fails.
class CVirtualRows {
public:
    struct Row {
        int32_t data = 0;
        int32_t index = 0;
        std::string text;
    };
    enum class Direction { Up, Down };

    static constexpr int32_t kNotAsked = -2;
    static constexpr int32_t kUnknownLength = -1;
    static constexpr int kThumbRange = 100;

    CVirtualRows(HWND control, bool dataMode) : m_control(control), m_dataMode(dataMode) {}

    const std::deque<Row>& GetRows() const { return m_rows; }
    int GetCount() const { return static_cast<int>(m_rows.size()); }
    int GetLines() const { return m_lines; }
    int32_t GetTotal() const { return m_total; }
    bool IsDataMode() const { return m_dataMode; }
    /// Whether the owner is just being asked, and so may be pumping messages.
    bool IsAsking() const { return m_asking > 0; }
    /// Nothing when the whole list fits.
    std::optional<int> GetThumb() const;

    /// An item's data or its index, by the mode.
    int32_t ItemOf(const VListRequest& request) const { return m_dataMode ? request.data : request.index; }
    /// Both give -1 for what is not in view.
    int32_t ItemAt(int line) const;
    int LineOf(int32_t item) const;
    void SetData(int line, int32_t data) { m_rows[line].data = data; }

    /// `request` comes back with the answer, and the message's result is returned.
    LRESULT Ask(UINT question, VListRequest& request);

    // Each is false, with the lines as they were, when the owner delivers nothing.
    bool Reset();
    bool Refresh();
    bool ShowFirstPage();
    bool ShowLastPage();
    bool GoTo(int32_t item);
    bool GoToThumb(int position);
    bool Scroll(Direction direction, int count);

    void SetLines(int lines);

private:
    void AskRange();
    void Notify(UINT notification, int32_t item = 0) const;
    void ReleaseAll();
    void Release(Direction end);
    bool StartWith(UINT question, int32_t value);
    VListStatus Extend(Direction direction, int wanted);
    VListStatus Fill(Direction direction);

    HWND m_control;
    bool m_dataMode;
    int m_lines = 0;
    int32_t m_total = kNotAsked;
    std::function<int32_t(int32_t)> m_posCallback;
    std::deque<Row> m_rows;
    /// The end of the list that the last move reached.
    std::optional<Direction> m_end;
    int m_asking = 0;
};
