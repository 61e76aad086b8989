// How one bone is authored: its parent, rest transform in the parent's space, draw order and
// the displays it can show.
#pragma once

#include "engine/anim/DisplayData.h"

#include <string>
#include <vector>

namespace eng {

struct BoneData {
    std::string name;
    int parent = -1; // index of the parent bone (always an earlier bone), -1 for a root
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    int z = 0;
    int display = 0; // shown at rest, -1: none
    std::vector<DisplayData> displays;
};

} // namespace eng
