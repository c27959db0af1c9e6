// Playing a game script.
#include "app/scripted/ScriptRunner.h"

#include <algorithm>

#include "app/scripted/PlayDump.h"
#include "platform/EventFactory.h"
#include "platform/Paths.h"

namespace {

// How long the game may take to close once asked, in milliseconds of its clock.
constexpr uint32_t CloseLimitMs = 10000;

// Words the top window's name for a failure message; an empty name means no window is shown.
std::string Shown(const std::string& window) {
    return window.empty() ? "no window is shown" : "the top window is " + window;
}

// Holds references only: the host, the frames folder string and the output stream must all outlive
// the runner.
class TScriptRunner {
  public:
    TScriptRunner(IScriptHost& host, const std::string& framesFolder, std::ostream& out)
        : host_(host), framesFolder_(framesFolder), out_(out) {}

    // What went wrong; empty when the command did what it says.
    std::string Run(const TScriptCommand& command) {
        // On a closed game this check comes before any input reaches the host: "wait" and "quit"
        // succeed with nothing done, and every other command fails.
        if (host_.Closed()) {
            const bool nothingToDo = command.Op == TScriptOp::Wait || command.Op == TScriptOp::Quit;
            return nothingToDo ? "" : "the game has closed";
        }
        switch (command.Op) {
            case TScriptOp::Wait:
                Wait(command.Ms);
                return "";
            case TScriptOp::WaitTop:
                return WaitTop(command.Name, command.Ms);
            case TScriptOp::Press:
                return Press(command.Name);
            case TScriptOp::Click:
                Click(command.X, command.Y, TMouseButton::mbLeft);
                return "";
            case TScriptOp::RightClick:
                Click(command.X, command.Y, TMouseButton::mbRight);
                return "";
            case TScriptOp::Move:
                // Each input command sends its events and then runs exactly one pass, so the game
                // handles the input before the next command looks at it.
                host_.Send(MouseMoveEvent(command.X, command.Y));
                host_.Pass();
                return "";
            case TScriptOp::Key:
                // The key's press and release are both sent before the single pass, with the same
                // shift state on each.
                host_.Send(KeyDownEvent(command.Key, command.Shift));
                host_.Send(KeyUpEvent(command.Key, command.Shift));
                host_.Pass();
                return "";
            case TScriptOp::Type:
                // Each character of the text becomes one character event. An empty text still runs
                // one pass.
                for (const uint32_t character : command.Text) host_.Send(CharEvent(character));
                host_.Pass();
                return "";
            case TScriptOp::ExpectTop: {
                // Expectations read a fresh snapshot and run no pass, so they judge the state the
                // previous command left.
                const std::string top = host_.Snapshot().Top;
                return top == command.Name ? "" : Shown(top);
            }
            case TScriptOp::ExpectState: {
                const TGameState state = host_.Snapshot().State;
                return state == command.State ? "" : "the state is " + GameStateName(state);
            }
            case TScriptOp::Shot: {
                // The file is the command's name plus ".png" inside the frames folder; an existing
                // file of that name is left to the host's SaveFrame.
                const std::string path = JoinPath(framesFolder_, command.Name + ".png");
                return host_.SaveFrame(path) ? "" : "cannot write " + path;
            }
            case TScriptOp::Dump:
                // The host's clock is handed to PlayDump, which prints it relative to the level's
                // start.
                out_ << PlayDump(*host_.Snapshot().Play, host_.Now()) << std::flush;
                return "";
            case TScriptOp::Windows:
                out_ << WindowsReport() << std::flush;
                return "";
            case TScriptOp::Quit:
                Close();
                return "";
        }
        // Reached only by an Op outside the cases above, and it counts as success.
        return "";
    }

    // Asks the game to close as a desktop asks it and runs passes until it has.
    void Close() {
        // The close event is sent at most once. Passes then run until the game reports closed or
        // CloseLimitMs of the host's clock have gone by.
        if (host_.Closed()) return;
        host_.Send(CloseEvent());
        const uint32_t start = host_.Now();
        while (!host_.Closed() && host_.Now() - start < CloseLimitMs) host_.Pass();
    }

