#pragma once
// A fresh folder for one installation's saved data, removed with everything in it when the
// test is done. Named after the suite and the process, so parallel tests never share one.

#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace testing_support {

class DataFolder {
  public:
    explicit DataFolder(const std::string& suite = "test") {
        std::random_device random;
        path_ = std::filesystem::temp_directory_path() /
                ("kerbside-" + suite + "-" + std::to_string(::getpid()) + "-" +
                 std::to_string(random()));
        std::filesystem::create_directories(path_);
    }
    ~DataFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace testing_support
