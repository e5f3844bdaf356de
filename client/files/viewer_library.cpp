/*
 * Loads the viewer library on demand, keeps its handle in g_library for the whole program, and
 * puts the viewer's result codes into words.
 */
#include "client/files/viewer_library.h"

#include "client/base/busy_cursor.h"
#include "platform/system/library.h"
#include "toolkit/misc/error_box.h"

#include <utility>

namespace {

constexpr char kLibraryPath[] = "VIEWER/SC70VW.DLL";

constexpr std::pair<ViewResult, const char*> kErrorTexts[] = {
    {ViewResult::InvalidId, "The file ID is invalid"},
    {ViewResult::NotLoaded, "Viewer failed to load"},
    {ViewResult::OutOfMemory, "Viewer out of memory"},
    {ViewResult::WindowFailed, "Viewer window could not initialize"},
    {ViewResult::ChunkerFailed, "Viewer chunker could not initialize"},
    {ViewResult::OpenFailed, "File open failed"},
    {ViewResult::Unknown, "Unknown viewer error"},
    {ViewResult::Corrupt, "The file is corrupt"},
    {ViewResult::Empty, "The file is empty"},
    {ViewResult::Protected, "The file is protected"},
    {ViewResult::OtherFilesMissing, "The viewer could not open additional files"},
};

HMODULE g_library = HMODULE::None;

} // namespace

bool LoadViewerLibrary()
{
    // A failed load leaves the handle at None, which is what makes the next call try again.
    if (g_library == HMODULE::None) {
        const CBusyCursor busy;
        g_library = LoadLibrary(kLibraryPath);
    }
    return g_library != HMODULE::None;
}

void FreeViewerLibrary()
{
    // The handle is reset as it is handed over, so a second call does nothing and
    // LoadViewerLibrary can load the library anew.
    if (g_library != HMODULE::None)
        FreeLibrary(std::exchange(g_library, HMODULE::None));
}

void ReportViewerError(ViewResult result)
{
    for (const auto& [code, text] : kErrorTexts) {
        if (code == result)
            return ShowErrorBox(text);
    }
    // Reached for a code that the table does not have, so the user always gets some message.
    ShowErrorBox("Unexpected viewer error");
}
