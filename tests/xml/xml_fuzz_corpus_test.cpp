// Replays every input of the XmlDocument fuzz corpus (seeds and minimised
// crashers) through the fuzz target, which aborts on any broken invariant.
#include "tests/support/fuzz_corpus.h"

TEST(XmlFuzzCorpus, EveryInputRunsClean) { ReplayFuzzCorpus("xml_document"); }
