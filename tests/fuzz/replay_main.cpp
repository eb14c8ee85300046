// Runs a fuzz target over saved inputs, as an ordinary test program: every
// file named, and every file in every folder named. Inputs that once made a
// target fail are kept in its folder of tests/fuzz/inputs, so they are run
// on every build.
//   fuzz_<target>_replay FILE|FOLDER ...

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

// As libFuzzer has them: a target may set itself up first; it must take inputs.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// A target may end what it set up, as a normal run of the program ends
// (libFuzzer never returns to call it).
extern "C" __attribute__((weak)) void FuzzTargetShutdown();

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    for (int i = 1; i < argc; ++i) {
        // Absolute, because a target may change the working directory.
        const fs::path named = fs::absolute(argv[i]);
        if (fs::is_directory(named)) {
            for (const auto& entry : fs::directory_iterator(named))
                if (entry.is_regular_file())
                    files.push_back(entry.path());
        } else {
            files.push_back(named);
        }
    }
    if (files.empty()) {
        std::fprintf(stderr, "fuzz replay: no inputs\n");
        return 2;
    }
    std::sort(files.begin(), files.end()); // the same order on every run
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "fuzz replay: cannot read %s\n", file.c_str());
            return 1;
        }
        const std::vector<uint8_t> bytes { std::istreambuf_iterator<char>(in), {} };
        std::printf("%s (%zu bytes)\n", file.c_str(), bytes.size());
        std::fflush(stdout);
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
    if (FuzzTargetShutdown)
        FuzzTargetShutdown();
    std::printf("fuzz replay: %zu inputs passed\n", files.size());
    return 0;
}
