#pragma once
// What a process of ours sets up once, before anything else runs: the program's main and every benchmark's
// main call it, so that both run on the same footing.

namespace platform {

void prepareProcess();

} // namespace platform
