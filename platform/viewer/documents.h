#pragma once

#include <string>
#include <string_view>
#include <vector>

/// A file as rows of equally wide characters. A position is an offset into its text, in which "\n" ends a line.
class CRowDocument {
public:
    virtual ~CRowDocument() = default;

    virtual size_t GetLength() const = 0;
    /// As much of it as there is.
    virtual std::string GetText(size_t start, size_t length) const = 0;

    /// Gives the number of columns that the rows need then.
    virtual int FitRowsTo(int columns) = 0;
    virtual int GetRowCount() const = 0;
    /// The length of the text for the row after the last.
    virtual size_t GetRowStart(int row) const = 0;
    virtual int GetRowAt(size_t position) const = 0;

    /// Without its line end.
    std::string GetRow(int row) const;
};

/// Text in UTF-8 or in the code page, with any kind of line end. Long lines are broken between words.
class CTextDocument : public CRowDocument {
public:
    explicit CTextDocument(std::string_view contents);

    size_t GetLength() const override { return m_text.size(); }
    std::string GetText(size_t start, size_t length) const override;
    int FitRowsTo(int columns) override;
    int GetRowCount() const override { return static_cast<int>(m_rowStarts.size()); }
    size_t GetRowStart(int row) const override;
    int GetRowAt(size_t position) const override;

private:
    std::string m_text;
    std::vector<size_t> m_rowStarts;
    int m_columns = 0;
};

/// Sixteen bytes a row: their offset, their values and their characters. The contents must outlive it.
class CHexDocument : public CRowDocument {
public:
    explicit CHexDocument(std::string_view contents) : m_contents(contents) {}

    size_t GetLength() const override;
    std::string GetText(size_t start, size_t length) const override;
    int FitRowsTo(int columns) override;
    int GetRowCount() const override;
    size_t GetRowStart(int row) const override;
    int GetRowAt(size_t position) const override;

private:
    std::string FormatRow(size_t row) const;

    std::string_view m_contents;
};

/// The column after a character that stands in `column`.
int AdvanceColumn(int column, char character);

/// A row as it is drawn, one character for each column.
std::string ExpandRow(std::string_view row);
