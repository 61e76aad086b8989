// One call that puts the whole process back to a fresh start: the engine (scenes, timers,
// caches, services, clock, random generator) and every subsystem's process-wide values.
// Tests start and end every case with it; nothing else needs to reset anything by hand.
#pragma once

void resetProcess();
