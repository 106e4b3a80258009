/*
 * Writes the reference language file from the texts that live components hold. The Writer collects
 * CR LF lines in one string and holds the set of excluded component paths. WriteLanguageFile
 * writes a fixed header, then one section per window with its caption and the entries of its owned
 * components, then the [Strings] catalogue. Result adds a UTF-8 byte-order mark when any byte is
 * not ASCII. The keys are those the translator reads back: Name.Caption, Name.Hint, Name.Filter,
 * Name.N and Name.N.Hint. Component texts pass IsTranslatable before they are written; window
 * captions and catalogue lines do not.
 */
#include "intl/language_writer.h"

#include <algorithm>
#include <set>

namespace vx {

namespace {

// Exact, case-sensitive comparison against each name.
bool IsOneOf(const std::string& value, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        if (value == name) return true;
    }
    return false;
}

// Classes whose Items list is written as indexed lines. TspSkinCheckRadioBox is plain for writing,
// but its items are not written here.
bool IsItemsClass(const std::string& className) {
    return IsOneOf(className, {"TComboBox", "TListBox", "TCheckListBox", "TRadioGroup", "TdxBarCombo",
                               "TdxBarColorCombo", "TspSkinComboBox", "TspSkinCheckListBox"});
}

// Plain components by kind, or by the exact class names of the toolbar and skinned libraries.
bool IsPlainForWriting(const Component& component) {
    if (component.Kind() == ComponentKind::Plain) return true;
    return IsOneOf(component.ClassName(), {"THyperLink",
                                           "TdxBarLargeButton",
                                           "TdxBarButton",
                                           "TdxBarSubItem",
                                           "TdxBarStatic",
                                           "TdxBarColorCombo",
                                           "TdxBarControlContainerItem",
                                           "TdxBarInPlaceSubItem",
                                           "TdxBarEdit",
                                           "TcxButton",
                                           "TcxRadioButton",
                                           "TcxCheckBox",
                                           "TCheckListBox",
                                           "TspSkinShadowLabel",
                                           "TspSkinButton",
                                           "TspSkinCheckRadioBox",
                                           "TRadioGroup",
                                           "TComboBox",
                                           "TListBox",
                                           "TdxBarCombo",
                                           "TcxBarEditItem",
                                           "TBrowseDirectoryDlg",
                                           "TImage",
                                           "TspSkinComboBox",
                                           "TspSkinCheckListBox"});
}

// Builds the file text. Excluded() is checked against "Form.Component" for captions and list
// items, and against "Form.Component.Hint" for hints.
class Writer {
public:
    // Duplicate exclusions collapse into one set entry.
    explicit Writer(const std::vector<std::string>& exclusions)
        : excluded_(exclusions.begin(), exclusions.end()) {}

    void Line(const std::string& text) {
        out_ += text;
        out_ += "\r\n";
    }
    void Text(const std::string& key, const std::string& text) {
        // Untranslatable texts, the empty text among them, produce no line at all.
        if (IsTranslatable(text)) Line(key + "=" + text);
    }
    bool Excluded(const std::string& path) const { return excluded_.count(path) != 0; }

    void WriteComponent(const std::string& form, const Component& k) {
        const std::string name = k.Name();
        const std::string path = form + "." + name;
        // Excluding a component's path drops both its caption and its list entries; the hint has
        // its own path.
        const bool items = !Excluded(path);
        const bool hint = !Excluded(path + ".Hint");
        // Each entry is keyed by its position, so "lbUnits.2=KB" is the third item. The translator
        // sets items by that same position.
        const auto writeList = [&](ListProperty list) {
            if (!items) return;
            for (size_t i = 0; i < k.Count(list); ++i)
                Text(name + "." + std::to_string(i), k.GetItem(list, i));
        };
        // File dialogs write their title as Caption plus their filter, and no exclusion is
        // consulted for them.
        if (k.Kind() == ComponentKind::FileDialog) {
            Text(name + ".Caption", k.GetText(TextProperty::Title));
            Text(name + ".Filter", k.GetText(TextProperty::Filter));
            return;
        }
        if (IsPlainForWriting(k)) {
            if (items) {
                if (k.HasText(TextProperty::Caption)) {
                    Text(name + ".Caption", k.GetText(TextProperty::Caption));
                } else if (k.HasText(TextProperty::Text)) {
                    Text(name + ".Caption", k.GetText(TextProperty::Text));
                }
            }
            const TextProperty hintProperty =
                k.ClassName() == "TBrowseDirectoryDlg" ? TextProperty::Title : TextProperty::Hint;
            if (hint && k.HasText(hintProperty)) Text(name + ".Hint", k.GetText(hintProperty));
            if (IsItemsClass(k.ClassName())) writeList(ListProperty::Items);
            return;
        }
        switch (k.Kind()) {
            case ComponentKind::ToolbarManager:
                if (!items) return;
                // The index counts every bar, including skipped ones, so the numbers stay at the
                // bar's position. Bars "Main", "" and "Tools" give "tb.0=Main" and "tb.2=Tools".
                for (size_t i = 0; i < k.Count(ListProperty::Bars); ++i) {
                    const std::string caption = k.GetItem(ListProperty::Bars, i);
                    if (!IsTranslatable(caption)) continue;
                    Line(name + "." + std::to_string(i) + "=" + caption);
                    // A bar hint is written only for bars with caption buttons, the same test the
                    // translator makes before setting one.
                    if (k.BarHasCaptionButtons(i))
                        Text(name + "." + std::to_string(i) + ".Hint", k.BarButtonHint(i));
                }
                return;
            case ComponentKind::Ribbon:
            case ComponentKind::TabControl:
                writeList(ListProperty::Tabs);
                return;
            case ComponentKind::TreeView:
                // Only tree views tagged for export write anything.
                if (k.Tag() != kNodeExportTag) return;
                if (hint) Text(name + ".Hint", k.GetText(TextProperty::Hint));
                writeList(ListProperty::Nodes);
                return;
            case ComponentKind::ListView:
                if (hint) Text(name + ".Hint", k.GetText(TextProperty::Hint));
                writeList(ListProperty::Columns);
                return;
            default:
                return;
        }
    }

