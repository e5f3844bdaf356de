/*
 * Runs a picture description line by line and builds the list of pictures from it. The constructor
 * calls RunLine until the lines are used up; a call handles a block of pixel rows or one command,
 * whose handler takes its arguments from the front of m_words. Drawing commands do not paint at
 * once but add a step, which holds copies of what it needs and the cell current at that moment.
 * Colours and shapes stay defined from one picture to the next, while the cell starts afresh.
 */
#include "tools/picture_compiler/picture_source.h"

#include <QFile>
#include <QLinearGradient>

#include <stdexcept>

namespace {

[[noreturn]] void Fail(const QString& reason)
{
    throw std::runtime_error(reason.toStdString());
}

// Case matters: where a letter has both cases, the lower one is the dark tone. A source can
// replace these through DefineColor.
QMap<QString, QColor> GetStandardColors()
{
    return {{"K", Qt::black}, {"W", Qt::white},     {"L", Qt::lightGray}, {"G", Qt::darkGray},
            {"R", Qt::red},   {"r", Qt::darkRed},   {"Y", Qt::yellow},    {"y", Qt::darkYellow},
            {"E", Qt::green}, {"e", Qt::darkGreen}, {"C", Qt::cyan},      {"c", Qt::darkCyan},
            {"B", Qt::blue},  {"b", Qt::darkBlue},  {"M", Qt::magenta},   {"m", Qt::darkMagenta}};
}

/// Starts from the smallest drawing of the icon that is large enough, or else from its largest.
QImage LoadTangoIcon(const QString& name, int size)
{
    QImage icon;
    for (const int drawnSize : {16, 22, 32}) {
        const QImage candidate(QString(TANGO_DIRECTORY "/%1x%1/%2.png").arg(drawnSize).arg(name));
        // A null icon has width 0, so the first drawing found is taken. For size 20 the drawing of
        // 16 gives way to that of 22, and 32 is passed over; for size 48 the loop ends with 32.
        if (!candidate.isNull() && icon.width() < size)
            icon = candidate;
    }
    if (icon.isNull())
        Fail("the Tango theme has no icon " + name);
    return icon.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace

CPictureSource::CPictureSource(const QString& path) : m_colors(GetStandardColors())
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        Fail(path + ": " + file.errorString());
    m_lines = QString::fromUtf8(file.readAll()).split('\n');
    try {
        while (m_linesRead < m_lines.size())
            RunLine();
    } catch (const std::runtime_error& error) {
        // Lines are counted as they are taken, before they run, so the count is the number of the
        // line at fault, starting from 1.
        Fail(QString("%1:%2: %3").arg(path).arg(m_linesRead).arg(error.what()));
    }
}

void CPictureSource::RunLine()
{
    static const QMap<QString, Picture::Kind> kKinds = {{"bitmap", Picture::Kind::Bitmap},
                                                        {"monochrome", Picture::Kind::Monochrome},
                                                        {"icon", Picture::Kind::Icon},
                                                        {"cursor", Picture::Kind::Cursor}};
    static const QMap<QString, Command> kCommands = {
        {"module", &CPictureSource::SetModule},    {"color", &CPictureSource::DefineColor},
        {"shape", &CPictureSource::DefineShape},   {"background", &CPictureSource::SetBackground},
        {"key", &CPictureSource::SetKey},          {"grid", &CPictureSource::SetGrid},
        {"cell", &CPictureSource::MoveToCell},     {"draw", &CPictureSource::DrawShape},
        {"tango", &CPictureSource::DrawTangoIcon}, {"rect", &CPictureSource::DrawRect},
        {"polygon", &CPictureSource::DrawPolygon}, {"text", &CPictureSource::DrawText}};

    // Rows found here belong to no shape, as DefineShape takes its own, and are drawn in the
    // current cell.
    if (const QImage rows = TakeRows(); !rows.isNull()) {
        AddStep([rows](QPainter& painter, int) { painter.drawImage(0, 0, rows); });
        return;
    }
    m_words = m_lines[m_linesRead++].split(' ', Qt::SkipEmptyParts);
    // Only the first word can start a comment, so #ff0000 still works as an argument.
    if (m_words.isEmpty() || m_words.first().startsWith('#'))
        return;

    const QString command = TakeWord();
    if (kKinds.contains(command))
        BeginPicture(kKinds[command]);
    else if (kCommands.contains(command))
        (this->*kCommands[command])();
    else
        Fail("unknown command " + command);
    // A handler has to use up its words, so a surplus argument is an error and is not silently
    // ignored.
    if (!m_words.isEmpty())
        Fail("unexpected " + m_words.first());
}

QString CPictureSource::TakeWord()
{
    if (m_words.isEmpty())
        Fail("an argument is missing");
    return m_words.takeFirst();
}

int CPictureSource::TakeNumber()
{
    const QString word = TakeWord();
    bool valid = false;
    const int number = word.toInt(&valid);
    if (!valid)
        Fail(word + " is no number");
    return number;
}

QPoint CPictureSource::TakePoint()
{
    // The braces guarantee that x is taken before y; as ordinary function arguments the two calls
    // could run in either order. BeginPicture and DrawRect rely on the same rule.
    return {TakeNumber(), TakeNumber()};
}

QSize CPictureSource::TakeSize()
{
    const QSize size{TakeNumber(), TakeNumber()};
    // This refuses zero and negative sides, and so keeps MoveToCell from dividing by a cell width
    // of 0.
    if (size.isEmpty())
        Fail("the size is empty");
    return size;
}

QColor CPictureSource::TakeColor()
{
    const QString word = TakeWord();
    // An unknown name gives an invalid QColor, which the check below catches along with malformed
    // hex.
    const QColor color = word.startsWith('#') ? QColor(word) : m_colors.value(word);
    if (!color.isValid())
        Fail(word + " is no colour");
    return color;
}

QImage CPictureSource::TakeRows()
{
    QStringList rows;
    // Past the last line value() gives an empty string, which ends the loop.
    while (m_lines.value(m_linesRead).trimmed().startsWith('|')) {
        rows.append(m_lines[m_linesRead++].trimmed().mid(1));
        if (rows.last().size() != rows.first().size())
            Fail("the rows differ in length");
    }

    QImage image(rows.value(0).size(), rows.size(), QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QString letter = rows[y][x];
            if (letter != "." && !m_colors.contains(letter))
                Fail(letter + " is no colour");
            // A dot is transparent unless the source has defined a colour of that name. Colours
            // are looked up now, so redefining a letter later leaves these rows as they are.
            image.setPixelColor(x, y, m_colors.value(letter, Qt::transparent));
        }
    }
    return image;
}

