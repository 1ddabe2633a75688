/*
 * Implements the between-case reset by forwarding to EngineState::reset().
 */
#include "ResetBetweenTests.h"
#include "engine/EngineState.h"

void TestSupport::resetProcessState() { EngineState::reset(); }
