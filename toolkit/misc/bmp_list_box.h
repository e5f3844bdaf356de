#pragma once

#include "platform/controls/list_box.h"
#include "toolkit/misc/bitmaps.h"

/// Draws the rows of an owner-drawn list, a small bitmap before each text. The derived class connects it to a list
/// box or a combo box.
class CBmpListItems {
public:
    /// The bitmap's magenta takes the colour of the row.
    explicit CBmpListItems(uint16_t bitmapId);
    virtual ~CBmpListItems() = default;

    /// A width of 0 leaves the horizontal extent alone, and a height of 0 stands for the bitmap's.
    void SetItemSize(int width, int height);
    void DrawItem(const DRAWITEMSTRUCT& item) const;
    void MeasureItem(MEASUREITEMSTRUCT& item) const;

protected:
    virtual CFont GetItemFont() const;
    virtual void SetRowHeight(int height) = 0;
    virtual std::string GetRowText(int index) const = 0;
    virtual void SetRowExtent(int width) = 0;

private:
    CSysColorBitmap m_normal;
    CSysColorBitmap m_selected;
    int m_itemHeight = 0;
};

/// Subclasses a list box that has LBS_OWNERDRAWFIXED; call SetItemSize after that.
class CBmpListBox : public CListBox, public CBmpListItems {
public:
    explicit CBmpListBox(uint16_t bitmapId) : CBmpListItems(bitmapId) {}

protected:
    void DrawItem(const DRAWITEMSTRUCT& item) override { CBmpListItems::DrawItem(item); }
    void MeasureItem(MEASUREITEMSTRUCT& item) override { CBmpListItems::MeasureItem(item); }

    void SetRowHeight(int height) override { SetItemHeight(height); }
    std::string GetRowText(int index) const override { return GetText(index); }
    void SetRowExtent(int width) override { SetHorizontalExtent(width); }
};