    std::string Result() const {
        const bool ascii = std::all_of(out_.begin(), out_.end(),
                                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        // EF BB BF is the UTF-8 byte-order mark. It makes a non-ASCII file read back as UTF-8
        // instead of in a code page.
        return ascii ? out_ : "\xEF\xBB\xBF" + out_;
    }

private:
    std::set<std::string> excluded_;
    std::string out_;
};

}  // namespace

bool IsTranslatable(const std::string& text) {
    if (text == "http://") return false;
    // The range is 'A' to 'z', so the six characters between 'Z' and 'a', such as '_' and '[',
    // count as letters too. "123" is not translatable; "_1" is.
    return std::any_of(text.begin(), text.end(), [](char c) { return c >= 0x41 && c <= 0x7A; });
}

std::string EscapeCatalogueLine(const std::string& entry) {
    // An empty entry counts as blank, and the || stops before entry[0] is read.
    const bool blank =
        std::all_of(entry.begin(), entry.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
    // The reader skips blank lines and lines starting with '#' or ';', treats '[' as a new section
    // and removes one leading "---". Prefixing "---" makes such entries survive: "---x" is written
    // as "------x" and reads back as "---x".
    if (blank || entry[0] == '[' || entry[0] == '#' || entry[0] == ';' || entry.compare(0, 3, "---") == 0) {
        return "---" + entry;
    }
    return entry;
}

const std::vector<std::string>& MainWindowExclusions() {
    static const std::vector<std::string> exclusions{"MainForm.lvDisks",
                                                     "MainForm.",
                                                     "MainForm.pmiDuplicatesReport",
                                                     "MainForm.pmiChangesReport",
                                                     "MainForm.pmiMoreSpaceReport",
                                                     "dlgSearch.lblResults",
                                                     "dlgSearch.lblPercents",
                                                     "dlgSearch.lblPath",
                                                     "dlgSearch.lblSteps",
                                                     "dlgSearch.lbDisks",
                                                     "dlgOptions.cbShowIn",
                                                     "dlgOptions.lbPropHint",
                                                     "dlgOptions.lbCaption",
                                                     "dlgOptions.cbMedium",
                                                     "dlgOptions.cbLow",
                                                     "dlgOptions.pnlSample",
                                                     "dlgAbout.VerLabel",
                                                     "dlgAbout.lblVCopyright",
                                                     "dlgAbout.btnEMail",
                                                     "dlgInstall.Label1",
                                                     "dlgInstall.Label15",
                                                     "dlgInstall.Label14",
                                                     "dlgInstall.btnAgree",
                                                     "dlgInstall.btnNotAgree",
                                                     "dlgInstall.",
                                                     "dlgInstall.btnNext",
                                                     "dlgInstall.Label20",
                                                     "dlgCondition.cbDisk",
                                                     "dlgCondition.cbNtfWay",
                                                     "dlgCondition.cbCndParam",
                                                     "dlgCondition.cbCondition",
                                                     "dlgResults.pnlContainer",
                                                     "dlgAdvanced.cbSMTP",
                                                     "dlgTips.TipLbl",
                                                     "dlgTemp.btnOK"};
    return exclusions;
}

const std::vector<std::string>& ReferenceSectionOrder() {
    // Only the order is given here; WriteLanguageFile writes windows in the order the application
    // lists them.
    static const std::vector<std::string> order{"dlgAbout", "dlgAdvanced", "dlgCondition", "dlgOptions",
                                                "dlgResults", "dxBarCustomizationForm", "dlgSearch",
                                                "dlgInstall", "dlgTips", "dlgTemp", "dlgInfo",
                                                "dlgInitial", "frmClickThruConfirm"};
    return order;
}

std::string WriteLanguageFile(const ApplicationComponents& application,
                              const std::vector<std::string>& exclusions, const CatalogueEntries& catalogue) {
    Writer writer(exclusions);
    // The translator skips the line after "[Intl File", so the Language line never changes
    // anything on load; ";comment" is read as a comment.
    for (const char* header :
         {"[Intl File 4.0]", "Language=English", "Charset=1", "Font=Tahoma", ";comment", ""}) {
        writer.Line(header);
    }
    for (const Component* form : application) {
        // Only windows get a section; null entries and other kinds are passed over.
        if (!form || form->Kind() != ComponentKind::Window) continue;
        const std::string name = form->Name();
        writer.Line("[" + name + "]");
        // The form caption is written through Line, not Text, so it appears even when
        // IsTranslatable rejects it.
        if (!writer.Excluded(name + ".")) writer.Line("Caption=" + form->GetText(TextProperty::Caption));
        writer.Line("");
        for (const Component* owned : form->OwnedComponents()) {
            // Unnamed components could not be found again, and the translator skips
            // kNoTranslateTag too, so neither is written.
            if (!owned || owned->Name().empty() || owned->Tag() == kNoTranslateTag) continue;
            writer.WriteComponent(name, *owned);
        }
        writer.Line("");
    }
    writer.Line("[Strings]");
    // Catalogue entries keep their order, since the translator assigns them by position.
    for (const auto& entry : catalogue) writer.Line(EscapeCatalogueLine(entry));
    return writer.Result();
}

}  // namespace vx
