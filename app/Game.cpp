#include "app/Game.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "app/DataFolderFiles.h"
#include "app/DemoScene.h"
#include "app/SecondStart.h"
#include "app/StopSignal.h"
#include "app/ToFrontSignal.h"
#include "game/rules/ScoreHandler.h"
#include "game/rules/Timer.h"
#include "game/settings/Difficulty.h"
#include "game/settings/GameSettings.h"
#include "game/shop/ShopHandler.h"
#include "game/shop/ShopItem.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/MixerDevice.h"
#include "platform/core/Application.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SafeText.h"
#include "platform/core/Time.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/FrameCapture.h"
#include "platform/sdl/ErrorBox.h"
#include "platform/sdl/SdlLog.h"
#include "platform/services/AdsSdk.h"
#include "platform/services/DataFolder.h"
#include "platform/services/GamesServices.h"
#include "platform/services/UrlOpener.h"
#include "scene/GameScene.h"
#include "scene/ServicesScene.h"
#include "screens/ReplayOffer.h"
#include "screens/Toast.h"

namespace {
double threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1.0e6;
}

/// A terminal line ("the folder ... is in use ...; close it first ...") as the sentences of a message box.
std::string sentences(const std::string& line) {
    std::string text;
    bool capital = true;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line.compare(i, 2, "; ") == 0) {
            text += ". ";
            capital = true;
            ++i;
            continue;
        }
        text += capital ? static_cast<char>(std::toupper(static_cast<unsigned char>(line[i]))) : line[i];
        capital = false;
    }
    return text + ".";
}

/// Says what a start that must stop has to say: in a message box where it asks for one and one can be shown
/// (a start from the desktop's menu has no terminal), else on the terminal.
int tell(const SecondStart::Outcome& outcome) {
    if (outcome.message.empty()) return outcome.exitCode;
    if (!outcome.inBox || !engine::showErrorBox("Verdax Skies", sentences(outcome.message)))
        std::fprintf(stderr, "verdax-skies: %s\n", outcome.message.c_str());
    return outcome.exitCode;
}
}  // namespace

Game::Game(Session session, Handover kept)
    : options_(std::move(session.options)),
      home_(std::move(session.home)),
      lock_(std::move(kept.lock)),
      backend_(std::move(kept.backend)),
      sound_(std::move(kept.sound)) {
    if (options_.replay) replay_ = std::make_unique<ReplayPlayer>(std::move(*options_.replay));
}

// The scene goes first (its sources stop their voices on the way out), then the sound; the window closes
// last, with the backend.
Game::~Game() {
    engine::AdsSdk::shutdown();  // the ad SDK's thread must not answer into a scene that is going
    scene_.reset();
    engine::PrefsStore::close();
    engine::GamesServices::close();  // scores that still wait for the disk get a last try
    if (sound_) engine::AudioListener::setDevice(nullptr);
    sound_.reset();
}

// The same steps as the destructor's, up to the sound: what is handed on must not hold the scene.
Handover Game::handOver() {
    engine::AdsSdk::shutdown();
    if (backend_ && scene_) backend_->detach(*scene_);
    scene_.reset();
    if (sound_) engine::AudioListener::setDevice(nullptr);
    return Handover{std::move(lock_), std::move(backend_), std::move(sound_)};
}

bool Game::openDataFolder(int& exitCode) {
    const std::filesystem::path dir(options_.dataDir);
    std::string why;
    if (!lock_.held() && !lock_.acquire(options_.dataDir, why)) {
        const auto& busy = lock_.busy();
        exitCode = tell(busy ? SecondStart::settle(options_.headless, *busy, options_.dataDir, why)
                             : SecondStart::Outcome{2, why, false});
        return false;
    }
    exitCode = 2;
    if (!DataFolderFiles::check(options_.dataDir, why)) {
        std::fprintf(stderr, "verdax-skies: %s\n", why.c_str());
        return false;
    }
    engine::Log::openFile((dir / "verdax-skies.log").string());
    if (!replay_ && !options_.demo) shelf_.emplace(options_.dataDir);
    engine::DataFolder::set(options_.dataDir);
    if (replay_) {
        // A replay reads the recorded records and writes none of the player's: store and board in memory.
        replay_->restoreStore();
        engine::GamesServices::open(":memory:");
        return true;
    }
    bool newer = false;
    if (!engine::PrefsStore::open((dir / "prefs.sqlite").string(), &why, &newer)) {
        if (newer) return false;  // the store said why, in one line; nothing was touched
        engine::Log::error("the store could not be opened (" + why + "); records of this session will not be kept",
                           engine::Log::Audience::player);
    }
    return true;
}

void Game::openSound() {
    if (!sound_) sound_ = engine::MixerDevice::open(options_.headless);
    if (sound_) engine::AudioListener::setDevice(sound_);
}

