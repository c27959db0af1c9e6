// The game object's start-up, main loop, activation handling, error reporting and shutdown.
#include "app/GameEngine.h"

#include <algorithm>
#include <filesystem>

#include "app/GameFonts.h"
#include "app/GameStartUp.h"
#include "app/GameWindows.h"
#include "app/HighScoreBoard.h"
#include "app/HostDrawing.h"
#include "app/InstallWindow.h"
#include "app/LanguageChoice.h"
#include "app/OptionsWindow.h"
#include "app/PlayerProfiles.h"
#include "app/UserFiles.h"
#include "app/WindowInput.h"
#include "app/persistence/WorkingArchive.h"
#include "app/screens/PlaySession.h"
#include "app/screens/ScreenFlow.h"
#include "core/KelException.h"
#include "graphics/GraphicsClasses.h"
#include "platform/Paths.h"
#include "ui/InterfaceClasses.h"
#include "ui/KelInterfaceObject.h"

namespace fs = std::filesystem;

// The play-side parts are built here and linked to the shared services in s_. The lambdas capture
// `this`, so they read s_ when they are called, not now. For example, Now returns the current
// s_.Now, and Word reaches s_.Windows, which is made further down. Archive and Surfaces are still
// empty at this point; FormCreate fills them, so the parts must not use them before Start.
TKelGameEngine::TKelGameEngine(Platform& platform, TGameFolders folders)
    : s_(platform, std::move(folders)) {
    // The presenter comes first because the play screen and the level loader below are handed
    // `*s_.Presenter`.
    s_.Presenter =
        std::make_unique<TBoardPresenter>(TBoardPresenterLinks{.Archive = s_.Archive,
                                                               .SurfaceStore = s_.Surfaces,
                                                               .Random = s_.Random,
                                                               .Log = s_.Log,
                                                               .Types = s_.Types,
                                                               .View = s_.View});
    s_.Screen = std::make_unique<TGameScreen>(TGameScreenLinks{.SurfaceStore = s_.Surfaces,
                                                               .Play = s_.Play,
                                                               .View = s_.View,
                                                               .Types = s_.Types,
                                                               .Effects = s_.GlobalEffects,
                                                               .PathPoints = s_.PathPoints,
                                                               .Redraw = s_.Redraw});
    s_.PlayScreen = std::make_unique<TPlayScreen>(TPlayScreenLinks{
        .Archive = s_.Archive,
        .SurfaceStore = s_.Surfaces,
        .FontEngine = s_.Fonts,
        .Random = s_.Random,
        .Log = s_.Log,
        .View = s_.View,
        .Presenter = *s_.Presenter,
        .ScreenEffects = s_.ScreenEffects,
        .GlobalEffects = s_.GlobalEffects,
        .SoundEvents = s_.Sounds,
        .Redraw = s_.Redraw,
        .Types = s_.Types,
        .Now = [this] { return s_.Now; },
        .Word =
            [this](const std::string& word) { return s_.Windows->CaptionOf("WResource_L" + word); },
        .Number = [this](int64_t value) { return s_.Language->FormatNumber(value); }});
    // The rules draw from PlayRandom, apart from the Random that the effects use. FormCreate seeds
    // both with the same value.
    s_.Rules = std::make_unique<TPlayRules>(TPlayRulesLinks{
        .Play = s_.Play, .Types = s_.Types, .Params = s_.Params, .Random = s_.PlayRandom});
    s_.Levels = std::make_unique<TLevelLoader>(TLevelLoaderLinks{
        .Archive = s_.Archive,
        .ReopenArchive = [this] { s_.ReopenArchive(); },
        .SurfaceStore = s_.Surfaces,
        .FontEngine = s_.Fonts,
        .Random = s_.Random,
        .Log = s_.Log,
        .SoundEvents = s_.Sounds,
        .ScreenEffects = s_.ScreenEffects,
        .LevelEffects = s_.LevelEffects,
        .Play = s_.Play,
        .Player = s_.Player,
        .View = s_.View,
        .Presenter = *s_.Presenter,
        .Screen = *s_.Screen,
        .Types = s_.Types,
        .PieceSymbols = [this] { return s_.Options.PieceSymbols; },
        .PermanentPictures = s_.PermanentPictures,
        .Redraw = s_.Redraw,
        .FillBoard =
            [this] {
                // The rules only collect events while filling. Passing them to the play screen
                // straight after is what brings the view's pictures and effects in line with the
                // new board.
                s_.Rules->FillBoxByFishes();
                s_.PlayScreen->Apply(s_.Rules->TakeEvents());
            },
        .ShowPlayEvents = [this](const TPlayEvents& events) { s_.PlayScreen->Apply(events); },
        .LoadProgress = [this](int percent) { s_.Flow->SetLevelLoadProgress(percent); },
        .LevelLoaded = [this] { s_.Flow->LevelLoaded(); },
        .ShowInstructions =
            [this] {
                // The flow's state changes before the window is shown, and the instruction effects
                // start only once the WInstructions window is up.
                s_.Flow->ToInstructions();
                s_.Interface.ShowModal("WInstructions");
                s_.Instructions->StartInstructionEffects();
            }});
    s_.Instructions = std::make_unique<TInstructionEffects>(TInstructionLinks{
        .List = s_.ScreenEffects,
        .Sources = [this] { return s_.EffectSources(); },
        .Clock = [this] { return s_.Now; },
        .Types = s_.Types,
        .Level = s_.Play.Level,
        .FormVisible =
            [this](const std::string& name) {
                // An empty result means no object of that name exists, or the object is not a
                // TKelInterfaceObject. This is told apart from a hidden one.
                const auto* object =
                    dynamic_cast<const TKelInterfaceObject*>(s_.Interface.FindObject(name));
                return object ? std::optional<bool>(object->Visible()) : std::optional<bool>();
            }});
    // These parts take all of s_. Windows is made after Language and the others, yet before any
    // lambda above that reaches it can run.
    s_.Files = std::make_unique<TUserFiles>(s_);
    s_.Players = std::make_unique<TPlayerProfiles>(s_);
    s_.HighScores = std::make_unique<THighScoreBoard>(s_);
    s_.OptionsWindow = std::make_unique<TOptionsWindow>(s_);
    s_.Language = std::make_unique<TLanguageChoice>(s_);
    s_.Windows = std::make_unique<TGameWindows>(s_);
    s_.Flow = std::make_unique<TScreenFlow>(s_);
    host_ = std::make_unique<THostDrawing>(s_);
    input_ = std::make_unique<TWindowInput>(s_);
    // The exception log sink writes into this engine's log. The destructor clears it again so that
    // it never outlives the engine.
    SetExceptionLogSink([this](const std::string& message) { s_.Log.WriteLog(message); });
}

