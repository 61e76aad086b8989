// Property-list reading: an XML property list of the assets read into a dictionary.
#pragma once

#include "engine/io/Value.h"
#include <string>

namespace eng {

/// Reads the property list at an assets-relative (or absolute) path. A missing or malformed
/// file is logged as an error and reads as an empty dictionary.
ValueMap readPlistFile(const std::string& path);
/// Parses property-list XML text; malformed text is logged and reads as an empty dictionary.
ValueMap parsePlist(const std::string& xml, const std::string& nameForLog = "<memory>");

} // namespace eng