namespace {
std::string planeFlown() {
    const auto shop = ShopHandler::instance;
    return shop && shop->shopItemToUse ? shop->shopItemToUse->object().name : std::string();
}
}  // namespace

void Game::feedAutopilot() {
    recorder_.setListening(false);
    autopilot_->feed(*scene_);
    recorder_.setListening(true);
}

void Game::startReplay() {
    if (!replay_) return;
    engine::Log::info("Replaying " + engine::quoted(options_.replayPath, engine::kWholePath) + ": " +
                      std::to_string(replay_->frames()) + " frames, the run from frame " +
                      std::to_string(replay_->recording().runStartFrame) +
                      (autopilot_ ? std::string(", the autopilot playing again") : std::string()));
    backend_->setPlatformInputMuted(true);  // the player's own mouse and keys stay out of the recorded run
    // The recorded events come where the platform's and the script's came; the autopilot's after them.
    backend_->setInputFeeder(
        [this] {
            replay_->feed(fed_++, backend_->stage().gameArea());
            if (autopilot_) autopilot_->feed(*scene_);
        },
        /*holdsPointer=*/true);
}

// The shop chooses the plane from the store as the first frame starts: the start is known after it.
bool Game::checkFirstFrame() {
    const auto difficulty = static_cast<std::int32_t>(Difficulty::stored());
    if (recorder_.recording()) recorder_.noteStart(difficulty, planeFlown());
    if (!replay_) return true;
    const std::string problem = replay_->checkStart(difficulty, planeFlown(), options_.replayPath);
    if (problem.empty()) return true;
    std::fprintf(stderr, "verdax-skies: %s\n", problem.c_str());
    return false;
}

Recording::Outcome Game::outcome(std::int64_t frames) const {
    Recording::Outcome o;
    o.frames = frames;
    o.score = ScoreHandler::instance ? ScoreHandler::instance->score : 0;
    o.deathFrame = runs_.deathFrame();
    o.timerSeconds = Timer::instance ? Timer::instance->timer : 0.0f;
    return o;
}

void Game::keepRun(std::int64_t frame) {
    if (!recorder_.recording() || !shelf_) return;
    const Recording::Outcome o = outcome(frame + 1);
    shelf_->keep(recorder_.soFar(o, runs_.runStartFrame()), o.score);
    lookAtShelf();
}

void Game::lookAtShelf() {
    if (!shelf_) return;
    std::error_code ec;
    bestKept_ = std::filesystem::is_regular_file(shelf_->bestPath(), ec);
    lastKept_ = std::filesystem::is_regular_file(shelf_->lastPath(), ec);
}

std::int64_t Game::framesLeft(std::int64_t frames) const {
    const std::int64_t limit = options_.frameLimit();
    return limit < 0 ? -1 : std::max<std::int64_t>(0, limit - frames);
}

namespace {
/// What a session started from the screens keeps of the first one: no script, screenshots or recording of
/// its own (they belonged to the start from the command line), the rest as it was.
Options followingSession(Options o, std::int64_t frames) {
    o.frames = frames;
    o.inputScript.clear();
    o.script.reset();
    o.screenshots.clear();
    o.recordPath.clear();
    o.replayPath.clear();
    o.replay.reset();
    return o;
}
}  // namespace

bool Game::watchAsked(std::int64_t frames) {
    const std::optional<ReplayOffer::Run> asked = ReplayOffer::take();
    if (!asked || replay_ || !shelf_) return false;  // a replay's own presses watch nothing
    const std::int64_t left = framesLeft(frames + 1);
    if (left == 0) return false;
    const std::string path = *asked == ReplayOffer::Run::best ? shelf_->bestPath() : shelf_->lastPath();
    Options watch = followingSession(options_, left);
    try {
        watch.replay = std::make_shared<Recording>(Recording::load(path));
    } catch (const Recording::Error& e) {
        engine::Log::warning(std::string("the kept run cannot be watched: ") + e.what(), engine::Log::Audience::player);
        Toast::show("That run cannot be played back");
        return false;
    }
    const auto recorded = static_cast<std::int64_t>(watch.replay->frames.size());
    watch.frames = left < 0 ? recorded : std::min(left, recorded);
    watch.replayPath = path;
    engine::Log::info("The player asked to watch " + engine::quoted(path, engine::kWholePath));
    next_ = Session{std::move(watch), followingSession(options_, left)};
    return true;
}

void Game::goHome(std::int64_t frames) {
    if (!home_) return;
    Options home = std::move(*home_);
    home_.reset();
    if (home.frames >= 0) home.frames = std::max<std::int64_t>(0, home.frames - frames);
    if (home.frames == 0) return;  // the frames asked for are played: the program ends here
    engine::Log::info("Back from the watched run to the game");
    next_ = Session{std::move(home), {}};
}