std::string TKelGameEngine::TopForm() const {
    return s_.Windows->TopForm();
}

void TKelGameEngine::SetTopForm(const std::string& name) {
    s_.Windows->SetTopForm(name);
}

std::optional<TShownTutorialPopup> TKelGameEngine::ShownTutorialPopup() const {
    return ::ShownTutorialPopup(s_.Play.Level, s_.Interface, s_.Now);
}

// Close has usually run FormDestroy already, and destroyed_ keeps it from running twice.
TKelGameEngine::~TKelGameEngine() {
    if (!destroyed_) FormDestroy();
    SetExceptionLogSink(nullptr);
}

// The blocking loop. If start-up fails, Start has already closed the game, so the loop never runs.
void TKelGameEngine::Run() {
    Start();
    while (!closed_) RunOnce();
}

// A failure in FormCreate is shown through AppException, and then the game closes.
void TKelGameEngine::Start() {
    bool created = false;
    try {
        FormCreate();
        created = true;
    } catch (const std::exception& error) {
        AppException(error);
    }
    if (!created) Close();  // the game cannot run without what start-up loads
}

void TKelGameEngine::RunOnce() {
    // One pass a frame period and the rest of it given back: a pass composes only the tiles
    // that changed, and the animations (the cursor's sparkle, the board's) change far less often
    // than a free-running loop would look, so an idle screen costs almost nothing.
    const uint32_t start = s_.Os.System.Ticks();
    // A pass may close the game. In that case there is nothing left to wait for.
    RunFrame();
    if (closed_) return;
    if (!idleInstalled_) {
        s_.Os.System.Sleep(10);  // inactive: no passes, only events
        return;
    }
    // Ticks are unsigned, so the difference holds across a wrap of the counter. For example, a 4
    // ms pass sleeps FramePeriodMs - 4, and a pass longer than the period does not sleep at all.
    const uint32_t spent = s_.Os.System.Ticks() - start;
    if (spent < FramePeriodMs) s_.Os.System.Sleep(FramePeriodMs - spent);
}

