#pragma once

#include <QComboBox>
#include <QImage>

/// The widget of a combo box. No handler of the program may run while Qt paints, so the items of an owner-drawn one
/// are shown from pictures that were drawn beforehand.
class CComboWidget : public QComboBox {
public:
    explicit CComboWidget(bool editable);

    void SetPictures(int index, const QImage& normal, const QImage& selected);

protected:
    void paintEvent(QPaintEvent* event) override;
    /// The dialog manager moves the focus.
    bool focusNextPrevChild(bool) override { return false; }
};
