#include "core/FileChoice.h"

namespace yikes {

std::string FileChooserTitle(const std::string& host, bool multiple) {
  const std::string title = multiple ? "Выбор файлов" : "Выбор файла";
  return host.empty() ? title : title + " для " + host;
}

}  // namespace yikes
