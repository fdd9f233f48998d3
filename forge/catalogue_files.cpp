#include "forge/catalogue_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <system_error>
#include <vector>

#include "forge/star_catalogue.h"
#include "platform/float_chars.h"
#include "session/number_format.h"
#include "session/safe_save.h"

namespace celestra {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view TextReadName = "STARDATA.PAS";
constexpr std::string_view TextWriteName = "STARDATA.pas";
constexpr std::string_view RecordName = "STARDATA.rec";

// A full catalogue in text is about 12 KB; anything near this is not a catalogue.
constexpr std::size_t MaxTextFileSize = 1 << 20;
constexpr std::size_t MaxRecordFileSize = std::size_t{MaxConstellations} * ConstellationRecordSize;

CatalogueResult Failure(std::string_view file, std::string message, int line = 0, int record = 0) {
  return {false, std::string(file), line, record, std::move(message)};
}

// A piece of the file, short enough for a message to fit its box whole.
std::string Quoted(std::string_view text) {
  constexpr std::size_t Shown = 12;
  std::string quoted = "\"";
  for (char c : text.substr(0, Shown)) quoted += (c >= ' ' && c <= '~') ? c : '?';
  if (text.size() > Shown) quoted += "...";
  return quoted + "\"";
}

// The six numbers of a star in the order of the text form.
constexpr std::string_view NumberNames[] = {"RA", "dec", "MVis", "Mv_app", "B-V", "Ly_Dist"};

std::string RightAligned(int value, std::size_t width) {
  std::string digits = std::to_string(value);
  return digits.size() < width ? std::string(width - digits.size(), ' ') + digits : digits;
}

// ---- Text form: reading ----

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSign(char c) { return c == '+' || c == '-'; }

// Reads as the text form was always read: whole lines for texts, numbers that may run over
// line ends. Line ends are CR LF, LF or CR.
class TextReader {
 public:
  explicit TextReader(std::string_view data) : data_(data) {}

  bool AtEnd() const { return pos_ >= data_.size(); }
  int line() const { return line_; }

  void SkipLine() {
    while (!AtEnd() && !AtLineEnd()) ++pos_;
    ConsumeLineEnd();
  }

  // The rest of the current line; the reader moves to the next line.
  std::string_view ReadLine() {
    const std::size_t start = pos_;
    while (!AtEnd() && !AtLineEnd()) ++pos_;
    std::string_view text = data_.substr(start, pos_ - start);
    ConsumeLineEnd();
    return text;
  }

  // The text of the next number; empty at the end of the file. It ends at a blank or a line
  // end, or where a sign starts the next number: the writer lets a negative number touch the
  // one before it. A sign after E or e is the exponent's.
  std::string_view ReadNumberText() {
    while (!AtEnd() && IsBlank(data_[pos_])) {
      if (AtLineEnd())
        ConsumeLineEnd();
      else
        ++pos_;
    }
    const std::size_t start = pos_;
    const auto ends = [&] {
      const char c = data_[pos_];
      return IsBlank(c) || (pos_ > start && IsSign(c) && data_[pos_ - 1] != 'E' && data_[pos_ - 1] != 'e');
    };
    while (!AtEnd() && !ends()) ++pos_;
    return data_.substr(start, pos_ - start);
  }

 private:
  bool AtLineEnd() const { return data_[pos_] == '\r' || data_[pos_] == '\n'; }

  void ConsumeLineEnd() {
    if (AtEnd()) return;
    if (data_[pos_] == '\r' && pos_ + 1 < data_.size() && data_[pos_ + 1] == '\n') ++pos_;
    ++pos_;
    ++line_;
  }