// Returns the picture begun last. The reference must not be kept, as beginning another picture can
// move them all.
Picture& CPictureSource::GetPicture()
{
    if (m_pictures.empty())
        Fail("no picture has been started");
    return m_pictures.back();
}

void CPictureSource::AddStep(std::function<void(QPainter&, int)> draw)
{
    GetPicture().steps.push_back({m_cell, std::move(draw)});
}

void CPictureSource::BeginPicture(Picture::Kind kind)
{
    Picture picture{kind, TakeNumber(), TakeSize()};
    if (kind == Picture::Kind::Cursor)
        picture.hotspot = TakePoint();
    m_cell = QRect({}, picture.size);
    // From -1, the first cell command without a number moves to cell 0.
    m_cellIndex = -1;
    m_pictures.push_back(std::move(picture));
}

void CPictureSource::SetModule()
{
    m_module = TakeWord();
}

void CPictureSource::DefineColor()
{
    // Taken in a statement of its own, because the letter comes first and the order in which
    // function arguments are evaluated is not fixed.
    const QString letter = TakeWord();
    m_colors.insert(letter, TakeColor());
}

void CPictureSource::DefineShape()
{
    const QString name = TakeWord();
    m_shapes.insert(name, TakeRows());
}

void CPictureSource::SetBackground()
{
    GetPicture().background = TakeColor();
}

void CPictureSource::SetKey()
{
    GetPicture().key = TakeColor();
}

