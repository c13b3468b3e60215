// Responses the engine cannot show are saved where the user says, and only
// there; nothing is written before the answer, nothing stays after a
// cancel or a failure, and no existing file is lost without the user's word.
// One download a user's action, one question at a time; the downloads
// window follows each placed one to its end.
#include <glib/gstdio.h>
#include <sys/mount.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>

#include "browser/EngineContext.h"
#include "browser/FileDownload.h"
#include "core/DownloadText.h"
#include "page/DownloadsWindow.h"
#include "page/PopupWindow.h"
#include "tests/GtkTestKit.h"
#include "tests/RobustFixture.h"
#include "tests/SlowFile.h"

namespace yikes::test {
namespace {

// GLib returns null when the user has no download folder configured, so there is a fallback under
// the home folder. The string GLib returns belongs to GLib and is not freed here.
std::string DownloadFolder() {
  const char* dir = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
  return dir ? dir : std::string(g_get_home_dir()) + "/Downloads";
}

// The fixture puts a recorder in place of the save dialog: each question is noted and its answer
// kept in `pending`, so that a test decides when and how to reply. Separately it listens to the
// engine's own download signals, which gives the tests a count that does not depend on the
// downloads window.
class Saving : public Browsing {
 protected:
  Saving() {
    // GLib fills in the X's and creates the folder, so each test saves into an empty one. The
    // returned name is the caller's to free.
    gchar* made = g_dir_make_tmp("yikes-save-XXXXXX", nullptr);
    folder = made;
    g_free(made);
    // The user's own download folder, to show that nothing lands there.
    g_mkdir_with_parents(downloads.c_str(), 0700);
    // Taken after the download folder is made, so that creating it does not look like something a
    // test left behind.
    home = FilesIn(g_get_home_dir());
    // Nothing is answered here. The download stays undecided until a test calls Answer, which
    // leaves time to check that no file was written in between.
    windows.Downloads.ChooseSaveFile = [this](GtkWidget* parent, const TSaveOffer& offer,
                                              TSaveAnswer answer) {
      parents.push_back(parent);
      offered.push_back(offer.Name);
      sites.push_back(offer.Site);
      offers.push_back(offer);
      pending = std::move(answer);
    };
    // Connected to the shared context rather than to one view, so downloads of popup windows and
    // of a second browser in a test are tracked as well.
    Started = g_signal_connect(SharedWebContext(), "download-started",
                               G_CALLBACK(+[](WebKitWebContext*, WebKitDownload* d, gpointer self) {
                                 static_cast<Saving*>(self)->Track(d);
                               }),
                               this);
  }
  ~Saving() override {
    // The context is shared and the handler holds a pointer to this fixture, so it has to go
    // before the fixture does.
    g_signal_handler_disconnect(SharedWebContext(), Started);
    // g_rmdir removes only an empty folder, so the files go first.
    for (const std::string& name : FilesIn(folder)) g_unlink((folder + "/" + name).c_str());
    g_rmdir(folder.c_str());
  }

  // WebKit emits "finished" after "failed" too, so `finished` counts every download that is over,
  // however it ended, while `failures` holds the error codes of those that went wrong, in order. A
  // success therefore shows as one more finished and no new failure.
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
    // The sizes are added up over all downloads. A test that waits for the bytes of one transfer
    // sets `received` to zero first.
    g_signal_connect(download, "received-data",
                     G_CALLBACK(+[](WebKitDownload*, guint64 n, gpointer s) {
                       static_cast<Saving*>(s)->received += n;
                     }),
                     this);
  }

  // Types the address of something to save and waits for the question.
  void Offer(const std::string& url) {
    // Typing the address and pressing Enter makes the download the user's own, so it leads to a
    // question and not to the bar for a page's own files.
    urls.SetText(url);
    form.URLsKeyDown(VK_RETURN, 0);
    ASSERT_TRUE(RunUntil([&] { return pending != nullptr; }));
  }
  void Answer(std::optional<TSaveChoice> choice) {
    // Moved out and cleared before the call, so that a question raised during the answer is kept,
    // and so that the next wait for `pending` does not see the old one. The explicit null is
    // needed because a moved-from function need not be empty.
    TSaveAnswer answer = std::move(pending);
    pending = nullptr;
    answer(std::move(choice));
  }
  std::string In(const std::string& name) const { return folder + "/" + name; }
  // A round trip through the network process, which writes the downloads:
  // a file it was told to write before exists once this returns.
  void NetworkRoundTrip() {
    bool done = false;
    // The cookies themselves do not matter. The request is there for its reply, which shows that
    // the network process has worked through to it.
    webkit_website_data_manager_fetch(
        webkit_web_view_get_website_data_manager(browser.View()), WEBKIT_WEBSITE_DATA_COOKIES,
        nullptr,
        [](GObject* manager, GAsyncResult* result, gpointer done) {
          // The list and its elements belong to the caller, so both are released before the flag
          // is set.
          GList* data = webkit_website_data_manager_fetch_finish(
              WEBKIT_WEBSITE_DATA_MANAGER(manager), result, nullptr);
          g_list_free_full(data, reinterpret_cast<GDestroyNotify>(webkit_website_data_unref));
          *static_cast<bool*>(done) = true;
        },
        &done);
    ASSERT_TRUE(RunUntil([&] { return done; }));
  }
  // "127.0.0.1:PORT", the server as the user would know it.
  std::string Site() const { return server.Url("").substr(std::string("http://").size()); }
  // The row of the `n`th download placed, once it is in the window.
  TDownloadRow* Row(size_t n) {
    // Stays null when the wait runs out, so callers check the result before they use the row.
    TDownloadRow* row = nullptr;
    EXPECT_TRUE(RunUntil([&] {
      TDownloadsWindow* window = windows.Downloads.Window();
      // `n` is an index, so more than `n` rows must exist: the first download, Row(0), needs one.
      // The window itself may not exist before the first file is placed.
      if (window == nullptr || window->Rows().size() <= n) return false;
      row = window->Rows()[n];
      return window->get_visible();
    }));
    return row;
  }
  // Nothing landed in the user's folders on its own.
  void ExpectNothingElsewhere() const {
    // The download folder must be empty, while the home folder is compared with the listing taken
    // at the start, since it may hold files of its own.
    EXPECT_EQ(FilesIn(downloads), Strings{});
    EXPECT_EQ(FilesIn(g_get_home_dir()), home);
  }

