/*
 * Builds chooser titles from a fixed Russian phrase and the host; one shared helper leaves the
 * phrase bare when the host is empty.
 */
#include "core/FileChoice.h"

namespace yikes {

namespace {

std::string ForSite(const std::string& title, const std::string& host) {
  return host.empty() ? title : title + " для " + host;
}

}  // namespace

std::string FileChooserTitle(const std::string& host, bool multiple) {
  return ForSite(multiple ? "Выбор файлов" : "Выбор файла", host);
}

std::string ColorChooserTitle(const std::string& host) { return ForSite("Выбор цвета", host); }

}  // namespace yikes
