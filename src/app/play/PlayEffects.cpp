// The files, pictures and paths that show the play events.
#include "app/play/PlayEffects.h"

#include <algorithm>

#include "app/play/BoardGeometry.h"

namespace {

// Archive entry names, and so the pictures effects name, are at most this long.
constexpr size_t MaxEntryName = 32;

// Builds the path script for a straight carry, with the points written as whole screen
// coordinates. For example, timing "0.15" from (10,20) to (50,20) gives "Set Linear; Set Timing
// 0.15; Path (10,20) (50,20); Ending Stop;".
std::string PathText(const std::string& timing, TPoint from, TPoint to) {
    return "Set Linear; Set Timing " + timing + "; Path (" + std::to_string(from.X) + "," +
           std::to_string(from.Y) + ") (" + std::to_string(to.X) + "," + std::to_string(to.Y) +
           "); Ending Stop;";
}

// Passes the column first and then the row, the order that CellCentre takes.
TPoint Centre(TCell cell) {
    return CellCentre(cell.Col, cell.Row);
}

TPoint Offset(TPoint point, TPoint by) {
    return {point.X + by.X, point.Y + by.Y};
}

// An effect of the whole screen at the cell's centre.
TScreenEffectOrder AtCell(const std::string& name, const std::string& file, TCell cell,
                          uint32_t start) {
    // Sets only the name, file, place and start. Every other field keeps its default: the instance
    // loads from the file, shows its systems' own pictures, has no path, keeps its own lifetime
    // and is not clipped.
    TScreenEffectOrder order;
    order.Name = name;
    order.File = file;
    order.Position = Centre(cell);
    order.Start = start;
    return order;
}

// A copy of the global move effect carrying the picture in a straight line, inside the board.
TScreenEffectOrder Carry(const std::string& name, const std::string& file, TPoint from, TPoint to,
                         const std::string& picture, uint32_t start, const std::string& timing,
                         int32_t lifetime) {
    // Position keeps its default, so the points travelled are given only by the path text. The
    // lifetime in milliseconds replaces the effect's own.
    TScreenEffectOrder order;
    order.Name = name;
    order.File = file;
    order.FromGlobal = true;
    order.ClipToBoard = true;
    order.Picture = picture;
    order.Path = PathText(timing, from, to);
    order.Start = start;
    order.LifetimeMs = lifetime;
    return order;
}

// A scarab's click effect and the fading paths of the wrapped picture: out of the line's far end
// by Leave, into its first cell from Arrive.
struct TScarabLook {
    const char* Click;
    TPoint Leave, Arrive;
};

// Any kind other than fkScarab0 and fkScarab60 takes the 300 look. `back` picks the "_Back" file
// and other offsets. For example, fkScarab0 forward leaves by (0,-36) and arrives from (0,36),
// while going back it leaves by (0,36) and arrives from (0,-72).
TScarabLook ScarabLook(uint8_t kind, bool back) {
    switch (kind) {
        case fkScarab0:
            return back ? TScarabLook{"efClickOnScarabBonus0_Back.xml", {0, 36}, {0, -72}}
                        : TScarabLook{"efClickOnScarabBonus0.xml", {0, -36}, {0, 36}};
        case fkScarab60:
            return back ? TScarabLook{"efClickOnScarabBonus60_Back.xml", {-65, 36}, {65, -36}}
                        : TScarabLook{"efClickOnScarabBonus60.xml", {65, -36}, {-65, 36}};
        default:
            return back ? TScarabLook{"efClickOnScarabBonus300_Back.xml", {65, 36}, {-65, -36}}
                        : TScarabLook{"efClickOnScarabBonus300.xml", {-65, -36}, {65, 36}};
    }
}

}  // namespace

const char* ObjectEffectFile(uint8_t kind) {
    // Every kind other than cobra and coin, not only the pyramid, gets the pyramid's file.
    return kind == fkCobra ? "efCobraRotate.xml" : kind == fkCoin ? "efCoin.xml" : "efPyramid.xml";
}

const char* CellEffectFile(TCellEffect effect) {
    switch (effect) {
        case TCellEffect::JumpBall:
            return JumpBallEffectFile;
        case TCellEffect::Cobra:
            return ObjectEffectFile(fkCobra);
        case TCellEffect::Pyramid:
            return ObjectEffectFile(fkPyramid);
        case TCellEffect::Coin:
            return ObjectEffectFile(fkCoin);
    }
    // Reached only by a value outside the four named effects, which then gets the jump ball's
    // file.
    return JumpBallEffectFile;
}

const char* ScarabPictureName(uint8_t kind) {
    switch (kind) {
        case fkScarab0:
            return "ScarabBonus0.png";
        case fkScarab60:
            return "ScarabBonus60.png";
        // Every kind other than the first two is shown as the 300 scarab.
        default:
            return "ScarabBonus300.png";
    }
}

std::string CellEffectName(TCell cell) {
    // For example, column 3, row 5 gives "3,5". Both break instances of a cell carry this name, so
    // deleting by it removes them together.
    return std::to_string(cell.Col) + "," + std::to_string(cell.Row);
}

