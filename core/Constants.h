#pragma once
// The program's fixed values, in one place.
namespace yikes {

inline constexpr const char* ApplicationTitle = "Yikes!..";
// The author's home page; opened by itself once the window is up.
inline constexpr const char* StartPageAddress = "http://kettlefox.example/";
inline constexpr const char* AuthorSiteAddress = "kettlefox.example";
inline constexpr const char* AuthorMailAddress = "kettlefox@kettlefox.example";

// The link buttons' hints: the home pages of the portals their captions name.
inline constexpr const char* YandexAddress = "https://yandex.ru/";
inline constexpr const char* RamblerAddress = "https://www.rambler.ru/";
inline constexpr const char* MailAddress = "https://mail.ru/";
inline constexpr const char* AportAddress = "https://www.aport.ru/";

inline constexpr unsigned WM_STARTPAGE = 0x1400;

// Key codes and shift bits as the window's key handlers receive them.
inline constexpr unsigned VK_RETURN = 13;
inline constexpr unsigned VK_ESCAPE = 27;
inline constexpr unsigned VK_LEFT = 37;
inline constexpr unsigned VK_RIGHT = 39;
inline constexpr unsigned ssShift = 1;
inline constexpr unsigned ssAlt = 2;
inline constexpr unsigned ssCtrl = 4;

// Stop button pictures.
inline constexpr int StopImageIdle = 2;
inline constexpr int StopImageLoading = 4;

}  // namespace yikes
