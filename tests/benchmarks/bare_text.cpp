// bare-text ROWS: a widget that draws ROWS rows of a discussion list as plain text, and moves by a page on Page Down.
// Its work for a page is the measure for Vantrell's.

#include <QApplication>
#include <QFont>
#include <QKeyEvent>
#include <QPainter>
#include <QWidget>

namespace {

constexpr int kRowHeight = 18;
constexpr int kDiscussions = 1000;
constexpr char kFiller[] = "The gauge at the north pier was read at six, at noon and at six again, and each time it "
                           "agreed with the staff to within a centimetre.";
const char* const kAuthors[] = {"B. Okafor:", "C. Mendez:", "D. Lindqvist:", "E. Novak:", "J. Novak:", "P. Raman:"};

class CRows : public QWidget {
public:
    explicit CRows(int rows) : m_rows(rows)
    {
        setWindowTitle("Bare text");
        resize(1000, rows * kRowHeight);
        m_plain.setFamily("Liberation Sans");
        m_plain.setPixelSize(13);
        m_plain.setKerning(false);
        // Copied once family, size and kerning are set, so the bold font differs from the plain
        // one in weight alone.
        m_bold = m_plain;
        m_bold.setBold(true);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // One row less than is shown, so the last row of a page becomes the first of the next:
        // with 30 rows a page is 29, and discussions 1 to 30 are followed by 30 to 59. The top
        // stops at 1000 - 30 = 970, where the last row is discussion 1000.
        const int page = std::max(1, m_rows - 1);
        if (event->key() == Qt::Key_PageDown)
            m_top = std::min(m_top + page, kDiscussions - m_rows);
        else if (event->key() == Qt::Key_PageUp)
            m_top = std::max(m_top - page, 0);
        else
            return QWidget::keyPressEvent(event);
        // Schedules a paint even where the top was already at its limit and has not moved.
        update();
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        for (int row = 0; row < m_rows; ++row) {
            const int number = m_top + row + 1;
            const int baseline = row * kRowHeight + 14;
            int x = 30;
            painter.setFont(m_bold);
            painter.setPen(QColor(0, 0, 128));
            const QString title = QString("Discussion %1").arg(number);
            painter.drawText(x, baseline, title);
            // The metrics are those of the font set at the time, so the title is measured before
            // the plain font replaces the bold one.
            x += painter.fontMetrics().horizontalAdvance(title) + 4;
            painter.setFont(m_plain);
            painter.setPen(QColor(0, 128, 0));
            const QString author = kAuthors[number % std::size(kAuthors)];
            painter.drawText(x, baseline, author);
            x += painter.fontMetrics().horizontalAdvance(author) + 4;
            painter.setPen(QColor(0, 0, 128));
            // What is left of the row, less 20 pixels at the right; text that is too long is
            // clipped there.
            painter.drawText(QRect(x, row * kRowHeight, width() - x - 20, kRowHeight), Qt::AlignVCenter, kFiller);
        }
    }

private:
    int m_rows;
    int m_top = 0;
    QFont m_plain;
    QFont m_bold;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // An argument that is no number reads as 0 and becomes one row.
    CRows rows(argc > 1 ? std::max(1, std::atoi(argv[1])) : 30);
    rows.show();
    return QApplication::exec();
}
