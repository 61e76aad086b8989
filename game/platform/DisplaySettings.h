// The window settings the desktop host's settings panel changes.
#pragma once

struct DisplaySettings {
    bool fullScreen = false;
    int width = 800;
    int height = 480;
};
