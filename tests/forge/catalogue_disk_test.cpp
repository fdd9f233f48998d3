#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "catalogue_fixture.h"
#include "forge/catalogue_files.h"
#include "forge/star_catalogue.h"

namespace celestra {
namespace {

namespace fs = std::filesystem;

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void Put(const fs::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string TextBytes() {
  std::string bytes;
  EXPECT_TRUE(TextCatalogueBytes(bytes).ok);
  return bytes;
}

// Each test works in a fresh directory of its own under TEMP.
class CatalogueDiskTest : public CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    const char* temp = std::getenv("TEMP");
    dir_ = fs::path(temp ? temp : CELESTRA_BINARY_DIR "/test-temp") /
           ("forge-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
            std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::set<std::string> Entries() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.insert(entry.path().filename().string());
    return names;
  }

  fs::path dir_;
};

TEST_F(CatalogueDiskTest, NewFilesTakeTheirWrittenNamesAndReadBack) {
  ASSERT_TRUE(WriteTextCatalogue(dir_).ok);
  ASSERT_TRUE(WriteRecordCatalogue(dir_).ok);
  EXPECT_EQ(Entries(), (std::set<std::string>{"STARDATA.pas", "STARDATA.rec"}));
  EXPECT_EQ(Contents(dir_ / "STARDATA.pas"), TextBytes());
  EXPECT_EQ(Contents(dir_ / "STARDATA.rec"), RecordCatalogueBytes());

  NumConstellations = 0;
  const CatalogueResult text = ReadTextCatalogue(dir_);
  ASSERT_TRUE(text.ok) << text.Describe();
  EXPECT_EQ(text.file, "STARDATA.pas");
  EXPECT_EQ(NumConstellations, 5);
  NumConstellations = 0;
  ASSERT_TRUE(ReadRecordCatalogue(dir_).ok);
  EXPECT_EQ(NumConstellations, 5);
}

TEST_F(CatalogueDiskTest, AnExistingFileIsReadAndReplacedWhateverTheCase) {
  NumConstellations = 1;
  const std::string old_text = TextBytes();
  const std::string old_records = RecordCatalogueBytes();
  struct Row {
    std::string_view name;
    bool text;
  };
  const Row rows[] = {{"STARDATA.PAS", true}, {"stardata.pas", true}, {"STARDATA.REC", false}, {"Stardata.Rec", false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    Put(dir_ / row.name, row.text ? old_text : old_records);
    fs::permissions(dir_ / row.name, fs::perms(0640));

    NumConstellations = 5;
    const CatalogueResult read = row.text ? ReadTextCatalogue(dir_) : ReadRecordCatalogue(dir_);
    ASSERT_TRUE(read.ok) << read.Describe();
    EXPECT_EQ(read.file, row.name);
    EXPECT_EQ(NumConstellations, 1);

    NumConstellations = 5;
    const CatalogueResult written = row.text ? WriteTextCatalogue(dir_) : WriteRecordCatalogue(dir_);
    ASSERT_TRUE(written.ok) << written.Describe();
    EXPECT_EQ(written.file, row.name);
    EXPECT_EQ(Entries(), std::set<std::string>{std::string(row.name)});
    EXPECT_EQ(Contents(dir_ / row.name), row.text ? TextBytes() : RecordCatalogueBytes());
    EXPECT_EQ(fs::status(dir_ / row.name).permissions(), fs::perms(0640));
  }
}

TEST_F(CatalogueDiskTest, OfTwoSpellingsBothDirectionsUseTheSameOne) {
  Put(dir_ / "stardata.pas", "other");
  Put(dir_ / "STARDATA.PAS", TextBytes());
  NumConstellations = 0;
  ASSERT_TRUE(ReadTextCatalogue(dir_).ok);
  EXPECT_EQ(NumConstellations, 5);
  EXPECT_EQ(WriteTextCatalogue(dir_).file, "STARDATA.PAS");
  EXPECT_EQ(Contents(dir_ / "stardata.pas"), "other");
}

TEST_F(CatalogueDiskTest, MissingFilesFailAndChangeNothing) {
  const CatalogueResult text = ReadTextCatalogue(dir_);
  EXPECT_FALSE(text.ok);
  EXPECT_EQ(text.Describe(), "STARDATA.PAS: cannot be read: No such file or directory");
  const CatalogueResult records = ReadRecordCatalogue(dir_ / "no such folder");
  EXPECT_FALSE(records.ok);
  EXPECT_EQ(records.file, "STARDATA.rec");
  EXPECT_EQ(NumConstellations, 5);
  EXPECT_EQ(Constellations[0].name.view(), "Orion");
}

// Writes beyond `bytes` fail with EFBIG, as a full disk would fail them; root is bound too.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit old_{};
  void (*old_handler_)(int);
};

TEST_F(CatalogueDiskTest, FailedSavesLeaveTheOldFileAsItWas) {
  Put(dir_ / "plain", "a file, not a folder");
  fs::create_directory(dir_ / "STARDATA.rec");
  Put(dir_ / "STARDATA.rec" / "inside", "kept");
  Put(dir_ / "STARDATA.pas", "old text catalogue");

  struct Row {
    std::string_view what;
    fs::path directory;
    bool text;
    rlim_t size_limit;  // 0: none
    std::string_view reason;
  };
  const Row rows[] = {
      {"the folder is a file", dir_ / "plain", true, 0, "cannot create a new file beside it: Not a directory"},
      {"the record file is a folder", dir_, false, 0, "cannot replace the old file: Is a directory"},
      {"the disk fills while writing", dir_, true, 1000, "writing failed: File too large"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const std::set<std::string> before = Entries();
    CatalogueResult result;
    if (row.size_limit > 0) {
      FileSizeLimit limit(row.size_limit);
      result = row.text ? WriteTextCatalogue(row.directory) : WriteRecordCatalogue(row.directory);
    } else {
      result = row.text ? WriteTextCatalogue(row.directory) : WriteRecordCatalogue(row.directory);
    }
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.message.find(row.reason), std::string::npos) << result.message;
    EXPECT_NE(result.message.find("any earlier file is unchanged"), std::string::npos);
    EXPECT_EQ(Entries(), before) << "no temporary file is left behind";
    EXPECT_EQ(Contents(dir_ / "STARDATA.pas"), "old text catalogue");
    EXPECT_EQ(Contents(dir_ / "STARDATA.rec" / "inside"), "kept");
  }
}

}  // namespace
}  // namespace celestra
