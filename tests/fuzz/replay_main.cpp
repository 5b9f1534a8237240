// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// The regression side of a fuzz target: replays files through the target's
// LLVMFuzzerTestOneInput, each from a heap block of exactly its size (so that
// AddressSanitizer sees a read one byte past the input). Arguments are files
// or folders (every regular file in a folder, in name order; a missing folder
// counts as empty). Prints how many inputs ran and the slowest one; any fault
// aborts through the sanitizers or the target's own checks.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::filesystem::path> files;
  for (int i = 1; i < argc; ++i) {
    const std::filesystem::path arg = argv[i];
    std::error_code error;
    if (std::filesystem::is_directory(arg, error)) {
      std::vector<std::filesystem::path> inDir;
      for (const auto& entry : std::filesystem::directory_iterator(arg)) {
        if (entry.is_regular_file() && entry.path().filename().string()[0] != '.') {
          inDir.push_back(entry.path());
        }
      }
      std::sort(inDir.begin(), inDir.end());
      files.insert(files.end(), inDir.begin(), inDir.end());
    } else if (std::filesystem::is_regular_file(arg, error)) {
      files.push_back(arg);
    } else if (!std::filesystem::exists(arg, error)) {
      continue;  // no crashes recorded yet
    } else {
      std::fprintf(stderr, "not a file or folder: %s\n", argv[i]);
      return 2;
    }
  }
  double slowest = 0;
  std::string slowestName;
  for (const auto& path : files) {
    const std::vector<std::uint8_t> bytes = ReadFile(path);
    const std::unique_ptr<std::uint8_t[]> block(new std::uint8_t[bytes.size()]);
    if (!bytes.empty()) std::memcpy(block.get(), bytes.data(), bytes.size());
    const auto start = std::chrono::steady_clock::now();
    LLVMFuzzerTestOneInput(block.get(), bytes.size());
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (ms > slowest) {
      slowest = ms;
      slowestName = path.string();
    }
  }
  std::printf("replayed %zu inputs; slowest %.1f ms (%s)\n", files.size(), slowest,
              slowestName.c_str());
  return 0;
}
