// The key bindings' fuzz corpus replayed through the fuzz target.
#include "tests/support/fuzz_corpus.h"

TEST(KeysFuzzCorpus, EveryInputRunsClean) { ReplayFuzzCorpus("keys_action"); }
