/*
 * Turns the engine's context menu into the browser's own, in place. One pass over the engine's
 * items picks those whose action stands in one of two tables, or is a spelling guess, and gathers
 * their replacements in a list. That list is then put in order, and only after that is the menu
 * emptied and filled from it. The list's references carry the items over the moment when the menu
 * holds none.
 */
#include "browser/PageMenu.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "browser/WindowGrant.h"
#include "support/ObjectRef.h"

namespace yikes {

namespace {

// The engine's items kept, with their Russian labels. A spelling guess keeps
// its own: it is the word.
struct TStockLabel {
  WebKitContextMenuAction Action;
  const char* Label;
};
// This table decides what stays: an item whose action is neither here nor in CommandLabels, and is
// no spelling guess, is dropped, submenus included. Row order has no effect, since items keep the
// engine's order.
constexpr TStockLabel StockLabels[] = {
    {WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK, "Открыть ссылку"},
    {WEBKIT_CONTEXT_MENU_ACTION_COPY_LINK_TO_CLIPBOARD, "Копировать адрес ссылки"},
    {WEBKIT_CONTEXT_MENU_ACTION_COPY_IMAGE_TO_CLIPBOARD, "Копировать изображение"},
    {WEBKIT_CONTEXT_MENU_ACTION_COPY_IMAGE_URL_TO_CLIPBOARD, "Копировать адрес изображения"},
    {WEBKIT_CONTEXT_MENU_ACTION_COPY_VIDEO_LINK_TO_CLIPBOARD, "Копировать адрес видео"},
    {WEBKIT_CONTEXT_MENU_ACTION_COPY_AUDIO_LINK_TO_CLIPBOARD, "Копировать адрес аудио"},
    {WEBKIT_CONTEXT_MENU_ACTION_COPY, "Копировать"},
    {WEBKIT_CONTEXT_MENU_ACTION_CUT, "Вырезать"},
    {WEBKIT_CONTEXT_MENU_ACTION_PASTE, "Вставить"},
    {WEBKIT_CONTEXT_MENU_ACTION_PASTE_AS_PLAIN_TEXT, "Вставить как простой текст"},
    {WEBKIT_CONTEXT_MENU_ACTION_DELETE, "Удалить"},
    {WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL, "Выделить всё"},
    {WEBKIT_CONTEXT_MENU_ACTION_INSERT_EMOJI, "Вставить эмодзи"},
    {WEBKIT_CONTEXT_MENU_ACTION_NO_GUESSES_FOUND, "Вариантов нет"},
    {WEBKIT_CONTEXT_MENU_ACTION_IGNORE_SPELLING, "Пропустить слово"},
    {WEBKIT_CONTEXT_MENU_ACTION_LEARN_SPELLING, "Добавить в словарь"},
    {WEBKIT_CONTEXT_MENU_ACTION_IGNORE_GRAMMAR, "Пропустить"},
    {WEBKIT_CONTEXT_MENU_ACTION_TOGGLE_MEDIA_CONTROLS, "Показывать элементы управления"},
    {WEBKIT_CONTEXT_MENU_ACTION_TOGGLE_MEDIA_LOOP, "Повторять"},
    {WEBKIT_CONTEXT_MENU_ACTION_ENTER_VIDEO_FULLSCREEN, "Во весь экран"},
    {WEBKIT_CONTEXT_MENU_ACTION_MEDIA_PLAY, "Воспроизвести"},
    {WEBKIT_CONTEXT_MENU_ACTION_MEDIA_PAUSE, "Пауза"},
    {WEBKIT_CONTEXT_MENU_ACTION_MEDIA_MUTE, "Без звука"},
};

// The engine's items that are the window's commands.
struct TCommandLabel {
  WebKitContextMenuAction Action;
  TPageCommand Command;
  const char* Label;
};
// These become items on a GAction from `command`, so choosing one runs the window's action and not
// the engine's. An action belongs in one table alone: with a row in both, the item made from this
// one would replace the other.
constexpr TCommandLabel CommandLabels[] = {
    {WEBKIT_CONTEXT_MENU_ACTION_GO_BACK, TPageCommand::Back, "Назад"},
    {WEBKIT_CONTEXT_MENU_ACTION_GO_FORWARD, TPageCommand::Forward, "Вперёд"},
    {WEBKIT_CONTEXT_MENU_ACTION_RELOAD, TPageCommand::Reload, "Обновить"},
    {WEBKIT_CONTEXT_MENU_ACTION_STOP, TPageCommand::Stop, "Остановить"},
};

constexpr const char* NewWindowLabel = "Открыть в новом окне";

}  // namespace

void RebuildPageMenu(WebKitContextMenu* menu, const std::function<GAction*(TPageCommand)>& command,
                     const TMenuLink& link) {
  // Holds a reference to each item, which the spelling guesses need: they are the engine's own
  // objects, and emptying the menu drops its hold on them.
  std::vector<TObjectRef<WebKitContextMenuItem>> kept;
  // Ours for a link, after the engine's own opening of it, or first.
  TObjectRef<WebKitContextMenuItem> newWindow;
  // The null Uri of a menu without a link has to fail this test, as g_variant_new_string takes no
  // null. The address travels as the action's parameter.
  if (TWindowGrant::ForNewMainWindow(link.Uri))
    newWindow = TObjectRef<WebKitContextMenuItem>::Sink(webkit_context_menu_item_new_from_gaction(
        link.NewWindow, NewWindowLabel, g_variant_new_string(link.Uri)));
  // A separator only between kept items, one at a time.
  bool separate = false;
  // The list belongs to the menu, so the menu must not change during this walk; additions go to
  // `kept`.
  for (GList* at = webkit_context_menu_get_items(menu); at != nullptr; at = at->next) {
    auto* item = WEBKIT_CONTEXT_MENU_ITEM(at->data);
    if (webkit_context_menu_item_is_separator(item)) {
      // A separator is only noted here and made when a kept item follows. Copy, separator, dropped
      // item, separator, Paste thus gives Copy, one separator, Paste; a separator before the first
      // kept item vanishes.
      separate = !kept.empty();
      continue;
    }
    const WebKitContextMenuAction action = webkit_context_menu_item_get_stock_action(item);
    WebKitContextMenuItem* made = nullptr;
    // A guess is reused as it is, with its word and its action; the other kept items are made
    // anew.
    if (action == WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS) made = item;
    for (const TStockLabel& row : StockLabels)
      if (row.Action == action)
        made = webkit_context_menu_item_new_from_stock_action_with_label(action, row.Label);
    for (const TCommandLabel& row : CommandLabels)
      if (row.Action == action)
        made = webkit_context_menu_item_new_from_gaction(command(row.Command), row.Label, nullptr);
    // Skipped without clearing `separate`, so a dropped item does not lose the separator noted
    // before it.
    if (made == nullptr) continue;
    if (separate)
      kept.push_back(
          TObjectRef<WebKitContextMenuItem>::Sink(webkit_context_menu_item_new_separator()));
    separate = false;
    // A new item is floating and Sink claims it. The guess already belongs to the menu, so it is
    // held by another way, which the comparison with `item` picks.
    kept.push_back(made == item ? TObjectRef<WebKitContextMenuItem>(item)
                                : TObjectRef<WebKitContextMenuItem>::Sink(made));
    // Moving empties newWindow, and the check after the loop relies on that to not add it twice.
    if (action == WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK && newWindow)
      kept.push_back(std::move(newWindow));
  }
  // Still set when the engine offered no opening of the link; it then leads the list.
  if (newWindow) kept.insert(kept.begin(), std::move(newWindow));
  // A misspelled word's corrections before all else, where the pointer is.
  const auto guess = [](const TObjectRef<WebKitContextMenuItem>& item) {
    // "No guesses" stands where the guesses would, so it moves to the top like them.
    const WebKitContextMenuAction action = webkit_context_menu_item_get_stock_action(item.Get());
    return action == WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS ||
           action == WEBKIT_CONTEXT_MENU_ACTION_NO_GUESSES_FOUND;
  };
  const auto separator = [](const TObjectRef<WebKitContextMenuItem>& item) {
    return webkit_context_menu_item_is_separator(item.Get()) != FALSE;
  };
  // Stable, so guesses keep the engine's ranking and the rest its order. Copy, separator, guess,
  // separator, Paste becomes guess, Copy, separator, separator, Paste; the insert below adds a
  // separator after the guess, and std::unique makes one of the two before Paste.
  const auto rest = std::stable_partition(kept.begin(), kept.end(), guess);
  // Needs items on both sides: with no guesses, or nothing but guesses, there is nothing to
  // divide.
  if (rest != kept.begin() && rest != kept.end())
    kept.insert(rest,
                TObjectRef<WebKitContextMenuItem>::Sink(webkit_context_menu_item_new_separator()));
  // Moved out from between separators, the guesses leave two together.
  kept.erase(
      std::unique(kept.begin(), kept.end(),
                  [&](const auto& a, const auto& b) { return separator(a) && separator(b); }),
      kept.end());
  // The menu object itself must stay, since it is the caller's, so its contents are swapped.
  webkit_context_menu_remove_all(menu);
  // The menu takes its own reference to an item appended, so `kept` may let go on return.
  for (const auto& item : kept) webkit_context_menu_append(menu, item.Get());
}

}  // namespace yikes
