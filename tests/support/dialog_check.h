#pragma once

#include <string>
#include <vector>

class CWnd;

/// What is wrong with the layout of a dialog as it shows now: clipped text, controls that overlap, controls outside.
std::vector<std::string> FindLayoutFaults(const CWnd& dialog);

/// Opens every registered template and fails the test for each such fault, and for ids used twice. When the
/// environment variable VANTRELL_DIALOG_PICTURES names a directory, each dialog is written there as <id>.png.
void CheckEveryDialogTemplate();