  std::string_view data_;
  std::size_t pos_ = 0;
  int line_ = 1;
};

// Optional sign and digits; the index just past them.
std::size_t ScanInteger(std::string_view word, std::size_t i) {
  if (i < word.size() && IsSign(word[i])) ++i;
  const std::size_t digits = i;
  while (i < word.size() && IsDigit(word[i])) ++i;
  return i > digits ? i : std::string_view::npos;
}

bool IsWholeNumber(std::string_view word) { return ScanInteger(word, 0) == word.size(); }

// Sign, digits, an optional fraction of at least one digit, an optional exponent.
bool IsNumber(std::string_view word) {
  std::size_t i = ScanInteger(word, 0);
  if (i == std::string_view::npos) return false;
  if (i < word.size() && word[i] == '.') {
    const std::size_t fraction = ++i;
    while (i < word.size() && IsDigit(word[i])) ++i;
    if (i == fraction) return false;
  }
  if (i < word.size() && (word[i] == 'E' || word[i] == 'e')) {
    i = ScanInteger(word, i + 1);
    if (i == std::string_view::npos) return false;
  }
  return i == word.size();
}

// from_chars takes no leading plus.
std::string_view WithoutPlus(std::string_view word) {
  return !word.empty() && word[0] == '+' ? word.substr(1) : word;
}

class TextCatalogueReader {
 public:
  TextCatalogueReader(std::string_view bytes, std::string_view file) : in_(bytes), file_(file) {}

  CatalogueResult Run() {
    for (int i = 0; i < 4; ++i) in_.SkipLine();
    int count = 0;
    if (!ReadCount("constellations", MaxConstellations, count)) return result_;
    NumConstellations = static_cast<int16_t>(count);

    for (int i = 0; i < NumConstellations; ++i) {
      TConstellation& constellation = Constellations[i];
      if (!ReadText("the name", constellation.name)) return result_;
      int numstars = 0;
      if (!ReadCount("stars", MaxStars, numstars)) return result_;
      constellation.numstars = static_cast<int16_t>(numstars);
      for (int j = 0; j < numstars; ++j) {
        if (!ReadStar(constellation.stars[j])) return result_;
      }
      if (!in_.AtEnd()) in_.SkipLine();
    }
    return result_;
  }

 private:
  // The line tells the place; the message says only what is wrong there.
  bool Fail(const std::string& message) {
    result_ = Failure(file_, message, in_.line());
    return false;
  }

  bool FailAtEnd(std::string_view what) { return Fail("file ends before " + std::string(what)); }

  template <std::size_t N>
  bool ReadText(std::string_view what, ShortText<N>& text) {
    if (in_.AtEnd()) return FailAtEnd(what);
    text.Assign(in_.ReadLine());
    return true;
  }

  // A whole number of `things` from 0 to `limit`, then the rest of its line is skipped.
  bool ReadCount(std::string_view things, int limit, int& count) {
    const std::string_view word = in_.ReadNumberText();
    if (word.empty()) return FailAtEnd("the number of " + std::string(things));
    const std::string_view digits = WithoutPlus(word);
    long long value = -1;
    if (IsWholeNumber(word)) std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (value < 0 || value > limit)
      return Fail("0 to " + std::to_string(limit) + " " + std::string(things) + ", not " + Quoted(word));
    in_.SkipLine();
    count = static_cast<int>(value);
    return true;
  }

  bool ReadNumber(std::string_view what, double& value) {
    const std::string_view word = in_.ReadNumberText();
    if (word.empty()) return FailAtEnd(what);
    if (!IsNumber(word)) return Fail(std::string(what) + " " + Quoted(word) + " is not a number");
    const std::string_view text = WithoutPlus(word);
    const auto [end, error] = FromChars(text.data(), text.data() + text.size(), value);
    if (error != std::errc()) return Fail(std::string(what) + " " + Quoted(word) + " is out of range");
    return true;
  }

  bool ReadStar(TStar& star) {
    if (!ReadText("the star name", star.StarName)) return false;
    if (!ReadText("the designation", star.designation)) return false;
    double numbers[6];
    for (int k = 0; k < 6; ++k) {
      if (!ReadNumber(NumberNames[k], numbers[k])) return false;
    }
    in_.SkipLine();
    if (!ReadText("the spectral type", star.SpType)) return false;
    star.RA = numbers[0];
    star.dec = numbers[1];
    star.MVis = numbers[2];
    star.Mv_app = numbers[3];
    star.BV = numbers[4];
    star.Ly_Dist = numbers[5];
    return true;
  }

