// Puts the whole engine back to the state of a process that has just started: no scene, no
// timers, actions or listeners, no queued input or frame tasks, empty texture, sprite-frame,
// font and armature caches, the null services, the real clock, an unseeded random generator,
// the default assets folder and log settings.
#pragma once

namespace eng {

void resetEngine();

} // namespace eng
