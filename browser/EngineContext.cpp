#include "browser/EngineContext.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "browser/FrameDialogs.h"
#include "browser/WebBrowser.h"
#include "core/GLibHolders.h"
#include "core/SpellLanguages.h"

namespace yikes {

namespace {

TEngineLimits& EngineLimits() {
  static TEngineLimits limits = DefaultEngineLimits();
  return limits;
}

TEngine* CurrentEngine = nullptr;

// Where the engine's spell checker (hunspell, through enchant) finds a
// dictionary: the user's own, then the system's.
bool HasDictionary(const std::string& name) {
  std::vector<std::string> dirs = {g_get_user_config_dir() + std::string("/enchant")};
  for (const char* const* d = g_get_system_data_dirs(); *d != nullptr; ++d) dirs.push_back(*d);
  for (const std::string& dir : dirs) {
    const TGString path(
        g_build_filename(dir.c_str(), "hunspell", (name + ".dic").c_str(), nullptr));
    if (g_file_test(path.Get(), G_FILE_TEST_IS_REGULAR)) return true;
  }
  return false;
}

// Every text field checked in the user's languages, then Russian and
// English; a language without a dictionary is left out, as the engine would
// only warn of it.
void SetSpellChecking(WebKitWebContext* c) {
  std::vector<std::string> locales;
  for (const char* const* l = g_get_language_names(); *l != nullptr; ++l) locales.push_back(*l);
  const std::vector<std::string> languages = SpellLanguages(locales, HasDictionary);
  std::vector<const char*> list;
  for (const std::string& language : languages) list.push_back(language.c_str());
  list.push_back(nullptr);
  webkit_web_context_set_spell_checking_languages(c, list.data());
  webkit_web_context_set_spell_checking_enabled(c, languages.empty() ? FALSE : TRUE);
}

// An ordinary session in the run's own folder: the engine refuses
// notifications to an ephemeral one before any question reaches the browser.
WebKitWebsiteDataManager* MakeDataManager(const std::string& folder) {
  if (folder.empty()) return webkit_website_data_manager_new_ephemeral();
  const std::string data = folder + "/data", cache = folder + "/cache";
  return WEBKIT_WEBSITE_DATA_MANAGER(g_object_new(WEBKIT_TYPE_WEBSITE_DATA_MANAGER,
                                                  "base-data-directory", data.c_str(),
                                                  "base-cache-directory", cache.c_str(), nullptr));
}

WebKitWebContext* MakeContext(const TEngineLimits& limits, const std::string& folder) {
  auto data = TObjectRef<WebKitWebsiteDataManager>::Adopt(MakeDataManager(folder));
  webkit_website_data_manager_set_tls_errors_policy(data.Get(), WEBKIT_TLS_ERRORS_POLICY_FAIL);
  WebKitMemoryPressureSettings* memory = webkit_memory_pressure_settings_new();
  webkit_memory_pressure_settings_set_memory_limit(memory, limits.MemoryMb);
  webkit_memory_pressure_settings_set_kill_threshold(memory, limits.KillFactor);
  // The engine measures itself at its own pace (every 30 s: a walk of the
  // process's whole memory map each time), time for a page to take
  // gigabytes: the browser's watch keeps the limit between.
  // Settable only as the context is made.
  auto* c =
      WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", data.Get(),
                                      "memory-pressure-settings", memory, nullptr));
  webkit_memory_pressure_settings_free(memory);
  webkit_web_context_set_sandbox_enabled(c, TRUE);
  // No whole pages kept (each browser turns the page cache off) and a smaller cache of
  // resources keep a long session lean.
  webkit_web_context_set_cache_model(c, WEBKIT_CACHE_MODEL_DOCUMENT_BROWSER);
  LoadFrameDialogs(c);
  return c;
}

}  // namespace

TEngineLimits DefaultEngineLimits() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGESIZE);
  const unsigned long long machineMb =
      pages > 0 && pageSize > 0
          ? static_cast<unsigned long long>(pages) * static_cast<unsigned long long>(pageSize) >> 20
          : 4096;
  return {static_cast<unsigned>(std::min<unsigned long long>(machineMb / 4, UINT_MAX)), 2.0, 1.0};
}

void SetEngineLimits(const TEngineLimits& limits) { EngineLimits() = limits; }

TEngine::TEngine() {
  const TEngineLimits& limits = EngineLimits();
  Context_ = TObjectRef<WebKitWebContext>::Adopt(MakeContext(limits, Folder_.Path()));
  Watch_.Start(static_cast<std::uint64_t>(limits.MemoryMb * limits.KillFactor) << 20,
               limits.PollSeconds);
  Downloads_ =
      TSignalConnection(Context_.Get(), "download-started", G_CALLBACK(DownloadStarted), nullptr);
  Previous_ = std::exchange(CurrentEngine, this);
}

TEngine::~TEngine() {
  if (CurrentEngine == this) CurrentEngine = Previous_;
}

void TEngine::UserInPage() {
  if (SpellingSet_) return;
  SpellingSet_ = true;
  Spelling_.Idle(
      [](gpointer self) -> gboolean {
        auto* engine = static_cast<TEngine*>(self);
        engine->Spelling_.Ended();
        SetSpellChecking(engine->Context());
        return G_SOURCE_REMOVE;
      },
      this);
}

TEngine& TEngine::Current() {
  if (CurrentEngine != nullptr) return *CurrentEngine;
  // Never freed: the process's views may outlive any owner.
  static TEngine* own = new TEngine();
  return *own;
}

void TEngine::DownloadStarted(WebKitWebContext*, WebKitDownload* download, gpointer) noexcept {
  WebKitWebView* view = webkit_download_get_web_view(download);
  if (view == nullptr) return;
  TWebBrowser* browser = TWebBrowser::Of(view);
  if (browser == nullptr) {
    // Nobody to ask where it goes: nothing is written.
    webkit_download_cancel(download);
    return;
  }
  Guarded(browser->OnError, [&] { browser->DownloadStarted(download); });
}

WebKitWebContext* SharedWebContext() { return TEngine::Current().Context(); }

}  // namespace yikes