bool Game::endReplayOrRecording(std::int64_t frames) {
    if (replay_) {
        const Recording::Outcome got = outcome(frames);
        if (!replay_->playedThrough(got))
            engine::Log::info(fmt::format("The replay stopped after {} of the recorded run's {} frames", got.frames,
                                          replay_->frames()));
        else if (const std::string differs = replay_->compare(got); !differs.empty())
            engine::Log::warning(differs, engine::Log::Audience::player);
        else
            engine::Log::info("The replay ended as the recorded run did");
    }
    if (!recorder_.recording()) return true;
    const std::string recording = recorder_.finish(outcome(frames));
    if (options_.recordPath.empty()) return true;
    if (const std::string error = Recording::saveBytes(recording, options_.recordPath); !error.empty()) {
        engine::Log::error(error, engine::Log::Audience::player);
        return false;
    }
    engine::Log::info("Session recorded to " + engine::quoted(options_.recordPath, engine::kWholePath));
    return true;
}

bool Game::takeScreenshot(const std::string& path) {
    const engine::Picture picture = engine::FrameCapture::captureScreen();
    if (picture.empty() || !engine::FrameCapture::savePng(picture, path, engine::Log::Audience::player)) {
        // savePng said why; this line says what it means for the run.
        engine::Log::error("screenshot " + engine::quoted(path, engine::kWholePath) + " could not be written",
                           engine::Log::Audience::player);
        return false;
    }
    engine::Log::info("Screenshot written: " + engine::quoted(path, engine::kWholePath));
    return true;
}

void Game::comeToFrontIfAsked(bool& asked) {
    if (asked) {
        // The frame that carried out the request has run: the asker may go.
        ToFrontSignal::answer(options_.headless ? ToFrontSignal::kNoWindow : ToFrontSignal::kRaised);
        asked = false;
    }
    pid_t asker = 0;
    if (!ToFrontSignal::taken(asker)) return;
    engine::Log::info("Asked to come to the front by a second start (process " + std::to_string(asker) + ")" +
                      (options_.headless ? "; there is no window" : ""));
    if (!options_.headless) engine::Application::requestToFront();
    asked = true;
}

void Game::setUp() {
    GameSettings::applyStoredFrameRate();  // the player's choice from the settings; a frame-rate flag goes over it
    // Paces the window only: game time runs at its own speed.
    if (options_.fps >= 0) engine::Time::setPlayerFrameRate(options_.fps);
    engine::Random::seed(options_.seed);
    if (replay_) {
        replay_->restoreRandom();
        options_.ads = std::string(engine::adsModeName(static_cast<engine::AdsMode>(replay_->recording().adsMode)));
        options_.adsEverywhere = replay_->recording().adsEverywhere;
        options_.autopilot = replay_->recording().autopilot;  // it plays again as it did
    }
    engine::AdsSdk::setMode(engine::parseAdsMode(options_.ads).value_or(engine::AdsMode::normal));
    chooseAdFormats(options_.adsEverywhere ? AdFormats::everywhere : AdFormats::desktop);
    // A headless run only records the addresses, and so does a replay: it opens nothing.
    engine::UrlOpener::setHeadless(options_.headless || replay_);
    engine::Log::info("Verdax Skies " VERDAX_VERSION " starting" + std::string(options_.headless ? " headless" : ""));
    engine::Log::info("Assets from " + engine::quoted(engine::Assets::directory(), engine::kWholePath));
    engine::Log::info(options_.adsEverywhere ? "Ads: the banner, interstitials and rewarded videos (--ads-everywhere)"
                                             : "Ads: only the rewarded videos the player asks for");
    scene_ = std::make_unique<engine::Scene>(context_, options_.demo ? buildDemoScene : buildGameScene);
    if (backend_)
        engine::Log::info(options_.headless ? "The off-screen surface of the session before goes on"
                                            : "The window of the session before stays open");
    else
        backend_ = makeBackend(options_);
    backend_->setInputScript(options_.script.get());
    // Headless runs have no window; a stored full-screen choice still reads as carried out.
    if (options_.headless && (options_.fullscreen || GameSettings::storedStartup().fullscreen))
        engine::Application::requestFullscreen(true);
    openSound();
    backend_->attach(*scene_);
    // Ads answer in the game's unscaled time, in the window too: a run repeats from its frames' lengths.
    engine::AdsSdk::attachGameClock(*scene_);
    scene_->addSystem(&physics_);
    if (options_.autopilot) {
        autopilot_ = std::make_unique<Autopilot>();
        backend_->setInputFeeder([this] { feedAutopilot(); }, /*holdsPointer=*/true);
    }
    // Every session is recorded as it is played (not a replay or the demo): each run ending in it is kept.
    if (!replay_ && !options_.demo)
        recorder_.start(Recorder::Start{options_.seed, static_cast<std::uint8_t>(engine::AdsSdk::mode()),
                                        options_.adsEverywhere, options_.autopilot, backend_->stage().gameArea(),
                                        [this] { return backend_->stage().gameArea(); }});
    if (shelf_) {
        lookAtShelf();
        ReplayOffer::setKeptCheck(
            [this](ReplayOffer::Run run) { return run == ReplayOffer::Run::best ? bestKept_ : lastKept_; });
    }
    scene_->load();
    startReplay();
    if (replay_ && !options_.headless) {
        watch_ = std::make_unique<ReplayScreen>(replay_->recording().runStartFrame);
        watch_->open(*scene_);
    }
}

