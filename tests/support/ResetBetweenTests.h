#pragma once

namespace TestSupport {
// What every case starts from: the process-wide state as a fresh process has it. Each test program links
// one definition (the engine's tests reset the engine, the others the whole game); a listener calls it
// before every case and after the last, so shuffled and repeated runs see no case's leftovers.
void resetProcessState();
}  // namespace TestSupport
