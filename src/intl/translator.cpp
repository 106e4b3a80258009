/*
 * Applies a decoded language file to live windows in one pass over its lines. Lines before any
 * section are header lines that set the charset, face and size in LanguageFonts. A "[Name]" line
 * picks a window and applies those fonts to it. Lines under that window go through
 * SplitTranslationLine and ApplyTranslationLine to set the texts of the window and of its owned
 * components. Lines under [Strings] replace catalogue entries by position in a copy of the
 * catalogue, which is published once after the pass.
 */
#include "intl/translator.h"

#include "core/text.h"

namespace vx {

namespace {

// An empty line counts as blank, as does any line of spaces and control bytes.
bool IsBlankLine(std::string_view line) {
    for (char c : line) {
        if (static_cast<unsigned char>(c) > ' ') return false;
    }
    return true;
}

// Case-insensitive; the first match wins and null entries are passed over.
Component* FindOwned(const std::vector<Component*>& components, std::string_view name) {
    for (Component* component : components) {
        if (component && EqualsIgnoreCase(component->Name(), name)) return component;
    }
    return nullptr;
}

// Class names whose published Items list takes indexed lines.
bool HasItemsList(const std::string& className) {
    static const char* const kClasses[] = {
        "TComboBox",        "TListBox",        "TCheckListBox",       "TRadioGroup",         "TdxBarCombo",
        "TdxBarColorCombo", "TspSkinComboBox", "TspSkinCheckListBox", "TspSkinCheckRadioBox"};
    for (const char* name : kClasses) {
        if (className == name) return true;
    }
    return false;
}

// Only "Name=value" lines without a dot before the '=' apply, and the names are case-sensitive.
void ApplyHeaderLine(std::string_view line, LanguageFonts& fonts) {
    const SplitLine split = SplitTranslationLine(line);
    if (!split.valid || !split.property.empty()) return;
    long long number = 0;
    if (split.name == "Charset") {
        // A value that is not a number, or lies outside 0 to 255, falls back to 1: "Charset=300"
        // gives 1 and "Charset=177" gives 177.
        fonts.charset = ParseWholeNumber(split.value, number) && number >= 0 && number <= 255
                            ? static_cast<int>(number)
                            : 1;
    } else if (split.name == "Font") {
        // These two leave the system's own face in force.
        if (split.value != "MS Sans Serif" && split.value != "Tahoma") fonts.face = split.value;
    } else if (split.name == "FontSize") {
        // A size outside -1000 to 1000, or one that is not a number, gives 0.
        fonts.size = ParseWholeNumber(split.value, number) && number <= 1000 && number >= -1000
                         ? static_cast<int>(number)
                         : 0;
    }
}

void SetIndexedText(Component& component, size_t index, bool hintMode, const std::string& value) {
    // A list class may also have a kind handled below, so one line can set both its item and its
    // kind's entry.
    if (HasItemsList(component.ClassName()) && index < component.Count(ListProperty::Items)) {
        component.SetItem(ListProperty::Items, index, value);
    }
    switch (component.Kind()) {
        case ComponentKind::ToolbarManager:
            if (index < component.Count(ListProperty::Bars)) {
                // Only toolbar managers tell a ".Hint" line apart. For the other kinds
                // "tabs.1.Hint=x" sets the text of tab 1.
                if (!hintMode) {
                    component.SetItem(ListProperty::Bars, index, value);
                } else if (component.BarHasCaptionButtons(index)) {
                    component.SetBarButtonHint(index, value);
                }
            }
            return;
        case ComponentKind::Ribbon:
        case ComponentKind::TabControl:
            // An index past the end of the list is ignored, for every kind.
            if (index < component.Count(ListProperty::Tabs))
                component.SetItem(ListProperty::Tabs, index, value);
            return;
        case ComponentKind::TreeView:
            if (index < component.Count(ListProperty::Nodes))
                component.SetItem(ListProperty::Nodes, index, value);
            return;
        case ComponentKind::ListView:
            if (index < component.Count(ListProperty::Columns)) {
                component.SetItem(ListProperty::Columns, index, value);
            }
            return;
        default:
            return;
    }
}

}  // namespace

// Splits at the first '='. A dot counts only when it comes before that '=', so
// "btnOK.Caption=O.K." gives name "btnOK", property "Caption" and value "O.K.", and "lv.3.Hint=x"
// gives property "3.Hint". Blanks are not trimmed. A line without '=' is not valid.
SplitLine SplitTranslationLine(std::string_view line) {
    SplitLine split;
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) return split;
    split.valid = true;
    const size_t dot = line.find('.');
    if (dot != std::string_view::npos && dot < equals) {
        split.name = std::string(line.substr(0, dot));
        split.property = std::string(line.substr(dot + 1, equals - dot - 1));
    } else {
        split.name = std::string(line.substr(0, equals));
    }
    split.value = std::string(line.substr(equals + 1));
    return split;
}

bool ParseWholeNumber(std::string_view text, long long& value) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    const auto number = ParseSignedWhole<long long>(text);
    constexpr long long kLimit = 1000000000000LL;  // far beyond any index or size
    // Numbers beyond plus or minus 10^12 are refused, and `value` is then left unchanged.
    if (!number || *number > kLimit || *number < -kLimit) return false;
    value = *number;
    return true;
}

