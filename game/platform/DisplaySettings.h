// The window settings the desktop host remembers between runs: full screen, the window's size
// and letterbox, in the settings file of the data dir (apart from the game's progress store).
#pragma once

#include "engine/platform/Platform.h"

#include <string>

using DisplaySettings = eng::WindowState;

/// The settings file of a data dir.
std::string displaySettingsPath(const std::string& dataDir);

/// The file's settings; the defaults when there is none, and (logged) when it cannot be read or
/// holds a value out of range.
DisplaySettings loadDisplaySettings(const std::string& path);
bool saveDisplaySettings(const std::string& path, const DisplaySettings& settings);