  TextReader in_;
  std::string_view file_;
  CatalogueResult result_{true, std::string(file_), 0, 0, {}};
};

// ---- Record form ----

void PutDouble(uint8_t* to, double x) {
  const uint64_t bits = BitCast<uint64_t>(x);
  for (int i = 0; i < 8; ++i) to[i] = static_cast<uint8_t>(bits >> (8 * i));
}

double GetDouble(const uint8_t* from) {
  uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) bits |= uint64_t{from[i]} << (8 * i);
  return BitCast<double>(bits);
}

template <std::size_t N>
void PutText(uint8_t* to, const ShortText<N>& text) {
  std::copy(text.Stored().begin(), text.Stored().end(), to);
}

// Star record offsets.
constexpr int StarNameAt = 0, DesignationAt = 21, RAAt = 42, DecAt = 50, MVisAt = 58,
              MvAppAt = 66, BVAt = 74, LyDistAt = 82, SpTypeAt = 90, PairsAt = 97;
// Constellation record offsets.
constexpr int NameAt = 0, NumStarsAt = 21, StarsAt = 23;

static_assert(PairsAt + NumPairs * 16 == StarRecordSize);
static_assert(StarsAt + MaxStars * StarRecordSize == ConstellationRecordSize);

void EncodeStar(const TStar& star, uint8_t* to) {
  PutText(to + StarNameAt, star.StarName);
  PutText(to + DesignationAt, star.designation);
  PutDouble(to + RAAt, star.RA);
  PutDouble(to + DecAt, star.dec);
  PutDouble(to + MVisAt, star.MVis);
  PutDouble(to + MvAppAt, star.Mv_app);
  PutDouble(to + BVAt, star.BV);
  PutDouble(to + LyDistAt, star.Ly_Dist);
  PutText(to + SpTypeAt, star.SpType);
  for (int k = 0; k < NumPairs; ++k) {
    PutDouble(to + PairsAt + 16 * k, star.Pairs[k].Lamda);
    PutDouble(to + PairsAt + 16 * k + 8, star.Pairs[k].Mag);
  }
}

template <std::size_t N>
bool GetText(const uint8_t* from, ShortText<N>& text) {
  return text.SetStored(std::span<const uint8_t, N + 1>(from, N + 1));
}

// Empty when the star decodes; otherwise what is wrong with it.
std::string DecodeStar(const uint8_t* from, TStar& star) {
  if (!GetText(from + StarNameAt, star.StarName)) return "the star name is over 20 characters";
  if (!GetText(from + DesignationAt, star.designation)) return "the designation is over 20 characters";
  star.RA = GetDouble(from + RAAt);
  star.dec = GetDouble(from + DecAt);
  star.MVis = GetDouble(from + MVisAt);
  star.Mv_app = GetDouble(from + MvAppAt);
  star.BV = GetDouble(from + BVAt);
  star.Ly_Dist = GetDouble(from + LyDistAt);
  if (!GetText(from + SpTypeAt, star.SpType)) return "the spectral type is over 6 characters";
  for (int k = 0; k < NumPairs; ++k) {
    star.Pairs[k].Lamda = GetDouble(from + PairsAt + 16 * k);
    star.Pairs[k].Mag = GetDouble(from + PairsAt + 16 * k + 8);
  }
  return {};
}

// Empty when the record decodes; otherwise what is wrong with it (the record number says
// which constellation).
std::string DecodeConstellation(const uint8_t* from, TConstellation& constellation) {
  if (!GetText(from + NameAt, constellation.name)) return "the name is over 20 characters";
  const auto numstars =
      static_cast<int16_t>(from[NumStarsAt] | (static_cast<uint16_t>(from[NumStarsAt + 1]) << 8));
  if (numstars < 0 || numstars > MaxStars) return "0 to 10 stars, not " + std::to_string(numstars);
  constellation.numstars = numstars;
  for (int j = 0; j < MaxStars; ++j) {
    const std::string problem = DecodeStar(from + StarsAt + StarRecordSize * j, constellation.stars[j]);
    if (!problem.empty()) return "star " + std::to_string(j + 1) + ": " + problem;
  }
  return {};
}

// ---- Files ----

bool SameNameAnyCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
           return lower(x) == lower(y);
         });
}

