// The driver's command table in this process: every way a command can be wrong answers
// {"ok": false} with a message that says what, the registry commands read and write real fields,
// and the service commands script what the game will hear, across a restart too.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "app/GameHost.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/services/Services.h"
#include "platform/store/SettingsStore.h"
#include "tests/app/DriverFixture.h"

using namespace hurtle;
using nlohmann::json;

namespace {

using DriverTest = DriverFixture;

// All rows run in order in one session, so a row relies on the earlier ones having changed
// nothing: "pointer up" is refused only because no pointer is down, and the incomplete "pointer
// down 10" after it must leave it that way.
TEST_F(DriverTest, EveryMistakeAnswersWithWhatWasWrong) {
  // The row that clicks LevelButton needs a button that is active but refuses the press, so it is
  // switched off first.
  Ok("set Canvases/BottomControls/LevelButton Button.interactable false");
  // The message is a fragment to be found anywhere in the error. Rows that quote a list of
  // objects, fields or operations stop partway through it, so a new entry further along the list
  // does not break them.
  struct Case {
    const char* command;
    const char* message;
  };
  const Case cases[] = {
      {"dance", "unknown command \"dance\""},
      {"   ", "empty line"},
      {"frames", "usage: frames N"},
      {"frames -1", "N must be a whole number from 0"},
      {"frames 1.5", "N must be a whole number"},
      {"seconds inf", "S must be a number from 0"},
      {"wait rest", "usage: wait rest MAX"},
      {"wait sleep 3", "usage: wait rest MAX | wait active PATH MAX"},
      {"wait active Subject -2", "MAX must be a number from 0"},
      {"click Canvases/Nope", "no object at \"Canvases/Nope\" (Canvases has TopControls, BottomControls"},
      {"click Canvases/LevelsMenu/Panel", "\"Canvases/LevelsMenu/Panel\" is inactive"},
      {"press Canvases/TopControls/Coins/Amount", "nothing at \"Canvases/TopControls/Coins/Amount\" takes pointer events"},
      {"click Canvases/BottomControls/LevelButton", "the button at \"Canvases/BottomControls/LevelButton\" is not interactable"},
      {"click", "usage: click PATH"},
      {"get Canvases/Fire/FireButton Button.bogus", "Button has no field \"bogus\" (its fields: interactable, targetGraphic"},
      {"get Canvases/Fire/FireButton Bogus.x", "unknown component type \"Bogus\""},
      {"get Canvases/Fire/FireButton Toggle.isOn", "has no Toggle (its components: UiRect, Image, Button, FireButton)"},
      {"get Canvases/Fire/FireButton interactable", "expected Type.field (like Toggle.isOn)"},
      {"set Canvases/Fire/FireButton Button.interactable maybe", "bad value for Button.interactable (bool): expected true or false"},
      {"set Canvases/Fire/FireButton Button.interactable", "usage: set PATH Type.field VALUE"},
      {"set Canvases/Fire/FireButton UiRect.position [1]", "bad value for UiRect.position (vector2): expected [x, y]"},
      {"set GameManager GameManager.audioManager \"Nowhere\"", "dangling reference \"Nowhere\""},
      {"set GameManager GameManager.LevelPriceValues [1, \"two\"]", "at /1: expected an integer"},
      {"call Canvases/Fire/FireButton FireButton.Explode", "FireButton has no operation \"Explode\" (its operations: OnFireButtonHold"},
      {"call GameManager GameManager.AddPlayerCoins", "GameManager.AddPlayerCoins takes an argument (int)"},
      {"call GameManager GameManager.AddPlayerCoins lots", "(int): expected an integer, got string \"lots\""},
      {"set Canvases/Fire/FireButton/Caption TextLabel.alignment Sideways", "expected one of TextAlignment (UpperLeft"},
      {"call GameManager GameManager.AddPlayerCoins 2.5", "bad argument for GameManager.AddPlayerCoins (int): expected an integer"},
      {"call GameManager GameManager.ZeroPlayerCoins 5", "GameManager.ZeroPlayerCoins takes no argument"},
      {"text GameManager", "no label at or below \"GameManager\""},
      {"find Bogus", "unknown component type \"Bogus\""},
      {"get \"Main Camera", "a quoted word is not closed"},
      {"pointer up", "the pointer is not down"},
      {"pointer down 10", "usage: pointer down|move X Y"},
      {"pointer down 10 nan", "Y must be a number"},
      {"pointer sideways", "usage: pointer down X Y"},
      {"key down Hyperspace", "unknown key name \"Hyperspace\""},
      {"key up Space", "key Space is not down"},
      {"store get", "usage: store get KEY"},
      {"store set Coins float 1", "the type is int or string, not \"float\""},
      {"store set Coins int 99999999999", "an int value must be a whole number from"},
      {"store frob", "usage: store get KEY"},
      {"clock set tomorrow", "not a local date and time like 2027-01-05T10:00:00"},
      {"clock advance 1e12", "HOURS must be a number from"},
      {"ads init maybe", "usage: ads init ok|fail"},
      {"ads show later", "usage: ads show completed|skipped|unknown|failed"},
      {"net sideways", "usage: net online|offline"},
      {"net url http://127.0.0.1/ maybe", "usage: net url URL ok|fail"},
      {"screenshot /nonexistent-folder/x.png", "the folder \"/nonexistent-folder\" does not exist"},
      {"screenshot /tmp", "\"/tmp\" is a directory"},
      {"log now", "\"log\" takes nothing after it"},
  };
  for (const Case& c : cases) {
    // Error itself fails the test when the command is accepted; the search below then checks that
    // the refusal names the right cause.
    const std::string error = Error(c.command);
    EXPECT_NE(error.find(c.message), std::string::npos) << c.command << "\n  said: " << error;
  }
  // None of it moved the game.
  EXPECT_EQ(Ok("state")["frame"], 4);
}

TEST_F(DriverTest, FieldsAndOperationsGoThroughTheRegistry) {
  // The paths come back as an array even for a single match, and inactive objects are included, so
  // a script can look up a window before it is opened.
  EXPECT_EQ(Ok("find FireButton")["paths"], json::array({"Canvases/Fire/FireButton"}));
  EXPECT_EQ(Ok("find LevelsMenu")["paths"].size(), 1u);  // inactive, found all the same

  const json fire = Ok("get Canvases/Fire/FireButton");
  EXPECT_EQ(fire["components"], json::array({"UiRect", "Image", "Button", "FireButton"}));
  EXPECT_EQ(fire["active"], true);

  // A base type's field on a derived component, written and read back.
  EXPECT_EQ(Ok("set Canvases/Fire/FireButton Selectable.interactable false")["value"], false);
  // Written under the base type Selectable and read under Button: both names reach the same field
  // of the same component.
  EXPECT_EQ(Ok("get Canvases/Fire/FireButton Button.interactable")["value"], false);
  // A string field takes the rest of the line as it stands.
  EXPECT_EQ(Ok("set Canvases/Fire/FireButton/Caption TextLabel.text Hold   to charge")["value"], "Hold   to charge");
  // The label sits on the child Caption. The text command looks at the object and below it, so
  // asking the button gives its caption.
  EXPECT_EQ(Ok("text Canvases/Fire/FireButton")["text"], "Hold   to charge");
  // References come back as paths and go in as paths; lists as arrays.
  EXPECT_EQ(Ok("get GameManager GameManager._canvasFire")["value"], "Canvases/Fire");
  // A reference to an object reads as a bare path, while one to a component, such as audioManager,
  // carries ":Type" after the path.
  EXPECT_EQ(Ok("set GameManager GameManager._canvasRate Canvases/Fire")["value"], "Canvases/Fire");
  EXPECT_EQ(Ok("set Canvases/Fire/FireButton/Caption TextLabel.alignment UpperLeft")["value"], "UpperLeft");
  // The whole list is replaced, and its length may change with it: the answer holds just the three
  // numbers given.
  EXPECT_EQ(Ok("set GameManager GameManager.LevelPriceValues [0, 5, 10]")["value"], json::array({0, 5, 10}));
  // A property with a setter (the toggle's on state) and an operation with an argument.
  const std::string toggle = Ok("find Toggle")["paths"][0];
  // The toggle is set to the opposite of what it holds, so the write has to change something
  // whichever state the scene starts with. Writing a fixed value could pass without the setter
  // doing anything.
  const bool on = Ok("get " + toggle + " Toggle.isOn")["value"];
  EXPECT_EQ(Ok("set " + toggle + " Toggle.isOn " + (on ? "false" : "true"))["value"], !on);
  // The scratch store starts without coins, so 25 added must read as exactly 25, both in the
  // game's state and in the store under PlayerCoins. The operation therefore saves the balance as
  // well as changing it.
  Ok("call GameManager GameManager.AddPlayerCoins 25");
  EXPECT_EQ(Ok("state")["coins"], 25);
  EXPECT_EQ(Ok("store get PlayerCoins")["value"], 25);
}

TEST_F(DriverTest, StoreCommandsReadAndWriteTheSettingsStore) {
  EXPECT_TRUE(Ok("store get Nothing")["value"].is_null());
  // Blanks around an unquoted string are dropped but those inside it are kept: the value loses its
  // leading and trailing space and keeps the two between the words. Quotes, as in the next
  // command, keep the outer blanks too.
  EXPECT_EQ(Ok("store set Greeting string  two  words ")["value"], "two  words");
  EXPECT_EQ(Ok("store set Padded string \"  kept \"")["value"], "  kept ");
  Ok("store set Count int -42");
  // Read straight from the host's store, past the driver, to show that the command wrote where the
  // game itself reads and with the right type.
  EXPECT_EQ(session->host().store().GetInt("Count"), -42);
  EXPECT_EQ(session->host().store().GetString("Greeting"), "two  words");
  const json entries = Ok("store dump")["entries"];
  EXPECT_EQ(entries["Count"], -42);
  EXPECT_EQ(entries["Padded"], "  kept ");
  Ok("store delete Count");
  // A deleted key answers null with ok true, just like one that was never set; a missing key is no
  // error.
  EXPECT_TRUE(Ok("store get Count")["value"].is_null());
}

TEST_F(DriverTest, ServiceScriptsAreWhatTheGameHearsAndSurviveARestart) {
  Ok("clock set 2027-06-01T12:00:00");
  // Noon on the 1st plus 24 hours is noon on the 2nd, and 12 more make midnight on the 3rd, so the
  // day has to carry over.
  EXPECT_EQ(Ok("clock advance 36")["now"], "2027-06-03T00:00:00");
  EXPECT_EQ(Services::Clock().Now().ToText(), "2027-06-03T00:00:00");
  Ok("ads init fail");
  // This is the answer for every unit; the next command makes an exception for Rewarded_Android.
  // The loads further down tell the two apart: the interstitial fails while the rewarded unit
  // loads.
  Ok("ads load fail");
  Ok("ads load ok Rewarded_Android");
  Ok("ads show skipped");
  Ok("net offline");
  Ok("net url http://127.0.0.1/check fail");
  Ok("store set Kept int 7");
  // Everything scripted above has to outlive the game that is torn down here. The checks below
  // read the clock, network and store of the new run without setting them again.
  Ok("restart");

  EXPECT_EQ(Services::Clock().Now().ToText(), "2027-06-03T00:00:00");
  EXPECT_EQ(Services::Network().Current(), NetworkReachability::NotReachable);
  EXPECT_EQ(Ok("store get Kept")["value"], 7);
  // Each callback appends one line, so the test compares the order of the answers as well as their
  // content.
  std::vector<std::string> heard;
  AdListener listener;
  listener.onInitializationFailed = [&](AdInitError, const std::string&) { heard.push_back("init failed"); };
  listener.onInitializationComplete = [&] { heard.push_back("init ok"); };
  listener.onLoaded = [&](const std::string& unit) { heard.push_back("loaded " + unit); };
  listener.onFailedToLoad = [&](const std::string& unit, AdLoadError, const std::string&) { heard.push_back("no " + unit); };
  listener.onShowComplete = [&](const std::string& unit, AdCompletion c) {
    heard.push_back("shown " + unit + (c == AdCompletion::Skipped ? " skipped" : " other"));
  };
  AdService& ads = Services::Ads();
  const AdListenerId id = ads.AddListener(listener);
  // This start is answered with the failure scripted before the restart. The script changes to ok
  // only after a frame has run, and the second start then succeeds, which gives the first two
  // lines heard.
  ads.Initialize("game", true, id);
  Ok("frames 1");
  Ok("ads init ok");
  ads.Initialize("game", true, id);
  ads.Load("Interstitial_Android", id);
  ads.Load("Rewarded_Android", id);
  ads.Load("Unit_The_Game_Made_Up", id);
  Ok("frames 2");  // the unit seen for the first time takes the "every unit" answer from the next load on
  ads.Load("Unit_The_Game_Made_Up", id);
  // Loaded just before, so the show goes ahead and ends the way "ads show skipped" scripted it
  // before the restart.
  ads.Show("Rewarded_Android", id);
  Ok("frames 1");
  // The callbacks hold a reference to the local list of heard lines. The fixture tears the session
  // down after that list is gone, so the listener must be removed before the test body ends.
  ads.RemoveListener(id);
  const std::vector<std::string> expected = {"init failed",
                                             "init ok",
                                             "no Interstitial_Android",
                                             "loaded Rewarded_Android",
                                             "loaded Unit_The_Game_Made_Up",
                                             "no Unit_The_Game_Made_Up",
                                             "shown Rewarded_Android skipped"};
  EXPECT_EQ(heard, expected);

  // The same address that was scripted to fail before the restart. After two frames the request
  // has finished without success, so done() alone says nothing about the outcome.
  auto request = Services::Http().Get("http://127.0.0.1/check");
  Ok("frames 2");
  EXPECT_TRUE(request->done());
  EXPECT_FALSE(request->succeeded());
}

TEST_F(DriverTest, ReportsComeOnceEachSinceTheLastCall) {
  // These three calls empty the reports gathered while the game started. Without them the exact
  // counts of one event and one notification below would include the game's own.
  Ok("analytics");
  Ok("log");
  Ok("notifications");  // the game's own reminders
  Services::Analytics().Report("driver_test", {{"count", 2}, {"name", std::string("x")}});
  Log::Warning("a line for the driver");
  ASSERT_TRUE(Services::Browser().Open("https://127.0.0.1/page"));
  // The reminder is set two hours after the scripted clock, which stands at 10:00, so the fire
  // time expected below is 12:00 on the same day whatever the real date is.
  Services::Notifications().Schedule("reminders", "Come back", "Coins are waiting", Services::Clock().Now().AddHours(2));

  const json events = Ok("analytics")["events"];
  // Stops the test if the count is wrong, because the next lines index the first entry.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["name"], "driver_test");
  EXPECT_EQ(events[0]["params"], (json{{"count", 2}, {"name", "x"}}));
  EXPECT_TRUE(Ok("analytics")["events"].empty());

  const json lines = Ok("log")["lines"];
  // Searched for in the dumped array rather than compared whole, since the game may log lines of
  // its own in between. The second call must no longer hold the line.
  EXPECT_NE(lines.dump().find("[warning] a line for the driver"), std::string::npos) << lines.dump();
  EXPECT_EQ(Ok("log")["lines"].dump().find("a line for the driver"), std::string::npos);

  EXPECT_EQ(Ok("opened")["addresses"], json::array({"https://127.0.0.1/page"}));
  EXPECT_TRUE(Ok("opened")["addresses"].empty());
  const json notes = Ok("notifications")["notifications"];
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0]["fireTime"], "2027-01-05T12:00:00");
  EXPECT_TRUE(Ok("notifications")["notifications"].empty());
  const json playing = Ok("sounds")["playing"];
  // Unlike the reports above, this list says what is playing now, so the track is looked for among
  // whatever other sounds are running.
  EXPECT_NE(std::find(playing.begin(), playing.end(), "electro_rock"), playing.end()) << playing.dump();
}

