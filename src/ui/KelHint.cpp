// Hints: sizing to the caption, the background, moving and hiding after the showing time.
#include "ui/KelHint.h"

#include <algorithm>

#include "graphics/KelFont.h"
#include "ui/KelInterfaceEngine.h"

namespace {

// The background reaches this far past the hint's box on each side.
constexpr int MarginX = 16, MarginY = 10;  // of the background around the box

// An empty rectangle adds nothing here. So joining an empty old rectangle with an area gives that
// area, not a box that runs out to the origin.
TRect Union(const TRect& a, const TRect& b) {
    if (a.IsEmpty()) return b;
    if (b.IsEmpty()) return a;
    return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
            std::max(a.Bottom, b.Bottom)};
}

}  // namespace

using H = TKelHint;

const TKelClass& TKelHint::StaticClass() {
    static const TKelClass info = MakeKelClass<H>(
        "TKelHint", &TKelRichLabel::StaticClass(),
        {Field("ShowTime", &H::ShowTime), Field("BackGroundColor", &H::BackGroundColor),
         Field("BackGroundAlpha", &H::BackGroundAlpha)});
    return info;
}

// Without a picture the background adds MarginX at each side and MarginY above and below. A 100 by
// 20 hint at (50, 40) covers 34..166 by 30..70.
TRect TKelHint::CoveredRect() const {
    if (!Picture().empty()) return ScreenRect();
    return {AbsLeft() - MarginX, AbsTop() - MarginY, AbsLeft() + Width() + MarginX,
            AbsTop() + Height() + MarginY};
}

// If the hint is already dirty, the recorded old rectangle keeps what it holds and grows to take
// in the area. Otherwise the area replaces it.
void TKelHint::CoverInOldRect(const TRect& area) {
    SetOldRect(Dirty() ? Union(OldRect(), area) : area);
}

void TKelHint::Show(uint32_t milliseconds) {
    shownAt_ = milliseconds;
    TKelRichLabel::SetVisible(true);
    CoverInOldRect(CoveredRect());
}

// ShowTime below zero counts as zero, so the hint hides at its first tick. Shown at 1000 with
// ShowTime 1500, it hides at the first tick of 2500 or later.
void TKelHint::Tick(uint32_t milliseconds) {
    // Unsigned differences stay right when the clock wraps around.
    if (!Visible() || milliseconds - shownAt_ < static_cast<uint32_t>(std::max(0, ShowTime)))
        return;
    Hide();
}

void TKelHint::Hide() {
    if (!Visible()) return;
    // The area is taken while the hint is still shown, so the spot it leaves gets redrawn.
    const TRect covered = CoveredRect();
    TKelRichLabel::SetVisible(false);
    CoverInOldRect(covered);
}

void TKelHint::SetWidth(int width) {
    maxWidth_ = ClampCoordinate(width);
    TKelRichLabel::SetWidth(width);
}

// Laying out at the widest width first means a shorter caption set earlier cannot keep a narrowed
// width and wrap this one.
void TKelHint::SetCaption(const std::string& caption) {
    TKelRichLabel::SetWidth(maxWidth_);
    TKelRichLabel::SetCaption(caption);
    const TKelFont* font = Font();
    if (Blocks().empty() || !font || !Picture().empty()) return;
    const int textWidth = TextWidth() + TextShiftLeft();
    // The height runs from the top to the bottom of the last block's line.
    SetHeight(Blocks().back().Y + TextShiftTop() + font->Height);
    // The hint shrinks only for unwrapped text narrower than the limit. With a limit of 200, text
    // 120 plus shift 4 gives 124; wrapped text keeps 200.
    const bool fits = !Wrapped() && textWidth > 0 && textWidth < maxWidth_;
    TKelRichLabel::SetWidth(fits ? textWidth : maxWidth_);
}

// Both the place left and the place reached are added, so both get redrawn.
void TKelHint::MoveTo(int left, int top) {
    CoverInOldRect(CoveredRect());
    StorePosition(left, top);
    UpdateAbsolutePosition();
    CoverInOldRect(CoveredRect());
}

void TKelHint::SetLeft(int left) {
    MoveTo(left, Top());
}

void TKelHint::SetTop(int top) {
    MoveTo(Left(), top);
}

// The hint's own fields come only from another hint; the label's part is copied from any source.
void TKelHint::Assign(const TKelObject& source) {
    if (const auto* from = dynamic_cast<const TKelHint*>(&source)) {
        ShowTime = from->ShowTime;
        BackGroundColor = from->BackGroundColor;
        BackGroundAlpha = from->BackGroundAlpha;
        maxWidth_ = from->maxWidth_;
    }
    TKelRichLabel::Assign(source);
}

// The background is drawn before the label, so the text lies on it.
void TKelHint::Draw() {
    TKelInterfaceEngine* engine = UiEngine();
    if (engine && engine->Host && Picture().empty()) {
        // Only the part on the screen is filled.
        const TRect area = CoveredRect();
        // The fill is clipped to the screen, whose last pixel is at the size minus one.
        const TRect shown{std::max(area.Left, 0), std::max(area.Top, 0),
                          std::min(area.Right, engine->ScreenWidth() - 1),
                          std::min(area.Bottom, engine->ScreenHeight() - 1)};
        if (!shown.IsEmpty())
            engine->Host->DrawRect("", shown, static_cast<uint32_t>(BackGroundColor),
                                   BackGroundAlpha, true);
    }
    TKelRichLabel::Draw();
}