// Every waiting event is handled before the single pass, each through Dispatch, so one throwing
// handler does not stop the rest. The web build calls this once per browser frame instead of Run.
void TKelGameEngine::RunFrame() {
    TEvent event;
    while (!closed_ && s_.Os.Events.Poll(event)) Dispatch(event);
    if (closed_ || !idleInstalled_) return;
    Pass();
}

void TKelGameEngine::Dispatch(const TEvent& event) {
    try {
        HandleEvent(event);
    } catch (const std::exception& error) {
        AppException(error);
    }
}

// `done` is set by AppIdle but not read here.
void TKelGameEngine::Pass() {
    if (!idleInstalled_ || closed_) return;
    try {
        bool done = false;
        AppIdle(done);
    } catch (const std::exception& error) {
        AppException(error);
    }
}

void TKelGameEngine::HandleEvent(const TEvent& event) {
    switch (event.Kind) {
        // The request is acted on by the next pass's AppIdle, so the pass that is running finishes
        // its frame first.
        case TEventKind::Close:
            s_.CloseRequested = true;
            if (!idleInstalled_) Close();  // no pass would come to close the window
            break;
        case TEventKind::Activate:
            active_ = true;
            // The first activation runs the whole start of the game. Later activations resume it
            // only once RunGame has installed the handlers.
            if (!gameRan_)
                FormActivate();
            else if (handlersInstalled_)
                OnActivate();
            break;
        case TEventKind::Deactivate:
            active_ = false;
            if (handlersInstalled_) OnDeactivate();
            break;
        case TEventKind::Message:
            // OnActivate posts ResumeMessage, so resuming waits for the event queue to deliver it.
            if (event.Message == ResumeMessage && handlersInstalled_) OnResumeMessage();
            break;
        case TEventKind::MouseDown:
            // MousePos is stored before the input handler runs, so the handler sees where the
            // press happened. Wheel events leave the position as it was.
            s_.MousePos = {event.X, event.Y};
            input_->MouseDown(event);
            break;
        case TEventKind::MouseMove:
            s_.MousePos = {event.X, event.Y};
            input_->MouseMove(event);
            break;
        case TEventKind::MouseUp:
            s_.MousePos = {event.X, event.Y};
            input_->MouseUp(event);
            break;
        case TEventKind::MouseWheel:
            input_->MouseWheel(event);
            break;
        case TEventKind::KeyDown:
            input_->KeyDown(event);
            break;
        case TEventKind::Char:
            input_->KeyPress(event);
            break;
        case TEventKind::KeyUp:
            break;
    }
}

// One seed drives both random generators, so the effects' and the rules' sequences start from the
// same value.
void TKelGameEngine::FormCreate() {
    s_.Log.StartRun();
    const TMachineInfo machine = s_.Os.System.MachineInfo();
    s_.Log.WriteLog(s_.AppName + " Pub. Version: " + "1" + "." + "0" + "3");
    s_.Log.WriteLog("System Information");
    s_.Log.WriteLog("   OS Version: " + machine.OsVersion);
    s_.Log.WriteLog("   Processor: " + machine.Processor);
    s_.Log.WriteLog("   Total Memory: " + std::to_string(machine.TotalMemoryMb) + " Mb");
    s_.Log.WriteLog("Form Create Method runed.");

    s_.Surfaces = std::make_unique<TSurfEngine>();
    s_.Surfaces->Log = [this](const std::string& line) { s_.Log.WriteLog(line); };
    const uint64_t seed = s_.Os.System.RandomSeed();
    s_.Random.SetSeed(seed);
    s_.PlayRandom.SetSeed(seed);
    RegisterGraphicsClasses();
    RegisterInterfaceClasses();

    // The options are read here before audio is set up, and read again after the interface and
    // language are set up; ShowWindow below uses the values from that second read.
    s_.Options.LoadOptions(s_.UserPath("options.cfg"));
    soundOn_ = SetUpAudio(s_);
    {
        // The first start shows the install job's progress in a small window of its own.
        const std::string shipped = ResolvePath(JoinPath(s_.Folders.GameFolder, "game.zxc"));
        // The install window is made only when the install job first reports progress, and it is
        // destroyed when this block ends. If the shipped archive cannot be opened as a folder, the
        // window still appears but gets no folder.
        std::unique_ptr<TFileFolder> shippedFolder;
        std::unique_ptr<TInstallWindow> window;
        s_.Archive = InstallWorkingArchive(
            shipped, s_.WorkingArchivePath(),
            [&](const std::string& status, int percent) {
                if (!window) {
                    try {
                        shippedFolder = std::make_unique<TFileFolder>(TFileFolder::Open(shipped));
                    } catch (const std::exception&) {
                        shippedFolder.reset();  // the window goes without text
                    }
                    window = std::make_unique<TInstallWindow>(s_.Os.Display, shippedFolder.get());
                }
                window->Update(status, percent);
            },
            [this](const std::string& line) { s_.Log.WriteLog(line); });
    }
    s_.Log.WriteLog("File Folders morfed Ok...");
    s_.Sounds.BuildMusicList(s_.Folders.GameFolder, *s_.Archive);
    s_.Fonts = std::make_unique<TKelFontEngine>();
    // The font engine's host is set before the interface is set up and the fonts are loaded, since
    // both come right after.
    s_.Fonts->Host = host_.get();
    s_.Windows->SetUpInterface(host_.get());
    LoadGameFonts(*s_.Archive, *s_.Fonts);
    s_.Log.WriteLog("Kel Font Loaded Ok...");
    s_.Windows->LoadInterface();
    s_.Language->SetUpLanguage();
    s_.Options.LoadOptions(s_.UserPath("options.cfg"));

    // The game draws its own cursor. The window opens where the player left it, when that still
    // fits the desktop.
    s_.Os.Display.ShowWindow(s_.Options.FullScreenMode == 1, s_.Options.Window);
    s_.Os.Display.ShowCursor(false);
}

