/*
 * Maps each kind of load failure to a fixed Russian text, and builds one from the error's domain
 * and code for the kind that has none.
 */
#include "core/LoadFailure.h"

namespace yikes {

std::string LoadFailureText(TLoadFailure failure, std::string_view domain, int code) {
  // There is no default, so a compiler can warn when a new kind lacks its case; such a kind would
  // get the general text below.
  switch (failure) {
    case TLoadFailure::HostNotFound:
      return "Сайт не найден: такого имени в сети нет. Проверьте, нет ли в адресе опечатки.";
    case TLoadFailure::Refused:
      return "Сервер отказал в соединении: по этому адресу сейчас никто не принимает "
             "подключений.";
    case TLoadFailure::ConnectionLost:
      return "Соединение с сервером оборвалось, прежде чем страница была получена.";
    case TLoadFailure::TimedOut:
      return "Сервер слишком долго не отвечал.";
    case TLoadFailure::Unreachable:
      return "Сеть недоступна: компьютер не подключён к сети или сервер вне досягаемости.";
    case TLoadFailure::Proxy:
      return "Не удалось соединиться через прокси-сервер. Проверьте настройки прокси-сервера.";
    case TLoadFailure::Secure:
      return "Не удалось установить защищённое соединение с сервером.";
    case TLoadFailure::TooManyRedirects:
      return "Сервер перенаправляет запрос по кругу, и страница так и не открылась.";
    case TLoadFailure::BadAddress:
      return "Адрес записан с ошибкой, и открыть его нельзя.";
    case TLoadFailure::UnsupportedScheme:
      return "Браузер не открывает адреса такого вида.";
    case TLoadFailure::FileNotFound:
      return "Такого файла нет.";
    // Leaves the switch for the general text, the one place where domain and code are used.
    case TLoadFailure::Other:
      break;
  }
  // Quotes go only around a real domain: "net" with code 7 reads «net», код 7, while an empty one
  // gives the plain word.
  const std::string name = domain.empty() ? "неизвестная" : "«" + std::string(domain) + "»";
  return "Страницу не удалось загрузить (ошибка " + name + ", код " + std::to_string(code) + ").";
}

}  // namespace yikes
