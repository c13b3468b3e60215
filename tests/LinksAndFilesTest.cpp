// The main window with a page that links to other programs or asks for
// files: clicks and keys as a user's, the desktop's programs the test's own.
#include <glib/gstdio.h>
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/GLibHolders.h"
#include "core/OptionChoice.h"
#include "main/GtkMainForm.h"
#include "tests/FakeInput.h"
#include "tests/FakeMailClient.h"
#include "tests/GtkTestKit.h"
#include "tests/TestServer.h"

namespace yikes::test {
namespace {

// A page that is one link, wherever it is clicked.
std::string LinkPage(const std::string& href, const std::string& target = "") {
  return "<title>link</title><style>body{margin:0} a{position:fixed;inset:0}</style><a href='" +
         href + "' target='" + target + "'>link</a>";
}

class PageAsks : public testing::Test {
 protected:
  PageAsks() {
    // Every window as it maps, by title.
    Hook_ = g_signal_add_emission_hook(
        g_signal_lookup("map", GTK_TYPE_WIDGET), 0,
        [](GSignalInvocationHint*, guint, const GValue* params, gpointer data) -> gboolean {
          auto* object = static_cast<GObject*>(g_value_get_object(&params[0]));
          if (GTK_IS_WINDOW(object)) {
            const char* title = gtk_window_get_title(GTK_WINDOW(object));
            static_cast<std::vector<std::string>*>(data)->push_back(title ? title : "");
          }
          return TRUE;
        },
        &mapped, nullptr);
  }
  ~PageAsks() override {
    g_signal_remove_emission_hook(g_signal_lookup("map", GTK_TYPE_WIDGET), Hook_);
  }

  // Waits for the start page to end, then opens `path` as the user does.
  void Load(const std::string& path) {
    ASSERT_TRUE(RunUntil([&] { return loads.Shown() > 0 && AtRest(); }));
    const int shown = loads.Shown();
    Enter(server.Url(path));
    ASSERT_TRUE(RunUntil([&] {
      return loads.Shown() > shown && AtRest() && Uri() == server.Url(path);
    })) << Uri();
    Drain();
  }
  // Into the address box, and Enter.
  void Enter(const std::string& text) {
    Entry().grab_focus();
    Entry().set_text(text);
    SendKey(Entry(), GDK_KEY_Return);
  }
  bool AtRest() { return !webkit_web_view_is_loading(w.Browser().View()); }
  std::string Uri() {
    const char* uri = webkit_web_view_get_uri(w.Browser().View());
    return uri ? uri : "";
  }
  Gtk::Entry& Entry() { return w.URLs().Entry(); }
  Gtk::Widget& View() { return *Glib::wrap(w.Browser().Widget()); }
  std::string Eval(const std::string& script) { return EvalScript(w.Browser().View(), script); }
  // How many windows titled so have mapped.
  long Mapped(const std::string& title) const {
    return std::count(mapped.begin(), mapped.end(), title);
  }
  // Runs the loop for a while: what the page or the engine does meanwhile happens.
  static void Wait(int ms) {
    RunUntil([] { return false; }, ms);
  }

  TestServer server;
  std::unique_ptr<GtkMainForm> form = GtkMainForm::Create();
  GtkMainForm& w = *form;
  LoadWatch loads{w.Browser().View()};
  std::vector<std::string> mapped;

