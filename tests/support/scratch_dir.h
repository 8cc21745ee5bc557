// A fresh temporary directory for one test, made the working directory (the
// program opens its files by bare name) and $XDG_RUNTIME_DIR while it lives.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace test_support {

// Sets an environment variable for this process and the libraries it uses.
inline void SetEnvironment(const char* name, const char* value) {
#ifdef _WIN32
    _putenv_s(name, value);
#else
    setenv(name, value, 1);
#endif
}

// A new directory of its own under the system's temporary directory.
inline std::filesystem::path MakeUniqueDirectory() {
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("mashmeter-test-" + std::to_string(random() % 100000000));
        std::error_code error;
        if (std::filesystem::create_directory(path, error)) return path;
    }
    std::abort();
}

class ScratchDir {
public:
    ScratchDir() : previous_(std::filesystem::current_path()), path_(MakeUniqueDirectory()) {
        std::filesystem::current_path(path_);
        SetEnvironment("XDG_RUNTIME_DIR", path_.string().c_str());
    }
    ~ScratchDir() {
        std::filesystem::current_path(previous_);
        // Tests may take write access away; give it back so the directory can go.
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Writes bytes to name in the working directory; false when that failed.
    static bool Write(const std::string& name, const std::string& bytes) {
        std::ofstream out(name, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return out.good();
    }
    // The file's bytes, or "<missing>" when it cannot be read.
    static std::string Read(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        if (!in) return "<missing>";
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

}  // namespace test_support
