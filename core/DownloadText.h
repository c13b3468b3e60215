#pragma once
// What the downloads window and the save question say of a download, in
// Russian: sizes, progress, speed, time left, and where the file comes from.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <utility>

namespace yikes {

// "512 Б", "1,2 КБ", "34,5 МБ", "678 ГБ": binary units, a decimal comma,
// one decimal below 100, a larger unit from 1000 on.
std::string FormatSize(uint64_t bytes);
// "1,2 МБ из 3,4 МБ"; only what has come when the total is unknown (0).
std::string FormatProgress(uint64_t done, uint64_t total);
// "1,2 МБ/с"
std::string FormatSpeed(double bytesPerSecond);
// "осталось 5 с", "осталось 2 мин 5 с", "осталось 1 ч 3 мин"; rounded up.
std::string FormatTimeLeft(double seconds);
// Seconds until done at that speed; none when the total is unknown or
// nothing moves.
std::optional<double> TimeLeft(uint64_t done, uint64_t total, double bytesPerSecond);

// The site an address belongs to, as the user knows it: the host, with a
// port that is not the scheme's own; a blob's own page's site; "" for what
// has no host (data:, file:, nonsense).
std::string SiteOf(const std::string& address);
// «Сохранить файл «name» с сайта site», without the site when there is none.
std::string SaveQuestionTitle(const std::string& name, const std::string& site);
// The save question's own words, a line each: the file, its type and size
// when known ("" and 0 when not), and its site when there is one. A window
// manager may show no title.
std::string SaveQuestionText(const std::string& name, const std::string& type, uint64_t size,
                             const std::string& site);

// The bar over a page that offers files no action of the user's asked for:
// the site ("" when unknown), the first file with what is known of it (""
// and 0 when not), and how many files the site offered in all.
std::string HeldDownloadText(const std::string& site, const std::string& name,
                             const std::string& type, uint64_t size, size_t count);

// Why a file could not be written to `folder`, from the system's error
// number: a clause the row puts after «Ошибка: ».
std::string WriteFailure(int error, const std::string& folder);
// Asked before quitting with `running` downloads under way.
std::string QuitQuestionText(size_t running);

// The speed of a transfer over its last few seconds: a stalled one slows
// down to nothing instead of keeping its last rate.
class TRateMeter {
 public:
  static constexpr int64_t WindowMs = 5000;
  // Less than this seen gives no speed yet.
  static constexpr int64_t MinSpanMs = 1000;

  // `bytes` received in all by the time `ms`; times never go back.
  void Add(int64_t ms, uint64_t bytes);
  std::optional<double> BytesPerSecond() const;

 private:
  std::deque<std::pair<int64_t, uint64_t>> Samples_;
};

}  // namespace yikes
