#pragma once

enum SystemMetric {
    SM_CXSCREEN,
    SM_CYSCREEN,
    SM_CXFULLSCREEN,
    SM_CYFULLSCREEN,
    SM_CXVSCROLL,
    SM_CYVSCROLL,
    SM_CXHSCROLL,
    SM_CYHSCROLL,
    SM_CYCAPTION,
    SM_CYMENU,
    SM_CXBORDER,
    SM_CYBORDER,
    SM_CXDLGFRAME,
    SM_CYDLGFRAME,
    SM_CXFRAME,
    SM_CYFRAME,
    SM_CXICON,
    SM_CYICON,
    SM_CXCURSOR,
    SM_CYCURSOR,
    SM_CXSIZE,
    SM_CYSIZE,
};

/// Frame and caption sizes are nominal, whatever the desktop draws, so that saved placements do not drift.
int GetSystemMetrics(SystemMetric metric);
