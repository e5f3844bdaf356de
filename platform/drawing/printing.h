#pragma once

#include "platform/drawing/dc.h"

#include <memory>
#include <string_view>

class CPageCanvas;
class CWnd;

/// Draws on the pages of one document. Coordinates are the printer's dots until a mapping is set.
/// Nothing reaches the printer before `EndDoc`, so an aborted or abandoned document wastes no paper.
class CPrinterDC : public CDC {
public:
    /// For the printer that was last chosen or set up.
    CPrinterDC();

    bool StartDoc(std::string_view name);
    bool StartPage();
    bool EndPage();
    bool EndDoc();
    void AbortDoc();

    /// Makes (0, 0) to `windowExt` cover `viewport`, which is in dots. Font heights follow the mapping.
    void SetMapping(CSize windowExt, const CRect& viewport);

private:
    CPageCanvas& GetPages() const;
};

/// Lets the user choose the printer and the number of copies. Null when the user cancels.
std::unique_ptr<CPrinterDC> RunPrintDialog(CWnd* owner);

/// Lets the user choose the printer and the paper for later documents.
void RunPrintSetupDialog(CWnd* owner);

/// While a path is set, `RunPrintDialog` asks nothing and documents go to that PDF file, on A4 paper.
void RedirectPrinting(std::string_view pdfPath);