std::vector<TScreenEffectOrder> ScreenEffectOrders(const TScreenEffectEvent& event,
                                                   const std::string& picture) {
    const TCell cell = event.Cell;
    switch (event.Effect) {
        case TScreenEffect::RefusedMove: {
            const TPoint a = Centre(cell), b = Centre(event.Other);
            // The picture goes from the cell to the other cell in 150 ms. The second carry starts
            // 150 ms later and brings it back, so the return begins as the outward move ends.
            return {Carry("CanNotMove", "efMove.xml", a, b, picture, event.At, "0.15", 150),
                    Carry("CanNotMove1", "efMove.xml", b, a, picture, event.At + 150, "0.15", 150)};
        }
        case TScreenEffect::PiecesSpin: {
            TScreenEffectOrder spin =
                AtCell("efBallsRotation.xml", "efBallsRotation.xml", cell, event.At);
            // Shows the cell's picture name with "anime" added; the instance is named after its
            // file.
            spin.Picture = picture + "anime";
            return {spin};
        }
        case TScreenEffect::CobraStrike: {
            // The file follows the event's value; for example, Value 2 gives
            // "efClickOnCobra2.xml".
            const std::string file = "efClickOnCobra" + std::to_string(event.Value) + ".xml";
            return {AtCell(file, file, cell, event.At)};
        }
        case TScreenEffect::PyramidFlight: {
            const TPoint centre = Centre(cell);
            TScreenEffectOrder flight;
            flight.Name = "PyramidMove";
            flight.File = "efClickOnPyramid.xml";
            // The path starts at the cell's centre and goes on through the fixed points written in
            // the text. Position is left at its default.
            flight.Path = "Path (" + std::to_string(centre.X) + "," + std::to_string(centre.Y) +
                          ") ..\"0.5\" (100,100) --\"1\" (65,100) --\"0.5\" (65,100);";
            flight.Start = event.At;
            return {flight};
        }
        case TScreenEffect::VerticalShot:
            return {AtCell("BombVert", "efVertBombShot.xml", cell, event.At)};
        case TScreenEffect::RisingShot:
            return {AtCell("Bomb25", "efDiagRTBombShot.xml", cell, event.At)};
        case TScreenEffect::FallingShot:
            return {AtCell("Bomb36", "efDiagLTBombShot.xml", cell, event.At)};
    }
    // A value outside the listed effects gives no instances.
    return {};
}

std::vector<TScreenEffectOrder> BreakOrders(const TBreakEvent& event, const std::string& picture,
                                            int32_t frames) {
    static constexpr const char* breaks[] = {"efBreakFishka.xml", "efBreakFishka1.xml",
                                             "efBreakFishka2.xml"};
    const std::string name = CellEffectName(event.Cell);
    // The file is left empty here because both branches below set it.
    TScreenEffectOrder breaking = AtCell(name, "", event.Cell, event.At);
    // The first system shows the cell's own picture: a ghost's still picture, else its strip.
    if (event.Ghost) {
        // Names longer than MaxEntryName are cut. For example, a 30-character picture plus "anime"
        // is 35 characters, and only its first 32 are kept.
        breaking.FirstSystemPicture = picture.substr(0, MaxEntryName);
        breaking.FirstSystemFrames = 1;
    } else {
        breaking.FirstSystemPicture = (picture + "anime").substr(0, MaxEntryName);
        breaking.FirstSystemFrames = frames;
    }
    // This instance starts at event.Now, not at the break's time, unless the bomb branch moves it.
    TScreenEffectOrder after = AtCell(name, "", event.Cell, event.Now);
    if (event.BombPlace) {
        // The bomb's break loads from its file, since FromGlobal stays false. The place effect
        // starts 1000 ms after the break.
        breaking.File = "efBomb1.xml";
        after.File = "efBombPlace.xml";
        after.Start = event.At + 1000;
    } else {
        // GroupClass is clamped to 0..2, so 5 picks "efBreakFishka2.xml" and -1 picks
        // "efBreakFishka.xml".
        breaking.File = breaks[std::clamp(event.GroupClass, 0, 2)];
        breaking.FromGlobal = true;
        after.File = "efBlickComplete1.xml";
    }
    return {breaking, after};
}

TScarabTurnOrders ScarabTurnOrders(const TScarabTurnEvent& event,
                                   const std::vector<std::string>& pictures) {
    TScarabTurnOrders orders;
    const std::vector<TCell>& line = event.Line;
    // An empty line, or a picture count that differs from the cell count, gives empty slides and
    // wraps and a Click with no file.
    if (line.empty() || pictures.size() != line.size()) return orders;
    // A line of n cells gives n - 1 slides. Picture i moves from cell i to cell i + 1, and every
    // slide starts at event.At and runs 300 ms.
    for (size_t i = 0; i + 1 < line.size(); ++i)
        orders.Slides.push_back(Carry("MoveScarab", "efMove.xml", Centre(line[i]),
                                      Centre(line[i + 1]), pictures[i], event.At, "0.3", 300));
    const TScarabLook look = ScarabLook(event.Kind, event.Back);
    const TPoint far = Centre(line.back()), first = Centre(line.front());
    // Both wrap carries show the last cell's picture: it fades out past the far end by look.Leave
    // and fades in from the first cell offset by look.Arrive.
    orders.Wrap = {Carry("MoveScarab", "efMoveAlpha10.xml", far, Offset(far, look.Leave),
                         pictures.back(), event.At, "0.3", 300),
                   Carry("MoveScarab", "efMoveAlpha01.xml", Offset(first, look.Arrive), first,
                         pictures.back(), event.At, "0.3", 300)};
    // The click shows at the scarab's own cell, which need not be in the line.
    orders.Click = AtCell("ClickOnScarab", look.Click, event.Scarab, event.At);
    return orders;
}
