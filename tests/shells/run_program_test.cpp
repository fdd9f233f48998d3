#include "shells/launch/run_program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "headless_fixture.h"
#include "suite_folder.h"

namespace celestra {
namespace {

namespace fs = std::filesystem;
using testing::HeadlessTest;
using testing::SuiteFolder;

class RunProgramTest : public HeadlessTest {
protected:
    // Runs the program and returns what it wrote on standard output.
    std::string Run(const std::string& name) {
        ::testing::internal::CaptureStdout();
        RunProgram(name);
        return ::testing::internal::GetCapturedStdout();
    }
};

TEST_F(RunProgramTest, ProgramRunsInItsSubdirectoryWithNoArguments) {
    SuiteFolder suite("run_program_record");
    suite.Install("Duet", "record_run");
    StartDevice();
    EXPECT_EQ(Run("Duet"), "");
    EXPECT_EQ(SuiteFolder::Contents(suite.Root() / "Duet" / "run.txt"), (suite.Root() / "Duet").string() + "\n1\n");
    EXPECT_EQ(fs::current_path(), suite.Root());
}

TEST_F(RunProgramTest, NonZeroExitCodeOfTheProgramIsNotReported) {
    SuiteFolder suite("run_program_exit_code");
    suite.Install("Throb", "exit_code");
    StartDevice();
    EXPECT_EQ(Run("Throb"), "");
    EXPECT_EQ(SuiteFolder::Contents(suite.Root() / "Throb" / "ran.txt"), "ran\n");
    EXPECT_EQ(device_->ConsoleText(), "");
    EXPECT_EQ(fs::current_path(), suite.Root());
}

TEST_F(RunProgramTest, SubdirectoryThatLinksElsewhereStillEndsInTheSuiteFolder) {
    SuiteFolder suite("run_program_link");
    const fs::path elsewhere = suite.Root() / "elsewhere" / "inner";
    suite.Install("Marrow", "record_run", elsewhere);
    fs::create_directory_symlink(elsewhere, suite.Root() / "Marrow");
    StartDevice();
    EXPECT_EQ(Run("Marrow"), "");
    EXPECT_EQ(SuiteFolder::Contents(elsewhere / "run.txt"), elsewhere.string() + "\n1\n");
    EXPECT_EQ(fs::current_path(), suite.Root());
}

struct FailedStart {
    const char* name;
    void (*prepare)(const fs::path& veil);  // veil: the program's subdirectory
    const char* message;
};

void PrintTo(const FailedStart& c, std::ostream* os) { *os << c.name; }

void WriteFile(const fs::path& file, const char* text, fs::perms perms) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
    fs::permissions(file, perms);
}

class FailedStartTest : public RunProgramTest, public ::testing::WithParamInterface<FailedStart> {};

TEST_P(FailedStartTest, IsReportedWithItsDosNumberAndEndsInTheSuiteFolder) {
    SuiteFolder suite(std::string("run_program_") + GetParam().name);
    GetParam().prepare(suite.Root() / "Veil");
    StartDevice();
    EXPECT_EQ(Run("Veil"), GetParam().message);
    EXPECT_EQ(device_->ConsoleText(), GetParam().message);
    EXPECT_EQ(fs::current_path(), suite.Root());
}

INSTANTIATE_TEST_SUITE_P(
    RunProgram, FailedStartTest,
    ::testing::Values(
        FailedStart{"MissingSubdirectory", [](const fs::path&) {}, "Dos Error #2\n"},
        FailedStart{"MissingProgram", [](const fs::path& veil) { fs::create_directories(veil); }, "Dos Error #2\n"},
        FailedStart{"ProgramNotExecutable",
                    [](const fs::path& veil) {
                        WriteFile(veil / "Veil", "data\n", fs::perms::owner_read | fs::perms::owner_write);
                    },
                    "Dos Error #5\n"},
        FailedStart{"ProgramIsADirectory",
                    [](const fs::path& veil) { fs::create_directories(veil / "Veil"); }, "Dos Error #5\n"},
        FailedStart{"ProgramOfNoKnownFormat",
                    [](const fs::path& veil) { WriteFile(veil / "Veil", "not a program\n", fs::perms::owner_all); },
                    "Dos Error #11\n"}),
    [](const ::testing::TestParamInfo<FailedStart>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace celestra
