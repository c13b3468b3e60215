#pragma once
// An HTTP server on 127.0.0.1 inside the test process, on the main loop.
#include <libsoup/soup.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace yikes::test {

class TestServer {
 public:
  struct Response {
    int status = 200;
    std::string contentType = "text/html";
    std::string body;
    std::string location;  // for redirects
    bool stall = false;    // never answers until the server goes
  };

  TestServer();
  ~TestServer();

  void Serve(const std::string& path, Response response);
  void Serve(const std::string& path, std::string body, std::string contentType = "text/html");
  void Redirect(const std::string& path, int status, std::string location);
  void Stall(const std::string& path);
  // "http://127.0.0.1:PORT" + path
  std::string Url(const std::string& path) const;
  unsigned Port() const { return Port_; }
  // Paths requested so far, in order.
  const std::vector<std::string>& Requests() const { return Requests_; }
  // Told of each request as it comes, once it is in Requests.
  std::function<void(const std::string& path)> OnRequest;

 private:
  static void Handle(SoupServer*, SoupServerMessage* msg, const char* path, GHashTable*,
                     gpointer self);

  SoupServer* Server_;
  unsigned Port_ = 0;
  std::map<std::string, Response> Routes_;
  std::vector<std::string> Requests_;
  std::vector<SoupServerMessage*> Stalled_;
};

// Starts `server` on a free port of 127.0.0.1 and returns the port; throws
// (after freeing the server) when it cannot listen.
unsigned ListenOnLoopback(SoupServer* server, SoupServerListenOptions options);
// Answers the requests a server held back, then stops and frees it.
void CloseServer(SoupServer* server, std::vector<SoupServerMessage*>& stalled);

// Runs the main loop until the condition holds or the time is up.
bool RunUntil(const std::function<bool()>& condition, int timeoutMs = 15000);
// Runs the loop for `ms`: what a page does meanwhile happens.
void RunFor(int ms);

}  // namespace yikes::test
