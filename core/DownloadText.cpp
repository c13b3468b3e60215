/*
 * Builds the Russian texts shown for downloads: sizes, progress, speed, time left, questions to
 * the user and write errors. The other texts get their sizes from FormatSize, so its rounding
 * shows in all of them. TRateMeter turns samples of a running byte count into a rate, the kind of
 * value FormatSpeed and TimeLeft take. Unknown values arrive as zero or empty and are left out of
 * the text.
 */
#include "core/DownloadText.h"

#include <glib.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "core/AddressHost.h"

namespace yikes {

namespace {

// One decimal, with a comma.
std::string Decimal(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  std::string s = text;
  // snprintf follows the locale, so the mark may already be a comma; then this changes nothing.
  for (char& c : s)
    if (c == '.') c = ',';
  return s;
}

}  // namespace

// Bytes are shown whole below 1000; from there units step by 1024, so 1000 bytes read "1,0 КБ" and
// 1536 read "1,5 КБ".
std::string FormatSize(uint64_t bytes) {
  if (bytes < 1000) return std::to_string(bytes) + " Б";
  static const char* const units[] = {"КБ", "МБ", "ГБ", "ТБ"};
  double value = static_cast<double>(bytes) / 1024;
  size_t unit = 0;
  // Switched on what would be shown: never "1000 КБ".
  while (std::round(value * 10) / 10 >= 1000 && unit + 1 < std::size(units)) {
    // For example 1023990 bytes are 999,99 КБ, which rounds to 1000,0, so they become "1,0 МБ". ТБ
    // is the last unit: beyond it only the number grows.
    value /= 1024;
    ++unit;
  }
  // The choice of format uses the rounded value, so 99.96 gives "100" and not "100,0".
  const double tenths = std::round(value * 10) / 10;
  const std::string number =
      tenths < 100 ? Decimal(tenths) : std::to_string(static_cast<uint64_t>(std::round(value)));
  return number + " " + units[unit];
}

std::string FormatProgress(uint64_t done, uint64_t total) {
  if (total == 0) return FormatSize(done);
  return FormatSize(done) + " из " + FormatSize(total);
}

std::string FormatSpeed(double bytesPerSecond) {
  // With 0.0 as the first argument, std::max turns a NaN rate into 0 as well as a negative one.
  return FormatSize(static_cast<uint64_t>(std::llround(std::max(0.0, bytesPerSecond)))) + "/с";
}

std::string FormatTimeLeft(double seconds) {
  // Written as a negation so that NaN also ends here, before the cast to an integer below.
  if (!(seconds < 24 * 3600)) return "осталось больше суток";
  // Rounded up, so a remaining 0.2 s reads "1 с" and not "0 с". Further on, 125 s give "2 мин 5 с"
  // and 7500 s give "2 ч 5 мин"; from an hour up the seconds are dropped.
  const uint64_t s = static_cast<uint64_t>(std::ceil(std::max(0.0, seconds)));
  if (s < 60) return "осталось " + std::to_string(s) + " с";
  if (s < 3600) {
    const std::string minutes = "осталось " + std::to_string(s / 60) + " мин";
    return s % 60 ? minutes + " " + std::to_string(s % 60) + " с" : minutes;
  }
  const std::string hours = "осталось " + std::to_string(s / 3600) + " ч";
  return s % 3600 / 60 ? hours + " " + std::to_string(s % 3600 / 60) + " мин" : hours;
}

// No estimate without a known total or a positive rate, so a stalled download has none. With 500
// of 2000 bytes done at 300 a second it gives 5 seconds.
std::optional<double> TimeLeft(uint64_t done, uint64_t total, double bytesPerSecond) {
  if (total == 0 || !(bytesPerSecond > 0)) return std::nullopt;
  // The comparison comes first because total - done is unsigned and would wrap once done passes
  // total.
  return done >= total ? 0.0 : static_cast<double>(total - done) / bytesPerSecond;
}

std::string SiteOf(const std::string& address) {
  // Parsed here for the scheme, path and port; an address that does not parse gives an empty site.
  GUri* uri = g_uri_parse(address.c_str(), G_URI_FLAGS_NONE, nullptr);
  if (uri == nullptr) return "";
  std::string site;
  if (g_strcmp0(g_uri_get_scheme(uri), "blob") == 0) {
    // blob:https://host/uuid: made by a page of that site.
    site = SiteOf(g_uri_get_path(uri));
  } else if (const std::string host = AddressHost(address); !host.empty()) {
    // An IPv6 host keeps its brackets. Appended piecewise: GCC 12 at -O3 warns
    // falsely (-Wrestrict) on "[" + host.
    if (host.find(':') != std::string::npos) {
      site.append("[").append(host).append("]");
    } else {
      site = host;
    }
    const int port = g_uri_get_port(uri);
    const char* scheme = g_uri_get_scheme(uri);
    // A port is hidden only when it is its own scheme's default: 443 disappears after https but
    // stays after http.
    const bool own = (g_strcmp0(scheme, "http") == 0 && port == 80) ||
                     (g_strcmp0(scheme, "https") == 0 && port == 443) ||
                     (g_strcmp0(scheme, "ftp") == 0 && port == 21);
    // GLib reports a missing port as -1, which the test for a positive port leaves out.
    if (port > 0 && !own) site.append(":").append(std::to_string(port));
  }
  // Released only now, since the scheme and the path passed to the recursive call belong to uri.
  g_uri_unref(uri);
  return site;
}

std::string SaveQuestionTitle(const std::string& name, const std::string& site) {
  std::string title = "Сохранить файл «" + name + "»";
  if (!site.empty()) title += " с сайта " + site;
  return title;
}

std::string SaveQuestionText(const std::string& name, const std::string& type, uint64_t size,
                             const std::string& site) {
  std::string text = "Файл: " + name;
  if (!type.empty()) text += "\nТип: " + type;
  if (size > 0) text += "\nРазмер: " + FormatSize(size);
  if (!site.empty()) text += "\nС сайта: " + site;
  return text;
}

std::string HeldDownloadText(const std::string& site, const std::string& name,
                             const std::string& type, uint64_t size, size_t count) {
  std::string text =
      (site.empty() ? "Страница" : "Сайт " + site) + " без вашего действия предлагает сохранить ";
  const std::string file = name.empty() ? "без имени" : "«" + name + "»";
  // The type comes first and the comma only joins it to a size: "PDF" with 2048 bytes gives "
  // (PDF, 2,0 КБ)", and with neither known no brackets appear.
  std::string details = type;
  if (size > 0) details += (details.empty() ? "" : ", ") + FormatSize(size);
  if (!details.empty()) details = " (" + details + ")";
  // Name, type and size describe the first download held; count only chooses between the wording
  // for one file and for several.
  if (count <= 1) return text + "файл " + file + details + ".";
  return text + "файлы: " + std::to_string(count) + ". Первый из них — " + file + details + ".";
}

// Takes an errno value; codes without a case of their own get the general message naming the
// folder.
std::string WriteFailure(int error, const std::string& folder) {
  const std::string in = "«" + folder + "»";
  switch (error) {
    case ENOSPC:
      return "на диске не хватило места";
    case EDQUOT:
      return "исчерпана ваша доля места на диске";
    case EFBIG:
      return "файл слишком велик для этого диска";
    case EACCES:
    case EPERM:
      return "нет права записывать в папку " + in;
    case EROFS:
      return "папка " + in + " только для чтения";
    case ENOENT:
    case ENOTDIR:
      return "папки " + in + " больше нет";
    case ENAMETOOLONG:
      return "слишком длинное имя файла";
    case EIO:
      return "диск не смог записать файл";
    default:
      return "файл не удалось записать в папку " + in;
  }
}

std::string QuitQuestionText(size_t running) {
  // The number stands after a colon, so the noun keeps one form whatever the count.
  return "Идут загрузки: " + std::to_string(running) + ". Прервать их и выйти?";
}

void TRateMeter::Add(int64_t ms, uint64_t bytes) {
  // Here bytes is the running total, not the amount since the last call, and times must not go
  // backwards, since trimming looks only at the oldest samples. Two samples stay even after a long
  // pause, so a rate can still be measured.
  Samples_.emplace_back(ms, bytes);
  // One sample at or before the window's start stays, to measure from.
  while (Samples_.size() > 2 && Samples_[1].first <= ms - WindowMs) Samples_.pop_front();
}

std::optional<double> TRateMeter::BytesPerSecond() const {
  if (Samples_.size() < 2) return std::nullopt;
  const auto& [firstMs, firstBytes] = Samples_.front();
  const auto& [lastMs, lastBytes] = Samples_.back();
  // Too short a span would make the rate jump with each sample, so there is no answer yet.
  if (lastMs - firstMs < MinSpanMs) return std::nullopt;
  // A total that stands still or falls counts as no speed; the unsigned subtraction below would
  // wrap on a fall.
  if (lastBytes <= firstBytes) return 0.0;
  // Times are in milliseconds, hence the 1000: 3000 bytes in 1500 ms give 2000 bytes a second.
  return static_cast<double>(lastBytes - firstBytes) * 1000 / static_cast<double>(lastMs - firstMs);
}

}  // namespace yikes
