#pragma once
/// The one place where the app installs the outside services and the game finds them:
///   Services::Install(Services::Desktop(store, headless));   // app start-up
///   Services::Analytics().Report("open_pause_window");        // anywhere in the game
///   Services::Pump(realSeconds);                              // the app, once a frame, main thread
///   Services::Uninstall();                                    // before the store closes
/// Every listener callback and every finished request reaches the game inside Pump, on the main thread.
#include <memory>

#include "platform/services/AdService.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/AppQuit.h"
#include "platform/services/Browser.h"
#include "platform/services/Clock.h"
#include "platform/services/CloudServices.h"
#include "platform/services/HttpClient.h"
#include "platform/services/NotificationService.h"
#include "platform/services/Reachability.h"

namespace hurtle {

class SettingsStore;
class ServiceTape;

/// One implementation of each service. Members left empty are filled with the scripted forms.
struct ServiceSet {
  std::unique_ptr<hurtle::Clock> clock;
  std::unique_ptr<AdService> ads;
  std::unique_ptr<AnalyticsService> analytics;
  std::unique_ptr<NotificationService> notifications;
  std::unique_ptr<CloudServices> cloud;
  std::unique_ptr<HttpClient> http;
  std::unique_ptr<Reachability> reachability;
  std::unique_ptr<hurtle::Browser> browser;
  /// Set by ServiceTape::Record and ServiceTape::Play: Pump counts its frames.
  std::shared_ptr<ServiceTape> tape;
};

class Services {
 public:
  /// Replaces whatever was installed (destroying it first).
  static void Install(ServiceSet set);
  /// Destroys the services: workers stop, unsent analytics stay on disk. Call before the store closes.
  static void Uninstall();
  static bool installed();

  /// Each aborts with a log line when nothing is installed.
  static AdService& Ads();
  static AnalyticsService& Analytics();
  static NotificationService& Notifications();
  static CloudServices& Cloud();
  static HttpClient& Http();
  static Reachability& Network();
  static const hurtle::Clock& Clock();
  static hurtle::Browser& Browser();
  /// Always there, installed or not.
  static AppQuit& Quit();

  /// Main thread, once a frame, with the frame's real (unscaled) seconds.
  static void Pump(double realSeconds);

  /// The real desktop implementations, configured from the "services." settings in `store` (which must
  /// outlive them). Headless, notifications and browser addresses become log lines instead.
  static ServiceSet Desktop(SettingsStore& store, bool headless);
  /// Scripted forms of everything, with a ManualClock: for tests and the driver.
  static ServiceSet Scripted();
};

}  // namespace hurtle