void TKelGameEngine::FormActivate() {
    if (gameRan_) return;
    gameRan_ = true;
    RunGame();
}

// RunGame is reached from the first activation. If the display cannot be set up, the game closes
// and nothing more is loaded. The handlers and the idle pass are installed only after the display
// exists, and the surfaces are created right after that.
void TKelGameEngine::RunGame() {
    try {
        Guarded("Exception error in TKelGameEngine.RunGame", [this] {
            s_.Loading = true;
            s_.Log.WriteLog("Prepare for Game run...");
            s_.Sounds.LoadSoundsEvents("Sounds.xml", s_.Folders.GameFolder, s_.Archive.get());
            s_.GlobalEffects.Load(*s_.Archive, &s_.Random, s_.Os.System.Ticks(),
                                  [this](const std::string& line) { s_.Log.WriteLog(line); });
            s_.Now = s_.Os.System.Ticks();
            // Windowed mode always asks for 32 bits. Only full screen uses the depth from the
            // options.
            const int depth = s_.Options.FullScreenMode == 1 ? s_.Options.BitsPerPixel : 32;
            if (!SetUpDisplay(s_.Os.Display, s_.Options.FullScreenMode, depth,
                              [this](const std::string& line) { s_.Log.WriteLog(line); })) {
                Close();
                return;
            }
            s_.Log.WriteLog("Init Direct Draw Ok...");
            handlersInstalled_ = true;
            idleInstalled_ = true;
            s_.Surfaces->Create(s_.Os.Display, ScreenWidth, ScreenHeight);
            s_.Log.WriteLog("Surface mode: " + s_.Surfaces->PixelFormat.Name);
            CreateWorkSurfaces(s_);
            s_.Sounds.PlaySound("vibe-eg6.mo3");
            s_.Windows->ShowGameLoading();
            LoadStartPictures(s_);

            s_.HighScores->Load();
            s_.Language->ApplyLanguage();
            s_.Log.WriteLog("Changed Language Ok...");
            std::error_code error;
            const std::string params =
                ResolvePath(JoinPath(s_.Folders.GameFolder, "GameParams.xml"));
            // With an error code given, a failed check counts as a missing file, so the defaults
            // stay.
            if (fs::exists(params, error)) LoadGameParams(s_, params);  // else the defaults hold

            s_.Flow->ToTitle();
            s_.Flow->DrawBackground();
            // Now and PreviousTick are reset after all the loading, so the first pass counts from
            // here and not from the start of loading.
            s_.Now = s_.PreviousTick = s_.Os.System.Ticks();
            s_.FrameRate.Start(s_.Now);  // the first frame-rate second starts with the game
            s_.Play.Ui.KeyCursor = {4, 4};
            // The extra buttons are optional: a broken file is logged (by its error) and the
            // game starts without them.
            try {
                s_.Windows->LoadAdditionalButtons(JoinPath(s_.Folders.GameFolder, "AddLogo.xml"));
            } catch (const KelException&) {
            }
            s_.Log.WriteLog("Game Started...");
            s_.Interface.HideModalList();
            s_.Interface.ShowModal("WTitle");
            // The free space is only reported; a file system that cannot say counts as 0 MB.
            const int64_t freeDiskMb =
                std::max<int64_t>(s_.Os.System.FreeDiskMb(s_.Folders.GameFolder), 0);
            s_.Log.WriteLog("Free Space on drive " + std::to_string(freeDiskMb) + " Mb.");
            s_.MarkWholeScreen();
            s_.OptionsWindow->ResetOptionsWindow();
            if (s_.Interface.FindObject("WGameLoading_LLoading"))
                s_.Windows->SetCaption("WLoadLevel_LLoadLevelText",
                                       s_.Windows->CaptionOf("WGameLoading_LLoading"));
            LoadGameDescriptions(s_);
            s_.Players->LoadPlayer();

            s_.ReopenArchive();
            s_.Loading = false;
            // The mouse cursor, its effect's corner at the mouse. A missing effect file is
            // reported by the second selection.
            s_.GlobalEffects.ChangeCursorType(*s_.Archive, 1, &s_.Random, s_.Now);
            s_.GlobalEffects.SetCursorOffset({0, 0});
            if (!s_.GlobalEffects.ChangeCursorEffect(*s_.Archive, "efMouseCursor.xml", &s_.Random,
                                                     s_.Now))
                s_.Log.WriteLog("Can not find file name efMouseCursor.xml in GameFolder");
            s_.Sounds.ScheduleSoundEvent("PharaohSayWelcome", -1, s_.Now);
            // StartedUp is set only on this path, so a failed start-up leaves it false.
            s_.StartedUp = true;
        });
    } catch (const std::exception&) {
        // The next pass closes the window; it must come even when start-up failed before the
        // idle handler was installed.
        s_.CloseRequested = true;
        idleInstalled_ = true;
        // The rethrow reaches Dispatch's AppException. Because CloseRequested is now set,
        // AppException leaves passes on, and the next pass closes the window.
        throw;
    }
}

