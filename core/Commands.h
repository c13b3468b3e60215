#pragma once
// The main window's commands, declared once: its actions, the buttons of its
// tool bars, its menus and their items. TMainForm builds its actions from
// these rows. A control that runs an action names it in the window
// description as its row does (a window test holds the two together); the
// shell gives each control named here what the description cannot say (its
// picture, its click, its check mark) by walking the rows. A new link button
// or menu command is one row here plus its place in the description. The
// window's keys are in Shortcuts.h.
#include <span>
#include <string_view>

#include "core/PageCommand.h"

namespace yikes {

class ICheckItem;
class TAction;
class TMainForm;

using TFormHandler = void (TMainForm::*)();
using TCheckHandler = void (TMainForm::*)(ICheckItem& sender);

// An action of the window's action list.
struct TActionRow {
  const char* Name;  // the toolkit action's name; controls bind to it
  TAction TMainForm::*Action;
  TFormHandler Execute;
  TFormHandler Update = nullptr;  // none: Enabled stays as it is
  int Picture = -1;               // in NavigatorImages; -1 for none
  bool EnabledAtStart = true;
};

// A button of the navigation tool bar: bound to an action or clicked.
struct TNavButtonRow {
  const char* Name;
  const char* Action = nullptr;
  TFormHandler Click = nullptr;
  int Picture = -1;  // -1: the action's
  bool Marked = false;
};

// A button of the links tool bar; its address is the click's data.
struct TLinkButtonRow {
  const char* Name;
  const char* Caption;
  int Picture;  // in LinksImages
  const char* Address;
};

// A menu item that runs an action, a handler, or a handler that takes the
// item as a check item.
struct TMenuItemRow {
  const char* Name;
  const char* Action = nullptr;
  TFormHandler Click = nullptr;
  TCheckHandler CheckClick = nullptr;
  // Click runs once the activation has returned: a dialog with a loop of
  // its own must not hold whoever activated the item (a screen reader).
  bool AfterActivation = false;
};

// A menu of the menu bar; Popup runs each time it opens.
struct TMenuRow {
  const char* Name;
  TFormHandler Popup = nullptr;
};

std::span<const TActionRow> ActionRows();
std::span<const TNavButtonRow> NavButtonRows();
std::span<const TLinkButtonRow> LinkButtonRows();
std::span<const TMenuItemRow> MenuItemRows();
std::span<const TMenuRow> MenuRows();

// The row of an action by name, or null.
const TActionRow* FindActionRow(std::string_view name);
// The row of the navigation button bound to the action, or null.
const TNavButtonRow* NavButtonOf(TAction TMainForm::*action);

// The main window's action that answers a page command.
TAction TMainForm::*PageCommandAction(TPageCommand command);

// How many pictures NavigatorImages and LinksImages hold: one past the
// highest that a row, the stop button or the links' spare star uses.
int NavPictureCount();
int LinkPictureCount();

}  // namespace yikes