  private:
    void Wait(uint32_t ms) {
        // Time is measured on the host's clock, and unsigned subtraction stays right across a
        // wraparound. A wait of 0 ms runs no pass, and the wait ends early when the game closes.
        const uint32_t start = host_.Now();
        while (!host_.Closed() && host_.Now() - start < ms) host_.Pass();
    }

    std::string WaitTop(const std::string& window, uint32_t ms) {
        const uint32_t start = host_.Now();
        // The top window is checked before each pass. A window already on top succeeds without any
        // pass, and a wait of 0 ms on the wrong window fails at once. A closed game is caught
        // before the time-out.
        for (TGameSnapshot shown = host_.Snapshot(); shown.Top != window;
             shown = host_.Snapshot()) {
            if (shown.Closed) return "the game has closed";
            if (host_.Now() - start >= ms)
                return Shown(shown.Top) + " after " + std::to_string(ms) + " ms";
            host_.Pass();
        }
        return "";
    }

    // A press and release with the button's flag in the press's shift state, as the platform
    // reports them, then one pass.
    void Click(int x, int y, TMouseButton button) {
        // Only the press carries the held-button flag; the release is sent without one.
        const TShiftState held = button == TMouseButton::mbLeft ? ssLeft : ssRight;
        host_.Send(MouseDownEvent(x, y, button, held));
        host_.Send(MouseUpEvent(x, y, button));
        host_.Pass();
    }

    // "window NAME" for each window on the stack, bottom to top; "popup NAME cell=C,R
    // arrow=X,Y" for a tutorial popup shown, with its arrow's tip as last drawn; then "end".
    std::string WindowsReport() {
        const TGameSnapshot shown = host_.Snapshot();
        std::string report;
        for (const std::string& window : shown.Windows) report += "window " + window + "\n";
        // The popup line appears only when the snapshot holds a tutorial popup.
        if (const auto& popup = shown.TutorialPopup)
            report += "popup " + popup->Name + " cell=" + std::to_string(popup->Cell.Col) + "," +
                      std::to_string(popup->Cell.Row) +
                      " arrow=" + std::to_string(popup->ArrowTip.X) + "," +
                      std::to_string(popup->ArrowTip.Y) + "\n";
        return report + "end\n";
    }

    // The widget is clicked only when FindPressPoint found it. Its failure text is answered
    // unchanged, so it becomes the command's failure.
    std::string Press(const std::string& name) {
        TPoint at;
        const std::string failure = host_.FindPressPoint(name, at);
        if (failure.empty()) Click(at.X, at.Y, TMouseButton::mbLeft);
        return failure;
    }

    IScriptHost& host_;
    const std::string& framesFolder_;
    std::ostream& out_;
};

}  // namespace

int RunGameScript(const TGameScript& script, IScriptHost& host, const std::string& framesFolder,
                  std::ostream& out, std::ostream& err) {
    TScriptRunner runner(host, framesFolder, out);
    int code = ScriptRan;
    // The first failing command stops the loop. Its report reads "line N: source: what was found",
    // and the exit code becomes ScriptFailed.
    for (const TScriptCommand& command : script.Commands) {
        const std::string failure = runner.Run(command);
        if (failure.empty()) continue;
        err << "line " << command.Line << ": " << command.Source << ": " << failure << "\n";
        code = ScriptFailed;
        break;
    }
    // The game is closed after the commands whether or not one failed. After a successful "quit"
    // this returns at once.
    runner.Close();
    // A game that is still open overrides any earlier code with ScriptGameFailed. The message
    // gives CloseLimitMs in whole seconds.
    if (!host.Closed()) {
        err << "the game did not close within " << CloseLimitMs / 1000 << " s\n";
        return ScriptGameFailed;
    }
    return code;
}
