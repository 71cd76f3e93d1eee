// Helpers shared by the libFuzzer harnesses.
#pragma once
#include <unistd.h>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace fuzz {

// The input as text.
inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Silences the stderr echo of the engine log: readers log an error line per bad input.
inline void QuietLog() {
    engine::Log::SetEcho(false);
}

// A directory of this process, emptied on each call, for inputs a reader takes as files.
inline std::filesystem::path ScratchDir() {
    static const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("hm-fuzz-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Writes bytes to a file, creating its folder.
inline void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

// A broken invariant: abort so libFuzzer saves the input.
[[noreturn]] inline void Fail() {
    std::abort();
}

}  // namespace fuzz
