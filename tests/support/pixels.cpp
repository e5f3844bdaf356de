/*
 * Turns drawings and PDF files into text and rectangles that a test can compare. ReadPixels and
 * FindInk go through the pixels one by one, while ReadPdfPages runs the pdftotext program and
 * tidies its output.
 */
#include "tests/support/pixels.h"

#include "platform/core/text.h"
#include "platform/drawing/dc.h"
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <utility>

namespace {

char GetLetter(COLORREF color)
{
    const struct {
        COLORREF color;
        char letter;
    } letters[] = {{kWhite, '.'},         {kBlack, 'K'},         {kLightGray, 'L'},      {kGray, 'G'},
                   {RGB(255, 0, 0), 'R'}, {RGB(0, 0, 255), 'B'}, {RGB(255, 0, 255), 'M'}};
    for (const auto& entry : letters) {
        if (entry.color == color)
            return entry.letter;
    }
    return '?';
}

} // namespace

PixelRows ReadPixels(const CDC& dc, const CRect& rect)
{
    PixelRows rows;
    for (int y = rect.top; y < rect.bottom; ++y) {
        std::string& row = rows.emplace_back();
        for (int x = rect.left; x < rect.right; ++x)
            row += GetLetter(dc.GetPixel({x, y}));
    }
    return rows;
}

CRect FindInk(const CDC& dc, const CRect& rect)
{
    // Begins empty and grows by a one-pixel rectangle for each pixel that is not white; it stays
    // empty when all are white.
    CRect ink;
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            if (dc.GetPixel({x, y}) != kWhite)
                ink = ink | CRect(x, y, x + 1, y + 1);
        }
    }
    return ink;
}

std::vector<std::string> ReadPdfPages(const std::string& path)
{
    const std::string textPath = path + ".txt";
    EXPECT_EQ(std::system(Format("pdftotext -layout '%s' '%s'", path, textPath).c_str()), 0);

    std::vector<std::string> pages = Split(FileContents(textPath), '\f');
    // A form feed ends each page, so the text of two pages splits into three parts, the last one
    // empty.
    pages.pop_back();
    for (std::string& page : pages) {
        // Empties the page, which is then filled again word by word.
        std::istringstream words(std::exchange(page, {}));
        for (std::string word; words >> word;)
            page += (page.empty() ? "" : " ") + word;
    }
    return pages;
}
