/*
 * Turns a picture source into a C++ table of compressed DIBs, or with --preview into PNG files.
 * The whole source is parsed before either writer starts, so a mistake in it leaves existing
 * output untouched. Failures reach main as std::runtime_error and end in a message and exit code
 * 1.
 */
#include "tools/picture_compiler/picture_source.h"

#include <QDir>
#include <QGuiApplication>
#include <QSaveFile>
#include <QTextStream>

#include <iostream>
#include <stdexcept>

namespace {

const char* GetKindName(Picture::Kind kind)
{
    // Monochrome counts as a Bitmap here, since its depth is already settled in the DIB.
    return kind == Picture::Kind::Icon ? "Icon" : kind == Picture::Kind::Cursor ? "Cursor" : "Bitmap";
}

void WriteDeflated(QTextStream& out, const QByteArray& dib)
{
    constexpr int kBytesPerLine = 28;
    const QByteArray bytes = qCompress(dib);
    out << "     {";
    // Each byte becomes an escape of its own, so 78 9c is written as \x78\x9c, and no plain
    // character can follow an escape and be read as one more digit.
    for (qsizetype at = 0; at < bytes.size(); at += kBytesPerLine)
        out << "\"\\x" << bytes.mid(at, kBytesPerLine).toHex(' ').replace(" ", "\\x") << "\"\n      ";
    // The size leaves out the null that ends the literal, but includes the four length bytes that
    // qCompress puts in front.
    out << ", " << bytes.size() << "},\n";
}

void WriteTable(const CPictureSource& source, const QString& path)
{
    QSaveFile file(path);
    file.open(QIODevice::WriteOnly);
    QTextStream out(&file);
    out << "#include \"platform/drawing/pictures.h\"\n\nnamespace {\n\nconstexpr PictureResource kPictures[] = {\n";
    for (const Picture& picture : source.GetPictures()) {
        out << "    {PictureKind::" << GetKindName(picture.kind) << ", " << picture.id << ",\n";
        WriteDeflated(out, picture.ToDib(1));
        if (picture.hasFineDetail)
            WriteDeflated(out, picture.ToDib(2));
        else
            out << "     {},\n";
        out << "     " << picture.hotspot.x() << ", " << picture.hotspot.y() << "},\n";
    }
    out << "};\n\nconst CPictureTable kTable(\"" << source.GetModule() << "\", kPictures);\n\n} // namespace\n";
    // The stream buffers its text, so without the flush commit could put an incomplete file in
    // place.
    out.flush();
    // QSaveFile replaces the target only on commit, which also returns false after a failed open
    // or write.
    if (!file.commit())
        throw std::runtime_error("cannot write " + path.toStdString());
}

void WritePreviews(const CPictureSource& source, const QDir& folder)
{
    folder.mkpath(".");
    for (const Picture& picture : source.GetPictures()) {
        for (const int scale : {1, 2}) {
            const QString name = QString("%1-%2@%3x.png").arg(GetKindName(picture.kind)).arg(picture.id).arg(scale);
            if (!picture.Render(scale).save(folder.filePath(name.toLower())))
                throw std::runtime_error("cannot write to " + folder.path().toStdString());
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    // The pictures must not depend on the desktop of whoever builds them.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qunsetenv("QT_QPA_PLATFORMTHEME");
    qunsetenv("QT_SCALE_FACTOR");
    qputenv("QT_LOGGING_RULES", "default.warning=false");
    // Qt reads the variables above while this object is constructed, so they have to be set before
    // it.
    const QGuiApplication application(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    try {
        if (arguments.size() == 4 && arguments[1] == "--preview")
            WritePreviews(CPictureSource(arguments[3]), arguments[2]);
        else if (arguments.size() == 3)
            WriteTable(CPictureSource(arguments[1]), arguments[2]);
        else
            throw std::runtime_error("usage: picture-compiler SOURCE OUTPUT.cpp | --preview FOLDER SOURCE");
    } catch (const std::runtime_error& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    return 0;
}
