/*
 * Implements the between-case reset by forwarding to ProcessState::reset().
 */
#include "ResetBetweenTests.h"
#include "core/ProcessState.h"

void TestSupport::resetProcessState() { ProcessState::reset(); }
