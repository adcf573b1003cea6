// Replays the committed fuzz corpus through every decoder, so the normal (and the sanitizer) test run covers it.
#include "FuzzDecoders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

TEST(FuzzCorpus, EveryInputThroughEveryDecoder)
{
    namespace fs = std::filesystem;
    const fs::path corpus = fs::path(HDK_SOURCE_DIR) / "tests" / "fuzz" / "corpus";
    ASSERT_TRUE(fs::is_directory(corpus)) << corpus;

    testing::internal::CaptureStdout(); // key traces (and so, failures until it ends)
    size_t files = 0;
    std::vector<std::string> broken; // the rules the controller broke, by input
    for (int kind = 0; kind < hdkfuzz::DECODER_COUNT; ++kind) {
        const fs::path folder = corpus / hdkfuzz::DECODER_NAMES[kind];
        if (!fs::is_directory(folder))
            continue;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
            // An exact-size heap copy, so a read past the input is a sanitizer error.
            std::vector<uint8_t> data(bytes.begin(), bytes.end());
            for (int decoder = 0; decoder < hdkfuzz::DECODER_COUNT; ++decoder) {
                const std::string rule = hdkfuzz::DecodeAs(decoder, data.data(), data.size());
                if (!rule.empty())
                    broken.push_back(entry.path().string() + " as " +
                                     hdkfuzz::DECODER_NAMES[decoder] + ": " + rule);
            }
            ++files;
        }
    }
    testing::internal::GetCapturedStdout();
    EXPECT_GE(files, static_cast<size_t>(hdkfuzz::DECODER_COUNT));
    EXPECT_EQ(std::vector<std::string>(), broken);
}
