// Responses the engine cannot show are saved where the user says, and only
// there; nothing is written before the answer, nothing stays after a
// cancel or a failure, and no existing file is lost without the user's word.
#include <glib/gstdio.h>

#include <algorithm>
#include <memory>

#include "browser/FileDownload.h"
#include "tests/RobustFixture.h"

namespace yikes::test {
namespace {

std::vector<std::string> FilesIn(const std::string& dir) {
  std::vector<std::string> names;
  if (GDir* d = g_dir_open(dir.c_str(), 0, nullptr)) {
    while (const char* name = g_dir_read_name(d)) names.emplace_back(name);
    g_dir_close(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string Contents(const std::string& path) {
  gchar* data = nullptr;
  gsize size = 0;
  if (!g_file_get_contents(path.c_str(), &data, &size, nullptr)) return "<none>";
  std::string text(data, size);
  g_free(data);
  return text;
}

std::string DownloadFolder() {
  const char* dir = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
  return dir ? dir : std::string(g_get_home_dir()) + "/Downloads";
}

class Saving : public Browsing {
 protected:
  Saving() {
    gchar* made = g_dir_make_tmp("yikes-save-XXXXXX", nullptr);
    folder = made;
    g_free(made);
    // The user's own download folder, to show that nothing lands there.
    g_mkdir_with_parents(downloads.c_str(), 0700);
    home = FilesIn(g_get_home_dir());
    browser.ChooseSaveFile = [this](GtkWidget* parent, const std::string& name,
                                    TSaveAnswer answer) {
      parents.push_back(parent);
      offered.push_back(name);
      pending = std::move(answer);
    };
    Started = g_signal_connect(SharedWebContext(), "download-started",
                               G_CALLBACK(+[](WebKitWebContext*, WebKitDownload* d, gpointer self) {
                                 static_cast<Saving*>(self)->Track(d);
                               }),
                               this);
  }
  ~Saving() override {
    g_signal_handler_disconnect(SharedWebContext(), Started);
    for (const std::string& name : FilesIn(folder)) g_unlink((folder + "/" + name).c_str());
    g_rmdir(folder.c_str());
  }

  void Track(WebKitDownload* download) {
    ++started;
    g_signal_connect(download, "failed", G_CALLBACK(+[](WebKitDownload*, GError* e, gpointer s) {
                       static_cast<Saving*>(s)->failures.push_back(e->code);
                     }),
                     this);
    g_signal_connect(download, "finished", G_CALLBACK(+[](WebKitDownload*, gpointer s) {
                       ++static_cast<Saving*>(s)->finished;
                     }),
                     this);
    g_signal_connect(download, "received-data",
                     G_CALLBACK(+[](WebKitDownload*, guint64 n, gpointer s) {
                       static_cast<Saving*>(s)->received += n;
                     }),
                     this);
  }

  // Types the address of something to save and waits for the question.
  void Offer(const std::string& url) {
    urls.SetText(url);
    form.URLsKeyDown(VK_RETURN, 0);
    ASSERT_TRUE(RunUntil([&] { return pending != nullptr; }));
  }
  void Answer(std::optional<TSaveChoice> choice) {
    TSaveAnswer answer = std::move(pending);
    pending = nullptr;
    answer(std::move(choice));
  }
  std::string In(const std::string& name) const { return folder + "/" + name; }
  // A round trip through the network process, which writes the downloads:
  // a file it was told to write before exists once this returns.
  void NetworkRoundTrip() {
    bool done = false;
    webkit_website_data_manager_fetch(
        webkit_web_view_get_website_data_manager(browser.View()), WEBKIT_WEBSITE_DATA_COOKIES,
        nullptr,
        [](GObject* manager, GAsyncResult* result, gpointer done) {
          GList* data = webkit_website_data_manager_fetch_finish(
              WEBKIT_WEBSITE_DATA_MANAGER(manager), result, nullptr);
          g_list_free_full(data, reinterpret_cast<GDestroyNotify>(webkit_website_data_unref));
          *static_cast<bool*>(done) = true;
        },
        &done);
    ASSERT_TRUE(RunUntil([&] { return done; }));
  }
  // Nothing landed in the user's folders on its own.
  void ExpectNothingElsewhere() const {
    EXPECT_EQ(FilesIn(downloads), Strings{});
    EXPECT_EQ(FilesIn(g_get_home_dir()), home);
  }

  std::string folder;
  const std::string downloads = DownloadFolder();
  Strings home;
  std::vector<GtkWidget*> parents;
  Strings offered;
  TSaveAnswer pending;
  gulong Started = 0;
  int started = 0, finished = 0;
  guint64 received = 0;
  std::vector<int> failures;
};

const std::string Payload = "payload:" + std::string(5000, '#') + ":end";

TEST_F(Saving, WhatCannotBeShownIsSavedWhereTheUserSaysAndOnlyThen) {
  struct Case {
    const char* path;
    const char* contentType;
    std::map<std::string, std::string> headers;
    const char* offered;
  };
  const Case cases[] = {
      {"/attached",
       "text/plain",
       {{"Content-Disposition", "attachment; filename=\"../../.hidden/../notes.txt\""}},
       "notes.txt"},
      {"/unknown.bin", "application/x-yikes-unknown", {}, "unknown.bin"},
      // No hidden file either.
      {"/dotted",
       "text/plain",
       {{"Content-Disposition", "attachment; filename=\".profile\""}},
       "profile"},
  };
  server.Serve("/", "<title>page</title>");
  Open(server.Url("/"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    server.Serve(c.path, Payload, c.contentType, c.headers);
    const int before = finished;
    Offer(server.Url(c.path));
    EXPECT_EQ(offered.back(), c.offered);
    EXPECT_EQ(parents.back(), browser.Widget());
    // Held back until the answer: no file anywhere yet.
    const Strings saved = FilesIn(folder);
    NetworkRoundTrip();
    EXPECT_EQ(FilesIn(folder), saved);
    ExpectNothingElsewhere();
    Answer(TSaveChoice{In(c.offered), false});
    ASSERT_TRUE(RunUntil([&] { return finished == before + 1; }));
    EXPECT_EQ(Contents(In(c.offered)), Payload);
    EXPECT_EQ(failures, std::vector<int>{});
  }
  EXPECT_EQ(FilesIn(folder), (Strings{"notes.txt", "profile", "unknown.bin"}));
  ExpectNothingElsewhere();
  // The page stays; its loads came in pairs.
  EXPECT_EQ(Title(browser.View()), "page");
  EXPECT_EQ(events.find("[["), std::string::npos);
  EXPECT_EQ(std::count(events.begin(), events.end(), '['),
            std::count(events.begin(), events.end(), ']'));
}

TEST_F(Saving, NothingToSaveFromAnEmptyOrFailedAnswer) {
  const auto answer = [](int status, std::map<std::string, std::string> headers) {
    return [status, headers](SoupServerMessage* msg) {
      SoupMessageHeaders* out = soup_server_message_get_response_headers(msg);
      for (const auto& [name, value] : headers)
        soup_message_headers_replace(out, name.c_str(), value.c_str());
      soup_server_message_set_status(msg, static_cast<guint>(status), nullptr);
      if (status != 204)
        soup_server_message_set_response(msg, "application/x-yikes-unknown", SOUP_MEMORY_COPY, "x",
                                         1);
    };
  };
  server.Handle("/none", answer(204, {}));
  server.Handle("/missing", answer(404, {{"Content-Disposition", "attachment; filename=a.txt"}}));
  server.Handle("/broken", answer(500, {}));
  server.Serve("/", "<title>page</title>");
  Open(server.Url("/"));
  for (const char* path : {"/none", "/missing", "/broken"}) {
    SCOPED_TRACE(path);
    Open(server.Url(path));
    EXPECT_EQ(server.Hits(path), 1);
  }
  EXPECT_EQ(started, 0);
  EXPECT_EQ(offered, Strings{});
  EXPECT_EQ(Title(browser.View()), "page");
}

TEST_F(Saving, CancelOrRefusalLeavesNoFileAndKeepsTheOldOne) {
  server.Serve("/f", Payload, "application/x-yikes-unknown");
  const std::string kept = In("kept.txt");
  ASSERT_TRUE(g_file_set_contents(kept.c_str(), "mine", -1, nullptr));
  struct Case {
    const char* name;
    std::optional<TSaveChoice> choice;
  };
  const Case cases[] = {
      {"cancelled", std::nullopt},
      {"relative path", TSaveChoice{"f.bin", false}},
      // An existing file without the user's word to replace it.
      {"existing", TSaveChoice{kept, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t before = failures.size();
    Offer(server.Url("/f"));
    Answer(c.choice);
    ASSERT_TRUE(RunUntil([&] { return failures.size() == before + 1; }));
    EXPECT_EQ(FilesIn(folder), Strings{"kept.txt"});
    EXPECT_EQ(Contents(kept), "mine");
  }
  EXPECT_EQ(failures[0], WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER);
  ExpectNothingElsewhere();
  ASSERT_TRUE(RunUntil([&] { return finished == 3; }));
}

TEST_F(Saving, ConfirmedOverwriteReplacesTheFile) {
  server.Serve("/f", Payload, "application/x-yikes-unknown");
  const std::string target = In("old.bin");
  ASSERT_TRUE(g_file_set_contents(target.c_str(), "old", -1, nullptr));
  Offer(server.Url("/f"));
  Answer(TSaveChoice{target, true});
  ASSERT_TRUE(RunUntil([&] { return finished == 1; }));
  EXPECT_EQ(failures, std::vector<int>{});
  EXPECT_EQ(Contents(target), Payload);
}

TEST_F(Saving, BrokenTransferLeavesNoPartialFileAndTheOldOneWhole) {
  SoupServerMessage* open = nullptr;
  server.Handle("/big", [&](SoupServerMessage* msg) {
    SoupMessageHeaders* headers = soup_server_message_get_response_headers(msg);
    soup_message_headers_set_content_type(headers, "application/x-yikes-unknown", nullptr);
    soup_message_headers_set_content_length(headers, 1 << 20);
    const std::string part(64 * 1024, 'p');
    soup_message_body_append(soup_server_message_get_response_body(msg), SOUP_MEMORY_COPY,
                             part.data(), part.size());
    soup_server_message_set_status(msg, 200, nullptr);
    open = static_cast<SoupServerMessage*>(g_object_ref(msg));
  });
  const std::string old = In("old.bin");
  ASSERT_TRUE(g_file_set_contents(old.c_str(), "old", -1, nullptr));
  const TSaveChoice choices[] = {{In("new.bin"), false}, {old, true}};
  for (const TSaveChoice& choice : choices) {
    SCOPED_TRACE(choice.Path);
    const int before = finished;
    received = 0;
    Offer(server.Url("/big"));
    Answer(choice);
    ASSERT_TRUE(RunUntil([&] { return received > 0; }));
    ASSERT_NE(open, nullptr);
    // The server goes away in the middle of the file.
    GIOStream* connection = soup_server_message_steal_connection(open);
    g_io_stream_close(connection, nullptr, nullptr);
    g_object_unref(connection);
    g_object_unref(open);
    open = nullptr;
    ASSERT_TRUE(RunUntil([&] { return finished == before + 1; }));
    ASSERT_EQ(failures.size(), static_cast<size_t>(before + 1));
    EXPECT_NE(failures.back(), WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER);
    EXPECT_EQ(FilesIn(folder), Strings{"old.bin"});
    EXPECT_EQ(Contents(old), "old");
  }
  EXPECT_EQ(errors, 0);
}

TEST_F(Saving, RealDialogOffersTheSafeNameOverTheWindow) {
  browser.ChooseSaveFile = ShowSaveDialog;
  server.Serve("/r", Payload, "text/plain",
               {{"Content-Disposition", "attachment; filename=\"..\\\\..\\\\report.txt\""}});
  urls.SetText(server.Url("/r"));
  form.URLsKeyDown(VK_RETURN, 0);
  Gtk::FileChooserDialog* dialog = nullptr;
  ASSERT_TRUE(RunUntil([&] {
    for (Gtk::Window* w : Gtk::Window::list_toplevels())
      if (auto* d = dynamic_cast<Gtk::FileChooserDialog*>(w); d && d->is_visible()) dialog = d;
    return dialog != nullptr;
  }));
  EXPECT_EQ(dialog->get_current_name(), "report.txt");
  EXPECT_EQ(dialog->get_action(), Gtk::FILE_CHOOSER_ACTION_SAVE);
  EXPECT_TRUE(dialog->get_do_overwrite_confirmation());
  EXPECT_EQ(dialog->get_transient_for(), &window);
  ExpectNothingElsewhere();
  dialog->response(Gtk::RESPONSE_CANCEL);
  ASSERT_TRUE(RunUntil([&] { return finished == 1; }));
  EXPECT_EQ(failures, std::vector<int>{WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER});
  ExpectNothingElsewhere();
  EXPECT_TRUE(RunUntil([&] {
    for (Gtk::Window* w : Gtk::Window::list_toplevels())
      if (dynamic_cast<Gtk::FileChooserDialog*>(w)) return false;
    return true;
  }));
}

}  // namespace
}  // namespace yikes::test
