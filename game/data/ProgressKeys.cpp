#include "game/data/ProgressKeys.h"

#include <algorithm>
#include <cstdio>

KeyName ProgressKey::at(int a, int b, int c) const {
    KeyName key;
    // The formats are the table's own, and every one takes at most three numbers.
    const int n = std::snprintf(key.text_, sizeof key.text_, name, a, b, c);
    key.size_ = n < 0 ? 0 : std::min(static_cast<size_t>(n), sizeof key.text_ - 1);
    return key;
}
