#pragma once
// Why a page did not load, as the browser's failed-load page says it.
#include <string>
#include <string_view>

namespace yikes {

// The kinds of failure the page tells apart; the binding sorts the engine's
// errors into them.
enum class TLoadFailure {
  HostNotFound,       // the name resolves to nothing
  Refused,            // nobody takes the connection
  ConnectionLost,     // closed or reset before the answer
  TimedOut,           // no answer in time
  Unreachable,        // no network, or no route to the host
  Proxy,              // the proxy server failed or refused
  Secure,             // no secure connection could be made
  TooManyRedirects,   // the server sends the request round in circles
  BadAddress,         // the address is malformed
  UnsupportedScheme,  // an address of a kind the browser does not open
  FileNotFound,       // a file: address of no file
  Other,
};

// The failure in one or two Russian sentences. An Other failure names the
// engine's error `domain` and `code`, which are inserted as they are (the
// page escapes the whole text).
std::string LoadFailureText(TLoadFailure failure, std::string_view domain = {}, int code = 0);

}  // namespace yikes