bool Game::runOneFrame(std::int64_t frame, bool& screenshotFailed) {
    bool shown = !watch_ || watch_->shows(frame);
    for (const auto& shot : options_.screenshots) shown = shown || shot.frame == frame;
    float seconds = 0.0f;
    if (!backend_->beginFrame(seconds)) return false;
    if (replay_) seconds = replay_->frameSeconds(frame);
    const double start = threadCpuMs();
    recorder_.beginFrame(seconds);
    // A replay's frames before the watched run, or between two at double speed, are played and not drawn.
    if (watch_) backend_->stage().renderer().setRasterize(shown);
    scene_->runFrame(seconds);
    if (watch_) backend_->stage().renderer().setRasterize(true);
    recorder_.afterFrame();
    if (runs_.afterFrame(frame)) keepRun(frame);
    timings_.add(threadCpuMs() - start);
    // The frame is drawn and not yet shown: the moment a screenshot sees what the player will.
    for (const auto& shot : options_.screenshots)
        if (shot.frame == frame && !takeScreenshot(shot.path)) screenshotFailed = true;
    if (shown) backend_->endFrame();
    engine::PrefsStore::endFrame();  // the frame's writes reach the file together
    engine::GamesServices::endFrame();
    if (!replay_) records_.afterFrame();  // a replay's store lives in memory on purpose
    return true;
}

int Game::finish(std::int64_t frames, bool screenshotFailed) {
    engine::PrefsStore::commit();
    int code = !replay_ && records_.lostAtEnd() ? 1 : 0;
    if (!endReplayOrRecording(frames)) code = 1;
    // Only a closed window ends a run early; the command line refuses frames a headless run never reaches.
    for (const auto& shot : options_.screenshots)
        if (shot.frame >= frames)
            engine::Log::warning("screenshot " + engine::quoted(shot.path, engine::kWholePath) + " of frame " +
                                     std::to_string(shot.frame) + " was not taken: the run ended after " +
                                     std::to_string(frames) + " frames",
                                 engine::Log::Audience::player);
    if (screenshotFailed) code = 1;
    if (!options_.reportPath.empty()) {
        std::string error;
        if (!writeReport(buildReport(*scene_, frames, timings_, runs_.deathFrame()), options_.reportPath, error)) {
            engine::Log::error(error, engine::Log::Audience::player);
            code = 1;
        }
    }
    engine::Log::info("Verdax Skies ended after " + std::to_string(frames) + " frames");
    return code;
}

int Game::run() {
    engine::Log::setVerbose(options_.verbose);
    if (int code = 2; !openDataFolder(code)) return code;
    engine::SdlLog::intoGameLog();  // SDL's lines reach the file just opened, before SDL starts
    setUp();
    std::int64_t frames = 0;
    bool screenshotFailed = false;
    bool askedToFront = false;
    bool closed = false;
    const std::int64_t limit = options_.frameLimit();
    while (limit < 0 || frames < limit) {
        if (engine::Application::quitRequested()) {
            engine::Log::info("The player quit");
            break;
        }
        comeToFrontIfAsked(askedToFront);
        if (!runOneFrame(frames, screenshotFailed)) {
            closed = true;
            break;
        }
        if (frames == 0 && !checkFirstFrame()) {
            if (!home_) return 2;
            goHome(++frames);  // a watched run that cannot go on as recorded: it said why; play goes on
            break;
        }
        // When a slow start is over: what the player does from now on meets a running game.
        if (frames == 0 && !options_.headless) engine::Log::info("The first frame is on screen");
        if ((watch_ && !watch_->afterFrame(frames)) || watchAsked(frames)) {
            ++frames;
            break;
        }
        ++frames;
        if (StopSignal::requested()) {
            engine::Log::info("Verdax Skies asked to stop after " + std::to_string(frames) + " frames");
            break;
        }
    }
    // A window closed during a watch ends the program, as it does in play.
    const bool stopped = closed || engine::Application::quitRequested() || StopSignal::requested();
    if (home_ && !stopped && !next_) goHome(frames);  // left with Esc or played out
    return finish(frames, screenshotFailed);
}