 private:
  gulong Hook_ = 0;
};

using LinksToPrograms = PageAsks;

// The question or message about a link, once it shows and has the keyboard;
// not `before`, which goes.
Gtk::MessageDialog* Shown(TProgramLinks& links, const Gtk::MessageDialog* before = nullptr) {
  Gtk::MessageDialog* dialog = nullptr;
  if (!RunUntil([&] {
        dialog = links.Window();
        return dialog != nullptr && dialog != before && dialog->is_active();
      }))
    return nullptr;
  Drain();
  return dialog;
}

TEST_F(LinksToPrograms, AClickedOrTypedLinkReachesTheDesktopsProgramAfterTheQuestion) {
  FakeMailClient client;
  Flush();
  const std::string address =
      "mailto:someone@example.org?subject=%D0%9F%D1%80%D0%B8%D0%B2%D0%B5%D1%82";
  server.Redirect("/go", 302, address);
  const struct {
    const char* name;
    std::string page;  // "" for the address typed in the box
    std::string title;
  } cases[] = {
      {"link", LinkPage(address), ""},
      {"link to a new window", LinkPage(address, "_blank"), ""},
      {"script on the click",
       "<title>link</title><body style='margin:0;height:100vh' "
       "onclick=\"location.href='" +
           address + "'\">",
       ""},
      {"link through a redirect", LinkPage("/go"), ""},
      {"typed", "", "Ссылка на другую программу"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = "/page" + std::to_string(++n);
    server.Serve(path, c.page.empty() ? "<title>page</title>" : c.page);
    Load(path);
    const auto visits = w.Form().History().VisitList();
    g_remove(client.output.c_str());
    if (c.page.empty()) {
      Enter(address);
    } else {
      Click(View());
    }
    Gtk::MessageDialog* question = Shown(w.PageArea().ProgramLinks());
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->get_title(), c.title.empty() ? "Ссылка со страницы 127.0.0.1" : c.title);
    EXPECT_EQ(question->property_text().get_value(), "Открыть ссылку в программе «Fake Mail»?");
    EXPECT_EQ(question->property_secondary_text().get_value(),
              "mailto:someone@example.org?subject=Привет");
    // Asked, not yet opened; the page stays, and the window records nothing
    // of it but the link to the server's redirect.
    Drain();
    EXPECT_EQ(Contents(client.output), "<none>");
    EXPECT_EQ(Uri(), server.Url(path));
    EXPECT_TRUE(w.PageWindows().Popups.Windows().empty());
    if (c.page != LinkPage("/go")) {
      EXPECT_EQ(w.Form().History().VisitList(), visits);
    }
    EXPECT_TRUE(RunUntil([&] { return Entry().get_text() == server.Url(path); }))
        << Entry().get_text();
    Click(*question->get_widget_for_response(Gtk::RESPONSE_OK));
    EXPECT_TRUE(RunUntil([&] { return Contents(client.output) == address; }))
        << Contents(client.output);
    EXPECT_EQ(w.PageArea().ProgramLinks().Window(), nullptr);
  }
}

TEST_F(LinksToPrograms, OneQuestionAClickAndOnlyYesOpens) {
  FakeMailClient client;
  Flush();
  // One click, three links clicked by the page: one question, whichever
  // the engine hands on first, and it stays.
  server.Serve("/many",
               "<title>many</title><a href='mailto:one@example.org' target=_blank></a>"
               "<a href='mailto:two@example.org' target=_blank></a>"
               "<a href='mailto:three@example.org'></a>"
               "<div style='position:fixed;inset:0' onclick=\""
               "for (const a of document.querySelectorAll('a')) a.click()\"></div>");
  Load("/many");
  Click(View());
  Gtk::MessageDialog* question = Shown(w.PageArea().ProgramLinks());
  ASSERT_NE(question, nullptr);
  const std::string asked = question->property_secondary_text().get_value();
  EXPECT_TRUE(asked == "mailto:one@example.org" || asked == "mailto:two@example.org" ||
              asked == "mailto:three@example.org")
      << asked;
  Wait(300);
  ASSERT_EQ(w.PageArea().ProgramLinks().Window(), question);
  EXPECT_EQ(question->property_secondary_text().get_value(), asked);
  EXPECT_EQ(Mapped("Ссылка со страницы 127.0.0.1"), 1);
  // «Отмена» opens nothing.
  Click(*question->get_widget_for_response(Gtk::RESPONSE_CANCEL));
  ASSERT_TRUE(RunUntil([&] { return w.PageArea().ProgramLinks().Window() == nullptr; }));
  Wait(300);
  EXPECT_EQ(Contents(client.output), "<none>");
  EXPECT_TRUE(w.PageWindows().Popups.Windows().empty());
}

TEST_F(LinksToPrograms, APagesOwnNavigationToOneOpensAndShowsNothing) {
  FakeMailClient client;
  Flush();
  // On its own, in its frame and in a window; and on a timer of its own
  // while the user clicks in it, which is no click on a link.
  server.Serve("/pushy",
               "<title>pushy</title><body style='margin:0;height:100vh'>"
               "<iframe src='mailto:frame@example.org'></iframe><script>"
               "setTimeout(() => { location.href = 'mailto:page@example.org';"
               "  open('mailto:window@example.org');"
               "  frames[0].location.href = 'tel:123' }, 100);"
               "setInterval(() => location.href = 'mailto:timer@example.org', 100);"
               "setTimeout(() => document.title = 'done', 1000)</script>");
  Load("/pushy");
  const auto visits = w.Form().History().VisitList();
  Click(View());
  ASSERT_TRUE(RunUntil([&] { return Eval("document.title") == "done"; }));
  Drain();
  EXPECT_EQ(w.PageArea().ProgramLinks().Window(), nullptr);
  EXPECT_EQ(Mapped("Ссылка со страницы 127.0.0.1"), 0);
  EXPECT_EQ(Contents(client.output), "<none>");
  EXPECT_EQ(Uri(), server.Url("/pushy"));
  EXPECT_EQ(w.Form().History().VisitList(), visits);
  EXPECT_EQ(Entry().get_text(), server.Url("/pushy"));
  EXPECT_TRUE(w.PageWindows().Popups.Windows().empty());
}

// In a process of its own, before any test registers a mail client.
TEST_F(LinksToPrograms, NoMailClientAClickedMailLinkSaysSo) {
  GAppInfo* handler = g_app_info_get_default_for_uri_scheme("mailto");
  if (handler) {
    g_object_unref(handler);
    GTEST_SKIP() << "this machine has a mail client of its own";
  }
  server.Serve("/mail", LinkPage("mailto:someone@example.org"));
  Load("/mail");
  Click(View());
  Gtk::MessageDialog* message = Shown(w.PageArea().ProgramLinks());
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->property_text().get_value(), "Для ссылок «mailto:» не задана программа");
  EXPECT_EQ(message->property_secondary_text().get_value(), "mailto:someone@example.org");
  EXPECT_EQ(Uri(), server.Url("/mail"));
  Click(*message->get_widget_for_response(Gtk::RESPONSE_CLOSE));
  EXPECT_TRUE(RunUntil([&] { return w.PageArea().ProgramLinks().Window() == nullptr; }));
}

using FilesToPages = PageAsks;

// The dialog of GType `type` the page brought up, once it shows.
GtkWindow* ShownDialog(GType type) {
  GtkWindow* shown = nullptr;
  RunUntil([&] {
    GList* tops = gtk_window_list_toplevels();
    for (GList* t = tops; t != nullptr; t = t->next)
      if (G_TYPE_CHECK_INSTANCE_TYPE(t->data, type) && gtk_widget_get_mapped(GTK_WIDGET(t->data)))
        shown = GTK_WINDOW(t->data);
    g_list_free(tops);
    return shown != nullptr;
  });
  return shown;
}

// The page's file chooser, once it shows.
GtkWindow* ShownChooser() { return ShownDialog(GTK_TYPE_FILE_CHOOSER_DIALOG); }

// Whether the page's dialog of GType `type` (its file chooser, unless said)
// closes.
bool ChooserClosed(GType type = GTK_TYPE_FILE_CHOOSER_DIALOG) {
  return RunUntil([type] {
    GList* tops = gtk_window_list_toplevels();
    bool open = false;
    for (GList* t = tops; t != nullptr; t = t->next)
      open = open || (G_TYPE_CHECK_INSTANCE_TYPE(t->data, type) &&
                      gtk_widget_get_visible(GTK_WIDGET(t->data)));
    g_list_free(tops);
    return !open;
  });
}

const char* FieldStyle =
    "<style>body{margin:0} input{position:fixed;left:0;top:0;width:100%;height:100%}</style>";

TEST_F(FilesToPages, TheChooserNamesTheSiteAndThePageGetsTheTypedFileOrKeepsItsOwn) {
  const std::string file = Glib::get_home_dir() + "/upload.txt";
  ASSERT_TRUE(g_file_set_contents(file.c_str(), "hello", -1, nullptr));
  server.Serve("/one", std::string("<title>one</title>") + FieldStyle +
                           "<input type=file id=f onchange=\"document.title = 'changed'\">");
  Load("/one");
  Click(View());
  GtkWindow* chooser = ShownChooser();
  ASSERT_NE(chooser, nullptr);
  EXPECT_STREQ(gtk_window_get_title(chooser), "Выбор файла для 127.0.0.1");
  EXPECT_STREQ(gtk_button_get_label(GTK_BUTTON(
                   gtk_dialog_get_widget_for_response(GTK_DIALOG(chooser), GTK_RESPONSE_ACCEPT))),
               "Выбрать");
  EXPECT_STREQ(gtk_button_get_label(GTK_BUTTON(
                   gtk_dialog_get_widget_for_response(GTK_DIALOG(chooser), GTK_RESPONSE_CANCEL))),
               "Отмена");
  EXPECT_FALSE(gtk_file_chooser_get_select_multiple(GTK_FILE_CHOOSER(chooser)));
  // The path typed where the chooser takes one.
  Gtk::Window& window = *Glib::wrap(chooser);
  SendKey(window, GDK_KEY_l, GDK_CONTROL_MASK);
  TypeText(window, file);
  // The chooser looks the typed file up before it takes Enter for it.
  ASSERT_TRUE(RunUntil([&] {
    return gtk_widget_get_sensitive(
        gtk_dialog_get_widget_for_response(GTK_DIALOG(chooser), GTK_RESPONSE_ACCEPT));
  }));
  SendKey(window, GDK_KEY_Return);
  ASSERT_TRUE(RunUntil([&] { return Eval("document.title") == "changed"; }));
  EXPECT_EQ(Eval("f.files.length + ' ' + f.files[0].name + ' ' + f.files[0].size"),
            "1 upload.txt 5");
  EXPECT_TRUE(ChooserClosed());

  // Cancelled, the field keeps its file.
  Eval("document.title = 'one'");
  Click(View());
  chooser = ShownChooser();
  ASSERT_NE(chooser, nullptr);
  SendKey(*Glib::wrap(chooser), GDK_KEY_Escape);
  EXPECT_TRUE(ChooserClosed());
  Drain();
  EXPECT_EQ(Eval("document.title + ' ' + f.files.length + ' ' + f.files[0].name"),
            "one 1 upload.txt");

  // A field for several files of a kind: the chooser takes several, the
  // kind offered first.
  server.Serve("/several", std::string("<title>several</title>") + FieldStyle +
                               "<input type=file id=f multiple accept='text/plain'>");
  Load("/several");
  Click(View());
  chooser = ShownChooser();
  ASSERT_NE(chooser, nullptr);
  EXPECT_STREQ(gtk_window_get_title(chooser), "Выбор файлов для 127.0.0.1");
  EXPECT_TRUE(gtk_file_chooser_get_select_multiple(GTK_FILE_CHOOSER(chooser)));
  GSList* filters = gtk_file_chooser_list_filters(GTK_FILE_CHOOSER(chooser));
  EXPECT_EQ(g_slist_length(filters), 2u);
  g_slist_free(filters);
  // The user goes elsewhere meanwhile: the chooser goes with the page.
  Load("/one");
  EXPECT_TRUE(ChooserClosed());

  // Nothing of the choice is kept after the run: the desktop's list of
  // recent files never heard of it.
  Wait(500);
  EXPECT_EQ(Contents(Glib::get_user_data_dir() + "/recently-used.xbel").find("upload.txt"),
            std::string::npos);
}

TEST_F(FilesToPages, OneChooserForEachUserActionWhateverThePageClicks) {
  // The page clicks its field at once, in a loop on the user's click, and
  // again on timers that would still count as that click.
  server.Serve("/loop",
               "<title>loop</title><style>body{margin:0;height:100vh}</style>"
               "<input type=file id=f style='display:none'>"
               "<script>setTimeout(() => f.click(), 0);"
               "document.body.onclick = () => {"
               "  for (let i = 0; i < 5; i++) f.click();"
               "  for (const ms of [500, 700, 900]) setTimeout(() => f.click(), ms) }</script>");
  Load("/loop");
  const std::string title = "Выбор файла для 127.0.0.1";
  Wait(300);
  EXPECT_EQ(Mapped(title), 0);
  for (int click = 1; click <= 2; ++click) {
    SCOPED_TRACE(click);
    Click(View());
    GtkWindow* chooser = ShownChooser();
    ASSERT_NE(chooser, nullptr);
    SendKey(*Glib::wrap(chooser), GDK_KEY_Escape);
    ASSERT_TRUE(ChooserClosed());
    Wait(1200);
    EXPECT_EQ(Mapped(title), click);
    EXPECT_EQ(Eval("f.files.length"), "0");
  }
}

// The page's colour chooser, once it shows.
GtkWindow* ShownColorChooser() { return ShownDialog(GTK_TYPE_COLOR_CHOOSER_DIALOG); }

// The colour of a chooser's swatch as a colour field gives it, "#rrggbb".
std::string Hex(const GdkRGBA& c) {
  const auto byte = [](double v) { return static_cast<int>(v * 255 + 0.5); };
  const TGString hex(g_strdup_printf("#%02x%02x%02x", byte(c.red), byte(c.green), byte(c.blue)));
  return hex.Get();
}

TEST_F(FilesToPages, AColourFieldsChooserNamesTheSiteInRussianAndGivesThePageTheColour) {
  server.Serve("/colour", std::string("<title>colour</title>") + FieldStyle +
                              "<input type=color id=c value='#123456'"
                              " onchange=\"document.title = 'changed'\">");
  Load("/colour");
  Click(View());
  GtkWindow* chooser = ShownColorChooser();
  ASSERT_NE(chooser, nullptr);
  EXPECT_STREQ(gtk_window_get_title(chooser), "Выбор цвета для 127.0.0.1");
  GtkWidget* select = gtk_dialog_get_widget_for_response(GTK_DIALOG(chooser), GTK_RESPONSE_OK);
  ASSERT_NE(select, nullptr);
  EXPECT_STREQ(gtk_button_get_label(GTK_BUTTON(select)), "Выбрать");
  EXPECT_STREQ(gtk_button_get_label(GTK_BUTTON(
                   gtk_dialog_get_widget_for_response(GTK_DIALOG(chooser), GTK_RESPONSE_CANCEL))),
               "Отмена");
  // The window behind stays free.
  EXPECT_FALSE(gtk_window_get_modal(chooser));
  SaveScreenshot("colour-chooser");

  // A colour picked in the toolkit's own chooser, then «Выбрать» clicked.
  ASSERT_TRUE(RunUntil([&] { return gtk_window_is_active(chooser); }));
  GdkRGBA picked{0.2, 0.4, 0.6, 1.0};
  gtk_color_chooser_set_rgba(GTK_COLOR_CHOOSER(chooser), &picked);
  const std::string hex = Hex(picked);
  Click(*Glib::wrap(select));
  ASSERT_TRUE(RunUntil([&] { return Eval("document.title") == "changed"; }));
  EXPECT_EQ(Eval("c.value"), hex);
  EXPECT_FALSE(gtk_widget_get_visible(GTK_WIDGET(chooser)));

  // Left open, it goes with the page.
  server.Serve("/other", "<title>other</title>");
  Load("/colour");
  Click(View());
  ASSERT_NE(ShownColorChooser(), nullptr);
  Load("/other");
  EXPECT_TRUE(ChooserClosed(GTK_TYPE_COLOR_CHOOSER_DIALOG));
}

// A page with one drop-down list across the middle of the view, where a
// click lands; its change shows in the title.
std::string SelectPage(const std::string& options, const std::string& script = "") {
  return "<meta charset=utf-8><title>select</title><style>body{margin:0} "
         "select{position:fixed;left:0;width:100%;"
         "top:calc(50% - 15px);height:30px}</style><select id=s "
         "onchange=\"document.title = 'changed ' + s.value\">" +
         options + "</select><script>" + script + "</script>";
}

// The row the list highlights, or -1.
int Highlighted(Gtk::TreeView& rows) {
  GtkTreeModel* model = nullptr;
  GtkTreeIter row;
  if (!gtk_tree_selection_get_selected(gtk_tree_view_get_selection(rows.gobj()), &model, &row))
    return -1;
  GtkTreePath* path = gtk_tree_model_get_path(model, &row);
  const int index = gtk_tree_path_get_indices(path)[0];
  gtk_tree_path_free(path);
  return index;
}

// Keys typed, once the list has had them.
void TypeKeys(std::initializer_list<guint> keys) {
  for (guint key : keys) Type(key);
  Drain();
}

// Whether row `index` is on screen in the list.
bool RowShown(Gtk::TreeView& rows, int index) {
  Gtk::TreeModel::Path first, last;
  return rows.get_visible_range(first, last) && first[0] <= index && index <= last[0];
}

class OptionLists : public PageAsks {
 protected:
  // A click on the field, and its list once it shows (that of 100,000
  // options may take a while under a loaded machine's tests).
  bool Open() {
    Click(View());
    return RunUntil([&] { return list.Window() != nullptr && list.Window()->get_mapped(); }, 60000);
  }