void CPictureSource::SetGrid()
{
    m_cell = QRect({}, TakeSize());
    m_cellIndex = -1;
}

void CPictureSource::MoveToCell()
{
    // A given number also sets the counter: after cell 5, a bare cell command goes to 6.
    m_cellIndex = m_words.isEmpty() ? m_cellIndex + 1 : TakeNumber();
    const QSize size = GetPicture().size;
    // At least 1, or a cell wider than the picture would cause a division by zero below. A picture
    // 64 wide with cells of 16 by 16 has 4 columns, so index 5 lies at (16, 16).
    const int columns = std::max(size.width() / m_cell.width(), 1);
    m_cell.moveTo(m_cellIndex % columns * m_cell.width(), m_cellIndex / columns * m_cell.height());
    // This catches negative numbers too, as index -1 gives a negative x or y.
    if (!QRect({}, size).contains(m_cell))
        Fail("the cell lies outside the picture");
}

void CPictureSource::DrawShape()
{
    const QString name = TakeWord();
    if (!m_shapes.contains(name))
        Fail("there is no shape " + name);
    const QPoint at = m_words.isEmpty() ? QPoint() : TakePoint();
    // The capture copies the shape, so defining the name again later does not change this step.
    AddStep([shape = m_shapes[name], at](QPainter& painter, int) { painter.drawImage(at, shape); });
}

void CPictureSource::DrawTangoIcon()
{
    const QString name = TakeWord();
    const int size = TakeNumber();
    // Measured from the cell's corner, to which Render moves the painter: size 16 in a cell of 24
    // by 24 goes to (4, 4).
    const QPoint centered((m_cell.width() - size) / 2, (m_cell.height() - size) / 2);
    const QRect place(m_words.isEmpty() ? centered : TakePoint(), QSize(size, size));
    // Both sizes are loaded while parsing, so a missing icon is reported with its line.
    const QImage normal = LoadTangoIcon(name, size);
    const QImage fine = LoadTangoIcon(name, 2 * size);
    // Without this, WriteTable would leave out the rendering at scale 2.
    GetPicture().hasFineDetail = true;
    AddStep([=](QPainter& painter, int scale) { painter.drawImage(place, scale == 1 ? normal : fine); });
}

void CPictureSource::DrawRect()
{
    const QRect rect{TakePoint(), TakeSize()};
    const QColor top = TakeColor();
    QBrush brush(top);
    if (!m_words.isEmpty()) {
        // A second colour makes the fill shade downwards, from the first colour at the top.
        QLinearGradient shading(rect.topLeft(), rect.bottomLeft());
        shading.setStops({{0, top}, {1, TakeColor()}});
        brush = shading;
    }
    AddStep([=](QPainter& painter, int) { painter.fillRect(rect, brush); });
}

void CPictureSource::DrawPolygon()
{
    const QColor color = TakeColor();
    QPolygon corners;
    // An odd count of numbers leaves the last point without its y, which fails as a missing
    // argument.
    while (!m_words.isEmpty())
        corners.append(TakePoint());
    GetPicture().hasFineDetail = true;
    AddStep([=](QPainter& painter, int) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawPolygon(corners);
    });
}

void CPictureSource::DrawText()
{
    const QPoint baseline = TakePoint();
    QFont font("Liberation Sans");
    font.setPixelSize(TakeNumber());
    // Keeps coloured fringes off the edges of the letters.
    font.setStyleStrategy(QFont::NoSubpixelAntialias);
    const QColor color = TakeColor();
    const QString style = TakeWord();
    if (style != "plain" && style != "bold" && style != "italic")
        Fail(style + " is no style");
    font.setBold(style == "bold");
    font.setItalic(style == "italic");
    // The rest of the line is the text. Runs of spaces in it shrink to one, and emptying m_words
    // satisfies the check at the end of RunLine.
    const QString text = std::exchange(m_words, {}).join(' ');
    GetPicture().hasFineDetail = true;
    AddStep([=](QPainter& painter, int) {
        painter.setFont(font);
        painter.setPen(color);
        painter.drawText(baseline, text);
    });
}
