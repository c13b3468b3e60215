/*
 * Builds the main window from its GtkBuilder description and joins the form's logic to the
 * toolkit. The constructor wires the tables of actions, buttons and menus to methods of Form_,
 * which acts on the window, the address box and the web view it was given. Web view events pass
 * through a forwarder that arms the idle updater after the form has seen them. Closing asks the
 * page and then the downloads, and a later agreement starts the close again. The window's own full
 * screen and the page's are separate flags that together decide whether the bars show.
 */
#include "main/GtkMainForm.h"

#include <utility>

#include "core/Commands.h"
#include "core/GLibHolders.h"
#include "core/MenuLetters.h"
#include "support/Accessible.h"
#include "support/ErrorBox.h"
#include "support/LatinKey.h"
#include "support/MessageBox.h"
#include "support/Resources.h"

namespace yikes {

namespace {

std::vector<TPicture> LoadImages(const char* stem, int count) {
  std::vector<TPicture> images;
  for (int i = 0; i < count; ++i)
    images.emplace_back(std::string("images/") + stem + std::to_string(i) + ".png");
  return images;
}

// Tab goes through every button of a tool bar, not only to its first one;
// the arrow keys keep working as the tool bar has them.
bool TabThroughButtons(Gtk::Toolbar& bar, Gtk::DirectionType direction) {
  if (direction != Gtk::DIR_TAB_FORWARD && direction != Gtk::DIR_TAB_BACKWARD) return false;
  std::vector<Gtk::Widget*> stops;
  int current = -1;
  for (int i = 0; i < bar.get_n_items(); ++i) {
    Gtk::ToolItem* item = bar.get_nth_item(i);
    Gtk::Widget* inner = item ? item->get_child() : nullptr;
    if (inner == nullptr || !inner->get_mapped() || !inner->is_sensitive() ||
        !inner->get_can_focus())
      continue;
    // Stays -1 when the focus is outside the bar or on an item that is no stop.
    if (bar.get_focus_child() == item) current = static_cast<int>(stops.size());
    stops.push_back(inner);
  }
  const bool forward = direction == Gtk::DIR_TAB_FORWARD;
  // Focus from outside enters at the first stop going forward and at the last going back. With
  // four stops and the focus on stop 3, forward gives 4, which is past the end, so false lets the
  // focus leave the bar. A bar without stops gives 0 or -1 and is left the same way.
  int next = current < 0 ? (forward ? 0 : static_cast<int>(stops.size()) - 1)
                         : current + (forward ? 1 : -1);
  if (next < 0 || next >= static_cast<int>(stops.size())) return false;
  stops[static_cast<size_t>(next)]->grab_focus();
  return true;
}

}  // namespace

// A menu item with a check mark that only the handler changes.
class GtkMainForm::CheckItem : public ICheckItem {
 public:
  explicit CheckItem(Gtk::CheckMenuItem& item) : Item_(item), Checked_(item.get_active()) {}
  bool Checked() const override { return Checked_; }
  // GTK toggles the item's own mark before the activate handler runs, while Checked_ still holds
  // the value from before the click. When the handler sets the opposite value, the mark already
  // agrees and set_active is skipped; calling it with a different value would emit activate once
  // more.
  void SetChecked(bool checked) override {
    Checked_ = checked;
    if (Item_.get_active() != checked) Item_.set_active(checked);
  }

 private:
  Gtk::CheckMenuItem& Item_;
  bool Checked_;
};

// A tool button whose picture turns hot while the pointer is over it.
class GtkMainForm::HotButton {
 public:
  // The picture lists are kept by reference and must outlive the button. Both are read with the
  // same index, and an index outside the list in use throws.
  HotButton(Gtk::ToolButton& button, const std::vector<TPicture>& normal,
            const std::vector<TPicture>& hot, int index)
      : Button_(button), Normal_(normal), Hot_(hot), Index_(index) {
    Show();
    // Drawn anew for a screen of another scale.
    Image_.property_scale_factor().signal_changed().connect(
        [this] { Guarded([this] { Show(); }); });
    Image_.show();
    Button_.set_icon_widget(Image_);
    // The button is the window description's: it outlives this.
    if (Gtk::Widget* inner = Button_.get_child()) {
      Entered_ = inner->signal_enter_notify_event().connect([this](GdkEventCrossing*) {
        Pointer_ = true;
        Guarded([this] { Show(); });
        // Not taken, so the button still does its own highlighting.
        return false;
      });
      Left_ = inner->signal_leave_notify_event().connect([this](GdkEventCrossing*) {
        Pointer_ = false;
        Guarded([this] { Show(); });
        return false;
      });
    }
  }
  Gtk::ToolButton& Button() { return Button_; }
  void SetIndex(int index) {
    Index_ = index;
    Show();
  }

