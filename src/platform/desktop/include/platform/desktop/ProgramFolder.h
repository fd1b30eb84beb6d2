#pragma once
// Where the running program's file is, so an installed game can find what was installed
// beside it whatever the working directory.

#include <filesystem>

namespace platform {

/// The folder holding the running program's file (SDL's base path), or an empty path
/// when the system cannot tell. Needs no SDL subsystem started.
std::filesystem::path programFolder();

}  // namespace platform
