/*
 * Runs a small HTTP or HTTPS server on loopback whose answers a test sets path by path, and makes
 * the self-signed certificate that the HTTPS form can use. A request that libsoup lets through
 * lands in Dispatch, which counts it in Hits_ and then runs the handler that Handle stored. Serve
 * and Stall are ready-made handlers put in through Handle, while RequireLogin sets a check in
 * front, so a refused request reaches neither the count nor a handler. The constructor already
 * listens, so Url works at once, but a path answers 404 until it has a handler.
 */
#include "tests/RobustServer.h"

#include <glib/gstdio.h>

#include <stdexcept>
#include <utility>

#include "tests/TestServer.h"

namespace yikes::test {

RobustServer::RobustServer(GTlsCertificate* certificate)
    : Server_(certificate ? soup_server_new("tls-certificate", certificate, nullptr)
                          : soup_server_new(nullptr, nullptr)) {
  // A null path makes Dispatch the default handler for the whole server; `this` goes along as its
  // data, so the object must stay where it is.
  soup_server_add_handler(Server_, nullptr, Dispatch, this, nullptr);
  const auto options = static_cast<SoupServerListenOptions>(
      SOUP_SERVER_LISTEN_IPV4_ONLY | (certificate ? SOUP_SERVER_LISTEN_HTTPS : 0));
  Base_ = std::string(certificate ? "https" : "http") +
          "://127.0.0.1:" + std::to_string(ListenOnLoopback(Server_, options));
}

RobustServer::~RobustServer() { CloseServer(Server_, Stalled_); }

void RobustServer::Handle(const std::string& path, Handler handler) {
  // A second call for the same path replaces the handler and leaves the path's count as it was.
  Handlers_[path] = std::move(handler);
}

void RobustServer::Serve(const std::string& path, std::string body, std::string contentType,
                         std::map<std::string, std::string> headers) {
  // The handler keeps its own copies, so it can answer any number of requests after Serve has
  // returned.
  Handle(path, [body, contentType, headers](SoupServerMessage* msg) {
    SoupMessageHeaders* out = soup_server_message_get_response_headers(msg);
    for (const auto& [name, value] : headers)
      soup_message_headers_replace(out, name.c_str(), value.c_str());
    soup_server_message_set_status(msg, 200, nullptr);
    // This comes after the extra headers, so contentType wins over a Content-Type among them. The
    // body is copied because it belongs to the handler, which a later Handle may replace before
    // the bytes are sent.
    soup_server_message_set_response(msg, contentType.c_str(), SOUP_MEMORY_COPY, body.data(),
                                     body.size());
  });
}

void RobustServer::Stall(const std::string& path) {
  Handle(path, [this](SoupServerMessage* msg) {
    // Without the pause libsoup would send a response as soon as the handler returns. The
    // reference taken next keeps the message valid until the destructor hands the list to
    // CloseServer.
    soup_server_message_pause(msg);
    Stalled_.push_back(static_cast<SoupServerMessage*>(g_object_ref(msg)));
  });
}

void RobustServer::RequireLogin(const std::string& path, const std::string& realm,
                                const std::string& user, const std::string& password) {
  SoupAuthDomain* domain = soup_auth_domain_basic_new("realm", realm.c_str(), nullptr);
  soup_auth_domain_add_path(domain, path.c_str());
  // The callback gets the expected name and password as its data; the last argument frees the pair
  // when the domain lets go of it.
  soup_auth_domain_basic_set_auth_callback(
      domain,
      [](SoupAuthDomain*, SoupServerMessage*, const char* name, const char* given,
         gpointer expected) -> gboolean {
        const auto* pair = static_cast<std::pair<std::string, std::string>*>(expected);
        return pair->first == name && pair->second == given;
      },
      new std::pair<std::string, std::string>(user, password),
      [](gpointer pair) { delete static_cast<std::pair<std::string, std::string>*>(pair); });
  soup_server_add_auth_domain(Server_, domain);
  // The server holds its own reference by now.
  g_object_unref(domain);
  // The refusal gets a page of its own, shown when no login is given.
  if (LoginPageId_ == 0)
    LoginPageId_ = g_signal_connect(
        Server_, "request-read", G_CALLBACK(+[](SoupServer*, SoupServerMessage* msg, gpointer) {
          // The signal comes for requests on any path, so one connection serves every protected
          // path and other answers pass untouched.
          if (soup_server_message_get_status(msg) != SOUP_STATUS_UNAUTHORIZED) return;
          static const char page[] = "<title>login needed</title>";
          soup_server_message_set_response(msg, "text/html", SOUP_MEMORY_STATIC, page,
                                           sizeof page - 1);
        }),
        nullptr);
}

std::string RobustServer::Url(const std::string& path) const { return Base_ + path; }

std::string RobustServer::OtherSiteUrl(const std::string& path) const {
  std::string url = Base_;
  return url.replace(url.find("127.0.0.1"), 9, "localhost") + path;
}

int RobustServer::Hits(const std::string& path) const {
  auto found = Hits_.find(path);
  return found == Hits_.end() ? 0 : found->second;
}

int RobustServer::TotalHits() const {
  int total = 0;
  for (const auto& [path, n] : Hits_) total += n;
  return total;
}

void RobustServer::Dispatch(SoupServer*, SoupServerMessage* msg, const char* path, GHashTable*,
                            gpointer self) {
  auto* server = static_cast<RobustServer*>(self);
  // Counted before the lookup, so a request answered with 404 counts too. The path comes without
  // its query: "/a?x=1" counts for "/a".
  ++server->Hits_[path];
  auto found = server->Handlers_.find(path);
  if (found == server->Handlers_.end()) {
    soup_server_message_set_status(msg, 404, nullptr);
    return;
  }
  found->second(msg);
}

GTlsCertificate* MakeSelfSignedCertificate(std::string& error) {
  gchar* dir = g_dir_make_tmp("yikes-cert-XXXXXX", nullptr);
  if (dir == nullptr) {
    error = "no temporary folder";
    return nullptr;
  }
  const std::string key = std::string(dir) + "/key.pem";
  const std::string cert = std::string(dir) + "/cert.pem";
  const char* argv[] = {"openssl",
                        "req",
                        "-x509",
                        "-newkey",
                        "ec",
                        "-pkeyopt",
                        "ec_paramgen_curve:prime256v1",
                        "-nodes",
                        "-days",
                        "2",
                        "-subj",
                        "/CN=127.0.0.1",
                        "-addext",
                        "subjectAltName=IP:127.0.0.1",
                        "-keyout",
                        key.c_str(),
                        "-out",
                        cert.c_str(),
                        nullptr};
  gchar* err = nullptr;
  gint status = 0;
  GError* spawnError = nullptr;
  GTlsCertificate* certificate = nullptr;
  if (!g_spawn_sync(nullptr, const_cast<gchar**>(argv), nullptr, G_SPAWN_SEARCH_PATH, nullptr,
                    nullptr, nullptr, &err, &status, &spawnError)) {
    error = spawnError->message;
    g_error_free(spawnError);
  } else if (!g_spawn_check_wait_status(status, nullptr)) {
    error = std::string("openssl failed: ") + (err ? err : "");
  } else {
    GError* loadError = nullptr;
    // Loads both files into memory, so they can be deleted below. The caller owns the certificate
    // returned.
    certificate = g_tls_certificate_new_from_files(cert.c_str(), key.c_str(), &loadError);
    if (certificate == nullptr) {
      error = loadError->message;
      g_error_free(loadError);
    }
  }
  g_free(err);
  // Reached on success and failure alike; unlinking a file that openssl never wrote merely fails.
  // The files go first because g_rmdir removes only an empty folder.
  g_unlink(key.c_str());
  g_unlink(cert.c_str());
  g_rmdir(dir);
  g_free(dir);
  return certificate;
}

}  // namespace yikes::test
