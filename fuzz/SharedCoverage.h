#pragma once

// Carries the coverage counters of a forked child back to the fuzzing process, so that
// libFuzzer learns from the code that the child ran as if it had run in the process itself.
namespace sharedcoverage {

// Maps the memory shared with every child; call once, before the first fork. False when the
// build has no counters or the memory cannot be had; the other calls then do nothing.
bool Init();

// Before each fork: forget what the previous child left.
void ClearSaved();

// In the child, as its very last act (also on the quick_exit road).
void SaveFromChild();

// In the parent, once the child has ended.
void TakeFromChild();

}  // namespace sharedcoverage