TEST_F(DriverTest, PointerAndKeysArriveInReferencePixelsAndByName) {
  Input& input = session->host().input();
  // Commands count y from the top and the answer from the bottom of a picture 1080 high, so 200
  // down becomes 880 up while x stays 100.
  EXPECT_EQ(Ok("pointer down 100 200")["screen"], json::array({100.0, 880.0}));  // y flips: 1080 - 200
  EXPECT_TRUE(input.pointerHeld());
  // A second press is refused instead of restarting the first, so a script has to pair each down
  // with an up.
  EXPECT_EQ(Error("pointer down 1 1"), "the pointer is already down (pointer up first)");
  Ok("pointer move world 0 0");
  Ok("frames 1");
  Ok("pointer up");
  EXPECT_FALSE(input.pointerHeld());
  Ok("key down Space");
  // No frame has run since the command: the input knows of the key at once, and the release below
  // is just as immediate.
  EXPECT_TRUE(input.GetKey("Space"));
  Ok("key up Space");
  EXPECT_FALSE(input.GetKey("Space"));
}

TEST_F(DriverTest, TimeMovesOnlyInWholeFramesAndWaitsStopAtTheirLimit) {
  // Running zero frames reads the frame number without moving the game. A fresh session stands at
  // 4, the base for the numbers below: 4 + 30 = 34 after half a second.
  const json start = Ok("frames 0");
  EXPECT_EQ(start["frame"], 4);
  EXPECT_EQ(Ok("seconds 0.5")["frame"], 34);  // 30 frames of 1/60 s
  // The fire canvas stays active, so the wait runs to its limit: 0.25 s is 15 frames, and 34 + 15
  // = 49. A timeout is an ordinary answer with ok true, so callers have to look at timedOut.
  const json waited = Ok("wait inactive Canvases/Fire 0.25");
  EXPECT_EQ(waited["timedOut"], true);
  EXPECT_EQ(waited["frame"], 49);
  EXPECT_DOUBLE_EQ(waited["waited"].get<double>(), 0.25);
  const json present = Ok("wait active Subject 5");
  EXPECT_EQ(present["timedOut"], false);
  // The condition already holds, so the wait returns before running a frame.
  EXPECT_EQ(present["waited"], 0.0);
  // Waiting for an object that is not there is allowed, since it may appear later; the answer says
  // exists false where click would give an error.
  EXPECT_EQ(Ok("wait active Nowhere 0.1")["exists"], false);
  // No push yet: no rest to wait for.
  EXPECT_EQ(Ok("wait rest 0.1")["timedOut"], true);
  // A click is a frame down and a frame up.
  const std::int64_t before = Ok("frames 0")["frame"];
  EXPECT_EQ(Ok("click Canvases/TopControls/PauseButton")["frame"], before + 2);
  // The canvases are listed under the GameManager's field names, not under their scene paths.
  EXPECT_EQ(Ok("state")["canvases"]["_canvasPauseMenu"], true);
}

