/*
 * Runs a libsoup server on the caller's own main loop and gives tests the means to drive that
 * loop. Tests register routes by path, and each request is recorded, announced through OnRequest
 * and then answered from the route table, with 404 for an unknown path. Server and test share one
 * thread, so waiting has to go through RunUntil or RunFor: a plain sleep would keep the server
 * from answering.
 */
#include "tests/TestServer.h"

#include <stdexcept>
#include <string_view>

namespace yikes::test {

unsigned ListenOnLoopback(SoupServer* server, SoupServerListenOptions options) {
  GError* error = nullptr;
  // Port 0 lets the system pick a free port, so test processes running side by side do not
  // collide; the number is read back from the server's URIs below.
  if (!soup_server_listen_local(server, 0, options, &error)) {
    // Copied before g_error_free, which releases the text it points to.
    std::string message = error->message;
    g_error_free(error);
    // A constructor that throws never gets its destructor run, so TestServer could not release the
    // server itself.
    g_object_unref(server);
    throw std::runtime_error("test server: " + message);
  }
  GSList* uris = soup_server_get_uris(server);
  const auto port = static_cast<unsigned>(g_uri_get_port(static_cast<GUri*>(uris->data)));
  g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
  return port;
}

// Paused messages are answered with 503 and resumed before the disconnect. Each unref here pairs
// with the g_object_ref taken when the message was stalled.
void CloseServer(SoupServer* server, std::vector<SoupServerMessage*>& stalled) {
  for (SoupServerMessage* msg : stalled) {
    soup_server_message_set_status(msg, 503, nullptr);
    soup_server_message_unpause(msg);
    g_object_unref(msg);
  }
  stalled.clear();
  soup_server_disconnect(server);
  g_object_unref(server);
}

TestServer::TestServer() : Server_(soup_server_new(nullptr, nullptr)) {
  // Registered before listening starts. The raw `this` means the object must stay at its address
  // while the server lives.
  soup_server_add_handler(Server_, nullptr, Handle, this, nullptr);
  Port_ = ListenOnLoopback(Server_, SOUP_SERVER_LISTEN_IPV4_ONLY);
}

TestServer::~TestServer() { CloseServer(Server_, Stalled_); }

void TestServer::Serve(const std::string& path, Response response) {
  Routes_[path] = std::move(response);
}

void TestServer::Serve(const std::string& path, std::string body, std::string contentType) {
  Response r;
  r.body = std::move(body);
  r.contentType = std::move(contentType);
  Serve(path, std::move(r));
}

void TestServer::Redirect(const std::string& path, int status, std::string location) {
  Response r;
  r.status = status;
  r.location = std::move(location);
  Serve(path, std::move(r));
}

void TestServer::Stall(const std::string& path) {
  Response r;
  r.stall = true;
  Serve(path, std::move(r));
}

std::string TestServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(Port_) + path;
}

// Precedence is stall, then redirect, then body. An icon request is left out of the record but
// still looked up, so a test may serve one.
void TestServer::Handle(SoupServer*, SoupServerMessage* msg, const char* path, GHashTable*,
                        gpointer self) {
  auto* server = static_cast<TestServer*>(self);
  // The engine asks for an icon on its own after a load; tests count pages.
  if (std::string_view(path) != "/favicon.ico") {
    server->Requests_.push_back(path);
    // Runs before the route lookup, so a callback that calls Serve can still change the answer to
    // this very request.
    if (server->OnRequest) server->OnRequest(path);
  }
  auto route = server->Routes_.find(path);
  if (route == server->Routes_.end()) {
    soup_server_message_set_status(msg, 404, nullptr);
    return;
  }
  const Response& r = route->second;
  if (r.stall) {
    soup_server_message_pause(msg);
    // The extra reference keeps the paused message valid until CloseServer.
    server->Stalled_.push_back(static_cast<SoupServerMessage*>(g_object_ref(msg)));
    return;
  }
  if (!r.location.empty()) {
    soup_server_message_set_redirect(msg, static_cast<guint>(r.status), r.location.c_str());
    return;
  }
  soup_server_message_set_status(msg, static_cast<guint>(r.status), nullptr);
  // Every navigation reaches the server, so tests can count them.
  soup_message_headers_replace(soup_server_message_get_response_headers(msg), "Cache-Control",
                               "no-store");
  // Copied, since a later Serve on the same path may replace the body while this one is still
  // being sent.
  soup_server_message_set_response(msg, r.contentType.c_str(), SOUP_MEMORY_COPY, r.body.data(),
                                   r.body.size());
}

bool RunUntil(const std::function<bool()>& condition, int timeoutMs) {
  // Widened to 64 bits before turning milliseconds into microseconds; an int would overflow above
  // about 2,147 seconds.
  const gint64 end = g_get_monotonic_time() + gint64{timeoutMs} * 1000;
  // The condition is tested before the clock, so one that already holds succeeds even with a
  // timeout of 0.
  while (!condition()) {
    if (g_get_monotonic_time() > end) return false;
    // The iteration does not block, so the deadline is checked even when no events come; the 1 ms
    // nap avoids spinning while idle.
    if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(1000);
  }
  return true;
}

void RunFor(int ms) {
  RunUntil([] { return false; }, ms);
}

}  // namespace yikes::test
