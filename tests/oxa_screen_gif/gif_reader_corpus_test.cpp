// The animation reader's fuzz corpus replayed through its fuzz target.
#include "tests/support/fuzz_corpus.h"

TEST(GifReaderCorpus, EverySeedKeepsTheInvariants) { ReplayFuzzCorpus("oxa_screen_gif_reader"); }
