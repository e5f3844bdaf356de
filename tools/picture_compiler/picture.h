#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>

#include <functional>
#include <optional>
#include <vector>

/// One picture of a source file, as the steps that draw it at any scale.
struct Picture {
    enum class Kind { Bitmap, Monochrome, Icon, Cursor };

    struct Step {
        QRect cell;
        std::function<void(QPainter& painter, int scale)> draw;
    };

    Kind kind = Kind::Bitmap;
    int id = 0;
    QSize size;
    QPoint hotspot;
    QColor background = Qt::white;
    std::optional<QColor> key;
    std::vector<Step> steps;
    /// Whether rendering at scale 2 gives more than each pixel four times.
    bool hasFineDetail = false;

    bool HasAlpha() const { return kind == Kind::Icon || kind == Kind::Cursor; }
    QImage Render(int scale) const;
    /// The rendering as a packed DIB, of the least depth that holds its colours.
    QByteArray ToDib(int scale) const;
};