// The entry of `directory` named `name` in any case. When several spellings exist the first
// in byte order wins, for reading and writing alike.
std::optional<std::string> FindAnyCase(const fs::path& directory, std::string_view name) {
  std::optional<std::string> found;
  std::error_code error;
  for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
    std::string entry = it->path().filename().string();
    if (SameNameAnyCase(entry, name) && (!found || entry < *found)) found = std::move(entry);
  }
  return found;
}

// Reads at most `limit` + 1 bytes, enough to tell that a file is too large. Empty when read,
// otherwise why not. Only a regular file is read: opening a pipe would wait for a writer, and
// a device might never end.
std::string ReadWholeFile(const fs::path& path, std::size_t limit, std::string& bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return std::strerror(errno);
  const auto fail = [fd](std::string reason) {
    ::close(fd);
    return reason;
  };
  struct stat info {};
  if (::fstat(fd, &info) != 0 || ::fcntl(fd, F_SETFL, 0) != 0) return fail(std::strerror(errno));
  if (!S_ISREG(info.st_mode)) return fail("it is not a regular file");
  bytes.clear();
  char buffer[1 << 16];
  while (bytes.size() <= limit) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return fail(std::strerror(errno));
    if (got == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  if (::close(fd) != 0) return std::strerror(errno);
  return {};
}

CatalogueResult Save(std::string_view file, const fs::path& path, std::string_view bytes) {
  const std::optional<SaveFailure> failure = SaveFileSafely(path, bytes);
  if (!failure) return {true, std::string(file), 0, 0, {}};
  return Failure(file, (failure->replaced ? "saved, but not flushed to disk: " : "not saved, any old file kept: ") +
                           failure->reason);
}

}  // namespace

std::string CatalogueResult::Describe() const {
  std::string text = file;
  if (line > 0) text += ", line " + std::to_string(line);
  if (record > 0) text += ", record " + std::to_string(record);
  return text + ": " + message;
}

std::string ScientificText(double x) {
  char digits[40];
  const auto [end, error] = ToChars(digits, digits + sizeof digits, std::fabs(x),
                                          std::chars_format::scientific, 14);
  if (error != std::errc()) return {};
  // to_chars gives d.dddddddddddddde+XX; the text form wants E and four exponent digits.
  const std::string_view written(digits, static_cast<std::size_t>(end - digits));
  const std::size_t e = written.find('e');
  std::string text = x < 0 ? "-" : " ";
  text += written.substr(0, e);
  text += 'E';
  text += written[e + 1];
  const std::string_view exponent = written.substr(e + 2);
  text.append(exponent.size() < 4 ? 4 - exponent.size() : 0, '0');
  text += exponent;
  return text;
}

CatalogueResult TextCatalogueBytes(std::string& bytes) {
  bytes.clear();
  const auto line = [&bytes](std::string_view text) {
    bytes += text;
    bytes += "\r\n";
  };
  line("Star data from file:  " + std::string(TextWriteName));
  line("Constellation data format: NumConstellations, Myconstellation.name, Myconstellation.numstars");
  line("Star data format: StarName, designation, RA, dec, MVis, Mv_app, B-V, Ly_Dist, Sp Type");
  line(" Pairs of Lamda, Mag");
  line(RightAligned(NumConstellations, 2));
  for (int i = 0; i < NumConstellations; ++i) {
    const TConstellation& constellation = Constellations[i];
    line(constellation.name.view());
    line(RightAligned(constellation.numstars, 2));
    for (int j = 0; j < constellation.numstars; ++j) {
      const TStar& star = constellation.stars[j];
      const double numbers[] = {star.RA, star.dec, star.MVis, star.Mv_app, star.BV, star.Ly_Dist};
      // Such a value would be written as text that no reader takes back.
      for (int k = 0; k < 6; ++k) {
        if (std::isfinite(numbers[k])) continue;
        bytes.clear();
        return Failure(TextWriteName, "not saved, constellation " + std::to_string(i + 1) + ", star " +
                                          std::to_string(j + 1) + ": " + std::string(NumberNames[k]) +
                                          (std::isnan(numbers[k]) ? " is not a number" : " is infinite"));
      }
      line(star.StarName.view());
      line(star.designation.view());
      std::string numbers_line;
      for (int k = 0; k < 5; ++k) numbers_line += FormatReal(numbers[k], 7, 2);
      line(numbers_line + ScientificText(star.Ly_Dist));
      line(star.SpType.view());
    }
    line("");
  }
  return {true, std::string(TextWriteName), 0, 0, {}};
}

