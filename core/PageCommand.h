#pragma once
// What a key in the page or the page's context menu asks of the window
// around it. Back and Forward walk the window's own history.
namespace yikes {

enum class TPageCommand { Back, Forward, Reload, Stop };

}  // namespace yikes
