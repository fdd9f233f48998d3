#pragma once
// A suite folder of its own for a test, with test programs installed under the names of the
// suite's programs. It is the working directory while the test runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace celestra::testing {

namespace fs = std::filesystem;

class SuiteFolder {
public:
    explicit SuiteFolder(const std::string& name) : previous_(fs::current_path()) {
        const fs::path root = fs::path(::testing::TempDir()) / name;
        fs::remove_all(root);
        fs::create_directories(root);
        root_ = fs::canonical(root);
        fs::current_path(root_);
    }
    ~SuiteFolder() { fs::current_path(previous_); }
    SuiteFolder(const SuiteFolder&) = delete;
    SuiteFolder& operator=(const SuiteFolder&) = delete;

    const fs::path& Root() const { return root_; }

    // Copies the test program fixture_<fixture> into folder as its executable named program.
    void Install(const std::string& program, const std::string& fixture, const fs::path& folder) const {
        fs::create_directories(folder);
        fs::copy_file(fs::path(CELESTRA_BINARY_DIR) / "fixtures" / ("fixture_" + fixture), folder / program,
                      fs::copy_options::overwrite_existing);
    }
    void Install(const std::string& program, const std::string& fixture) const {
        Install(program, fixture, root_ / program);
    }

    // The text of a file, empty when it does not exist.
    static std::string Contents(const fs::path& file) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    fs::path previous_;
    fs::path root_;
};

}  // namespace celestra::testing
