/*
 * Holds the one installed set of services and hands its members out by reference. Install clears
 * the old set, fills empty slots with scripted forms and stores the result; from then on the
 * accessors and Pump can rely on every service slot until Uninstall empties them. Pump advances
 * the tape's frame count, if there is a tape, and then updates the services in a fixed order.
 * Desktop and Scripted only build a set; the caller has to install it.
 */
#include "platform/services/Services.h"

#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/services/CurlHttpClient.h"
#include "platform/services/DesktopNotificationService.h"
#include "platform/services/FileAnalyticsService.h"
#include "platform/services/InterfaceReachability.h"
#include "platform/services/LibnotifyBackEnd.h"
#include "platform/services/LocalAdService.h"
#include "platform/services/LocalCloudServices.h"
#include "platform/services/ManualClock.h"
#include "platform/services/RecordingNotificationBackEnd.h"
#include "platform/services/ScriptedAdService.h"
#include "platform/services/ScriptedAnalyticsService.h"
#include "platform/services/ScriptedBrowser.h"
#include "platform/services/ScriptedCloudServices.h"
#include "platform/services/ScriptedHttpClient.h"
#include "platform/services/ScriptedNotificationService.h"
#include "platform/services/ScriptedReachability.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/ServiceTape.h"
#include "platform/services/SystemBrowser.h"
#include "platform/services/SystemClock.h"

namespace hurtle {

namespace {

ServiceSet g_set;
bool g_installed = false;

template <class T>
T& Get(const std::unique_ptr<T>& service, const char* name) {
  // Tests the slot itself, so a call before Install or after Uninstall stops with the accessor's
  // name in the log.
  if (!service) {
    Log::Error("Services::{}() called before Services::Install()", name);
    std::abort();
  }
  return *service;
}

template <class Fallback, class T>
void Fill(std::unique_ptr<T>& slot) {
  if (!slot) slot = std::make_unique<Fallback>();
}

// The tape is not filled: null stands for a run that is neither recorded nor played back, and Pump
// tests for it.
void FillScripted(ServiceSet& set) {
  Fill<ManualClock>(set.clock);
  Fill<ScriptedAdService>(set.ads);
  Fill<ScriptedAnalyticsService>(set.analytics);
  Fill<ScriptedNotificationService>(set.notifications);
  Fill<ScriptedCloudServices>(set.cloud);
  Fill<ScriptedHttpClient>(set.http);
  Fill<ScriptedReachability>(set.reachability);
  Fill<ScriptedBrowser>(set.browser);
}

}  // namespace

void Services::Install(ServiceSet set) {
  // The old services have to go before the assignment below: it replaces members in declaration
  // order, clock first, while the old analytics and notifications could still be using that clock.
  Uninstall();
  FillScripted(set);
  g_set = std::move(set);
  g_installed = true;
}

void Services::Uninstall() {
  // Users of the clock (analytics, notifications) go before it.
  g_set.ads.reset();
  g_set.analytics.reset();
  g_set.notifications.reset();
  g_set.cloud.reset();
  g_set.http.reset();
  g_set.reachability.reset();
  g_set.browser.reset();
  g_set.clock.reset();
  g_set.tape.reset();
  g_installed = false;
}

bool Services::installed() { return g_installed; }

AdService& Services::Ads() { return Get(g_set.ads, "Ads"); }
AnalyticsService& Services::Analytics() { return Get(g_set.analytics, "Analytics"); }
NotificationService& Services::Notifications() { return Get(g_set.notifications, "Notifications"); }
CloudServices& Services::Cloud() { return Get(g_set.cloud, "Cloud"); }
HttpClient& Services::Http() { return Get(g_set.http, "Http"); }
Reachability& Services::Network() { return Get(g_set.reachability, "Network"); }
const hurtle::Clock& Services::Clock() { return Get(g_set.clock, "Clock"); }
hurtle::Browser& Services::Browser() { return Get(g_set.browser, "Browser"); }

AppQuit& Services::Quit() {
  // Lives outside g_set, so Install and Uninstall leave its state alone.
  static AppQuit quit;
  return quit;
}

void Services::Pump(double realSeconds) {
  if (!g_installed) return;
  // Counted before any update, so outcomes delivered below carry this frame's number and a
  // playback finds them due in the same frame. The clock and reachability are not updated here.
  if (g_set.tape) g_set.tape->BeginPump();
  g_set.ads->Update(realSeconds);
  g_set.analytics->Update(realSeconds);
  g_set.notifications->Update(realSeconds);
  g_set.cloud->Update(realSeconds);
  g_set.http->Update(realSeconds);
  g_set.browser->Update(realSeconds);
}

ServiceSet Services::Desktop(SettingsStore& store, bool headless) {
  // Read once: a change to the ad or analytics settings in the store takes effect only when a new
  // set is built.
  ServiceSettings settings = ServiceSettings::Read(store);
  ServiceSet set;
  // Built first, since analytics and notifications are given a reference to it. Moving the set
  // later moves only the pointers, so the reference holds; putting another clock into the returned
  // set would leave it dangling.
  set.clock = std::make_unique<SystemClock>();
  set.ads = std::make_unique<LocalAdService>(LocalAdService::Settings{settings.adUnits, settings.adLoadSeconds,
                                                                       settings.adRewardedUnits,
                                                                       settings.adRewardedMinSeconds,
                                                                       settings.adRewardedPerDay});
  set.analytics = std::make_unique<FileAnalyticsService>(
      FileAnalyticsService::Settings{Paths::DataDir() + "/analytics.jsonl", settings.analyticsEndpoint,
                                     settings.analyticsBatchSize, settings.analyticsSendSeconds},
      *set.clock);
  std::unique_ptr<NotificationBackEnd> backEnd;
  if (headless) {
    backEnd = std::make_unique<RecordingNotificationBackEnd>();
  } else {
    backEnd = std::make_unique<LibnotifyBackEnd>();
  }
  set.notifications = std::make_unique<DesktopNotificationService>(store, *set.clock, std::move(backEnd));
  set.cloud = std::make_unique<LocalCloudServices>();
  set.http = std::make_unique<CurlHttpClient>();
  set.reachability = std::make_unique<InterfaceReachability>();
  if (headless) {
    set.browser = std::make_unique<ScriptedBrowser>();
  } else {
    set.browser = std::make_unique<SystemBrowser>();
  }
  return set;
}

ServiceSet Services::Scripted() {
  ServiceSet set;
  FillScripted(set);
  return set;
}

}  // namespace hurtle
