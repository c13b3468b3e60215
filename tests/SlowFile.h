#pragma once
// A file the server sends in pieces, each only when the test says: with its
// length told, or chunked without it. Each request starts it anew; the
// server may also go away in the middle.
#include <libsoup/soup.h>

#include <string>

#include "tests/RobustServer.h"

namespace yikes::test {

class SlowFile {
 public:
  static constexpr size_t Piece = 8 * 1024;
  static constexpr size_t Total = 3 * Piece;

  SlowFile(RobustServer& server, const std::string& name, bool chunked) : Path("/" + name) {
    server.Handle(Path, [this, name, chunked](SoupServerMessage* msg) {
      SoupMessageHeaders* headers = soup_server_message_get_response_headers(msg);
      soup_message_headers_set_content_type(headers, "text/plain", nullptr);
      soup_message_headers_replace(headers, "Content-Disposition",
                                   ("attachment; filename=\"" + name + "\"").c_str());
      if (chunked)
        soup_message_headers_set_encoding(headers, SOUP_ENCODING_CHUNKED);
      else
        soup_message_headers_set_content_length(headers, Total);
      soup_server_message_set_status(msg, 200, nullptr);
      Drop();
      Message_ = static_cast<SoupServerMessage*>(g_object_ref(msg));
      Sent.clear();
      ++Requests;
      Append();
    });
  }
  ~SlowFile() { Drop(); }
  // The next piece; the last one ends the file.
  void Send() {
    Append();
    if (Sent.size() == Total)
      soup_message_body_complete(soup_server_message_get_response_body(Message_));
    soup_server_message_unpause(Message_);
  }
  // The server goes away in the middle of the file.
  void Cut() {
    GIOStream* connection = soup_server_message_steal_connection(Message_);
    g_io_stream_close(connection, nullptr, nullptr);
    g_object_unref(connection);
    Drop();
  }

  const std::string Path;
  std::string Sent;
  int Requests = 0;

 private:
  void Append() {
    const std::string piece(Piece, static_cast<char>('a' + Sent.size() / Piece));
    soup_message_body_append(soup_server_message_get_response_body(Message_), SOUP_MEMORY_COPY,
                             piece.data(), piece.size());
    Sent += piece;
  }
  void Drop() {
    if (Message_) g_object_unref(Message_);
    Message_ = nullptr;
  }

  SoupServerMessage* Message_ = nullptr;
};

}  // namespace yikes::test
