// SDL2 event translation.
#include "platform/SdlEvents.h"

#include <SDL2/SDL.h>

#include "platform/KeyCodes.h"
#include "platform/Signals.h"

// The close signals are installed and text input is started once, for the object's whole life.
// Without SDL_StartTextInput, SDL would send no SDL_TEXTINPUT events, and Poll would produce no
// Char events for typed text.
SdlEvents::SdlEvents() {
    InstallCloseSignals();
    SDL_StartTextInput();
}

// Either side's Shift, Alt or Ctrl sets the flag, since each KMOD_ mask covers left and right.
// Other modifiers, such as GUI or caps lock, are dropped.
static TShiftState KeyboardShift(uint16_t modifiers) {
    TShiftState shift = 0;
    if (modifiers & KMOD_SHIFT) shift |= ssShift;
    if (modifiers & KMOD_ALT) shift |= ssAlt;
    if (modifiers & KMOD_CTRL) shift |= ssCtrl;
    return shift;
}

// Any button other than left or right counts as middle; only buttons that TranslateButton accepted
// reach here.
static TShiftState ButtonFlag(TMouseButton button) {
    return button == TMouseButton::mbLeft    ? ssLeft
           : button == TMouseButton::mbRight ? ssRight
                                             : ssMiddle;
}

// Extra buttons give false, so Translate drops both their presses and their releases.
static bool TranslateButton(uint8_t sdlButton, TMouseButton& button) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            button = TMouseButton::mbLeft;
            return true;
        case SDL_BUTTON_RIGHT:
            button = TMouseButton::mbRight;
            return true;
        case SDL_BUTTON_MIDDLE:
            button = TMouseButton::mbMiddle;
            return true;
        default:
            return false;
    }
}

// The frame pixel under the mouse at (x, y) of the window `windowId`, through the scale the
// display shows the frame at; false on the bars.
static bool MouseOnFrame(uint32_t windowId, int x, int y, TPoint& frame) {
    // With no window for the id, both sizes stay at the frame's own size.
    TSize units{ScreenWidth, ScreenHeight}, output = units;
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) {
        SDL_GetWindowSize(window, &units.Width, &units.Height);
        SDL_Renderer* renderer = SDL_GetRenderer(window);
        // The renderer's output is in pixels, while the window's size is in units, and the two
        // differ on a high-density window. Without a renderer, or when the query fails, the
        // drawable's pixel size is used instead.
        if (!renderer || SDL_GetRendererOutputSize(renderer, &output.Width, &output.Height) != 0)
            SDL_GetWindowSizeInPixels(window, &output.Width, &output.Height);
    }
    return WindowToFrame(units, output, {x, y}, frame);
}

