/*
 * Connects the printer context to its page canvas and lets the user set up the printer. One
 * `QPrinter` serves the whole program: the dialogs change it, and each new `CPrinterDC` draws for
 * it. The context's own methods only forward to the canvas, which does the recording and printing.
 * `RunPrintDialog` returns a context on which the caller then runs `StartDoc`, the pages and
 * `EndDoc`.
 */
#include "platform/drawing/printing.h"

#include "platform/core/code_page.h"
#include "platform/drawing/internal/page_canvas.h"
#include "platform/window/internal/qt_dialog.h"
#include "platform/window/internal/surface.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include <string>

namespace {

/// The user's choices last as long as the program. Never destroyed: Qt's printer support may be gone before static
/// objects are.
QPrinter& GetPrinter()
{
    // Qt needs its application object before a printer can be made.
    EnsureApplication();
    static QPrinter& printer = *new QPrinter(QPrinter::HighResolution);
    return printer;
}

std::string& GetRedirection()
{
    static std::string path;
    return path;
}

} // namespace

CPrinterDC::CPrinterDC() : CDC(std::make_unique<CPageCanvas>(GetPrinter())) {}

CPageCanvas& CPrinterDC::GetPages() const
{
    // The cast holds because the constructor gives the base class a `CPageCanvas`; a different
    // canvas there would break every method below.
    return static_cast<CPageCanvas&>(GetCanvas());
}

bool CPrinterDC::StartDoc(std::string_view name)
{
    return GetPages().BeginDocument(QString::fromStdU16String(AnsiToUtf16(name)));
}

bool CPrinterDC::StartPage()
{
    return GetPages().BeginPage();
}

bool CPrinterDC::EndPage()
{
    return GetPages().EndPage();
}

bool CPrinterDC::EndDoc()
{
    return GetPages().PrintDocument();
}

void CPrinterDC::AbortDoc()
{
    GetPages().DiscardDocument();
}

void CPrinterDC::SetMapping(CSize windowExt, const CRect& viewport)
{
    GetPages().SetMapping(windowExt, viewport);
}

std::unique_ptr<CPrinterDC> RunPrintDialog(CWnd* owner)
{
    QPrinter& printer = GetPrinter();
    // An empty path means no redirection, so redirecting to an empty path brings the dialog back.
    if (GetRedirection().empty()) {
        QPrintDialog dialog(&printer);
        dialog.setOptions(QPrintDialog::PrintToFile | QPrintDialog::PrintShowPageSize |
                          QPrintDialog::PrintCollateCopies);
        if (!RunQtDialog(dialog, owner))
            return nullptr;
    } else {
        printer.setOutputFormat(QPrinter::PdfFormat);
        // The path is taken as bytes in the file system's encoding, unlike a document's name,
        // which is in the ANSI code page.
        printer.setOutputFileName(QFile::decodeName(GetRedirection().c_str()));
        printer.setPageSize(QPageSize(QPageSize::A4));
    }
    // Made last, so that the canvas is constructed with the printer already set up.
    return std::make_unique<CPrinterDC>();
}

void RunPrintSetupDialog(CWnd* owner)
{
    // Qt's page setup dialog works only in a loop of its own, and does not offer the printers.
    QPrintDialog dialog(&GetPrinter());
    dialog.setOptions(QPrintDialog::PrintToFile | QPrintDialog::PrintShowPageSize);
    dialog.setWindowTitle("Print Setup");
    // The button box is not exposed by the dialog, so it is looked up among the children. A box
    // without an OK button gives null and is passed over.
    for (const QDialogButtonBox* buttons : dialog.findChildren<QDialogButtonBox*>()) {
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
            ok->setText("OK");
    }
    // The result can be ignored, since on acceptance the dialog itself writes the choices into the
    // shared printer.
    RunQtDialog(dialog, owner);
}

void RedirectPrinting(std::string_view pdfPath)
{
    GetRedirection() = pdfPath;
}