  TOptionList& list = w.PageArea().OptionList();
};

TEST_F(OptionLists, AHundredThousandOptionsOpenAtOnceAndKeysOrAClickPick) {
  server.Serve("/many", SelectPage("",
                                   "const o = [];"
                                   "for (let i = 0; i < 100000; i++) o.push(new Option("
                                   "'Вариант ' + i, i));"
                                   "s.append(...o); s.value = '50000'"));
  Load("/many");
  ASSERT_TRUE(Open());
  Gtk::TreeView& rows = *list.Rows();
  EXPECT_EQ(gtk_tree_model_iter_n_children(gtk_tree_view_get_model(rows.gobj()), nullptr), 100000);
  // The field's option, highlighted and on screen; the list itself within
  // the screen, a few rows high.
  EXPECT_EQ(Highlighted(rows), 50000);
  ASSERT_TRUE(RunUntil([&] { return RowShown(rows, 50000); }));
  const Gdk::Rectangle screen = w.Window().get_screen()->get_monitor_workarea(0);
  int x = 0, y = 0;
  list.Window()->get_window()->get_origin(x, y);
  EXPECT_GE(y, screen.get_y());
  EXPECT_LE(y + list.Window()->get_height(), screen.get_y() + screen.get_height());
  EXPECT_LT(list.Window()->get_height(), screen.get_height());
  SaveScreenshot("option-list");

  // Keys move and Enter picks: the page hears of it.
  TypeKeys({GDK_KEY_Down, GDK_KEY_Down, GDK_KEY_Up, GDK_KEY_Down, GDK_KEY_Down});
  EXPECT_EQ(Highlighted(rows), 50003);
  Type(GDK_KEY_Return);
  ASSERT_TRUE(RunUntil([&] { return Eval("document.title") == "changed 50003"; }))
      << Eval("document.title");
  EXPECT_EQ(list.Window(), nullptr);
  EXPECT_EQ(Eval("s.value"), "50003");

  // Escape leaves the field as it was, whatever was highlighted.
  ASSERT_TRUE(Open());
  EXPECT_EQ(Highlighted(rows), 50003);
  TypeKeys({GDK_KEY_End});
  EXPECT_EQ(Highlighted(rows), 99999);
  Type(GDK_KEY_Escape);
  EXPECT_TRUE(RunUntil([&] { return list.Window() == nullptr; }));
  Wait(300);
  EXPECT_EQ(Eval("document.title + ' ' + s.value"), "changed 50003 50003");

  // A click on a row picks it.
  ASSERT_TRUE(Open());
  TypeKeys({GDK_KEY_Home});
  ASSERT_TRUE(RunUntil([&] { return RowShown(rows, 0); }));
  Drain();
  int binX = 0, binY = 0;
  rows.convert_widget_to_bin_window_coords(rows.get_allocated_width() / 2,
                                           rows.get_allocated_height() / 2, binX, binY);
  Gtk::TreeModel::Path clicked;
  ASSERT_TRUE(rows.get_path_at_pos(binX, binY, clicked));
  Click(rows);
  const std::string value = std::to_string(clicked[0]);
  ASSERT_TRUE(RunUntil([&] { return Eval("document.title") == "changed " + value; }))
      << Eval("document.title");
  EXPECT_EQ(list.Window(), nullptr);
}

TEST_F(OptionLists, GroupsHeadTheirOptionsDisabledOnesAreSkippedAndRussianLettersFind) {
  server.Serve("/small", SelectPage("<optgroup label='Фрукты'><option>Яблоко"
                                    "<option disabled>Апельсин<option>Финик</optgroup>"
                                    "<optgroup label='Овощи'><option>Морковь"
                                    "<option>Свёкла</optgroup><option>Другое"));
  server.Serve("/other", "<title>other</title>");
  Load("/small");
  ASSERT_TRUE(Open());
  Gtk::TreeView& rows = *list.Rows();
  SaveScreenshot("option-list-groups");
  // Named for a screen reader, each row's label read out.
  AtkObject* reader = gtk_widget_get_accessible(GTK_WIDGET(rows.gobj()));
  EXPECT_EQ(atk_object_get_role(reader), ATK_ROLE_LIST);
  EXPECT_STREQ(atk_object_get_name(reader), "Варианты выбора");
  ASSERT_TRUE(ATK_IS_TABLE(reader));
  const char* labels[] = {"Фрукты", "Яблоко",  "Апельсин", "Финик",
                          "Овощи",  "Морковь", "Свёкла",   "Другое"};
  for (int i = 0; i < 8; ++i) {
    AtkObject* cell = atk_table_ref_at(ATK_TABLE(reader), i, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_STREQ(atk_object_get_name(cell), labels[i]);
    g_object_unref(cell);
  }
  // Keys step over the disabled option and the group labels, and stop at
  // the first option.
  EXPECT_EQ(Highlighted(rows), 1);
  TypeKeys({GDK_KEY_Down});
  EXPECT_EQ(Highlighted(rows), 3);
  TypeKeys({GDK_KEY_Down});
  EXPECT_EQ(Highlighted(rows), 5);
  TypeKeys({GDK_KEY_Home, GDK_KEY_Up});
  EXPECT_EQ(Highlighted(rows), 1);
  // Russian letters find a label, in either case; the keyboard's layout
  // here is Latin, so they come as the toolkit's events.
  SendKey(*list.Window(), GDK_KEY_Cyrillic_es);
  EXPECT_EQ(Highlighted(rows), 6);
  SendKey(*list.Window(), GDK_KEY_Cyrillic_EF);
  EXPECT_EQ(Highlighted(rows), 6);  // "сф": none
  Wait(TTypeAhead::TypeAheadPause / 1000 + 100);
  SendKey(*list.Window(), GDK_KEY_Cyrillic_EF);
  EXPECT_EQ(Highlighted(rows), 3);
  Type(GDK_KEY_Return);
  ASSERT_TRUE(RunUntil([&] { return Eval("document.title") == "changed Финик"; }))
      << Eval("document.title");

  // A click outside closes it as it was.
  ASSERT_TRUE(Open());
  TypeKeys({GDK_KEY_Down});
  Click(Entry());
  EXPECT_TRUE(RunUntil([&] { return list.Window() == nullptr; }));
  Wait(300);
  EXPECT_EQ(Eval("s.value"), "Финик");
  // The page taking the focus from its field, or going to another page,
  // closes it.
  for (const char* away : {"s.blur()", "location.href = '/other'"}) {
    SCOPED_TRACE(away);
    ASSERT_TRUE(Open());
    Eval(away);
    EXPECT_TRUE(RunUntil([&] { return list.Window() == nullptr; }));
  }
  Wait(300);
  EXPECT_EQ(Eval("document.title"), "other");
}

}  // namespace
}  // namespace yikes::test
