/*
 * Interprets a picture source: the constructor runs the entire text, and afterwards the module
 * name and the finished pictures can only be read.
 */
#pragma once

#include "tools/picture_compiler/picture.h"

#include <QMap>
#include <QStringList>

#include <vector>

/// A parsed `.pictures` file. README.md describes the language.
class CPictureSource {
public:
    /// Throws std::runtime_error, which names the file and line.
    explicit CPictureSource(const QString& path);

    const QString& GetModule() const { return m_module; }
    const std::vector<Picture>& GetPictures() const { return m_pictures; }

private:
    using Command = void (CPictureSource::*)();

    void RunLine();
    QString TakeWord();
    int TakeNumber();
    QPoint TakePoint();
    QSize TakeSize();
    QColor TakeColor();
    QImage TakeRows();
    Picture& GetPicture();
    void AddStep(std::function<void(QPainter&, int)> draw);

    void BeginPicture(Picture::Kind kind);
    void SetModule();
    void DefineColor();
    void DefineShape();
    void SetBackground();
    void SetKey();
    void SetGrid();
    void MoveToCell();
    void DrawShape();
    void DrawTangoIcon();
    void DrawRect();
    void DrawPolygon();
    void DrawText();

    QStringList m_lines;
    // Both the index of the next line and the number, from 1, of the line taken last.
    qsizetype m_linesRead = 0;
    // What is left of the current line's words.
    QStringList m_words;

    QString m_module;
    QMap<QString, QColor> m_colors;
    QMap<QString, QImage> m_shapes;
    std::vector<Picture> m_pictures;
    // New steps are clipped to this rectangle and count their coordinates from its corner.
    QRect m_cell;
    int m_cellIndex = -1;
};
