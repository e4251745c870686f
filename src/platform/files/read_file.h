#pragma once
// Reading a file the game was pointed at (a script, the phone services' settings, a cache in the
// data folder) without trusting what sits at that path. Only a regular file is read, and only up
// to a size cap: /dev/zero, a named pipe, a socket or a folder is refused before a byte is read,
// so nothing blocks, nothing grows without bound and nothing reads as an empty file.
//
//   std::string why;
//   if (std::optional<std::string> text = platform::ReadBoundedFile(path, 1 << 20, why)) ...
//   else engine::Log::Error("script: " + why);   // why names the file and the reason

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// The whole content of `file` when it is a regular file of at most `maxBytes` bytes. Otherwise
// empty, and `error` says why in words that start with the file's name ("'x' is a folder").
// A file that grows past the cap while it is read is refused too.
std::optional<std::string> ReadBoundedFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& error);

}  // namespace platform