  std::string folder;
  // Initialized before the constructor's body runs, which creates this folder.
  const std::string downloads = DownloadFolder();
  Strings home;
  std::vector<GtkWidget*> parents;
  Strings offered;
  Strings sites;
  std::vector<TSaveOffer> offers;
  // The answer to the open question, or null when none is open. Tests wait for it to become set,
  // so it must be emptied by Answer before the next question.
  TSaveAnswer pending;
  gulong Started = 0;
  // When the two are equal, no download that the engine started is still open. Tests use this
  // where they cannot know how many there will be.
  int started = 0, finished = 0;
  guint64 received = 0;
  std::vector<int> failures;
};

// The marked start and end make a file that was cut at either side differ visibly. The length is 8
// + 5000 + 4 = 5012 bytes.
const std::string Payload = "payload:" + std::string(5000, '#') + ":end";

TEST_F(Saving, WhatCannotBeShownIsSavedWhereTheUserSaysAndOnlyThen) {
  struct Case {
    const char* path;
    const char* contentType;
    std::map<std::string, std::string> headers;
    // The name the question must propose, which is not the name the server sent:
    // "../../.hidden/../notes.txt" loses its folders, and ".profile" loses its dot. Without a
    // Content-Disposition header the last part of the address is used.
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
    // `finished` runs on over the cases, so each one waits for one more than before and not for a
    // fixed number.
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
  // The files were saved in the order notes, unknown, profile. The listing is compared in name
  // order.
  EXPECT_EQ(FilesIn(folder), (Strings{"notes.txt", "profile", "unknown.bin"}));
  ExpectNothingElsewhere();
  // The page stays; its loads came in pairs.
  EXPECT_EQ(Title(browser.View()), "page");
  // Equal counts alone would accept "[[]]", a load that begins inside another, so the double
  // bracket is ruled out first.
  EXPECT_EQ(events.find("[["), std::string::npos);
  EXPECT_EQ(std::count(events.begin(), events.end(), '['),
            std::count(events.begin(), events.end(), ']'));
}

TEST_F(Saving, TheQuestionNamesTheSiteTheFileComesFrom) {
  server.Serve("/f", Payload, "application/x-yikes-unknown");
  // A redirect from one site to the other, so that the address typed and the address the file
  // comes from differ in their host.
  server.Handle("/moved", [&](SoupServerMessage* msg) {
    soup_server_message_set_redirect(msg, 302, server.OtherSiteUrl("/f").c_str());
  });
  struct Case {
    std::string url, site;
  };
  const Case cases[] = {{server.Url("/f"), Site()},
                        // Redirected elsewhere: the file's own site.
                        {server.Url("/moved"), server.OtherSiteUrl("").substr(7)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    Offer(c.url);
    EXPECT_EQ(sites.back(), c.site);
    Answer(std::nullopt);
  }
  // A cancelled download finishes too. Waiting for both keeps their late signals inside this test.
  ASSERT_TRUE(RunUntil([&] { return finished == 2; }));
}

TEST_F(Saving, NothingToSaveFromAnEmptyOrFailedAnswer) {
  // Builds a request handler from a status and headers. The handler keeps its own copies, because
  // the server calls it long after the arguments given here are gone.
  const auto answer = [](int status, std::map<std::string, std::string> headers) {
    return [status, headers](SoupServerMessage* msg) {
      SoupMessageHeaders* out = soup_server_message_get_response_headers(msg);
      for (const auto& [name, value] : headers)
        soup_message_headers_replace(out, name.c_str(), value.c_str());
      soup_server_message_set_status(msg, static_cast<guint>(status), nullptr);
      // HTTP allows no body with 204, so that answer stays empty. The others get one byte of a
      // type the engine cannot show, which would be a download if the status were a success.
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
    // Shows that the request did reach the server. Without this, the zero downloads below could
    // just mean that nothing was asked for.
    EXPECT_EQ(server.Hits(path), 1);
  }
  EXPECT_EQ(started, 0);
  EXPECT_EQ(offered, Strings{});
  EXPECT_EQ(Title(browser.View()), "page");
}

TEST_F(Saving, CancelOrRefusalLeavesNoFileAndKeepsTheOldOne) {
  server.Serve("/f", Payload, "application/x-yikes-unknown");
  // This file is the target of the last case and a bystander in the first two. Its text must be
  // "mine" after each of them.
  const std::string kept = In("kept.txt");
  ASSERT_TRUE(g_file_set_contents(kept.c_str(), "mine", -1, nullptr));
  struct Case {
    const char* name;
    std::optional<TSaveChoice> choice;
  };
  // Two ways of answering that must not write: the user says no, or gives a choice that cannot be
  // accepted. All of them end as a failed download.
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
  // Only the user's own cancel has its error code checked. For the two refused choices the test
  // asks just that they fail.
  EXPECT_EQ(failures[0], WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER);
  ExpectNothingElsewhere();
  // "failed" comes before "finished", so the last download may still have a signal to send when
  // the loop ends.
  ASSERT_TRUE(RunUntil([&] { return finished == 3; }));
}

TEST_F(Saving, ConfirmedOverwriteReplacesTheFile) {
  server.Serve("/f", Payload, "application/x-yikes-unknown");
  const std::string target = In("old.bin");
  ASSERT_TRUE(g_file_set_contents(target.c_str(), "old", -1, nullptr));
  Offer(server.Url("/f"));
  // The flag is the user's word to replace the file. With false the same kind of choice is
  // refused, as the test before this one shows.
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
    // The header promises 1 MiB while the handler sends 64 KiB, so the engine knows that the file
    // is not complete when the connection ends.
    soup_message_headers_set_content_length(headers, 1 << 20);
    const std::string part(64 * 1024, 'p');
    soup_message_body_append(soup_server_message_get_response_body(msg), SOUP_MEMORY_COPY,
                             part.data(), part.size());
    soup_server_message_set_status(msg, 200, nullptr);
    // The extra reference keeps the message usable after the handler has returned. It is released
    // further down, once the connection has been cut.
    open = static_cast<SoupServerMessage*>(g_object_ref(msg));
  });
  const std::string old = In("old.bin");
  ASSERT_TRUE(g_file_set_contents(old.c_str(), "old", -1, nullptr));
  // Both kinds of target: a name that is still free, and an existing file the user agreed to
  // replace. Even with that consent the old content must survive a transfer that does not
  // complete.
  const TSaveChoice choices[] = {{In("new.bin"), false}, {old, true}};
  for (const TSaveChoice& choice : choices) {
    SCOPED_TRACE(choice.Path);
    const int before = finished;
    // Without the reset, the bytes of the first round would satisfy the second round's wait before
    // its transfer had begun.
    received = 0;
    Offer(server.Url("/big"));
    Answer(choice);
    ASSERT_TRUE(RunUntil([&] { return received > 0; }));
    ASSERT_NE(open, nullptr);
    // The server goes away in the middle of the file.
    GIOStream* connection = soup_server_message_steal_connection(open);
    // A stolen connection no longer belongs to the server, so the test closes and releases it.
    // Closing it is what the engine sees as the break.
    g_io_stream_close(connection, nullptr, nullptr);
    g_object_unref(connection);
    g_object_unref(open);
    // Cleared so that the check in the next round proves that the handler ran again.
    open = nullptr;
    ASSERT_TRUE(RunUntil([&] { return finished == before + 1; }));
    ASSERT_EQ(failures.size(), static_cast<size_t>(before + 1));
    // The reason must be the broken connection and not a cancel, since the row words the two
    // differently.
    EXPECT_NE(failures.back(), WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER);
    EXPECT_EQ(FilesIn(folder), Strings{"old.bin"});
    EXPECT_EQ(Contents(old), "old");
    // The window says why, and that nothing was kept.
    TDownloadRow* row = Row(static_cast<size_t>(before));
    ASSERT_NE(row, nullptr);
    const std::string status = row->StatusLabel().get_text();
    // rfind with position 0 matches only at the start of the text, so this is a test for the
    // prefix.
    EXPECT_EQ(status.rfind("Ошибка: связь с сайтом прервалась", 0), 0u) << status;
    EXPECT_NE(status.find("Файл не сохранён"), std::string::npos) << status;
    EXPECT_FALSE(row->CancelButton().get_visible());
    EXPECT_FALSE(row->OpenButton().get_visible());
  }
  EXPECT_EQ(errors, 0);
}

TEST_F(Saving, RealDialogOffersTheSafeNameOverTheWindow) {
  // Puts the real dialog in place of the fixture's recorder. `pending` is then not set, so the
  // address is typed here by hand instead of through Offer, which would wait for it.
  windows.Downloads.ChooseSaveFile = ShowSaveDialog;
  // After the C++ escapes the header holds doubled backslashes, and inside a quoted header value
  // each pair stands for one. The name sent is ..\..\report.txt, a path in the Windows manner, of
  // which only the last part may be offered.
  server.Serve("/r", Payload, "text/plain",
               {{"Content-Disposition", "attachment; filename=\"..\\\\..\\\\report.txt\""}});
  urls.SetText(server.Url("/r"));
  form.URLsKeyDown(VK_RETURN, 0);
  Gtk::FileChooserDialog* dialog = nullptr;
  ASSERT_TRUE(RunUntil([&] {
    // The dialog is not handed to the test, so it is looked for among GTK's toplevel windows, and
    // taken only once it is visible.
    for (Gtk::Window* w : Gtk::Window::list_toplevels())
      if (auto* d = dynamic_cast<Gtk::FileChooserDialog*>(w); d && d->is_visible()) dialog = d;
    return dialog != nullptr;
  }));
  EXPECT_EQ(dialog->get_current_name(), "report.txt");
  EXPECT_EQ(dialog->get_action(), Gtk::FILE_CHOOSER_ACTION_SAVE);
  EXPECT_TRUE(dialog->get_do_overwrite_confirmation());
  EXPECT_EQ(dialog->get_title(), "Сохранить файл «report.txt» с сайта " + Site());
  // Said in the body too, where no window manager hides it.
  Gtk::Label* body = nullptr;
  // A std::function and not a plain lambda, because it calls itself for the children of each
  // container.
  std::function<void(Gtk::Widget&)> find = [&](Gtk::Widget& widget) {
    if (widget.get_name() == "SaveQuestionText") body = dynamic_cast<Gtk::Label*>(&widget);
    if (auto* container = dynamic_cast<Gtk::Container*>(&widget))
      for (Gtk::Widget* child : container->get_children()) find(*child);
  };
  find(*dialog);
  ASSERT_NE(body, nullptr);
  EXPECT_TRUE(body->get_mapped());
  // The description depends on the system's type database and language, so the expected text asks
  // GLib for it too. The result is the caller's to free.
  gchar* type = g_content_type_get_description("text/plain");
  EXPECT_EQ(body->get_text(), "Файл: report.txt\nТип: " + std::string(type) + "\nРазмер: " +
                                  FormatSize(Payload.size()) + "\nС сайта: " + Site());
  g_free(type);
  EXPECT_EQ(dialog->get_transient_for(), &window);
  ExpectNothingElsewhere();
  dialog->response(Gtk::RESPONSE_CANCEL);
  ASSERT_TRUE(RunUntil([&] { return finished == 1; }));
  EXPECT_EQ(failures, std::vector<int>{WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER});
  ExpectNothingElsewhere();
  // Here hidden dialogs count as well, unlike in the search above: the dialog must be destroyed
  // after the answer, not just put out of sight.
  EXPECT_TRUE(RunUntil([&] {
    for (Gtk::Window* w : Gtk::Window::list_toplevels())
      if (dynamic_cast<Gtk::FileChooserDialog*>(w)) return false;
    return true;
  }));
}

TEST_F(Saving, TheWindowFollowsADownloadFromItsFirstBytesToItsEnd) {
  struct Case {
    const char* name;
    bool chunked;  // no length told: no total, a bar that pulses
  };
  const Case cases[] = {{"known.txt", false}, {"unknown.txt", true}};
  // Each case adds one row to the same window, so the index of the case is also the index of its
  // row.
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    SlowFile file(server, c.name, c.chunked);
    Offer(server.Url(file.Path));
    EXPECT_EQ(sites.back(), Site());
    // A size of 0 stands for a length the server did not tell.
    EXPECT_EQ(offers.back().Size, c.chunked ? 0 : SlowFile::Total);
    EXPECT_NE(offers.back().Type, "");
    Answer(TSaveChoice{In(c.name), false});
    TDownloadRow* row = Row(i);
    ASSERT_NE(row, nullptr);
    TDownloadsWindow& window = *windows.Downloads.Window();
    EXPECT_EQ(window.get_title(), "Загрузки");
    // The window grows with its rows: each one in full view.
    EXPECT_TRUE(RunUntil([&] {
      for (TDownloadRow* r : window.Rows()) {
        // `y` starts at -1, so a position that was not filled in fails the test. A row is in full
        // view when its top is not above the window and its bottom is not below it.
        int x = 0, y = -1;
        if (!r->get_mapped() || !r->translate_coordinates(window, 0, 0, x, y) || y < 0 ||
            y + r->get_allocated_height() > window.get_allocated_height())
          return false;
      }
      return true;
    }));
    EXPECT_EQ(row->NameLabel().get_text(), c.name);
    EXPECT_EQ(row->SiteLabel().get_text(), "с сайта " + Site());
    EXPECT_TRUE(row->CancelButton().get_visible());
    EXPECT_FALSE(row->OpenButton().get_visible());
    EXPECT_FALSE(row->FolderButton().get_visible());
    const uint64_t total = c.chunked ? 0 : SlowFile::Total;
    // Reads the label again at each call, because the text changes while the waits below run.
    const auto status = [&] { return std::string(row->StatusLabel().get_text()); };
    const auto shows = [&](uint64_t done) {
      // Compares only the beginning, since the speed and the time left may follow the progress.
      return status().rfind(FormatProgress(done, total), 0) == 0;
    };
    // The first piece comes with the request, without a call to Send. A file has three pieces, so
    // the bar stands at a third here and at two thirds after the next one. With no known total the
    // fraction stays 0.
    ASSERT_TRUE(RunUntil([&] { return shows(SlowFile::Piece); })) << status();
    EXPECT_NEAR(row->Bar().get_fraction(), c.chunked ? 0.0 : 1.0 / 3, 1e-9);
    // Measured over a second and more: the speed, while the transfer waits.
    ASSERT_TRUE(RunUntil([&] { return status().find("/с") != std::string::npos; })) << status();
    file.Send();
    // The time left can be worked out only from a known total, so it is waited for in that case
    // alone, and must be missing in the other.
    ASSERT_TRUE(RunUntil([&] {
      return shows(2 * SlowFile::Piece) &&
             (c.chunked || status().find(", осталось ") != std::string::npos);
    })) << status();
    EXPECT_EQ(status().find("осталось") == std::string::npos, c.chunked) << status();
    EXPECT_NEAR(row->Bar().get_fraction(), c.chunked ? 0.0 : 2.0 / 3, 1e-9);
    file.Send();
    ASSERT_TRUE(RunUntil([&] { return row->Job().State() == TFileDownload::TState::Done; }));
    EXPECT_EQ(status(), "Загрузка завершена, 24,0 КБ");
    // The bar is full at the end even for the file whose length was not told.
    EXPECT_EQ(row->Bar().get_fraction(), 1.0);
    EXPECT_FALSE(row->CancelButton().get_visible());
    EXPECT_TRUE(row->OpenButton().get_visible());
    EXPECT_TRUE(row->FolderButton().get_visible());
    EXPECT_EQ(Contents(In(c.name)), file.Sent);
  }
  EXPECT_EQ(FilesIn(folder), (Strings{"known.txt", "unknown.txt"}));
  EXPECT_EQ(errors, 0);
}

TEST_F(Saving, CancelInTheWindowStopsTheTransferAndLeavesNoFile) {
  // The same cancel by mouse and by keyboard. The two rounds use the same file name, so the second
  // also shows that the first left nothing in its way.
  const char* ways[] = {"click", "space on the focused button"};
  for (size_t i = 0; i < std::size(ways); ++i) {
    SCOPED_TRACE(ways[i]);
    SlowFile file(server, "stopped.txt", false);
    Offer(server.Url(file.Path));
    Answer(TSaveChoice{In("stopped.txt"), false});
    // The cancelled row of the first round stays in the window, so the second round's row is at
    // index 1.
    TDownloadRow* row = Row(i);
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(RunUntil([&] { return row->Job().Received() == SlowFile::Piece; }));
    // Written so far: a part file, not yet under the name.
    NetworkRoundTrip();
    const Strings written = FilesIn(folder);
    // An empty listing would let the loop below pass without checking a single name.
    ASSERT_FALSE(written.empty());
    for (const std::string& name : written)
      EXPECT_TRUE(name.starts_with("stopped.txt.") && name.find(".part") != std::string::npos)
          << name;
    const size_t before = failures.size();
    if (i == 0) {
      ClickButton(row->CancelButton());
    } else {
      row->CancelButton().grab_focus();
      PressKey(GTK_WIDGET(row->CancelButton().gobj()), GDK_KEY_space);
    }
    ASSERT_TRUE(RunUntil([&] { return failures.size() == before + 1; }));
    EXPECT_EQ(failures.back(), WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER);
    // A write still under way in the network process would be done after this, so an empty folder
    // now means that nothing more is coming.
    NetworkRoundTrip();
    EXPECT_EQ(FilesIn(folder), Strings{});
    EXPECT_EQ(row->StatusLabel().get_text(), "Отменено");
    EXPECT_FALSE(row->CancelButton().get_visible());
    EXPECT_FALSE(row->OpenButton().get_visible());
  }
  ExpectNothingElsewhere();
  EXPECT_EQ(errors, 0);
}

// Answers `path` with an attachment only after `ms`: a report being made, a
// slow network.
void ServeLate(RobustServer& server, const std::string& path, int ms) {
  // `ms` is captured by value, because the handler runs after ServeLate has returned.
  server.Handle(path, [ms](SoupServerMessage* msg) {
    SoupMessageHeaders* headers = soup_server_message_get_response_headers(msg);
    soup_message_headers_set_content_type(headers, "text/plain", nullptr);
    soup_message_headers_replace(headers, "Content-Disposition",
                                 "attachment; filename=\"report.txt\"");
    soup_server_message_set_status(msg, 200, nullptr);
    soup_message_body_append(soup_server_message_get_response_body(msg), SOUP_MEMORY_COPY,
                             Payload.data(), Payload.size());
    // The whole answer is prepared first and then held back, headers included, so the engine
    // cannot tell before the timer fires that this will be a download.
    soup_server_message_pause(msg);
    // The timer owns a reference to the message, taken in its last argument. The callback gives it
    // back after resuming the message and returns G_SOURCE_REMOVE, so it runs once.
    g_timeout_add(
        ms,
        [](gpointer m) -> gboolean {
          soup_server_message_unpause(SOUP_SERVER_MESSAGE(m));
          g_object_unref(m);
          return G_SOURCE_REMOVE;
        },
        g_object_ref(msg));
  });
}

TEST_F(Saving, WhatTheUserAskedForIsAskedForHoweverLongTheServerTakes) {
  ServeLate(server, "/late3", 3000);
  ServeLate(server, "/late30", 30000);
  server.Serve("/data", "exported", "text/plain");
  ServeLate(server, "/slowdata", 2000);
  // An export: the data fetched, then saved as a file the page builds.
  server.Serve("/",
               "<title>files</title><body style='margin:0'>"
               "<a href='/late3' style='display:block;height:50px'>3 s</a>"
               "<a href='/late30' style='display:block;height:50px'>30 s</a>"
               "<button style='display:block;height:50px;width:100%' onclick=\""
               "fetch('/slowdata').then(r => r.blob()).then(b => {"
               "const a = document.createElement('a');"
               "a.href = window.URL.createObjectURL(b); a.download = 'export.txt';"
               "document.body.append(a); a.click(); })\">export</button>");
  // The body has no margin and its three items are 50 pixels high, so y = 25, 75 and 125 hit the
  // middle of the first link, the second link and the button.
  const struct {
    const char* name;
    double y;  // where the click goes; < 0 to type `typed`
    const char* typed;
    const char* offered;  // the question's file
    // Longer than the server's delay in each case, for example 40 s for the answer that takes 30
    // s. The fixture's usual wait is not relied on here.
    int waitMs;
  } cases[] = {
      {"a link answered after 3 s", 25, nullptr, "report.txt", 10000},
      {"a link answered after 30 s", 75, nullptr, "report.txt", 40000},
      {"a typed address answered after 3 s", -1, "/late3", "report.txt", 10000},
      {"a click that fetches for 2 s, then a blob", 125, nullptr, "export.txt", 10000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts on a freshly opened page, so that the action of one case cannot stand
    // behind the download of another.
    Open(server.Url("/"));
    if (c.y >= 0) {
      ClickAt(browser.Widget(), 20, c.y);
    } else {
      urls.SetText(server.Url(c.typed));
      form.URLsKeyDown(VK_RETURN, 0);
    }
    ASSERT_TRUE(RunUntil([&] { return pending != nullptr; }, c.waitMs));
    EXPECT_EQ(offered.back(), c.offered);
    // The download counts as the user's: it goes straight to the question and is not held on the
    // bar, even where a script started it seconds after the click.
    EXPECT_TRUE(page.DownloadBars().Bars().empty());
    Answer(TSaveChoice{In(c.offered), false});
    ASSERT_TRUE(RunUntil([&] { return finished == started; }));
    EXPECT_TRUE(g_file_test(In(c.offered).c_str(), G_FILE_TEST_EXISTS));
    // Three cases save report.txt and none gives leave to replace a file, so a copy left here
    // would make the next case fail.
    g_unlink(In(c.offered).c_str());
  }
  ExpectNothingElsewhere();
  EXPECT_EQ(errors, 0);
}

TEST_F(Saving, APagesOwnDownloadsWaitOnOneBarASiteUntilTheUserChooses) {
  server.Serve("/f", Payload, "text/plain",
               {{"Content-Disposition", "attachment; filename=\"f.txt\""}});
  server.Serve("/other", "<title>other</title>");
  // No click or key of the user's: thirty files the page asks for on its own.
  server.Serve("/flood",
               "<title>flood</title><script>onload = () => { let n = 0;"
               "const t = setInterval(() => { const a = document.createElement('a');"
               "a.href = '/f?' + n; a.download = ''; document.body.append(a); a.click();"
               "if (++n == 30) { clearInterval(t); document.title = 'sent' } }, 30) }</script>");
  // The page goes to the file by itself 50 ms after it has loaded, with no action of the user's
  // behind it.
  server.Serve("/one",
               "<title>one</title><script>onload = () => setTimeout(() => "
               "location.href = '/f', 50)</script>");
  // Null unless there is exactly one bar. A second bar for the same site would therefore make the
  // waits below run out.
  const auto bar = [&]() -> TDownloadBars::TBar* {
    const auto bars = page.DownloadBars().Bars();
    return bars.size() == 1 ? bars.front() : nullptr;
  };
  // The round trip comes first, so that a file being written would already be in the listings.
  // Each call also checks that no question has been asked so far in the test.
  const auto nothingWritten = [&] {
    NetworkRoundTrip();
    EXPECT_EQ(FilesIn(folder), Strings{});
    ExpectNothingElsewhere();
    EXPECT_TRUE(offered.empty()) << "no question unasked";
  };

  Open(server.Url("/flood"));
  // The engine may drop one of two navigations that come too close (more
  // of them on a busy machine); the bar counts every file that came.
  ASSERT_TRUE(RunUntil([&] { return Title(browser.View()) == "sent" && bar() != nullptr; }));
  NetworkRoundTrip();
  ASSERT_TRUE(RunUntil([&] { return bar()->Text().find("f.txt") != std::string::npos; }));
  // Every file sent has come: none for half a second.
  for (int seen = -1; seen != started;) {
    // The condition is never true, so this just lets the main loop run for half a second. The loop
    // ends once such a pause has brought no new download.
    seen = started;
    RunUntil([] { return false; }, 500);
  }
  // Half of the thirty is enough, as the engine may drop some of them. The exact number is checked
  // against the bar's text instead.
  EXPECT_GE(started, 15);
  for (const std::string& said :
       {"Сайт " + Site() + " ", "файлы: " + std::to_string(started) + ".", std::string("«f.txt»")})
    EXPECT_NE(bar()->Text().find(said), std::string::npos) << bar()->Text();
  SaveScreenshot("download-bar");
  nothingWritten();
  // The user goes elsewhere: the bar goes, and the files it held.
  Open(server.Url("/other"));
  EXPECT_EQ(page.DownloadBars().Bars().size(), 0u);
  // Dropping the bar must also end the downloads it held, and each of them then counts as
  // finished.
  ASSERT_TRUE(RunUntil([&] { return finished == started; }));
  nothingWritten();

  // «Не сохранять»: nothing.
  Open(server.Url("/one"));
  ASSERT_TRUE(RunUntil(
      [&] { return bar() != nullptr && bar()->Text().find("f.txt") != std::string::npos; }));
  // The navigation turned into a download, so the page that asked for it is still the one shown.
  EXPECT_EQ(Title(browser.View()), "one");
  ClickButton(bar()->SkipButton());
  ASSERT_TRUE(RunUntil([&] { return finished == started && page.DownloadBars().Bars().empty(); }));
  nothingWritten();

  // «Сохранить…»: the question, then the file where the user says.
  Open(server.Url("/one"));
  ASSERT_TRUE(RunUntil(
      [&] { return bar() != nullptr && bar()->Text().find("f.txt") != std::string::npos; }));
  nothingWritten();
  ClickButton(bar()->SaveButton());
  ASSERT_TRUE(RunUntil([&] { return pending != nullptr; }));
  // The whole list is compared, so this is the first and only question of the test, in spite of
  // all the files before it.
  EXPECT_EQ(offered, Strings{"f.txt"});
  EXPECT_TRUE(page.DownloadBars().Bars().empty());
  Answer(TSaveChoice{In("f.txt"), false});
  ASSERT_TRUE(RunUntil([&] { return finished == started; }));
  EXPECT_EQ(Contents(In("f.txt")), Payload);
  EXPECT_EQ(errors, 0);
}

TEST_F(Saving, OneDownloadAUserActionOneQuestionAtATime) {
  server.Serve("/f", Payload, "text/plain",
               {{"Content-Disposition", "attachment; filename=\"f.txt\""}});
  // A click in the upper 100 pixels follows the first link and also starts a timer that goes to
  // the file again after 1.5 s. `window.late` lets that happen once for the page, and the height
  // check keeps the second link out of it, so later clicks each cause one download.
  server.Serve(
      "/",
      "<title>files</title><body style='margin:0'>"
      "<a href='/f' style='display:block;height:100px'>file</a>"
      "<a href='/f' target='_blank' style='display:block;height:100px'>window</a>"
      "<script>document.body.onclick = e => {"
      "if (e.clientY < 100 && !window.late) window.late = setTimeout(() => location.href = '/f',"
      "1500) }</script>");
  Open(server.Url("/"));

  // A click on a link: asked, saved. The page's second file after the same
  // click is none of the user's: held on the bar.
  ClickAt(browser.Widget(), 50, 50);
  ASSERT_TRUE(RunUntil([&] { return pending != nullptr; }));
  Answer(TSaveChoice{In("f.txt"), false});
  // The first download is the link's and the second the timer's. One click pays for one file, so
  // the second waits on the bar.
  ASSERT_TRUE(RunUntil([&] { return started == 2 && page.DownloadBars().Bars().size() == 1; }));
  EXPECT_EQ(offered.size(), 1u);
  ClickButton(page.DownloadBars().Bars().front()->SkipButton());
  ASSERT_TRUE(RunUntil([&] { return finished == 2; }));

  // The next click is asked again; another while that question is open is not.
  ClickAt(browser.Widget(), 50, 50);
  ASSERT_TRUE(RunUntil([&] { return pending != nullptr; }));
  // The open question keeps its own download from finishing. The one that finishes next is
  // therefore the second click's, ended without a question.
  const int before = finished;
  ClickAt(browser.Widget(), 50, 50);
  ASSERT_TRUE(RunUntil([&] { return finished >= before + 1; }));
  // Cancels the question that the first of the two clicks raised. After that no download may be
  // left open.
  Answer(std::nullopt);
  ASSERT_TRUE(RunUntil([&] { return finished == started; }));

  // A link to a file in a window of its own: the click's download is the window's.
  ClickAt(browser.Widget(), 50, 150);
  ASSERT_TRUE(RunUntil([&] { return pending != nullptr; }));
  ASSERT_EQ(windows.Popups.Windows().size(), 1u);
  // The question has to appear over the new window's browser, because the click's right to a
  // download went there with the link.
  EXPECT_EQ(parents.back(), windows.Popups.Windows().back()->Browser().Widget());
  Answer(TSaveChoice{In("f2.txt"), false});
  // Waits for the content and not for a count of finished downloads, so the test goes on only when
  // the file is complete under its final name.
  ASSERT_TRUE(RunUntil([&] { return Contents(In("f2.txt")) == Payload; }));

  EXPECT_EQ(FilesIn(folder), (Strings{"f.txt", "f2.txt"}));
  EXPECT_EQ(Contents(In("f2.txt")), Payload);
  ExpectNothingElsewhere();
  EXPECT_EQ(Title(browser.View()), "files");
  EXPECT_EQ(errors, 0);
}

TEST_F(Saving, ABrowserThatGoesStopsItsDownloadsAndLeavesNoFile) {
  // The two moments differ in what has to be undone: while asking there is only a question whose
  // answer may still come, while running there is a part of the file on disk.
  const char* stages[] = {"while asking", "while running"};
  for (size_t i = 0; i < std::size(stages); ++i) {
    SCOPED_TRACE(stages[i]);
    SlowFile file(server, "slow.txt", false);
    Gtk::Window otherWindow;
    // Another main window: its browser, its windows and its page area.
    struct Other {
      // The order matters, since each member is built from those above it: the services from the
      // browser's route, the windows from the services, the page area from all of them.
      // Destruction runs the other way, so no member outlives what it refers to.
      TWebBrowser browser;
      TProcessServices shared{browser.Route()};
      TPageWindows windows{shared};
      Gtk::Box holder{Gtk::ORIENTATION_VERTICAL};
      TPageArea page{browser, holder, windows};
    };
    auto other = std::make_unique<Other>();
    // The same recorder serves the second window, so Answer and `pending` work for its downloads
    // too.
    other->windows.Downloads.ChooseSaveFile = windows.Downloads.ChooseSaveFile;
    other->browser.OnError = browser.OnError;
    otherWindow.add(other->holder);
    otherWindow.show_all();
    const size_t before = failures.size();
    other->browser.Navigate(server.Url(file.Path));
    ASSERT_TRUE(RunUntil([&] { return pending != nullptr; }));
    const bool running = i == 1;
    if (running) {
      Answer(TSaveChoice{In("slow.txt"), false});
      ASSERT_TRUE(RunUntil([&] {
        TDownloadsWindow* window = other->windows.Downloads.Window();
        // Each round has a new downloads window, so its row is the first one in both.
        return window && !window->Rows().empty() && window->Rows()[0]->Job().Received() > 0;
      }));
      NetworkRoundTrip();
      // Proves that there is a part file to remove. Otherwise the empty folder below would show
      // nothing.
      ASSERT_FALSE(FilesIn(folder).empty());
    }
    // Takes the page area's box out of the GTK window before the box is destroyed with the rest.
    otherWindow.remove();
    other.reset();
    // Gone at once, before the engine has a word to say.
    EXPECT_EQ(FilesIn(folder), Strings{});
    // An answer after the window went writes nothing.
    if (!running) Answer(TSaveChoice{In("slow.txt"), false});
    // The failure is still seen although the browser is gone, because the fixture listens on the
    // shared context.
    ASSERT_TRUE(RunUntil([&] { return failures.size() == before + 1; }));
    EXPECT_EQ(failures.back(), WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER);
    NetworkRoundTrip();
    EXPECT_EQ(FilesIn(folder), Strings{});
  }
  ExpectNothingElsewhere();
  EXPECT_EQ(errors, 0);
}

// A handler of the test's own for text files and folders, the desktop's
// default in the test's XDG folders; it writes down each URI it is given.
struct FakeOpener {
  std::string output;
  // Writes a script, a desktop entry that runs it, and the list that makes this entry the default,
  // all into the XDG folders of the test. Opening a file or a folder through the desktop then ends
  // in a line of `output`, which a test can read.
  FakeOpener() {
    const std::string data = g_get_user_data_dir(), config = g_get_user_config_dir();
    const std::string script = data + "/fake-open.sh";
    output = data + "/opened.txt";
    g_mkdir_with_parents((data + "/applications").c_str(), 0700);
    g_mkdir_with_parents(config.c_str(), 0700);
    // The unnamed stream is closed at the end of the statement, so the script is complete before
    // its mode is changed. It appends, so several openings give several lines in their order.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << output << "'\n";
    // The desktop entry runs the script directly, so it must be executable.
    g_chmod(script.c_str(), 0700);
    std::ofstream(data + "/applications/fake-open.desktop")
        << "[Desktop Entry]\nType=Application\nName=Fake Opener\nExec=" << script
        << " %u\nMimeType=text/plain;inode/directory;\n";
    std::ofstream(config + "/mimeapps.list")
        << "[Default Applications]\ntext/plain=fake-open.desktop\n"
           "inode/directory=fake-open.desktop\n";
  }
  Strings Opened() const {
    Strings lines;
    // Before the first opening there is no such file. The stream then fails to open and the result
    // is an empty list, which is what a waiting test expects.
    std::ifstream in(output);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

TEST_F(Saving, ADoneDownloadOpensTheFileOrItsFolderThroughTheDesktop) {
  // Never the desktop of whoever runs the tests.
  if (g_getenv("YIKES_ISOLATED") == nullptr) GTEST_SKIP() << "sets default handlers";
  FakeOpener opener;
  server.Serve("/done", Payload, "text/plain",
               {{"Content-Disposition", "attachment; filename=\"done.txt\""}});
  Offer(server.Url("/done"));
  Answer(TSaveChoice{In("done.txt"), false});
  TDownloadRow* row = Row(0);
  ASSERT_NE(row, nullptr);
  // The button is shown only when the download is done, so waiting for it also waits for the file.
  ASSERT_TRUE(RunUntil([&] { return row->OpenButton().get_mapped(); }));
  ClickButton(row->OpenButton());
  ASSERT_TRUE(RunUntil([&] { return opener.Opened().size() == 1; }));
  ClickButton(row->FolderButton());
  ASSERT_TRUE(RunUntil([&] { return opener.Opened().size() == 2; }));
  // A handler that takes paths is given the path of the same file.
  Strings opened = opener.Opened();
  for (std::string& o : opened)
    if (gchar* path = g_filename_from_uri(o.c_str(), nullptr, nullptr)) {
      // A plain path is not a URI, so GLib returns null for it and the entry stays as it is. After
      // this step both forms compare equal.
      o = path;
      g_free(path);
    }
  EXPECT_EQ(opened, (Strings{In("done.txt"), folder}));
  EXPECT_EQ(errors, 0);
}

TEST_F(Saving, AProgramFromTheWebIsNeverOpenedFromTheWindow) {
  if (g_getenv("YIKES_ISOLATED") == nullptr) GTEST_SKIP() << "sets default handlers";
  FakeOpener opener;
  struct Case {
    const char* name;
    const char* body;
    bool program;
  };
  // All five are served with the same general type, so the type from the server cannot tell
  // programs from other files. Some have an extension as a sign, some telling first bytes, and
  // notes.txt has neither.
  const Case cases[] = {
      {.name = "tool.sh", .body = "#!/bin/sh\necho hi\n", .program = true},
      {.name = "setup.desktop",
       .body = "[Desktop Entry]\nType=Application\nName=Setup\nExec=true\n",
       .program = true},
      {.name = "app.exe", .body = "MZ\x90", .program = true},
      {.name = "app.jar", .body = "PK\x03\x04", .program = true},
      {.name = "notes.txt", .body = "just text\n", .program = false},
  };
  size_t n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = std::string("/") + c.name;
    server.Serve(path, c.body, "application/octet-stream",
                 {{"Content-Disposition", std::string("attachment; filename=\"") + c.name + "\""}});
    Offer(server.Url(path));
    Answer(TSaveChoice{In(c.name), false});
    // Rows stay in the window from case to case, so `n` moves on by one for each.
    TDownloadRow* row = Row(n++);
    ASSERT_NE(row, nullptr);
    // The folder button appears for every finished download, while the open button is missing for
    // programs, so this is the one to wait for.
    ASSERT_TRUE(RunUntil([&] { return row->FolderButton().get_mapped(); }));
    EXPECT_EQ(row->OpenButton().get_visible(), !c.program);
    EXPECT_EQ(row->WarningLabel().get_visible(), c.program);
    // Its folder the user may still see.
    const size_t opened = opener.Opened().size();
    ClickButton(row->FolderButton());
    ASSERT_TRUE(RunUntil([&] { return opener.Opened().size() == opened + 1; }));
  }
  EXPECT_EQ(errors, 0);
}

TEST_F(Saving, ACutConnectionFailsTheRowInFullAndRetryCompletesItUnasked) {
  SlowFile file(server, "cut.txt", false);
  Offer(server.Url(file.Path));
  Answer(TSaveChoice{In("cut.txt"), false});
  TDownloadRow* row = Row(0);
  ASSERT_NE(row, nullptr);
  // Cut only after the first piece has arrived, so that the failure comes in the middle of the
  // file and there is something to clean up.
  ASSERT_TRUE(RunUntil([&] { return row->Job().Received() == SlowFile::Piece; }));
  EXPECT_FALSE(row->RetryButton().get_visible());
  file.Cut();
  ASSERT_TRUE(RunUntil([&] { return row->Job().State() == TFileDownload::TState::Failed; }));
  NetworkRoundTrip();
  EXPECT_EQ(FilesIn(folder), Strings{});
  // The whole reason, in Russian, wrapped rather than cut.
  Gtk::Label& status = row->StatusLabel();
  EXPECT_EQ(status.get_text(), "Ошибка: связь с сайтом прервалась. Файл не сохранён.");
  EXPECT_TRUE(status.get_line_wrap());
  EXPECT_EQ(status.get_ellipsize(), Pango::ELLIPSIZE_NONE);
  EXPECT_TRUE(row->RetryButton().get_visible());
  EXPECT_FALSE(row->OpenButton().get_visible());

  // The page's rule of one download an action is not the user's own retry.
  const size_t asked = offered.size();
  ClickButton(row->RetryButton());
  // A second request shows that the retry really went to the server, and not only that the row
  // changed its look.
  ASSERT_TRUE(RunUntil([&] { return file.Requests == 2 && row->Running(); }));
  EXPECT_FALSE(row->RetryButton().get_visible());
  EXPECT_TRUE(row->CancelButton().get_visible());
  ASSERT_TRUE(RunUntil([&] { return row->Job().Received() == SlowFile::Piece; }));
  // The retry gets its first piece with the request, like the first attempt, and needs the other
  // two to be complete.
  file.Send();
  file.Send();
  ASSERT_TRUE(RunUntil([&] { return row->Job().State() == TFileDownload::TState::Done; }));
  // The user chose the place already, so the retry asks nothing. It also goes on in the same row,
  // as the count of rows below shows.
  EXPECT_EQ(offered.size(), asked);
  EXPECT_EQ(windows.Downloads.Window()->Rows().size(), 1u);
  EXPECT_EQ(row->StatusLabel().get_text(), "Загрузка завершена, 24,0 КБ");
  // Compared with what the server sent, so bytes left over from the broken attempt would show as a
  // difference.
  EXPECT_EQ(Contents(In("cut.txt")), file.Sent);
  EXPECT_EQ(FilesIn(folder), Strings{"cut.txt"});
  ExpectNothingElsewhere();
  EXPECT_EQ(errors, 0);
}

// A file system of its own over a folder, in the tests' own mount namespace.
class Mounted {
 public:
  Mounted(const std::string& dir, const std::string& options) : Dir_(dir) {
    // Covers the folder with an empty file system in memory. This needs the right to mount, so
    // callers check Ok() before they go on.
    Ok_ = mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) == 0;
    // Options that begin with "ro" take a second call, which remounts with the read-only flag.
    // Others, such as "size=12k", are left to tmpfs itself.
    if (Ok_ && options.find("ro") == 0)
      Ok_ = mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  }
  // MNT_DETACH takes the mount out of the tree at once even if a file on it is still open, so the
  // folder underneath is back for the next case.
  ~Mounted() { umount2(Dir_.c_str(), MNT_DETACH); }
  bool Ok() const { return Ok_; }

 private:
  std::string Dir_;
  bool Ok_ = false;
};

TEST_F(Saving, AFolderThatCannotBeWrittenOrFillsUpFailsTheRowWithTheReasonAndLeavesNothing) {
  if (g_getenv("YIKES_ISOLATED") == nullptr) GTEST_SKIP() << "mounts file systems";
  struct Case {
    const char* name;
    const char* options;
    std::string reason;
  };
  const Case cases[] = {
      {"readonly.txt", "ro", "папка «" + folder + "» только для чтения"},
      // Room for a piece of the file, not for all of it.
      {"full.txt", "size=12k", "на диске не хватило места"},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    // Lives for one round of the loop. The listings of the folder in this round show the mounted
    // file system and not what lies beneath it.
    Mounted disk(folder, c.options);
    ASSERT_TRUE(disk.Ok()) << g_strerror(errno);
    SlowFile file(server, c.name, false);
    Offer(server.Url(file.Path));
    Answer(TSaveChoice{In(c.name), false});
    TDownloadRow* row = Row(i);
    ASSERT_NE(row, nullptr);
    // With a read-only folder the download can be over before any more is sent. With the small
    // disk it is still running, and the further pieces are what fills it: 12 KiB have no room for
    // the 24 KB of the whole file.
    if (row->Running()) {
      file.Send();
      file.Send();
    }
    ASSERT_TRUE(RunUntil([&] { return row->Job().State() == TFileDownload::TState::Failed; }));
    NetworkRoundTrip();
    EXPECT_EQ(row->StatusLabel().get_text(), "Ошибка: " + c.reason + ". Файл не сохранён.");
    EXPECT_TRUE(row->RetryButton().get_visible());
    EXPECT_EQ(FilesIn(folder), Strings{});
  }
  ExpectNothingElsewhere();
  EXPECT_EQ(errors, 0);
}

TEST_F(Saving, ClearDropsTheRowsThatAreOverAndKeepsTheRunningOne) {
  // The test needs one row for each way a download can stand: done, failed, cancelled and still
  // running.
  server.Serve("/done.txt", Payload, "text/plain",
               {{"Content-Disposition", "attachment; filename=\"done.txt\""}});
  SlowFile cut(server, "cut.txt", false);
  SlowFile stopped(server, "stopped.txt", false);
  SlowFile running(server, "running.txt", false);
  Offer(server.Url("/done.txt"));
  Answer(TSaveChoice{In("done.txt"), false});
  ASSERT_TRUE(RunUntil([&] { return finished == 1; }));
  TDownloadsWindow& window = *windows.Downloads.Window();
  EXPECT_FALSE(window.EmptyLabel().get_visible());
  for (SlowFile* file : {&cut, &stopped, &running}) {
    Offer(server.Url(file->Path));
    // Drops the leading slash, so "/cut.txt" is saved as "cut.txt".
    Answer(TSaveChoice{In(file->Path.substr(1)), false});
    ASSERT_TRUE(RunUntil([&] { return file->Requests == 1 && received > 0; }));
    // Cleared so that the next round waits for bytes of its own file.
    received = 0;
  }
  cut.Cut();
  // The rows stand in the order done, cut, stopped, running, so index 2 is the one to cancel.
  ClickButton(Row(2)->CancelButton());
  // The done, the cut and the cancelled download are over now. The fourth waits for its next piece
  // and cannot end by itself.
  ASSERT_TRUE(RunUntil([&] { return finished == 3; }));
  ClickButton(window.ClearButton());
  ASSERT_EQ(window.Rows().size(), 1u);
  EXPECT_EQ(window.Rows()[0]->NameLabel().get_text(), "running.txt");
  // With only a running row left there is nothing to clear, so the button is disabled until that
  // download ends.
  EXPECT_FALSE(window.ClearButton().get_sensitive());
  running.Send();
  running.Send();
  // The last two pieces complete the file, and the button coming back to life is the sign that the
  // row is over.
  ASSERT_TRUE(RunUntil([&] { return window.ClearButton().get_sensitive(); }));
  ClickButton(window.ClearButton());
  EXPECT_EQ(window.Rows().size(), 0u);
  EXPECT_TRUE(window.EmptyLabel().get_visible());
  // Only what was saved whole is there.
  EXPECT_EQ(FilesIn(folder), (Strings{"done.txt", "running.txt"}));
  EXPECT_EQ(errors, 0);
}

}  // namespace
}  // namespace yikes::test
