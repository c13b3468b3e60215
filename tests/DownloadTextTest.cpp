// What the downloads window says of sizes, speed, time left and the site.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <utility>

#include "core/DownloadText.h"

namespace yikes::test {
namespace {

constexpr uint64_t KB = 1024, MB = KB * 1024, GB = MB * 1024;

TEST(DownloadText, SizesReadLikeAPersonWouldSayThem) {
  const std::pair<uint64_t, const char*> cases[] = {
      {0, "0 Б"},
      {999, "999 Б"},
      {1000, "1,0 КБ"},
      {1536, "1,5 КБ"},
      {99 * KB + 1000, "100 КБ"},
      {150 * KB, "150 КБ"},
      {999 * KB, "999 КБ"},
      {1023 * KB, "1,0 МБ"},
      {static_cast<uint64_t>(3.4 * MB), "3,4 МБ"},
      {static_cast<uint64_t>(34.5 * MB), "34,5 МБ"},
      {678 * GB, "678 ГБ"},
      {5000 * GB, "4,9 ТБ"},
  };
  for (const auto& [bytes, text] : cases) EXPECT_EQ(FormatSize(bytes), text) << bytes;
  EXPECT_EQ(FormatProgress(static_cast<uint64_t>(1.2 * MB), static_cast<uint64_t>(3.4 * MB)),
            "1,2 МБ из 3,4 МБ");
  EXPECT_EQ(FormatProgress(static_cast<uint64_t>(1.2 * MB), 0), "1,2 МБ");
  EXPECT_EQ(FormatSpeed(512 * KB), "512 КБ/с");
  EXPECT_EQ(FormatSpeed(0), "0 Б/с");
}

TEST(DownloadText, TimeLeftRoundsUpAndDropsWhatIsUnknown) {
  const std::pair<double, const char*> times[] = {
      {0, "осталось 0 с"},
      {0.2, "осталось 1 с"},
      {59, "осталось 59 с"},
      {59.5, "осталось 1 мин"},
      {125, "осталось 2 мин 5 с"},
      {3600, "осталось 1 ч"},
      {3 * 3600 + 7 * 60 + 30, "осталось 3 ч 7 мин"},
      {24 * 3600, "осталось больше суток"},
      {1e300, "осталось больше суток"},
  };
  for (const auto& [seconds, text] : times) EXPECT_EQ(FormatTimeLeft(seconds), text) << seconds;

  EXPECT_EQ(TimeLeft(MB, 3 * MB, MB), 2.0);
  EXPECT_EQ(TimeLeft(3 * MB, 3 * MB, MB), 0.0);
  EXPECT_EQ(TimeLeft(MB, 0, MB), std::nullopt);
  EXPECT_EQ(TimeLeft(MB, 3 * MB, 0), std::nullopt);
}

TEST(DownloadText, SpeedOverTheLastSecondsFallsWhenTheTransferStalls) {
  TRateMeter meter;
  EXPECT_EQ(meter.BytesPerSecond(), std::nullopt);
  meter.Add(0, 0);
  meter.Add(500, 50 * KB);
  // Half a second says too little.
  EXPECT_EQ(meter.BytesPerSecond(), std::nullopt);
  meter.Add(1000, 100 * KB);
  EXPECT_EQ(meter.BytesPerSecond(), 100.0 * KB);
  meter.Add(2000, 300 * KB);
  EXPECT_EQ(meter.BytesPerSecond(), 150.0 * KB);
  // Nothing more comes: the old rate leaves the window.
  for (int64_t ms = 2500; ms <= 8000; ms += 500) meter.Add(ms, 300 * KB);
  EXPECT_EQ(meter.BytesPerSecond(), 0.0);
  meter.Add(9000, 400 * KB);
  EXPECT_GT(*meter.BytesPerSecond(), 0.0);
  EXPECT_LT(*meter.BytesPerSecond(), 100.0 * KB);
}

TEST(DownloadText, TheSiteIsTheHostAsTheUserKnowsIt) {
  const std::pair<const char*, const char*> cases[] = {
      {"https://example.com/files/a.zip", "example.com"},
      {"http://example.com:80/a", "example.com"},
      {"https://example.com:443/a", "example.com"},
      {"http://127.0.0.1:8080/a", "127.0.0.1:8080"},
      {"https://user:secret@example.com/a", "example.com"},
      {"http://[::1]:9000/a", "[::1]:9000"},
      {"blob:https://example.com/5e1c2d7a-0000", "example.com"},
      {"data:text/plain,hello", ""},
      {"file:///home/user/a.txt", ""},
      {"not an address", ""},
  };
  for (const auto& [address, site] : cases) EXPECT_EQ(SiteOf(address), site) << address;
  EXPECT_EQ(SaveQuestionTitle("a.zip", "example.com"),
            "Сохранить файл «a.zip» с сайта example.com");
  EXPECT_EQ(SaveQuestionTitle("a.zip", ""), "Сохранить файл «a.zip»");
}

TEST(DownloadText, TheBarNamesTheSiteTheFileAndHowManyCame) {
  EXPECT_EQ(HeldDownloadText("example.com", "a.zip", "Zip archive", 3 * MB, 1),
            "Сайт example.com без вашего действия предлагает сохранить файл «a.zip» (Zip archive, "
            "3,0 МБ).");
  EXPECT_EQ(HeldDownloadText("", "", "", 0, 1),
            "Страница без вашего действия предлагает сохранить файл без имени.");
  EXPECT_EQ(HeldDownloadText("example.com", "a.zip", "", 0, 30),
            "Сайт example.com без вашего действия предлагает сохранить файлы: 30. Первый из них — "
            "«a.zip».");
}

TEST(DownloadText, TheSaveQuestionSaysWhatIsKnownOfTheFile) {
  EXPECT_EQ(SaveQuestionText("a.zip", "Zip archive", 3 * MB, "example.com"),
            "Файл: a.zip\nТип: Zip archive\nРазмер: 3,0 МБ\nС сайта: example.com");
  EXPECT_EQ(SaveQuestionText("a.zip", "", 0, ""), "Файл: a.zip");
}

TEST(DownloadText, AFileThatCannotBeWrittenIsToldInTheUsersWords) {
  const std::pair<int, const char*> cases[] = {
      {ENOSPC, "на диске не хватило места"},
      {EDQUOT, "исчерпана ваша доля места на диске"},
      {EACCES, "нет права записывать в папку «/home/u/Загрузки»"},
      {EPERM, "нет права записывать в папку «/home/u/Загрузки»"},
      {EROFS, "папка «/home/u/Загрузки» только для чтения"},
      {ENOENT, "папки «/home/u/Загрузки» больше нет"},
      {0, "файл не удалось записать в папку «/home/u/Загрузки»"},
  };
  for (const auto& [error, text] : cases)
    EXPECT_EQ(WriteFailure(error, "/home/u/Загрузки"), text) << error;
  EXPECT_EQ(QuitQuestionText(2), "Идут загрузки: 2. Прервать их и выйти?");
}

}  // namespace
}  // namespace yikes::test