bool SdlEvents::Translate(const SDL_Event& sdl, TEvent& event) {
    // Mouse events take the modifiers held at translation time, while key events use those carried
    // in their own keysym.
    const TShiftState keys = KeyboardShift(SDL_GetModState());
    switch (sdl.type) {
        case SDL_QUIT:
            event.Kind = TEventKind::Close;
            return true;
        case SDL_WINDOWEVENT:
            // Showing the window activates it, as on desktops that give the shown main window
            // the focus; drivers without focus events (the dummy driver) still start the game.
            if (sdl.window.event == SDL_WINDOWEVENT_SHOWN ||
                sdl.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                // Shown followed by focus gained gives only one Activate, because active_ is
                // already set by the second.
                if (active_) return false;
                active_ = true;
                event.Kind = TEventKind::Activate;
                return true;
            }
            // Focus lost while inactive gives nothing, so Activate and Deactivate always
            // alternate.
            if (sdl.window.event == SDL_WINDOWEVENT_FOCUS_LOST && active_) {
                active_ = false;
                event.Kind = TEventKind::Deactivate;
                return true;
            }
            return false;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (!TranslateButton(sdl.button.button, event.Button)) return false;
            const bool down = sdl.type == SDL_MOUSEBUTTONDOWN;
            // buttons_ changes before the bars check, so the held-button state stays right even
            // when the press itself is dropped.
            if (down)
                buttons_ |= ButtonFlag(event.Button);
            else
                buttons_ &= ~ButtonFlag(event.Button);
            // A press on the bars is dropped; a release is kept so no button stays down.
            TPoint at;
            if (!MouseOnFrame(sdl.button.windowID, sdl.button.x, sdl.button.y, at) && down)
                return false;
            event.Kind = down ? TEventKind::MouseDown : TEventKind::MouseUp;
            event.X = at.X;
            event.Y = at.Y;
            event.Shift =
                keys | buttons_ | (down && sdl.button.clicks >= 2 ? TShiftState(ssDouble) : 0u);
            return true;
        }
        case SDL_MOUSEMOTION: {
            TPoint at;
            // Motion is sent even over the bars, and its result is ignored.
            MouseOnFrame(sdl.motion.windowID, sdl.motion.x, sdl.motion.y, at);
            event.Kind = TEventKind::MouseMove;
            event.X = at.X;
            event.Y = at.Y;
            event.Shift = keys | buttons_;
            return true;
        }
        case SDL_MOUSEWHEEL: {
            // Horizontal-only scrolling is dropped; the position comes from the current mouse
            // state.
            if (sdl.wheel.y == 0) return false;
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            TPoint at;
            MouseOnFrame(sdl.wheel.windowID, x, y, at);
            event.Kind = TEventKind::MouseWheel;
            // Each notch counts 120, and flipped scrolling is turned back: y = 2 flipped gives
            // -240.
            event.WheelDelta =
                120 * (sdl.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -sdl.wheel.y : sdl.wheel.y);
            event.X = at.X;
            event.Y = at.Y;
            event.Shift = keys | buttons_;
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            event.Kind = sdl.type == SDL_KEYDOWN ? TEventKind::KeyDown : TEventKind::KeyUp;
            event.Key = TranslateKey(sdl.key.keysym.sym);
            event.Shift = KeyboardShift(sdl.key.keysym.mod) | buttons_;
            // Keys that TranslateKey maps to 0 are dropped.
            return event.Key != 0;
        case SDL_TEXTINPUT:
            return false;  // expanded in Poll, one event per character
        default:
            return false;
    }
}

bool SdlEvents::Poll(TEvent& event) {
    // Queued characters go out before anything newer, so a key's control character directly
    // follows its KeyDown.
    if (!pending_.empty()) {
        event = pending_.front();
        pending_.pop_front();
        return true;
    }
    // A close signal comes before gamepad keys and SDL events.
    if (TakeCloseSignal()) {
        event = TEvent{};
        event.Kind = TEventKind::Close;
        return true;
    }
    TGamepadKeys& padKeys = gamepads_.Keys();
    // Held gamepad keys repeat only while Poll keeps being called.
    padKeys.Repeat(uint32_t(SDL_GetTicks64()));
    if (padKeys.Take(event)) return true;
    SDL_Event sdl;
    while (SDL_PollEvent(&sdl)) {
        event = TEvent{};
        if (gamepads_.Handle(sdl, uint32_t(SDL_GetTicks64()))) {
            if (padKeys.Take(event)) return true;
        } else if (sdl.type == SDL_TEXTINPUT) {
            // Each code point becomes one Char; a two-character input queues two, which the
            // recursive call below hands out one per Poll.
            for (uint32_t code : DecodeUtf8(sdl.text.text)) {
                TEvent typed;
                typed.Kind = TEventKind::Char;
                typed.Char = code;
                pending_.push_back(typed);
            }
        } else if (Translate(sdl, event)) {
            if (sdl.type == SDL_KEYDOWN) {
                // A key whose modifiers give a control character also queues that character as a
                // Char.
                if (uint32_t control = ControlCharacter(sdl.key.keysym.sym, sdl.key.keysym.mod)) {
                    TEvent typed;
                    typed.Kind = TEventKind::Char;
                    typed.Char = control;
                    pending_.push_back(typed);
                }
            }
            return true;
        }
        // The recursion goes only one level, because the queue is not empty and the first branch
        // returns.
        if (!pending_.empty()) return Poll(event);
    }
    // Posted messages are handed out only once SDL has no events left.
    if (!messages_.empty()) {
        event = TEvent{};
        event.Kind = TEventKind::Message;
        event.Message = messages_.front();
        messages_.pop_front();
        return true;
    }
    return false;
}

void SdlEvents::PostMessage(int message) {
    // Messages keep their order and are handed out one per Poll call.
    messages_.push_back(message);
}
