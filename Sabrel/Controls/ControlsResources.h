// Resource ids of the skinnable controls, shared by the controls and the
// library's resource script.
#pragma once

// The toolbar's overflow chevrons, black on magenta: two right-pointing
// ones (11 x 8) for a horizontal bar, two down-pointing ones (8 x 11) for a
// vertical bar.
#define IDB_TOOLBAR_CHEVRON_HORIZONTAL 11006
#define IDB_TOOLBAR_CHEVRON_VERTICAL 11007
