#include "main/GtkMainForm.h"

#include "app/ErrorBox.h"
#include "app/Resources.h"
#include "main/Constants.h"
#include "main/MenuLetters.h"
#include "main/SendMail.h"

namespace yikes {

namespace {

std::vector<Glib::RefPtr<Gdk::Pixbuf>> LoadImages(const char* stem, int count) {
  std::vector<Glib::RefPtr<Gdk::Pixbuf>> images;
  for (int i = 0; i < count; ++i)
    images.push_back(Gdk::Pixbuf::create_from_resource(std::string(ResourcePrefix) + "images/" +
                                                       stem + std::to_string(i) + ".png"));
  return images;
}

void LoadStyle() {
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  auto css = Gtk::CssProvider::create();
  css->load_from_resource(std::string(ResourcePrefix) + "yikes.css");
  Gtk::StyleContext::add_provider_for_screen(Gdk::Screen::get_default(), css,
                                             GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

}  // namespace

// A menu item with a check mark that only the handler changes.
class GtkMainForm::CheckItem : public ICheckItem {
 public:
  explicit CheckItem(Gtk::CheckMenuItem& item) : Item_(item), Checked_(item.get_active()) {}
  bool Checked() const override { return Checked_; }
  void SetChecked(bool checked) override {
    Checked_ = checked;
    if (Item_.get_active() != checked) Item_.set_active(checked);
  }
  Gtk::CheckMenuItem& Item() { return Item_; }

 private:
  Gtk::CheckMenuItem& Item_;
  bool Checked_;
};

void GtkMainForm::HotButton::Show() {
  Image.set((Pointer ? *Hot : *Normal).at(static_cast<size_t>(Index)));
}

GtkMainForm::GtkMainForm()
    : Builder_((RegisterResources(),
                Gtk::Builder::create_from_resource(std::string(ResourcePrefix) + "MainForm.ui"))),
      Window_([this] {
        Gtk::Window* window = nullptr;
        Builder_->get_widget("MainForm", window);
        if (window == nullptr) throw std::runtime_error("no control MainForm");
        return window;
      }()),
      URLs_(std::make_unique<GtkAddressBox>(
          Get<Gtk::ComboBox>("URLs"),
          Glib::RefPtr<Gtk::ListStore>::cast_dynamic(Builder_->get_object("URLsModel")))),
      Form_({*this, *URLs_, *this, WebBrowser1_}),
      NavigatorImages_(LoadImages("nav-", 5)),
      NavigatorHotImages_(LoadImages("nav-hot-", 5)),
      LinksImages_(LoadImages("link-", 5)),
      LinksHotImages_(LoadImages("link-hot-", 5)) {
  LoadStyle();
  URLs_->SetList(&Form_.URLsItems());

  CoolBar1_.AddBand(Get<Gtk::Toolbar>("ToolBar1"), "", 40);
  CoolBar1_.AddBand(URLs_->Combo(), " Адресок", 21);
  CoolBar1_.AddBand(Get<Gtk::Toolbar>("ToolBar2"), "Поиск >>", 22);
  // No tooltips anywhere in the band container.
  CoolBar1_.set_has_tooltip(false);
  Get<Gtk::Box>("CoolBar1Holder").pack_start(CoolBar1_, Gtk::PACK_SHRINK);
  CoolBar1_.show();
  Get<Gtk::Box>("WebBrowser1Holder")
      .pack_start(*Glib::wrap(WebBrowser1_.Widget()), Gtk::PACK_EXPAND_WIDGET);
  gtk_widget_show(WebBrowser1_.Widget());

  const char* nav[] = {"BackBtn", "ForwardBtn", "RefreshBtn", "StopBtn", "ToolButton2"};
  const int navImages[] = {0, 1, 3, StopImageIdle, 4};
  for (int i = 0; i < 5; ++i) {
    HotButton& b = AddHotButton(nav[i], NavigatorImages_, NavigatorHotImages_, navImages[i]);
    b.Button->set_size_request(56, 40);
    if (i == 3) StopBtn_ = &b;
  }
  Get<Gtk::ToolButton>("BackBtn").get_style_context()->add_class("marked");
  const char* links[] = {"ToolButton6", "ToolButton5", "ToolButton7", "ToolButton8"};
  for (int i = 0; i < 4; ++i) {
    HotButton& b = AddHotButton(links[i], LinksImages_, LinksHotImages_, i);
    b.Button->set_is_important(true);  // caption beside the picture
  }

  StatusPanel_ = &Get<Gtk::Label>("StatusBar1Panel");
  Toolbar3_ = std::make_unique<CheckItem>(Get<Gtk::CheckMenuItem>("Toolbar3"));
  Statusbar2_ = std::make_unique<CheckItem>(Get<Gtk::CheckMenuItem>("Statusbar2"));

  Wire();
  Idle_ = std::make_unique<TIdleUpdater>([this] { Form_.ApplicationIdle(); });
  Form_.FormCreate();
  Window_->show();
  URLs_->Entry().grab_focus();
}

GtkMainForm::~GtkMainForm() {
  Form_.FormDestroy();
  Idle_.reset();
  Window_->hide();
}

GtkMainForm::HotButton& GtkMainForm::AddHotButton(
    const char* name, const std::vector<Glib::RefPtr<Gdk::Pixbuf>>& normal,
    const std::vector<Glib::RefPtr<Gdk::Pixbuf>>& hot, int index) {
  auto b = std::make_unique<HotButton>();
  b->Button = &Get<Gtk::ToolButton>(name);
  b->Normal = &normal;
  b->Hot = &hot;
  b->Index = index;
  b->Show();
  b->Image.show();
  b->Button->set_icon_widget(b->Image);
  // The hot picture shows while the pointer is over the button.
  if (auto* inner = b->Button->get_child()) {
    HotButton* raw = b.get();
    inner->signal_enter_notify_event().connect([raw](GdkEventCrossing*) {
      raw->Pointer = true;
      raw->Show();
      return false;
    });
    inner->signal_leave_notify_event().connect([raw](GdkEventCrossing*) {
      raw->Pointer = false;
      raw->Show();
      return false;
    });
  }
  HotButtons_.push_back(std::move(b));
  return *HotButtons_.back();
}

void GtkMainForm::AddAction(const char* name, TAction* action) {
  auto simple = Gio::SimpleAction::create(name);
  simple->signal_activate().connect([action](const Glib::VariantBase&) {
    // Updated first, executed only if still enabled.
    Guarded([action] { action->Execute(); });
  });
  if (action) {
    simple->set_enabled(action->Enabled());
    action->OnEnabledChanged = [raw = simple.get()](bool enabled) { raw->set_enabled(enabled); };
  }
  Actions_->add_action(simple);
}

void GtkMainForm::Wire() {
  Actions_ = Gio::SimpleActionGroup::create();
  AddAction("back", &Form_.BackAction);
  AddAction("forward", &Form_.ForwardAction);
  AddAction("refresh", &Form_.RefreshAction);
  AddAction("stop", &Form_.StopAction);
  auto mail = Gio::SimpleAction::create("send-mail");
  mail->signal_activate().connect(
      [this](const Glib::VariantBase&) { Guarded([this] { SendMailToAuthor(); }); });
  Actions_->add_action(mail);
  Window_->insert_action_group("win", Actions_);

  URLs_->OnClick = [this] { Form_.URLsClick(); };
  URLs_->OnKeyDown = [this](unsigned key, unsigned shift) { Form_.URLsKeyDown(key, shift); };

  for (const auto& [name, hint] :
       {std::pair{"ToolButton6", YandexAddress}, std::pair{"ToolButton5", RamblerAddress},
        std::pair{"ToolButton7", MailAddress}, std::pair{"ToolButton8", AportAddress}}) {
    Gtk::ToolButton& button = Get<Gtk::ToolButton>(name);
    // The hint is data for the click, never shown as a tooltip.
    button.set_data("yikes-hint", const_cast<char*>(hint));
    button.signal_clicked().connect([this, &button] {
      Guarded([&] {
        const char* h = static_cast<const char*>(button.get_data("yikes-hint"));
        Form_.LinksClick(h ? h : "");
      });
    });
  }
  Get<Gtk::ToolButton>("ToolButton2").signal_clicked().connect([this] {
    Guarded([this] { Form_.ToolButton2Click(); });
  });

  Get<Gtk::MenuItem>("Exit1").signal_activate().connect(
      [this] { Guarded([this] { Form_.Exit1Click(); }); });
  Get<Gtk::MenuItem>("About1").signal_activate().connect(
      [this] { Guarded([this] { Form_.About1Click(); }); });
  Toolbar3_->Item().signal_activate().connect(
      [this] { Guarded([this] { Form_.Toolbar3Click(*Toolbar3_); }); });
  Statusbar2_->Item().signal_activate().connect(
      [this] { Guarded([this] { Form_.Statusbar2Click(*Statusbar2_); }); });
  Get<Gtk::Menu>("View1Menu").signal_show().connect([this] {
    Guarded([this] { Form_.ViewMenuPopup(); });
  });
  WireMenuLetters(Get<Gtk::MenuBar>("MainMenu1"));
  for (const char* menu : {"File1Menu", "View1Menu", "Help1Menu"})
    WireMenuLetters(Get<Gtk::Menu>(menu));

  Window_->signal_key_press_event().connect([this](GdkEventKey* e) { return WindowKeyPress(e); },
                                            false);
  Window_->property_is_active().signal_changed().connect(
      [this] { Guarded([this] { WindowActivated(); }); });

  WebBrowser1_.OnError = ShowErrorBox;
  WebBrowser1_.OnBeforeNavigate2 = [this](const std::string& url) {
    Form_.WebBrowser1BeforeNavigate2(url);
    Idle_->Arm();
  };
  WebBrowser1_.OnDownloadBegin = [this] {
    Form_.WebBrowser1DownloadBegin();
    Idle_->Arm();
  };
  WebBrowser1_.OnDownloadComplete = [this] {
    Form_.WebBrowser1DownloadComplete();
    Idle_->Arm();
  };
}

bool GtkMainForm::WindowKeyPress(GdkEventKey* event) {
  // Key preview is off: only keys that no control of the window takes.
  if (Window_->get_focus() != nullptr) return false;
  Guarded([&] { Form_.FormKeyDown(KeyCode(event->keyval), ShiftState(event->state)); });
  return false;
}

void GtkMainForm::WindowActivated() {
  if (!Window_->property_is_active() || Window_->get_focus() != nullptr) return;
  // The first control in the tab order that can take the focus.
  if (CoolBar1_.get_visible())
    URLs_->Entry().grab_focus();
  else
    gtk_widget_grab_focus(WebBrowser1_.Widget());
}

void GtkMainForm::WireMenuLetters(Gtk::MenuShell& shell) {
  shell.signal_key_press_event().connect(
      [this, &shell](GdkEventKey* e) { return MenuKeyPress(shell, e); }, false);
}

bool GtkMainForm::MenuKeyPress(Gtk::MenuShell& shell, GdkEventKey* event) {
  if (event->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK)) return false;
  const gunichar c = gdk_keyval_to_unicode(event->keyval);
  if (c == 0 || g_unichar_iscntrl(c) || g_unichar_isspace(c)) return false;
  bool handled = false;
  Guarded([&] {
    std::vector<Gtk::MenuItem*> items;
    std::vector<TMenuEntry> entries;
    int highlighted = -1;
    GtkWidget* selected = gtk_menu_shell_get_selected_item(shell.gobj());
    for (Gtk::Widget* child : shell.get_children()) {
      auto* item = dynamic_cast<Gtk::MenuItem*>(child);
      if (item == nullptr || !item->get_visible()) continue;
      if (item->gobj() == reinterpret_cast<GtkMenuItem*>(selected))
        highlighted = static_cast<int>(items.size());
      const bool separator = dynamic_cast<Gtk::SeparatorMenuItem*>(item) != nullptr;
      entries.push_back({separator ? "" : item->get_label(), item->is_sensitive(), separator});
      items.push_back(item);
    }
    const TMenuChoice choice = ChooseByFirstCharacter(entries, highlighted, c);
    if (choice.What == TMenuChoice::None) return;
    handled = true;
    Gtk::MenuItem& item = *items.at(static_cast<size_t>(choice.Index));
    GtkMenuShell* top = GTK_MENU_SHELL(Get<Gtk::MenuBar>("MainMenu1").gobj());
    switch (choice.What) {
      case TMenuChoice::Highlight:
        gtk_menu_shell_select_item(shell.gobj(), GTK_WIDGET(item.gobj()));
        break;
      case TMenuChoice::Activate:
        if (item.get_submenu()) {
          gtk_menu_shell_select_item(shell.gobj(), GTK_WIDGET(item.gobj()));
          gtk_menu_shell_select_first(GTK_MENU_SHELL(item.get_submenu()->gobj()), TRUE);
        } else {
          gtk_menu_shell_activate_item(shell.gobj(), GTK_WIDGET(item.gobj()), TRUE);
          gtk_menu_shell_deactivate(top);
        }
        break;
      case TMenuChoice::Close:
        gtk_menu_shell_cancel(top);
        break;
      case TMenuChoice::None:
        break;
    }
  });
  return handled;
}

void GtkMainForm::SendMailToAuthor() {
  GError* error = nullptr;
  auto context = Window_->get_display()->get_app_launch_context();
  if (!g_app_info_launch_default_for_uri(MailUri().c_str(), G_APP_LAUNCH_CONTEXT(context->gobj()),
                                         &error)) {
    g_clear_error(&error);
    Gtk::MessageDialog box("Error sending mail", false, Gtk::MESSAGE_ERROR, Gtk::BUTTONS_OK, true);
    box.set_title("Error");
    box.set_position(Gtk::WIN_POS_CENTER);
    box.run();
  }
}

void GtkMainForm::PostMessage(unsigned message) {
  // Delivered once the loop runs, after every window exists; ahead of the
  // first paint, so the engine starts on the page while the window draws.
  Glib::signal_idle().connect_once(
      [this, message] { Guarded([this, message] { Form_.Dispatch(message); }); },
      Glib::PRIORITY_HIGH_IDLE);
}

void GtkMainForm::Close() { Window_->close(); }

void GtkMainForm::SetCoolBarVisible(bool visible) { CoolBar1_.set_visible(visible); }

void GtkMainForm::SetStatusBarVisible(bool visible) {
  Get<Gtk::Widget>("StatusBar1").set_visible(visible);
}

void GtkMainForm::SetStopImageIndex(int index) {
  StopImage_ = index;
  StopBtn_->Index = index;
  StopBtn_->Show();
}

void GtkMainForm::SetPanelText(const std::string& text) {
  StatusPanel_->set_text(text);
}

}  // namespace yikes