std::string RecordCatalogueBytes() {
  std::string bytes(std::size_t(NumConstellations) * ConstellationRecordSize, '\0');
  for (int i = 0; i < NumConstellations; ++i) {
    const TConstellation& constellation = Constellations[i];
    auto* to = reinterpret_cast<uint8_t*>(bytes.data()) + std::size_t(i) * ConstellationRecordSize;
    PutText(to + NameAt, constellation.name);
    const auto numstars = static_cast<uint16_t>(constellation.numstars);
    to[NumStarsAt] = static_cast<uint8_t>(numstars);
    to[NumStarsAt + 1] = static_cast<uint8_t>(numstars >> 8);
    for (int j = 0; j < MaxStars; ++j) EncodeStar(constellation.stars[j], to + StarsAt + StarRecordSize * j);
  }
  return bytes;
}

CatalogueResult ReadTextCatalogueBytes(std::string_view bytes, std::string_view file) {
  return TextCatalogueReader(bytes, file).Run();
}

CatalogueResult ReadRecordCatalogueBytes(std::string_view bytes, std::string_view file) {
  const std::size_t whole = bytes.size() / ConstellationRecordSize;
  if (bytes.size() > MaxRecordFileSize)
    return Failure(file, "more than 10 constellations", 0, MaxConstellations + 1);
  if (bytes.size() % ConstellationRecordSize != 0)
    return Failure(file, "the last record is incomplete", 0, static_cast<int>(whole) + 1);

  // Every record is checked before the catalogue changes.
  std::vector<TConstellation> read(whole);
  const auto* from = reinterpret_cast<const uint8_t*>(bytes.data());
  for (std::size_t n = 0; n < whole; ++n) {
    const int number = static_cast<int>(n) + 1;
    const std::string problem = DecodeConstellation(from + n * ConstellationRecordSize, read[n]);
    if (!problem.empty()) return Failure(file, problem, 0, number);
  }
  std::copy(read.begin(), read.end(), Constellations.begin());
  NumConstellations = static_cast<int16_t>(whole);
  return {true, std::string(file), 0, 0, {}};
}

CatalogueResult ReadTextCatalogue(const fs::path& directory) {
  const std::string name = FindAnyCase(directory, TextReadName).value_or(std::string(TextReadName));
  std::string bytes;
  if (const std::string reason = ReadWholeFile(directory / name, MaxTextFileSize, bytes); !reason.empty())
    return Failure(name, "cannot be read: " + reason);
  if (bytes.size() > MaxTextFileSize) return Failure(name, "too large to be a catalogue");
  return ReadTextCatalogueBytes(bytes, name);
}

CatalogueResult ReadRecordCatalogue(const fs::path& directory) {
  const std::string name = FindAnyCase(directory, RecordName).value_or(std::string(RecordName));
  std::string bytes;
  if (const std::string reason = ReadWholeFile(directory / name, MaxRecordFileSize, bytes); !reason.empty())
    return Failure(name, "cannot be read: " + reason);
  return ReadRecordCatalogueBytes(bytes, name);
}

CatalogueResult WriteTextCatalogue(const fs::path& directory) {
  const std::string name = FindAnyCase(directory, TextWriteName).value_or(std::string(TextWriteName));
  std::string bytes;
  CatalogueResult result = TextCatalogueBytes(bytes);
  result.file = name;
  if (!result.ok) return result;
  return Save(name, directory / name, bytes);
}

CatalogueResult WriteRecordCatalogue(const fs::path& directory) {
  const std::string name = FindAnyCase(directory, RecordName).value_or(std::string(RecordName));
  return Save(name, directory / name, RecordCatalogueBytes());
}

}  // namespace celestra
