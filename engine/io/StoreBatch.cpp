/*
 * Ends the batch just once: done_ keeps the destructor from committing after rollback().
 */
#include "engine/io/KeyValueStore.h"

namespace eng {

StoreBatch::~StoreBatch() {
    if (!done_) {
        store_.commitBatch();
    }
}

void StoreBatch::rollback() {
    if (!done_) {
        done_ = true;
        store_.rollbackBatch();
    }
}

} // namespace eng
