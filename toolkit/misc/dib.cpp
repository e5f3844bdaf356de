#include "toolkit/misc/dib.h"

#include "platform/dialogs/message_box.h"
#include "platform/window/window.h"
#include "toolkit/misc/byte_fields.h"

#include <algorithm>

namespace {

constexpr size_t kInfoHeaderSize = 40;

constexpr ByteField kHeaderSize{0, 4};
constexpr ByteField kWidth{4, 4};
constexpr ByteField kHeight{8, 4};
constexpr ByteField kPlanes{12, 2};
constexpr ByteField kBitCount{14, 2};
constexpr ByteField kImageSize{20, 4};
constexpr ByteField kColorsUsed{32, 4};
constexpr ByteField kCoreWidth{4, 2};
constexpr ByteField kCoreHeight{6, 2};
constexpr ByteField kCoreBitCount{10, 2};

constexpr int kCannotCreatePalette = 5;
constexpr int kCannotCreateBitmap = 8;

constexpr const char* kErrorTexts[] = {
    "Not a DIB file!",
    "Couldn't allocate memory!",
    "Error reading file!",
    "Error locking memory!",
    "Error opening file!",
    "Error creating palette!",
    "Error getting a DC!",
    "Error creating MDI Child!",
    "Error creating Device Dependent Bitmap",
    "StretchBlt() failed!",
    "StretchDIBits() failed!",
    "Paint requires both DDB and DIB!",
    "SetDIBitsToDevice() failed!",
    "Printer: StartDoc failed!",
    "Printing: GetModuleHandle() couldn't find GDI!",
    "Printer: SetAbortProc failed!",
    "Printer: StartPage failed!",
    "Printer: NEWFRAME failed!",
    "Printer: EndPage failed!",
    "Printer: EndDoc failed!",
    "Only one DIB can be animated at a time!",
    "No timers available for animation!",
    "Can't copy to clipboard -- no current DIB!",
    "Clipboard is busy -- operation aborted!",
    "Can't paste -- no DIBs or DDBs in clipboard!",
    "SetDIBits() failed!",
    "File Not Found!",
    "Error writing DIB file!",
};

bool HasInfoHeader(DibView dib)
{
    return ReadLittleEndian(dib, kHeaderSize) == kInfoHeaderSize;
}

size_t GetColorEntrySize(DibView dib)
{
    return HasInfoHeader(dib) ? 4 : 3;
}

DibView Skip(DibView bytes, size_t count)
{
    return bytes.subspan(std::min(count, bytes.size()));
}

} // namespace

int DibNumColors(DibView dib)
{
    if (HasInfoHeader(dib) && ReadLittleEndian(dib, kColorsUsed) != 0)
        return static_cast<int>(ReadLittleEndian(dib, kColorsUsed));
    const uint32_t bitCount = ReadLittleEndian(dib, HasInfoHeader(dib) ? kBitCount : kCoreBitCount);
    return bitCount == 1 || bitCount == 4 || bitCount == 8 ? 1 << bitCount : 0;
}

size_t DibPaletteSize(DibView dib)
{
    return static_cast<uint32_t>(DibNumColors(dib)) * GetColorEntrySize(dib);
}

DibView DibBits(DibView dib)
{
    return Skip(dib, ReadLittleEndian(dib, kHeaderSize) + DibPaletteSize(dib));
}

int DibWidth(DibView dib)
{
    return HasInfoHeader(dib) ? static_cast<int32_t>(ReadLittleEndian(dib, kWidth))
                              : static_cast<int16_t>(ReadLittleEndian(dib, kCoreWidth));
}

int DibHeight(DibView dib)
{
    return HasInfoHeader(dib) ? static_cast<int32_t>(ReadLittleEndian(dib, kHeight))
                              : static_cast<int16_t>(ReadLittleEndian(dib, kCoreHeight));
}

uint32_t DibImageSize(DibView dib)
{
    return HasInfoHeader(dib) ? ReadLittleEndian(dib, kImageSize) : 0;
}

DibPalette CreateDibPalette(DibView dib)
{
    const DibView table = Skip(dib, ReadLittleEndian(dib, kHeaderSize));
    if (table.size() < DibPaletteSize(dib)) {
        DibErrorBox(kCannotCreatePalette);
        return {};
    }
    DibPalette palette;
    for (size_t entry = 0; entry < DibPaletteSize(dib); entry += GetColorEntrySize(dib))
        palette.push_back(RGB(table[entry + 2], table[entry + 1], table[entry]));
    return palette;
}

CBitmap DibToBitmap(DibView dib)
{
    CBitmap bitmap;
    if (!bitmap.CreateDIBitmap(dib))
        DibErrorBox(kCannotCreateBitmap);
    return bitmap;
}

PackedDib InitBitmapInfoHeader(int width, int height, int bitsPerPixel)
{
    const uint32_t bitCount = bitsPerPixel <= 1 ? 1 : bitsPerPixel <= 4 ? 4 : bitsPerPixel <= 8 ? 8 : 24;
    PackedDib header(kInfoHeaderSize);
    WriteLittleEndian(header, kHeaderSize, kInfoHeaderSize);
    WriteLittleEndian(header, kWidth, width);
    WriteLittleEndian(header, kHeight, height);
    WriteLittleEndian(header, kPlanes, 1);
    WriteLittleEndian(header, kBitCount, bitCount);
    WriteLittleEndian(header, kImageSize, (width * bitCount + 31) / 32 * 4 * height);
    return header;
}

PackedDib BitmapToDib(const CBitmap& bitmap)
{
    PackedDib dib = InitBitmapInfoHeader(bitmap.GetSize().cx, bitmap.GetSize().cy, bitmap.GetBitsPerPixel());
    dib.resize(dib.size() + DibPaletteSize(dib) + DibImageSize(dib));
    if (!bitmap.GetDIBits(dib))
        dib.clear();
    return dib;
}

void DibErrorBox(int index)
{
    const bool known = index >= 0 && index < std::ssize(kErrorTexts);
    MessageBox(CWnd::GetFocus(), known ? kErrorTexts[index] : "Undefined Error!", {}, MB_OK | MB_ICONSTOP);
}
