/*
 * Joins fixed lines into a mail body and wraps it, percent-encoded, in a mailto: address.
 */
#include "core/SendMail.h"

#include <glib.h>

#include "core/Constants.h"
#include "core/GLibHolders.h"

namespace yikes {

std::string MailBody() {
  const std::string lines[] = {
      "ОБЯЗАТЕЛЬНО введите тему,", "если хотите получить ответ",
      "на Ваше сообщение!",        "",
      std::string(38, '-'),        "",
      AuthorMailAddress,           AuthorSiteAddress,
  };
  std::string body;
  for (const std::string& line : lines) body += line + "\r\n";
  return body;
}

std::string MailUri() {
  // FALSE has bytes beyond ASCII escaped too, so Cyrillic letters go byte by byte; each line end
  // becomes %0D%0A.
  return "mailto:?body=" + TGString(g_uri_escape_string(MailBody().c_str(), nullptr, FALSE)).Str();
}

}  // namespace yikes
