// Replays kept inputs through a fuzz target's own entry point: the seed
// corpus, and every input that once crashed it. A crash or a broken
// invariant ends the test process, which fails the case.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace
{

std::vector<std::string> keptInputs()
{
    std::vector<std::string> files;
    for (const char* folder : {FUZZ_SEED_DIR, FUZZ_FIXTURE_DIR})
    {
        std::error_code missing;
        for (const auto& entry : std::filesystem::directory_iterator(folder, missing))
        {
            if (entry.is_regular_file())
                files.push_back(entry.path().string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string caseName(const testing::TestParamInfo<std::string>& info)
{
    // The three targets share this suite, so their names tell them apart.
    std::string name = std::string(FUZZ_TARGET_NAME) + "_" + std::filesystem::path(info.param).filename().string();
    for (char& c : name)
    {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return name;
}

class FuzzInputTest : public testing::TestWithParam<std::string>
{
};

} // namespace

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(FuzzInputTest);

TEST_P(FuzzInputTest, RunsCleanly)
{
    std::ifstream file(GetParam(), std::ios::binary);
    ASSERT_TRUE(file.is_open()) << GetParam();
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(LLVMFuzzerTestOneInput(bytes.data(), bytes.size()), 0);
}

INSTANTIATE_TEST_SUITE_P(Kept, FuzzInputTest, testing::ValuesIn(keptInputs()), caseName);
