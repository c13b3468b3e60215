#pragma once
// A libsoup server on 127.0.0.1 for the robustness tests: any handler per
// path, plain HTTP or HTTPS with a self-signed certificate made on the spot.
#include <libsoup/soup.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace yikes::test {

class RobustServer {
 public:
  using Handler = std::function<void(SoupServerMessage*)>;

  // `certificate`: serve HTTPS with it (not owned), or plain HTTP when null.
  explicit RobustServer(GTlsCertificate* certificate = nullptr);
  ~RobustServer();
  RobustServer(const RobustServer&) = delete;
  RobustServer& operator=(const RobustServer&) = delete;

  void Handle(const std::string& path, Handler handler);
  // A page, with its content type and any extra headers.
  void Serve(const std::string& path, std::string body, std::string contentType = "text/html",
             std::map<std::string, std::string> headers = {});
  // Answers nothing until the server goes.
  void Stall(const std::string& path);
  // Asks for a user name and password (HTTP Basic, in `realm`) for `path`:
  // only `user` with `password` reaches its handler; others get a page
  // titled "login needed".
  void RequireLogin(const std::string& path, const std::string& realm, const std::string& user,
                    const std::string& password);
  // "http(s)://127.0.0.1:PORT" + path
  std::string Url(const std::string& path) const;
  // The same server by another site's name: "http(s)://localhost:PORT" + path.
  std::string OtherSiteUrl(const std::string& path) const;
  int Hits(const std::string& path) const;
  int TotalHits() const;

 private:
  static void Dispatch(SoupServer*, SoupServerMessage* msg, const char* path, GHashTable*,
                       gpointer self);

  SoupServer* Server_;
  std::string Base_;
  std::map<std::string, Handler> Handlers_;
  std::map<std::string, int> Hits_;
  std::vector<SoupServerMessage*> Stalled_;
  gulong LoginPageId_ = 0;
};

// A certificate for 127.0.0.1 signed by itself, made in a fresh temporary
// folder with the openssl tool; null with a message on failure.
GTlsCertificate* MakeSelfSignedCertificate(std::string& error);

}  // namespace yikes::test
