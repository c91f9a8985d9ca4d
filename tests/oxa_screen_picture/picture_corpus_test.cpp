// The picture reader's fuzz corpus replayed through its fuzz target.
#include "tests/support/fuzz_corpus.h"

TEST(PictureCorpus, EverySeedKeepsTheInvariants) { ReplayFuzzCorpus("oxa_screen_picture_rgb565"); }