void ApplyWindowFonts(Component& window, const LanguageFonts& fonts) {
    const FontChange change{fonts.charset, fonts.face, fonts.size};
    window.ApplyFont(change);
    // Toolbar managers and toolbar popup menus always take the font. Other owned components take
    // it only when they are visual controls without kKeepFontTag.
    for (Component* owned : window.OwnedComponents()) {
        if (!owned) continue;
        const ComponentKind kind = owned->Kind();
        if (kind == ComponentKind::ToolbarManager || kind == ComponentKind::ToolbarPopupMenu) {
            owned->ApplyFont(change);
        } else if (owned->IsVisualControl() && owned->Tag() != kKeepFontTag) {
            owned->ApplyFont(change);
        }
    }
}

void ApplyTranslationLine(Component& window, std::string_view line) {
    const SplitLine split = SplitTranslationLine(line);
    if (!split.valid || split.name.empty()) return;
    if (split.property.empty()) {
        // With no property, only a "Caption" line applies, and it sets the window's own caption.
        if (split.name == "Caption") window.SetText(TextProperty::Caption, split.value);
        return;
    }
    Component* component = FindOwned(window.OwnedComponents(), split.name);
    // The component name is matched without regard to case, but property names below are
    // case-sensitive.
    if (!component || component->Tag() == kNoTranslateTag) return;

    if (split.property == "Caption") {
        // The first of Caption, Title and Text that the component has receives the value; the
        // others are left unchanged.
        for (TextProperty property : {TextProperty::Caption, TextProperty::Title, TextProperty::Text}) {
            if (component->HasText(property)) {
                component->SetText(property, split.value);
                return;
            }
        }
        return;
    }
    if (split.property == "Hint") {
        if (component->HasText(TextProperty::Hint)) {
            component->SetText(TextProperty::Hint, split.value);
        } else if (component->HasText(TextProperty::Title)) {
            component->SetText(TextProperty::Title, split.value);
        }
        return;
    }
    if (split.property == "Filter") {
        if (component->Kind() == ComponentKind::FileDialog)
            component->SetText(TextProperty::Filter, split.value);
        return;
    }
    std::string indexText = split.property;
    bool hintMode = false;
    // "3.Hint" becomes index text "3" in hint mode.
    if (indexText.size() >= 5 && indexText.compare(indexText.size() - 5, 5, ".Hint") == 0) {
        hintMode = true;
        indexText.resize(indexText.size() - 5);
    }
    long long index = 0;
    // Indexes are plain digits: no blanks or signs.
    if (indexText.empty() || indexText.find_first_not_of("0123456789") != std::string::npos) return;
    // ParseWholeNumber still refuses digit strings beyond its limit.
    if (!ParseWholeNumber(indexText, index) || index < 0) return;
    SetIndexedText(*component, static_cast<size_t>(index), hintMode, split.value);
}

void TranslateForm(const std::vector<std::string>& lines, LanguageFonts& fonts,
                   const ApplicationComponents& application, Component* window) {
    // An empty file changes nothing, not even the catalogue.
    if (lines.empty()) return;
    CatalogueEntries catalogue = *CurrentCatalogue();
    bool catalogueChanged = false;
    Component* current = nullptr;
    bool stringsMode = false;
    size_t counter = 0;
    try {
        for (size_t i = 0; i < lines.size(); ++i) {
            std::string_view line = lines[i];
            // Blank lines are skipped in [Strings] too, which is why a blank catalogue entry is
            // written with a "---" prefix.
            if (IsBlankLine(line)) continue;
            if (line[0] == '#' || line[0] == ';') continue;
            if (line.substr(0, 10) == "[Intl File") {
                // The next line is skipped whatever it holds, even when it is blank or sets the
                // charset.
                ++i;  // the language's name is never interpreted
                continue;
            }
            if (line[0] == '[') {
                const size_t close = line.find(']', 1);
                // With no ']' the name runs to the end of the line.
                const std::string name(
                    line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
                current = FindOwned(application, name);
                if (!current && window && window->Name() == name) current = window;
                // A section naming anything but a window selects nothing. Its lines then fall to
                // the header rules below, so a "Charset=" in such a section changes the fonts.
                if (current && current->Kind() != ComponentKind::Window) current = nullptr;
                // Fonts are applied when a window's section starts, so only header lines above it
                // reach that window.
                if (current) ApplyWindowFonts(*current, fonts);
                stringsMode = name == "Strings";
                // Each [Strings] section starts again at catalogue entry 0.
                counter = 0;
                continue;
            }
            if (!current && !stringsMode) {
                ApplyHeaderLine(line, fonts);
                continue;
            }
            // When one window is being translated, lines of every other section are skipped,
            // [Strings] among them, because current is not that window there.
            if (window && current != window) continue;
            // One leading "---" is removed, undoing EscapeCatalogueLine; this also applies to
            // translation lines.
            if (line.substr(0, 3) == "---") line.remove_prefix(3);
            if (stringsMode) {
                if (counter < catalogue.size()) {
                    // Entries are replaced by position; lines beyond the current catalogue's size
                    // are appended.
                    catalogue[counter] = std::string(line);
                } else {
                    catalogue.emplace_back(line);
                }
                ++counter;
                catalogueChanged = true;
                continue;
            }
            ApplyTranslationLine(*current, line);
        }
    } catch (...) {
        // The pass ends quietly; what was applied stays.
    }
    // The catalogue is published whenever a [Strings] line was read, even if no entry's value
    // changed, and also after an exception ended the pass early.
    if (catalogueChanged) PublishCatalogue(std::move(catalogue));
}

}  // namespace vx
