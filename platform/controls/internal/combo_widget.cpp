/*
 * Shows the items of a combo box as pictures stored beforehand, or as text where an item has none.
 * SetPictures files two images per item under the roles that GetPictureRole picks from; the
 * delegate reads them for the drop-down list, and paintEvent reads the current item's for the
 * closed field. An editable combo box leaves the text in its field to the line edit.
 */
#include "platform/controls/internal/combo_widget.h"

#include "platform/controls/internal/editors.h"

#include <QLineEdit>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>

namespace {

constexpr int kNormalPictureRole = Qt::UserRole;
constexpr int kSelectedPictureRole = Qt::UserRole + 1;
constexpr int kMostItemsInView = 12;

int GetPictureRole(bool selected)
{
    return selected ? kSelectedPictureRole : kNormalPictureRole;
}

class CPictureDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const auto picture = index.data(GetPictureRole(option.state & QStyle::State_Selected)).value<QImage>();
        if (picture.isNull())
            QStyledItemDelegate::paint(painter, option, index);
        else
            painter->drawImage(option.rect.topLeft(), picture);
    }
};

} // namespace

CComboWidget::CComboWidget(bool editable)
{
    setItemDelegate(new CPictureDelegate(this));
    setMaxVisibleItems(kMostItemsInView);
    if (!editable)
        return;
    // This creates the line edit that RestrictToCodePage needs, along with a completer that would
    // finish what the user types.
    setEditable(true);
    setInsertPolicy(NoInsert);
    setCompleter(nullptr);
    RestrictToCodePage(*lineEdit());
}

void CComboWidget::SetPictures(int index, const QImage& normal, const QImage& selected)
{
    setItemData(index, normal, kNormalPictureRole);
    setItemData(index, selected, kSelectedPictureRole);
    // Rows take their size from the picture in logical pixels: 200 by 40 pixels at a ratio of 2
    // make a row of 100 by 20.
    setItemData(index, normal.deviceIndependentSize().toSize(), Qt::SizeHintRole);
    update();
}

void CComboWidget::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);

    // The style leaves the field grey, which reads as disabled.
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    if (isEnabled())
        painter.fillRect(field.adjusted(-1, -1, 1, 1), palette().base());
    if (isEditable())
        return;

    painter.setClipRect(field);
    if (hasFocus())
        painter.fillRect(field, palette().highlight());
    const auto picture = currentData(GetPictureRole(hasFocus())).value<QImage>();
    if (picture.isNull() || !isEnabled()) {
        painter.setPen(palette().color(hasFocus() ? QPalette::HighlightedText : QPalette::Text));
        painter.drawText(field.adjusted(1, 0, 0, 0), Qt::AlignVCenter | Qt::TextSingleLine, currentText());
    } else {
        // Negative for a picture taller than the field: 20 in a field of 16 starts 2 above it, and
        // the clip cuts both ends.
        const int spare = field.height() - picture.deviceIndependentSize().toSize().height();
        painter.drawImage(field.left(), field.top() + spare / 2, picture);
    }
}
