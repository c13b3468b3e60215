// What the failed-load page says of each kind of failure.
#include <glib.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/LoadFailure.h"

namespace yikes::test {
namespace {

// Whether the text is Russian: letters all Cyrillic, save in the names it quotes.
bool AllCyrillic(const std::string& text) {
  // True between « and », where a Latin name is allowed to stand in the Russian sentence.
  bool quoted = false;
  for (const char* p = text.c_str(); *p != '\0'; p = g_utf8_next_char(p)) {
    const gunichar c = g_utf8_get_char(p);
    // Only the two quotation marks change the state, « to true and » to false. In «WebKitInternal»
    // the opening mark lifts the script check before W is reached, and the closing mark restores
    // it for the text after.
    if (c == U'«' || c == U'»') quoted = c == U'«';
    // Digits, spaces and punctuation are not alphabetic, so "код -3" passes on its three letters
    // alone.
    if (!quoted && g_unichar_isalpha(c) && g_unichar_get_script(c) != G_UNICODE_SCRIPT_CYRILLIC)
      return false;
  }
  return true;
}

TEST(LoadFailureText, EachKindSaysItsOwnReasonInRussian) {
  const struct {
    TLoadFailure failure;
    const char* says;
  } cases[] = {
      {TLoadFailure::HostNotFound, "не найден"},
      {TLoadFailure::Refused, "отказал в соединении"},
      {TLoadFailure::ConnectionLost, "оборвалось"},
      {TLoadFailure::TimedOut, "долго не отвечал"},
      {TLoadFailure::Unreachable, "Сеть недоступна"},
      {TLoadFailure::Proxy, "прокси-сервер"},
      {TLoadFailure::Secure, "защищённое соединение"},
      {TLoadFailure::TooManyRedirects, "по кругу"},
      {TLoadFailure::BadAddress, "с ошибкой"},
      {TLoadFailure::UnsupportedScheme, "такого вида"},
      {TLoadFailure::FileNotFound, "файла нет"},
      {TLoadFailure::Other, "не удалось загрузить"},
  };
  std::set<std::string> texts;
  for (const auto& c : cases) {
    // Each kind gets the same domain and code, so two texts can differ only through the kind. The
    // Latin domain also makes AllCyrillic fail if a text shows it outside the quotation marks.
    const std::string text = LoadFailureText(c.failure, "SomeDomain", 7);
    EXPECT_NE(text.find(c.says), std::string::npos) << text;
    EXPECT_TRUE(AllCyrillic(text)) << text;
    EXPECT_EQ(text.back(), '.') << text;
    texts.insert(text);
  }
  // The set drops duplicates, so two kinds sharing one sentence would leave fewer texts than table
  // rows.
  EXPECT_EQ(texts.size(), std::size(cases));
}

TEST(LoadFailureText, AnyOtherErrorNamesTheEnginesDomainAndCode) {
  EXPECT_EQ(LoadFailureText(TLoadFailure::Other, "WebKitInternal", 0),
            "Страницу не удалось загрузить (ошибка «WebKitInternal», код 0).");
  EXPECT_EQ(LoadFailureText(TLoadFailure::Other, "g-io-error-quark", -3),
            "Страницу не удалось загрузить (ошибка «g-io-error-quark», код -3).");
  // No domain at all.
  EXPECT_EQ(LoadFailureText(TLoadFailure::Other, "", 0),
            "Страницу не удалось загрузить (ошибка неизвестная, код 0).");
  // The domain only for an Other failure.
  EXPECT_EQ(LoadFailureText(TLoadFailure::Refused, "x", 1).find("«x»"), std::string::npos);
}

}  // namespace
}  // namespace yikes::test