TEST_F(DriverTest, ScreenshotWritesAPictureOfTheFrame) {
  // Written inside the scratch folder, so the picture goes away with the fixture.
  const std::string file = scratch->path() + "/frame.png";
  const json shot = Ok("screenshot " + file);
  EXPECT_EQ(shot["width"], 1920);
  EXPECT_EQ(shot["height"], 1080);
  std::ifstream in(file, std::ios::binary);
  // A PNG file opens with eight signature bytes, of which the second to fourth spell "PNG". The
  // buffer starts zeroed, so a file that is absent or too short fails the comparison instead of
  // reading stray memory.
  char signature[8] = {};
  in.read(signature, 8);
  EXPECT_EQ(std::string(signature + 1, 3), "PNG");
}

}  // namespace

namespace {

// A reference reads "Path:Type"; every command that takes a path takes that form as it stands.
TEST_F(DriverTest, ReferencesAsTheyReadNameTheirComponentInEveryCommand) {
  // The path is taken from an answer and put into the next command unchanged, which is the round
  // trip this test is about.
  const std::string audio = Ok("get GameManager GameManager.audioManager")["value"];
  ASSERT_EQ(audio, "AudioManager:AudioManager");
  const json component = Ok("get " + audio);
  EXPECT_EQ(component["path"], audio);
  EXPECT_EQ(component["type"], "AudioManager");
  // Asked for a component instead of an object, get answers with its type, enabled state and
  // fields in place of the list of components.
  EXPECT_EQ(component["enabled"], true);
  EXPECT_TRUE(component["fields"].is_object());
  EXPECT_FALSE(component["fields"].empty());

  // get, set, call, text, click and wait with the type after the path.
  EXPECT_EQ(Ok("set Canvases/Fire/FireButton:Button Selectable.interactable false")["value"], false);
  // The path ends in FireButton but the field belongs to Button, and the value just written to the
  // Button comes back: the type before the dot picks the component that is read.
  EXPECT_EQ(Ok("get Canvases/Fire/FireButton:FireButton Button.interactable")["value"], false);
  // Switched on again because the click at the end of this part needs a button that takes presses.
  Ok("set Canvases/Fire/FireButton:Button Selectable.interactable true");
  Ok("call GameManager:GameManager GameManager.AddPlayerCoins 5");
  EXPECT_EQ(Ok("state")["coins"], 5);
  Ok("set Canvases/Fire/FireButton/Caption:TextLabel TextLabel.text Hold");
  EXPECT_EQ(Ok("text Canvases/Fire/FireButton/Caption:TextLabel")["text"], "Hold");
  json waited = Ok("wait active Canvases/Fire/FireButton:FireButton 1");
  EXPECT_EQ(waited["timedOut"], false);
  EXPECT_EQ(waited["exists"], true);
  EXPECT_EQ(Ok("wait inactive Canvases/Fire/FireButton:FireButton 0.1")["timedOut"], true);
  // The object is there but has no Toggle, so the wait reports exists false and runs out, where
  // get answers the same path with an error.
  EXPECT_EQ(Ok("wait active Canvases/Fire/FireButton:Toggle 0.1")["exists"], false);
  // The target is the object that took the click, so it comes back without the type.
  EXPECT_EQ(Ok("click Canvases/Fire/FireButton:Button")["target"], "Canvases/Fire/FireButton");

  // A type the object lacks, or no such type, says so; so does a missing object before the type.
  struct Case {
    const char* line;
    const char* message;
  };
  // In the last row nothing stands before the colon. The text is then looked up whole as a path,
  // and the message quotes it with its colon.
  const Case cases[] = {
      {"get Canvases/Fire/FireButton:Toggle", "\"Canvases/Fire/FireButton\" has no Toggle (its components: UiRect"},
      {"text Canvases/Fire/FireButton:NoSuchType", "unknown component type \"NoSuchType\""},
      {"set Canvases/Fire/Nothing:Button Selectable.interactable false", "no object at \"Canvases/Fire/Nothing\""},
      {"call :GameManager GameManager.AddPlayerCoins 5", "no object at \":GameManager\""},
  };
  // The second Error call is part of the failure message, which gtest evaluates only when the
  // check fails, so normally each command runs once.
  for (const Case& c : cases) EXPECT_NE(Error(c.line).find(c.message), std::string::npos) << c.line << ": " << Error(c.line);
}

TEST_F(DriverTest, GetReadsTheListenerVolumeAnAnimatorsStateAndTheAdvertising) {
  EXPECT_EQ(Ok("get listener")["volume"], 1.0);
  // A quarter is exact in binary, so the float survives the trip through JSON and can be compared
  // with plain equality.
  AudioListener::SetVolume(0.25f);
  EXPECT_EQ(Ok("get listener")["volume"], 0.25);
  // The volume is set through a static call, not on an object of this scene, so it is put back to
  // full before going on.
  AudioListener::SetVolume(1);

  // The gift button's animator: in its entry state, its time running with the frames.
  const std::string gift = "Canvases/RewardedButton/GiftButton:Animator";
  const json before = Ok("get " + gift);
  // Checked before the string is read out, because get<std::string>() throws on a JSON null.
  ASSERT_TRUE(before["state"].is_string());
  EXPECT_FALSE(before["state"].get<std::string>().empty());
  Ok("frames 6");
  const json after = Ok("get " + gift);
  EXPECT_EQ(after["type"], "Animator");
  EXPECT_TRUE(after["fields"].contains("speed"));
  EXPECT_NE(Error("get Canvases/Fire/FireButton:Animator").find("has no Animator"), std::string::npos);

  // The session's scripted service starts and loads: both units loaded, the gift offer ready, the
  // menu offer's prize the designer's 100 with no level bought.
  json ads = Ok("get ads");
  EXPECT_EQ(ads["initialized"], true);
  // The whole object is compared, so a key added to a unit's entry has to be added here too.
  EXPECT_EQ(ads["units"]["Rewarded_Android"], json({{"kind", "rewarded"}, {"loaded", true}}));
  EXPECT_EQ(ads["units"]["Interstitial_Android"], json({{"kind", "interstitial"}, {"loaded", true}}));
  EXPECT_EQ(ads["offers"]["menu"], json({{"prize", 100}, {"ready", false}}));
  EXPECT_EQ(ads["offers"]["sequenced"]["ready"], true);
  EXPECT_EQ(ads["offers"]["x2"]["ready"], false);

  // A start that fails: nothing loaded, no offer ready; two levels bought raise the menu prize by 2 × 50.
  Ok("ads init fail");
  // Stored before the restart so that the new run finds two levels bought: 100 + 2 × 50 gives the
  // prize of 200 checked at the end. The prize is worked out even though the advertising never
  // starts.
  Ok("store set BoughtLevelsAmount int 2");
  Ok("restart");
  // Half a second of frames lets the failed start play out, so the false values below are its
  // result and not just a start still under way.
  Ok("frames 30");
  ads = Ok("get ads");
  EXPECT_EQ(ads["initialized"], false);
  EXPECT_EQ(ads["units"]["Rewarded_Android"]["loaded"], false);
  EXPECT_EQ(ads["units"]["Interstitial_Android"]["loaded"], false);
  EXPECT_EQ(ads["offers"]["sequenced"]["ready"], false);
  EXPECT_EQ(ads["offers"]["menu"]["prize"], 200);
}

TEST_F(DriverTest, HelpSaysWhatEveryAnswerHolds) {
  const json help = Ok("help");
  ASSERT_TRUE(help["commands"].is_array());
  // Walks the list that help itself returns, so a command added without a description of its
  // answer fails here with its name.
  for (const json& command : help["commands"]) {
    const std::string name = command;
    // Has to stop the test: help is const, and indexing a const JSON object with a missing key is
    // undefined, so the next line may run only once the key is known to exist.
    ASSERT_TRUE(help["answers"].contains(name)) << name;
    EXPECT_FALSE(help["answers"][name].get<std::string>().empty()) << name;
  }
  // The fields named match those the answers carry.
  EXPECT_NE(help["answers"]["get ads"].get<std::string>().find("prize"), std::string::npos);
  // The forms of get have entries of their own because each answers with different fields; a field
  // renamed in the help text shows up here.
  EXPECT_NE(help["answers"]["get listener"].get<std::string>().find("volume"), std::string::npos);
  EXPECT_NE(help["answers"]["get PATH:Type"].get<std::string>().find("state"), std::string::npos);
}

}  // namespace
