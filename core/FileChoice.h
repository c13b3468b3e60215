#pragma once
// What the user is told when a page's field asks for files or a colour.
#include <string>

namespace yikes {

// The chooser's title names the page's site that will get the files:
// «Выбор файла для HOST», «Выбор файлов для HOST» when the field takes
// several; without a host, no site.
std::string FileChooserTitle(const std::string& host, bool multiple);
// The same for a colour: «Выбор цвета для HOST».
std::string ColorChooserTitle(const std::string& host);

}  // namespace yikes
