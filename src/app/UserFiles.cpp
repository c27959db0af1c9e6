/*
 * Reads and writes the player's files and turns their failures into log lines and notices. A
 * players file that does not read or check is moved aside and none is answered. Damaged high
 * scores are copied aside before their first rewrite. Every failed save goes to ReportSaveFailure,
 * which queues at most one notice per file kind through ShowFileProblem. A later
 * ShowNextFileProblem shows the queued notices one at a time, each only once "WFileProblem" is
 * closed.
 */
#include "app/UserFiles.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <system_error>

#include "app/persistence/DamagedFile.h"

#include "app/GameWindows.h"
#include "app/HighScoreBoard.h"

namespace {

// The "WResource" label holding the plain words for a failed write's reason; none for a reason
// told in the system's own words.
const char* ReasonResource(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT:
            return "WResource_LDiskFull";
        case EACCES:
        case EPERM:
            return "WResource_LNoPermission";
        case EROFS:
            return "WResource_LReadOnly";
        case ENOENT:
        case ENOTDIR:
            return "WResource_LNoFolder";
        // Any other number answers none, and ReportSaveFailure then uses the system's own text for
        // it.
        default:
            return nullptr;
    }
}

// Indexed by the TUserFile value, so the names follow the enum's order: Players, 0, gives
// "players.dat" and Language, 3, gives "registry.ini"; TextResource keeps the same order.
const char* FileName(int file) {
    constexpr const char* Names[] = {"players.dat", "HighScores.dat", "options.cfg",
                                     "registry.ini"};
    return Names[file];
}

const char* TextResource(int file) {
    constexpr const char* Texts[] = {"WResource_LSavePlayers", "WResource_LSaveHighScores",
                                     "WResource_LSaveOptions", "WResource_LSaveLanguage"};
    return Texts[file];
}

}  // namespace

std::unique_ptr<TKelParser> TUserFiles::ReadPlayersOrSetAside(const TPlayersFile& file,
                                                              std::string& kept) {
    try {
        auto document = file.Read();
        // The second argument is the last index of PathPoints, -1 when there are none; any
        // exception from reading or checking falls through to setting the file aside.
        CheckPlayersDocument(*document, int32_t(s_.PathPoints.size()) - 1);
        return document;
    } catch (const std::exception& failure) {
        s_.Log.WriteLog(file.Path() + " does not read: " + failure.what());
    }
    try {
        // kept gets the name that MoveDamagedFile answered for the current time.
        kept = MoveDamagedFile(file.Path(), std::time(nullptr));
        s_.Log.WriteLog("The damaged players file is kept as " + kept);
    } catch (const std::system_error& failure) {
        // The game goes on without the players all the same; the file stays where it is.
        s_.Log.WriteLog(failure.what());
        kept = file.Path();
    }
    return nullptr;
}

void TUserFiles::WritePlayers(const TPlayersFile& file, TKelParser& document) {
    try {
        file.Write(document);
    } catch (const std::system_error& failure) {
        s_.Log.WriteLog(failure.what());
        ReportSaveFailure(TUserFile::Players, failure.code().value());
    }
}

void TUserFiles::SaveHighScoresFile() {
    const std::string path = s_.HighScores->HighScoresPath();
    if (s_.HighScores->Damaged()) {
        try {
            s_.Log.WriteLog("High scores that did not read are kept in " +
                            CopyDamagedFile(path, std::time(nullptr)));
            // Cleared only once the copy exists, so later saves rewrite without copying again; a
            // failed copy leaves the flag set and the next save tries again.
            s_.HighScores->Damaged() = false;
        } catch (const std::system_error& failure) {
            // Without the copy the lines that did not read would be lost: no rewrite.
            s_.Log.WriteLog(failure.what());
            ReportSaveFailure(TUserFile::HighScores, failure.code().value());
            return;
        }
    }
    if (SaveHighScores(path, s_.HighScores->Tables())) return;
    // errno is taken at once, before the logging calls can change it.
    const int error = errno;
    s_.Log.WriteLog("Cannot write " + path + ": " + std::strerror(error));
    ReportSaveFailure(TUserFile::HighScores, error);
}

void TUserFiles::SaveOptionsFile() {
    const std::string path = s_.UserPath("options.cfg");
    // The window's place as the player left it, once there is a window.
    const TWindowPlace place = s_.Os.Display.WindowPlace();
    // A zero width or height leaves the saved window place as it was.
    if (place.Width > 0 && place.Height > 0) s_.Options.Window = place;
    if (s_.Options.SaveOptions(path)) return;
    const int error = errno;
    s_.Log.WriteLog("Cannot write " + path + ": " + std::strerror(error));
    ReportSaveFailure(TUserFile::Options, error);
}

void TUserFiles::ReportSaveFailure(TUserFile file, int error) {
    // A second failure of the same file kind queues nothing more for the life of this object.
    if (!saveFailuresShown_.insert(file).second) return;
    const char* reason = ReasonResource(error);
    // For ENOSPC with "WResource_LDiskFull" present the detail is that label's caption; with no
    // label for the number, or one missing from the interface, it is strerror's text and a period.
    const std::string detail = reason && s_.Interface.FindObject(reason)
                                   ? s_.Windows->CaptionOf(reason)
                                   : std::string(std::strerror(error)) + ".";
    ShowFileProblem("WResource_LSaveFailedTitle", TextResource(int(file)),
                    std::string(FileName(int(file))) + ": " + detail);
}

void TUserFiles::ShowFileProblem(const std::string& titleResource, const std::string& textResource,
                                 const std::string& detail) {
    // Without the window nothing is queued.
    if (!s_.Interface.FindObject("WFileProblem")) return;
    // Shown by the next pass: a handler that fails to save may still be closing its window.
    fileProblems_.push_back(
        {s_.Windows->CaptionOf(titleResource), s_.Windows->CaptionOf(textResource), detail});
}

void TUserFiles::ShowNextFileProblem() {
    if (fileProblems_.empty() || s_.Interface.Shown("WFileProblem")) return;
    // Copied before pop_front, which would otherwise leave the reference dangling.
    const TFileProblem problem = fileProblems_.front();
    fileProblems_.pop_front();
    s_.Windows->SetCaption("WFileProblem_LTitle", problem.Title);
    s_.Windows->SetCaption("WFileProblem_LText", problem.Text);
    s_.Windows->SetCaption("WFileProblem_LDetail", problem.Detail);
    s_.Interface.ShowModal("WFileProblem");
}