 private:
  void Show() { ShowPicture(Image_, (Pointer_ ? Hot_ : Normal_).at(static_cast<size_t>(Index_))); }

  Gtk::ToolButton& Button_;
  Gtk::Image Image_;
  const std::vector<TPicture>& Normal_;
  const std::vector<TPicture>& Hot_;
  int Index_;
  bool Pointer_ = false;
  TScopedConnection Entered_, Left_;
};

// Here and in the forwarders below the form handles the event first, so the idle update armed
// afterwards finds the state that the event left.
void GtkMainForm::EventForwarder::WebBrowser1BeforeNavigate2(const std::string& url) {
  Form_.WebBrowser1BeforeNavigate2(url);
  Idle_.Arm();
}

void GtkMainForm::EventForwarder::WebBrowser1DownloadBegin() {
  Form_.WebBrowser1DownloadBegin();
  Idle_.Arm();
}

void GtkMainForm::EventForwarder::WebBrowser1DownloadComplete() {
  Form_.WebBrowser1DownloadComplete();
  Idle_.Arm();
}

void GtkMainForm::EventForwarder::PageLeftByItself(const std::string& url) {
  Form_.PageLeftByItself(url);
  Idle_.Arm();
}

void GtkMainForm::EventForwarder::WebBrowser1DocumentComplete(const std::string& url) {
  Form_.WebBrowser1DocumentComplete(url);
  Idle_.Arm();
}

std::unique_ptr<GtkMainForm> GtkMainForm::Create(TProcessServices* shared) {
  RegisterResources();
  InstallStyleSheet("yikes.css");
  auto builder = Gtk::Builder::create_from_resource(ResourcePath("MainForm.ui"));
  GtkMainForm* form = nullptr;
  // Constructs the form on the window object from the description, passing shared on to the
  // constructor. The form stays null when the description has no such window. A toplevel window
  // has no parent to own it, so the caller gets it in a unique_ptr.
  builder->get_widget_derived("MainForm", form, shared);
  if (form == nullptr) throw std::runtime_error("MainForm.ui lacks the window MainForm");
  return std::unique_ptr<GtkMainForm>(form);
}

GtkMainForm::GtkMainForm(BaseObjectType* object, const Glib::RefPtr<Gtk::Builder>& builder,
                         TProcessServices* shared)
    : Gtk::ApplicationWindow(object),
      Builder_(builder),
      URLs_(std::make_unique<GtkAddressBox>(
          Get<Gtk::ComboBox>("URLs"),
          Glib::RefPtr<Gtk::ListStore>::cast_dynamic(Builder_->get_object("URLsModel")))),
      Form_({*this, *URLs_, *this, WebBrowser1_}),
      NavigatorImages_(LoadImages("nav-", NavPictureCount())),
      NavigatorHotImages_(LoadImages("nav-hot-", NavPictureCount())),
      LinksImages_(LoadImages("link-", LinkPictureCount())),
      LinksHotImages_(LoadImages("link-hot-", LinkPictureCount())) {
  URLs_->SetList(&Form_.URLsItems());
  StatusBar1_ = &Get<Gtk::Widget>("StatusBar1");
  RoleForScreenReader(*StatusBar1_, ATK_ROLE_STATUSBAR);
  StatusPanel_ = &Get<Gtk::Label>("StatusBar1Panel");
  PanelText_ = std::make_unique<TNextFrame>(
      *StatusPanel_, [this](const std::string& text) { StatusPanel_->set_text(text); });
  MainMenu1_ = &Get<Gtk::MenuBar>("MainMenu1");

  CoolBar1_.AddBand(Get<Gtk::Toolbar>("ToolBar1"), "", 40);
  CoolBar1_.AddBand(URLs_->Combo(), " Адресок", 21);
  CoolBar1_.AddBand(Get<Gtk::Toolbar>("ToolBar2"), "Поиск >>", 22);
  // No tooltips anywhere in the band container.
  CoolBar1_.set_has_tooltip(false);
  CoolBarHolder_ = &Get<Gtk::Box>("CoolBar1Holder");
  Get<Gtk::Box>("CoolBar1Holder").pack_start(CoolBar1_, Gtk::PACK_SHRINK);
  CoolBar1_.show();
  // Without services from the caller the window makes its own from its web view's route and keeps
  // them in OwnShared_. Either way Shared_ must be set before the page windows and the downloads
  // action use it.
  if (shared == nullptr) {
    OwnShared_ = std::make_unique<TProcessServices>(WebBrowser1_.Route());
    shared = OwnShared_.get();
  }
  Shared_ = shared;
  Windows_ = std::make_unique<TPageWindows>(*Shared_);
  // OnNewWindow is read at the time of the call, so it can be set after the window is built.
  Windows_->NewMainWindow = [this](const std::string& address) {
    if (OnNewWindow) OnNewWindow(address);
  };
  PageArea_ =
      std::make_unique<TPageArea>(WebBrowser1_, Get<Gtk::Box>("WebBrowser1Holder"), *Windows_);
  PageArea_->SetCommands(this);
  PageArea_->SetFullScreenWindow(this);
  PageArea_->SetAddressLine(URLs_->Entry(), "Адрес");

  WireActions();
  WireButtons();
  for (const char* name : {"ToolBar1", "ToolBar2"}) {
    auto& bar = Get<Gtk::Toolbar>(name);
    bar.signal_focus().connect(
        [&bar](Gtk::DirectionType direction) {
          bool moved = false;
          Guarded([&] { moved = TabThroughButtons(bar, direction); });
          return moved;
        },
        false);
  }
  WireMenus();
  URLs_->OnClick = [this] { Form_.URLsClick(); };
  URLs_->OnKeyDown = [this](unsigned key, unsigned shift) { Form_.URLsKeyDown(key, shift); };
  // Needs PageArea_, which is why the box's callbacks are set only after the page area is made.
  URLs_->OnEditing = [this](bool edited) { PageArea_->Sign()->SetEditing(edited); };
  // Connected ahead of the window's default handler, which would hand the key to the focused
  // control. The two handlers run in this order, so a key taken as a shortcut does not reach
  // WindowKeyPress.
  signal_key_press_event().connect([this](GdkEventKey* e) { return ShortcutKeyPress(e); }, false);
  signal_key_press_event().connect([this](GdkEventKey* e) { return WindowKeyPress(e); }, false);
  property_is_active().signal_changed().connect([this] { Guarded([this] { WindowActivated(); }); });

  // Marked dark under a dark theme, where the style sheet changes the few
  // colours it fixes; again whenever the theme changes.
  signal_style_updated().connect([this] { Guarded([this] { FollowThemeShade(); }); });
  FollowThemeShade();

  // The forwarder keeps a reference to the updater, so the updater is made first, and the web view
  // gets its receiver only when both exist.
  Idle_ = std::make_unique<TIdleUpdater>([this] { Form_.ApplicationIdle(); });
  Events_ = std::make_unique<EventForwarder>(Form_, *Idle_);
  WebBrowser1_.SetEvents(Events_.get());

  // The form reaches back into this window and the address box, so its start-up code waits until
  // the wiring is done; SetStopImageIndex, for one, needs the hot buttons in place.
  Form_.FormCreate();
  show();
  URLs_->Entry().grab_focus();
}

GtkMainForm::~GtkMainForm() {
  // The ways into the form are cut before it is torn down: posted messages are dropped, and the
  // web view loses its receiver. The updater can then go without the forwarder reaching it after
  // its end.
  Posted_.clear();
  WebBrowser1_.SetEvents(nullptr);
  Form_.FormDestroy();
  Idle_.reset();
  hide();
}

GtkMainForm::HotButton& GtkMainForm::AddHotButton(const char* name,
                                                  const std::vector<TPicture>& normal,
                                                  const std::vector<TPicture>& hot, int index) {
  // Held by pointer in HotButtons_, so the reference returned here does not depend on how the
  // container stores its elements.
  auto button = std::make_unique<HotButton>(Get<Gtk::ToolButton>(name), normal, hot, index);
  HotButton& added = *button;
  HotButtons_[name] = std::move(button);
  return added;
}

void GtkMainForm::WireActions() {
  Actions_ = Gio::SimpleActionGroup::create();
  for (const TActionRow& row : ActionRows()) {
    TAction& action = Form_.*row.Action;
    auto simple = Gio::SimpleAction::create(row.Name);
    simple->signal_activate().connect([&action](const Glib::VariantBase&) {
      // Updated first, executed only if still enabled.
      Guarded([&action] { action.Execute(); });
    });
    // The callback below reports only changes, so the state at the start is copied by hand.
    simple->set_enabled(action.Enabled());
    // The raw pointer is good while Actions_ holds the action.
    action.OnEnabledChanged = [raw = simple.get()](bool enabled) { raw->set_enabled(enabled); };
    Actions_->add_action(simple);
  }
  // The window's own, for its key: not a command of the form.
  Actions_->add_action("downloads", [this] { Guarded([this] { Shared_->Downloads.Present(); }); });
  Actions_->add_action("fullscreen", [this] { Guarded([this] { ToggleFullScreen(); }); });
  // The prefix makes the full names "win.downloads", "win.fullscreen" and so on, the form that
  // ActivateAction splits.
  insert_action_group("win", Actions_);
}

void GtkMainForm::WireButtons() {
  for (const TNavButtonRow& row : NavButtonRows()) {
    int picture = row.Picture;
    if (row.Action != nullptr) {
      const TActionRow* action = FindActionRow(row.Action);
      if (action == nullptr) throw std::runtime_error(std::string("no action ") + row.Action);
      // A negative picture in the button's row means the picture of its action. A row naming an
      // unknown action has already thrown, which stops the window from being built.
      if (picture < 0) picture = action->Picture;
    }
    HotButton& button = AddHotButton(row.Name, NavigatorImages_, NavigatorHotImages_, picture);
    Gtk::ToolButton& widget = button.Button();
    widget.set_size_request(56, 40);
    if (row.Marked) widget.get_style_context()->add_class("marked");
    // A button bound to an action names it in the description.
    if (row.Click != nullptr) {
      widget.signal_clicked().connect(
          [this, click = row.Click] { Guarded([this, click] { (Form_.*click)(); }); });
    }
  }
  for (const TLinkButtonRow& row : LinkButtonRows()) {
    HotButton& button = AddHotButton(row.Name, LinksImages_, LinksHotImages_, row.Picture);
    Gtk::ToolButton& widget = button.Button();
    widget.set_label(row.Caption);
    widget.set_is_important(true);  // caption beside the picture
    // The address is data for the click, never shown as a tooltip.
    widget.signal_clicked().connect(
        [this, address = row.Address] { Guarded([this, address] { Form_.LinksClick(address); }); });
  }
}

void GtkMainForm::WireMenus() {
  for (const TMenuItemRow& row : MenuItemRows()) {
    if (row.CheckClick != nullptr) {
      auto& item = Get<Gtk::CheckMenuItem>(row.Name);
      // Held by pointer, so the address captured by the handler below stays good when the vector
      // grows.
      CheckItems_.push_back(std::make_unique<CheckItem>(item));
      item.signal_activate().connect(
          [this, check = CheckItems_.back().get(), click = row.CheckClick] {
            Guarded([this, check, click] { (Form_.*click)(*check); });
          });
      continue;
    }
    // An item bound to an action names it in the description.
    auto& item = Get<Gtk::MenuItem>(row.Name);
    // Such a click is put off to the main loop, so that the menu has finished its activation
    // before the form's code runs.
    if (row.Click != nullptr && row.AfterActivation)
      item.signal_activate().connect([this, click = row.Click] { RunAfterActivation(click); });
    else if (row.Click != nullptr)
      item.signal_activate().connect(
          [this, click = row.Click] { Guarded([this, click] { (Form_.*click)(); }); });
  }
  // The bar and each listed menu are menu shells of their own, so each gets its own key handler.
  WireMenuLetters(*MainMenu1_);
  for (const TMenuRow& row : MenuRows()) {
    auto& menu = Get<Gtk::Menu>(row.Name);
    if (row.Popup != nullptr)
      menu.signal_show().connect(
          [this, popup = row.Popup] { Guarded([this, popup] { (Form_.*popup)(); }); });
    WireMenuLetters(menu);
  }
}

bool GtkMainForm::WindowKeyPress(GdkEventKey* event) {
  // Key preview is off: only keys that no control of the window takes.
  if (get_focus() != nullptr) return false;
  Guarded([&] { Form_.FormKeyDown(KeyCode(event->keyval), ShiftState(event->state)); });
  // The form sees the key without taking it, so GTK goes on to handle it as well.
  return false;
}

bool GtkMainForm::ShortcutKeyPress(GdkEventKey* event) {
  bool handled = false;
  Guarded([&] {
    // A key listed for the window is not offered to the page area, even when its action is not
    // found or the address box is hidden. It then stays unhandled and goes on to the focused
    // control.
    if (const TShortcutRow* row = ShortcutOf(TKeyPlace::Window, *event)) {
      if (row->Action != nullptr)
        handled = ActivateAction(row->Action);
      else if (row->Command == TKeyCommand::AddressBox)
        handled = FocusAddressBox();
    } else {
      // Find, print and zoom wherever the focus is; the page's own keys
      // stay the page's.
      handled = PageArea_->WindowKey(*event);
    }
  });
  return handled;
}

bool GtkMainForm::ActivateAction(const std::string& name) {
  // "win.downloads" splits at the first dot into the group "win" and the action "downloads". A
  // name without a dot, an unknown group and a missing action all give false. A disabled action
  // gives true though nothing runs, so its key is still used up.
  const size_t dot = name.find('.');
  if (dot == std::string::npos) return false;
  GActionGroup* group =
      gtk_widget_get_action_group(GTK_WIDGET(gobj()), name.substr(0, dot).c_str());
  const std::string action = name.substr(dot + 1);
  if (group == nullptr || !g_action_group_has_action(group, action.c_str())) return false;
  g_action_group_activate_action(group, action.c_str(), nullptr);
  return true;
}

bool GtkMainForm::FocusAddressBox() {
  // Hidden with its bands, the box takes nothing.
  if (!CoolBarHolder_->get_visible() || !CoolBar1_.get_visible() || !URLs_->Combo().is_visible())
    return false;
  Gtk::Entry& entry = URLs_->Entry();
  entry.grab_focus();
  // With all of the text selected, the next typed character replaces it.
  entry.select_region(0, -1);
  return true;
}

bool GtkMainForm::on_delete_event(GdkEventAny* event) {
  // A question that fails to come does not keep the user in.
  bool keep = false;
  Guarded([&] {
    // The page first, which may ask whether to leave it; its word closes the
    // window again. Then the downloads: nothing is lost before both agree.
    const auto letGo = [this] {
      PageLetGo_ = true;
      close();
    };
    // The first close finds the flag false, asks the page and keeps the window. When the page
    // agrees, letGo sets the flag and closes again, and this second pass goes on to the downloads.
    // Taking the flag clears it, so a later close asks the page anew. The downloads get the same
    // letGo: their agreement skips the page and comes back to MayQuit.
    if (!std::exchange(PageLetGo_, false)) {
      WebBrowser1_.Close(letGo);
      keep = true;
      return;
    }
    // Downloads belong to the program: they go on while another window is open.
    keep = LastMainWindow() && !Shared_->Downloads.MayQuit(*this, letGo);
  });
  return keep || Gtk::ApplicationWindow::on_delete_event(event);
}

void GtkMainForm::WindowActivated() {
  // The property also changes when the window stops being active, and a window that already has a
  // focused control keeps it.
  if (!property_is_active() || get_focus() != nullptr) return;
  // The first control in the tab order that can take the focus.
  if (CoolBar1_.get_visible())
    URLs_->Entry().grab_focus();
  else
    gtk_widget_grab_focus(WebBrowser1_.Widget());
}

void GtkMainForm::RunAfterActivation(TFormHandler click) {
  // Holds one handler: a second call before the first has run overwrites it.
  LaterClick_ = click;
  LaterClickSource_.Idle(RunLaterClick, this, G_PRIORITY_HIGH_IDLE);
}

gboolean GtkMainForm::RunLaterClick(gpointer self) {
  auto* form = static_cast<GtkMainForm*>(self);
  // Marked as ended before the click runs, because the click may arm the source again. The return
  // value below removes only the source that is running now.
  form->LaterClickSource_.Ended();
  Guarded([form] { (form->Form_.*form->LaterClick_)(); });
  return G_SOURCE_REMOVE;
}

void GtkMainForm::FollowThemeShade() {
  auto style = get_style_context();
  Gdk::RGBA face;
  // A theme without this colour leaves the class as it was.
  if (!style->lookup_color("theme_bg_color", face)) return;
  // The weights add up to 1, so a grey face gives its own level: 0.2 counts as dark, 0.9 as light.
  const double luma =
      0.2126 * face.get_red() + 0.7152 * face.get_green() + 0.0722 * face.get_blue();
  // Changing the class updates the style again, which then changes nothing.
  if (luma < 0.5)
    style->add_class("dark");
  else
    style->remove_class("dark");
}

void GtkMainForm::WireMenuLetters(Gtk::MenuShell& shell) {
  // Runs before GTK's own menu keys, so a letter is first tried against the items' captions.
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
    // Indexes items and entries alike. The two vectors grow together and skip hidden items, so the
    // chosen index leads back to its widget; -1 means that nothing is highlighted.
    int highlighted = -1;
    GtkWidget* selected = gtk_menu_shell_get_selected_item(shell.gobj());
    for (Gtk::Widget* child : shell.get_children()) {
      auto* item = dynamic_cast<Gtk::MenuItem*>(child);
      if (item == nullptr || !item->get_visible()) continue;
      if (item->gobj() == reinterpret_cast<GtkMenuItem*>(selected))
        highlighted = static_cast<int>(items.size());
      const bool separator = dynamic_cast<Gtk::SeparatorMenuItem*>(item) != nullptr;
      // A separator keeps its place with an empty label, or the indexes after it would be off by
      // one.
      entries.push_back({separator ? "" : item->get_label(), item->is_sensitive(), separator});
      items.push_back(item);
    }
    const TMenuChoice choice = ChooseByFirstCharacter(entries, highlighted, c);
    // Leaves before the index is used, and unhandled, so GTK still gets the key.
    if (choice.What == TMenuChoice::None) return;
    handled = true;
    Gtk::MenuItem& item = *items.at(static_cast<size_t>(choice.Index));
    // Ending a menu starts from the bar, so the whole chain closes even when the key came in a
    // nested menu.
    GtkMenuShell* top = GTK_MENU_SHELL(MainMenu1_->gobj());
    switch (choice.What) {
      case TMenuChoice::Highlight:
        gtk_menu_shell_select_item(shell.gobj(), GTK_WIDGET(item.gobj()));
        break;
      case TMenuChoice::Activate:
        if (item.get_submenu()) {
          gtk_menu_shell_select_item(shell.gobj(), GTK_WIDGET(item.gobj()));
          // Opens the submenu with its first sensitive item highlighted, ready for the next key.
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

void GtkMainForm::SendMail(const std::string& uri) {
  TGError error;
  auto context = get_display()->get_app_launch_context();
  // A false return means that no program was started; the user gets a plain message without the
  // details in error.
  if (!g_app_info_launch_default_for_uri(uri.c_str(), G_APP_LAUNCH_CONTEXT(context->gobj()),
                                         error.Out()))
    ShowMessageBox("Error", "Error sending mail");
}

void GtkMainForm::PostMessage(unsigned message) {
  // Delivered once the loop runs, after every window exists; ahead of the
  // first paint, so the engine starts on the page while the window draws.
  // Dropped with the window if it goes first.
  std::erase_if(Posted_, [](const TScopedConnection& c) { return !c.Connected(); });
  // Kept so that the destructor can drop a message still waiting. Returning false makes each
  // message run once, and the sweep above clears away the connections of those already delivered.
  Posted_.push_back(Glib::signal_idle().connect(
      [this, message] {
        Guarded([this, message] { Form_.Dispatch(message); });
        return false;
      },
      Glib::PRIORITY_HIGH_IDLE));
}

void GtkMainForm::Close() { close(); }

void GtkMainForm::Quit() {
  // With no handler set, quitting closes just this window, with the same questions as any other
  // close.
  if (OnQuit)
    OnQuit();
  else
    close();
}

void GtkMainForm::NewWindow() {
  if (OnNewWindow) OnNewWindow({});
}

bool GtkMainForm::LastMainWindow() {
  Gtk::Application* application = get_application().get();
  // A window outside an application counts as the last one, so its close asks about the downloads.
  // Below, hidden main windows and windows of other kinds do not count.
  if (application == nullptr) return true;
  for (Gtk::Window* window : application->get_windows())
    if (window != this && dynamic_cast<GtkMainForm*>(window) != nullptr && window->get_visible())
      return false;
  return true;
}

void GtkMainForm::SetCoolBarVisible(bool visible) { CoolBar1_.set_visible(visible); }

void GtkMainForm::SetStatusBarVisible(bool visible) {
  // The wish is kept apart from what shows, so a change made in full screen takes effect when the
  // bars come back.
  StatusWanted_ = visible;
  ShowBars();
}

void GtkMainForm::ShowBars() {
  // The holders go, not the bands: the user's hidden bands stay hidden.
  const bool bare = WindowFull_ || PageFull_;
  MainMenu1_->set_visible(!bare);
  CoolBarHolder_->set_visible(!bare);
  StatusBar1_->set_visible(StatusWanted_ && !bare);
}

void GtkMainForm::ToggleFullScreen() {
  // The page's full screen ends as the page and the engine have it: Escape.
  if (PageFull_) return;
  WindowFull_ = !WindowFull_;
  ShowBars();
  if (WindowFull_) {
    fullscreen();
  } else {
    // A refill still waiting would answer the state change from unfullscreen by going full screen
    // again.
    Refill_ = false;
    unfullscreen();
  }
  // The keys go to the page, not to a control that went with its bar.
  if (WindowFull_) gtk_widget_grab_focus(WebBrowser1_.Widget());
}

void GtkMainForm::PageFullScreen(bool full) {
  PageFull_ = full;
  // The engine restores the window after this; F11's state comes back then.
  Refill_ = !full && WindowFull_;
  ShowBars();
}

bool GtkMainForm::on_window_state_event(GdkEventWindowState* event) {
  Guarded([&] {
    // The flag is taken last, only when the window has really left full screen, so other state
    // changes do not use it up.
    if ((event->changed_mask & GDK_WINDOW_STATE_FULLSCREEN) &&
        !(event->new_window_state & GDK_WINDOW_STATE_FULLSCREEN) && std::exchange(Refill_, false))
      fullscreen();
  });
  return Gtk::ApplicationWindow::on_window_state_event(event);
}

void GtkMainForm::SetStopImageIndex(int index) {
  StopImage_ = index;
  // The button is found by its action, so its name stands only in the table. WireButtons must have
  // run by now, or the lookup in HotButtons_ throws.
  const TNavButtonRow* stop = NavButtonOf(&TMainForm::StopAction);
  if (stop == nullptr) throw std::runtime_error("no button for the stop action");
  HotButtons_.at(stop->Name)->SetIndex(index);
}

void GtkMainForm::SetPanelText(const std::string& text) {
  // Shown with the next frame: reports may come faster than frames.
  PanelText_->Set(text);
}

}  // namespace yikes