// The close request is checked before anything else. Otherwise a pass ticks the timers, draws the
// frame, turns the marked tiles into rectangles and presents them. If presenting fails, the game
// closes on the next pass. When ComposeFrames is off, the frame is drawn but not presented.
void TKelGameEngine::AppIdle(bool& done) {
    if (s_.CloseRequested) {
        Close();
        return;
    }
    done = false;
    // The old rectangles are cleared first, so a pass that fails early presents nothing from the
    // last pass.
    redrawRects_.clear();
    s_.Now = s_.Os.System.Ticks();
    s_.Files->ShowNextFileProblem();
    if (s_.Os.Display.IsOpen()) TickTimer(s_.Now);
    if (s_.Surfaces && s_.Os.Display.IsOpen()) {
        s_.Flow->DrawFrame();
        redrawRects_ = Guarded("Exception error in TKelGameEngine.MakeRedrawRectsFromGrid!",
                               [this] { return s_.Redraw.MakeRects(); });
        if (!redrawRects_.empty() && s_.ComposeFrames) {
            auto failure = [this] {
                return std::string("Exception error in KelGameEngine.AppIdle! Fullscreen mode ") +
                       (s_.Os.Display.IsFullScreen() ? "on." : "off.");
            };
            try {
                Guarded(failure,
                        [this] { s_.Surfaces->PresentRects("MemorySurface", redrawRects_); });
            } catch (const std::exception&) {
                s_.CloseRequested = true;
                throw;
            }
        }
        // PrevMousePos is updated only after the frame is drawn, so DrawCursor's box covers both
        // positions. For example, a move from (100,100) to (120,90) marks the tiles from (97,87)
        // to 120+w by 100+h.
        s_.PrevMousePos = s_.MousePos;
        UpdateFrameRate(s_.Os.System.Ticks());
    }
    // PreviousTick moves on even when the display is closed and nothing was drawn.
    s_.PreviousTick = s_.Now;
}

// The lists, the global effects, the music and the interface tick first. The current screen
// updates last, with the same `now`.
void TKelGameEngine::TickTimer(uint32_t now) {
    Guarded("Exception error in TKelGameEngine.TickTimer!", [&] {
        // The timer dispatcher: effect instances, music and timed sounds; the interface's timed
        // changes and the play timers join here.
        TickScreenEffects(s_.ScreenEffects, now);
        TickScreenEffects(s_.LevelEffects, now);
        s_.GlobalEffects.Update(s_.Flow->State(), now);
        s_.Sounds.TickMusicTimer(now);
        s_.Interface.Tick();
        // The screen's own changes: in play the cells' animations and the play timers.
        if (IScreen* screen = s_.Flow->Current()) screen->Update(now);
    });
}

