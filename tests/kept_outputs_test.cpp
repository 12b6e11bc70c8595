// The outputs of three stations under a held clock, byte for byte as the
// sums kept beside tests/data/kept-outputs/make.sh: a change meant to
// change no byte changes none.
#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

TEST(KeptOutputs, EveryByteAsKept)
{
    const std::string out = make_scratch_dir();
    const std::string build = std::string(ORBIMOND_EXE).substr(0, std::string(ORBIMOND_EXE).rfind('/'));
    const std::string kept = data_path("kept-outputs");
    const ProcessResult made = run_shell_in(out, "sh '" + kept + "/make.sh' '" + build + "' .");
    ASSERT_EQ(made.status, 0) << made.output;
    const ProcessResult sums = run_shell_in(out, "sha256sum --quiet --strict -c '" + kept + "/SHA256SUMS'");
    EXPECT_EQ(sums.status, 0) << sums.output << "made on " << read_text_file(kept + "/SHA256SUMS.commit")
                              << "; see make.sh for how to compare the files themselves";
}
