/*
 * Holds the main window's commands as constant tables and answers lookups over them. Button and
 * menu rows refer to an action by its name, while the action rows tie that name to members of
 * TMainForm. NavButtonOf joins the tables through the name. The picture counts are derived from
 * the rows, so a row with a higher picture number raises them.
 */
#include "core/Commands.h"

#include <algorithm>

#include "core/Constants.h"
#include "core/MainForm.h"

namespace yikes {

namespace {

using F = TMainForm;

// The tables below repeat these names as plain strings, so a renamed action must be renamed there
// too, or NavButtonOf no longer finds its button.
constexpr TActionRow Actions[] = {
    {.Name = "back",
     .Action = &F::BackAction,
     .Execute = &F::BackClick,
     .Update = &F::BackActionUpdate,
     .Picture = 0},
    {.Name = "forward",
     .Action = &F::ForwardAction,
     .Execute = &F::ForwardClick,
     .Update = &F::ForwardActionUpdate,
     .Picture = 1,
     .EnabledAtStart = false},
    {.Name = "stop", .Action = &F::StopAction, .Execute = &F::StopClick, .Picture = StopImageIdle},
    {.Name = "refresh", .Action = &F::RefreshAction, .Execute = &F::RefreshClick, .Picture = 3},
    {.Name = "send-mail", .Action = &F::SendMail1, .Execute = &F::SendMail1Execute},
    {.Name = "new-window", .Action = &F::NewWindowAction, .Execute = &F::NewWindowExecute},
};

constexpr TNavButtonRow NavButtons[] = {
    {.Name = "BackBtn", .Action = "back", .Marked = true},
    {.Name = "ForwardBtn", .Action = "forward"},
    {.Name = "RefreshBtn", .Action = "refresh"},
    {.Name = "StopBtn", .Action = "stop"},
    {.Name = "ToolButton2", .Click = &F::ToolButton2Click, .Picture = 4},
};

constexpr TLinkButtonRow LinkButtons[] = {
    {.Name = "ToolButton6", .Caption = "Yandex", .Picture = 0, .Address = YandexAddress},
    {.Name = "ToolButton5", .Caption = "Rambler", .Picture = 1, .Address = RamblerAddress},
    {.Name = "ToolButton7", .Caption = "Mail", .Picture = 2, .Address = MailAddress},
    {.Name = "ToolButton8", .Caption = "Aport", .Picture = 3, .Address = AportAddress},
};

// Each row sets just one of Action, Click and CheckClick.
constexpr TMenuItemRow MenuItems[] = {
    {.Name = "NewWindow1", .Action = "new-window"},
    {.Name = "Toolbar3", .CheckClick = &F::Toolbar3Click},
    {.Name = "Statusbar2", .CheckClick = &F::Statusbar2Click},
    {.Name = "Exit1", .Click = &F::Exit1Click},
    {.Name = "Back1", .Action = "back"},
    {.Name = "Forward1", .Action = "forward"},
    {.Name = "Refresh1", .Action = "refresh"},
    {.Name = "Stop1", .Action = "stop"},
    {.Name = "About1", .Click = &F::About1Click, .AfterActivation = true},
    {.Name = "N4", .Action = "send-mail"},
};

constexpr TMenuRow Menus[] = {
    {.Name = "File1Menu"},
    {.Name = "View1Menu", .Popup = &F::ViewMenuPopup},
    {.Name = "Help1Menu"},
};

// The links' list also holds a star that no button shows.
constexpr int LinkStarPicture = 4;

// Starts from both stop pictures because StopImageLoading stands in no action row. The -1 of a row
// without a picture cannot win; the top is now 4, so NavPictureCount gives 5.
constexpr int HighestNavPicture() {
  int top = std::max(StopImageIdle, StopImageLoading);
  for (const TActionRow& row : Actions) top = std::max(top, row.Picture);
  for (const TNavButtonRow& row : NavButtons) top = std::max(top, row.Picture);
  return top;
}

// Starts from the star because the link rows reach only 3; without it LinkPictureCount would give
// 4 instead of 5.
constexpr int HighestLinkPicture() {
  int top = LinkStarPicture;
  for (const TLinkButtonRow& row : LinkButtons) top = std::max(top, row.Picture);
  return top;
}

}  // namespace

// These spans view static tables, so they stay valid for the whole run, as do the row pointers the
// lookups return.
std::span<const TActionRow> ActionRows() { return Actions; }
std::span<const TNavButtonRow> NavButtonRows() { return NavButtons; }
std::span<const TLinkButtonRow> LinkButtonRows() { return LinkButtons; }
std::span<const TMenuItemRow> MenuItemRows() { return MenuItems; }
std::span<const TMenuRow> MenuRows() { return Menus; }

const TActionRow* FindActionRow(std::string_view name) {
  for (const TActionRow& row : Actions)
    if (name == row.Name) return &row;
  return nullptr;
}

// Goes from the member pointer to the action's name, then to the first button with that name:
// RefreshAction gives "refresh", which gives RefreshBtn. An action without a button, such as
// SendMail1, gives null.
const TNavButtonRow* NavButtonOf(TAction TMainForm::*action) {
  for (const TActionRow& row : Actions) {
    if (row.Action != action) continue;
    // The null test must come first: ToolButton2 names no action, and a string_view must not be
    // built from a null pointer.
    for (const TNavButtonRow& button : NavButtons)
      if (button.Action != nullptr && std::string_view(button.Action) == row.Name) return &button;
  }
  return nullptr;
}

int NavPictureCount() { return HighestNavPicture() + 1; }
int LinkPictureCount() { return HighestLinkPicture() + 1; }

TAction TMainForm::*PageCommandAction(TPageCommand command) {
  switch (command) {
    case TPageCommand::Back:
      return &F::BackAction;
    case TPageCommand::Forward:
      return &F::ForwardAction;
    case TPageCommand::Reload:
      return &F::RefreshAction;
    case TPageCommand::Stop:
      return &F::StopAction;
  }
  // Reached only by a value outside the cases above, so that the caller still gets a valid member
  // pointer.
  return &F::StopAction;
}

}  // namespace yikes
