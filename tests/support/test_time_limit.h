#pragma once

namespace fotelle::test {

// Gives every test of the program a time limit: a test still running when its
// limit passes is named on stderr and the program ends with a failure, so a
// stuck test (a dialog nobody answers, a wait that never ends) fails under its
// own name instead of holding up the run. The limit is FOTELLE_TEST_TIME_LIMIT
// seconds (CTest sets it per test program), 60 when unset; 0 turns it off.
// Call once, after testing::InitGoogleTest.
void installTestTimeLimit();

}  // namespace fotelle::test
