// Replays every input of the layout fuzz corpus (the shipped layouts and
// minimised findings) through the fuzz target, which aborts on any value the
// reader should have refused and on any check the simulator fails.
#include "tests/support/fuzz_corpus.h"

TEST(LayoutFuzzCorpus, EveryInputRunsClean) { ReplayFuzzCorpus("sim_layout"); }
