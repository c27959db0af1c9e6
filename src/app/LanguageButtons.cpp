// The language files and the language window's buttons.
#include "app/LanguageButtons.h"

#include <algorithm>
#include <charconv>

#include "core/TextCase.h"
#include "ui/KelCheckBox.h"
#include "ui/KelForm.h"

namespace {

// The digits between the first "_" and the first "." after it, as a leading integer; 0 when the
// name has no such part.
int OrderNumber(const std::string& name) {
    // For "deu_12.lng" the underscore is at 3 and the dot at 6, so the part is "12" and the result
    // 12; for "deu_x.lng" from_chars reads no digits and the number stays 0.
    const size_t underscore = name.find('_');
    if (underscore == std::string::npos) return 0;
    const size_t dot = name.find('.', underscore + 1);
    const std::string part = name.substr(
        underscore + 1, dot == std::string::npos ? std::string::npos : dot - underscore - 1);
    int number = 0;
    std::from_chars(part.data(), part.data() + part.size(), number);
    return number;
}

}  // namespace

bool IsLanguageFile(const std::string& name) {
    const std::string lower = LowerCase(name);
    // Only the last three characters count, in any case, so "DEU.LNG" passes and so does a name
    // ending in "lng" without a dot.
    return lower.size() >= 3 && lower.compare(lower.size() - 3, 3, "lng") == 0;
}

std::vector<std::string> AddLanguageButtons(TKelInterfaceEngine& ui,
                                            const std::vector<std::string>& languageFiles) {
    struct TCode {
        std::string Code;
        int Order;
    };
    std::vector<TCode> codes;
    for (const std::string& file : languageFiles) {
        const std::string lower = LowerCase(file);
        // Names containing "scn" give no button; every other file gives its first three
        // characters, lowercased, as its code.
        if (lower.find("scn") == std::string::npos)
            codes.push_back({lower.substr(0, 3), OrderNumber(file)});
    }
    std::vector<std::string> added;
    const auto* model = dynamic_cast<const TKelRadioButton*>(ui.FindObject("WLanguage_RBENU"));
    auto* window = dynamic_cast<TKelForm*>(ui.FindObject("WLanguage"));
    // Without the model button or the window nothing is created and the window's lists are not
    // rebuilt.
    if (!model || !window) return added;
    // The rows lie as far apart as the model button is high, at least 24 pixels.
    const int step = std::max(24, model->Height());
    int i = 1;
    // Codes are taken smallest order first; min_element returns the first of equal orders, so ties
    // keep the files' order.
    while (!codes.empty()) {
        const auto first = std::min_element(codes.begin(), codes.end(),
                                            [](auto& a, auto& b) { return a.Order < b.Order; });
        const std::string code = first->Code;
        codes.erase(first);
        const std::string name = "WLanguage_RB" + UpperCase(code);
        // "enu" is the model button itself, and a code whose button already exists is skipped;
        // neither uses up a row, since i is not advanced.
        if (code == "enu" || ui.FindObject(name)) continue;
        if (ui.CreateObject(name, "WLanguage", "TKelRadioButton") < 0) continue;
        auto* button = dynamic_cast<TKelRadioButton*>(ui.FindObject(name));
        if (!button) continue;
        button->Assign(*model);
        button->SetChecked(false);
        button->ResolveParent();
        // Five rows go below the model; from the sixth on, a second column 200 pixels to the right
        // starts at the model's own row, for example with step 24 button 6 sits at the model's top
        // and button 7 at 24 below it.
        if (i <= 5) {
            button->SetTop(model->Top() + i * step);
        } else {
            button->SetTop(model->Top() + (i - 6) * step);
            button->SetLeft(model->Left() + 200);
        }
        ++i;
        added.push_back(name);
    }
    // The window's children and focus order are rebuilt so that the new buttons take part in them.
    window->CollectChildren();
    window->BuildFocusList();
    return added;
}