// The caption changes only when FrameRate.Update reports a new figure and diagnostics are on.
void TKelGameEngine::UpdateFrameRate(uint32_t now) {
    if (!s_.FrameRate.Update(now)) return;
    if (s_.Options.Diagnostic())
        s_.Os.Display.SetCaption("FPS:" + FormatGeneral3(s_.FrameRate.CurrentFps()) +
                                 s_.Play.Game.DebugText);
}

void TKelGameEngine::AppException(const std::exception& error) {
    const std::string message = error.what();
    // The message is logged here only when it is not a KelException.
    if (!dynamic_cast<const KelException*>(&error)) s_.Log.WriteLog(message);
    int suppressed = 0;
    // Repeats of a message can be held back. When a repeat is shown again, the number held back
    // meanwhile goes to the log.
    if (!errors_.ShouldShow(message, s_.Os.System.Ticks(), suppressed)) return;
    if (suppressed > 0) s_.Log.WriteLog(std::to_string(suppressed) + " more times: " + message);
    const bool idle = idleInstalled_;
    // Passes stop while the message box is up.
    idleInstalled_ = false;
    // A box shown over a full-screen game could stay hidden behind it: the game leaves full
    // screen while the box is up and comes back with a whole new frame.
    const bool fullScreen = s_.Os.Display.IsFullScreen();
    const TWindowPlace place = s_.Os.Display.WindowPlace();
    if (fullScreen) s_.Os.Display.ShowWindow(false, place);
    s_.Os.System.MessageBox(s_.AppName, message);
    if (fullScreen) {
        s_.Os.Display.ShowWindow(true, place);
        s_.MarkWholeScreen();
    }
    // Passes go on as before; a failed start-up gets the pass that closes the window.
    idleInstalled_ = idle || s_.CloseRequested;
}

// Resuming goes through the posted message. If the window loses focus again before the message
// arrives, active_ is false and OnResumeMessage does nothing.
void TKelGameEngine::OnActivate() {
    s_.Os.Events.PostMessage(ResumeMessage);
    s_.Os.Display.ShowCursor(false);
}

// Passes stop while the window is inactive. During play the game menu opens through the same
// handler as its button; elsewhere the flow's clock is paused. The system cursor comes back while
// the game's own cursor is not drawn.
void TKelGameEngine::OnDeactivate() {
    idleInstalled_ = false;
    if (s_.Flow->State() == gsGame) {
        s_.Handlers.Exec("WGame_BMenu_MouseUp");
        s_.Interface.ShowModal("WGameMenu");
    } else {
        s_.Flow->PauseClock();
    }
    s_.Os.Audio.Pause();
    s_.Os.Display.ShowCursor(true);
}

// The whole screen is marked and drawn again, because the display may have changed while the game
// was inactive.
void TKelGameEngine::OnResumeMessage() {
    if (!active_) return;
    idleInstalled_ = true;
    s_.MarkWholeScreen();
    if (s_.Surfaces) s_.Flow->DrawFrame();
    s_.Os.Audio.Start();
}

// FormDestroy runs once only. The level is abandoned first, and the options are saved before the
// surfaces, the display and the archive are released. The goodbye sound blocks for a second, and
// only when sound started up and the event names a sound.
void TKelGameEngine::FormDestroy() {
    if (destroyed_) return;
    destroyed_ = true;
    s_.Flow->AbandonLevel();
    const std::string goodbye = s_.Sounds.GetEventSoundName("PharaohSayGoodbye");
    if (soundOn_ && !goodbye.empty()) {
        s_.Sounds.PlaySound(goodbye);
        s_.Os.System.Sleep(1000);  // lets the goodbye be heard before the sound stops
    }
    s_.Log.WriteLog("Average FPS: " + FormatGeneral3(s_.FrameRate.AverageFps()));
    s_.Files->SaveOptionsFile();
    idleInstalled_ = false;
    handlersInstalled_ = false;
    // The surfaces are dropped before the display they were made on is closed.
    s_.Surfaces.reset();
    s_.Os.Display.Close();
    s_.Archive.reset();
    s_.Levels->ClearLevel();
    s_.GlobalEffects.Clear();
    s_.Types.clear();
    s_.Sounds.FreeMusicList();
    redrawRects_.clear();
}

// closed_ is set only after the shutdown has run, so Run's loop and RunFrame stop after it.
void TKelGameEngine::Close() {
    FormDestroy();
    closed_ = true;
}
