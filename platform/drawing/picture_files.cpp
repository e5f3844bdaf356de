/*
 * Recognises a picture by its first bytes, decodes it into a bitmap at the screen's scale, and
 * puts bitmaps on the clipboard.
 */
#include "platform/drawing/picture_files.h"

#include "platform/drawing/internal/pixels.h"
#include "platform/window/internal/surface.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>

std::string GetPictureFormat(std::string_view contents)
{
    // A text may begin with "BM" too, but has no zeros in the reserved words after the length.
    constexpr size_t kReservedOffset = 6;
    // The length is given because a view made from the literal alone would end at its first zero
    // and be empty.
    constexpr std::string_view kReserved{"\0\0\0\0", 4};
    if (contents.starts_with("BM") && contents.find(kReserved, kReservedOffset) == kReservedOffset)
        return "BMP";
    if (contents.starts_with("\x89PNG\r\n"))
        return "PNG";
    return contents.starts_with("\xFF\xD8\xFF") ? "JPEG" : "";
}

CBitmap DecodePicture(std::string_view contents)
{
    EnsureApplication();
    const std::string format = GetPictureFormat(contents);
    // Naming the format makes Qt use that decoder, so other formats it could read stay refused.
    const QImage image = format.empty() ? QImage() : QImage::fromData(QByteArrayView(contents), format.c_str());
    CBitmap picture;
    if (image.isNull() || !picture.CreateCompatibleBitmap({image.width(), image.height()}))
        return {};

    QPainter painter(&picture.GetPixels()->image);
    // White goes first, as drawing the image blends it with what is there. Both calls use logical
    // coordinates, so at bitmap scale 2 each picture pixel covers two by two.
    painter.fillRect(image.rect(), Qt::white);
    painter.drawImage(image.rect(), image);
    return picture;
}

void SetClipboardPicture(const CBitmap& picture)
{
    const CSize size = picture.GetSize();
    // Undoes the bitmap scale: a 100 by 50 bitmap stored as 200 by 100 pixels is copied as 100 by
    // 50.
    QGuiApplication::clipboard()->setImage(picture.GetPixels()->image.scaled(size.cx, size.cy));
}
