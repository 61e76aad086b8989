// Runs the actions of every node, in the order they were started. An action and its node are
// retained while the action runs. A node's actions wait while the node is paused or not in the
// running tree. Stopping actions from inside an action's own callback is safe.
#pragma once

#include "engine/core/Action.h"
#include "engine/core/Node.h"

#include <vector>

namespace eng {

class ActionManager {
public:
    static ActionManager& instance();

    void addAction(Action* action, Node* target);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    size_t numberOfRunningActionsInTarget(const Node* target) const;
    void update(float dt);
    void setFrame(unsigned long frame) { frame_ = frame; }
    /// Forgets everything (tests).
    void reset();

private:
    struct Entry {
        Action* action;
        Node* target;
        unsigned long frame;
        bool started;
        bool dead;
    };
    void finish(Entry& e);
    void compact();

    std::vector<Entry> entries_;
    unsigned long frame_ = 0;
    int running_ = 0;
};

} // namespace eng
