/*
 * Loads the program's options from one settings key and saves them back there, value by value
 * under fixed names. Loader reads a named value; when the value is missing or of another type, the
 * field keeps what it held. LoadOptions therefore resets everything to defaults first and then
 * overlays what the key holds. Saver attempts every write and remembers whether any failed. After
 * loading, a few fields are derived rather than read: the tools text when empty, and the sticker
 * font name.
 */
#include "settings/options.h"

#include <algorithm>
#include <cstring>

#include "core/log.h"
#include "core/text.h"

namespace vx {

namespace {

// Reads one value at a time; a value that is missing or of another type leaves the option as it is.
class Loader {
public:
    Loader(Registry& registry, std::string_view key) : registry_(registry), key_(key) {}

    std::optional<RegValue> Get(std::string_view name, RegType type) {
        auto value = registry_.Read(key_, name);
        if (!value) return std::nullopt;
        const bool isString = value->type == RegType::String || value->type == RegType::ExpandString;
        // Asking for String accepts String or ExpandString; every other type must match exactly.
        if (type == RegType::String ? !isString : value->type != type) {
            LogLine("Settings value \"" + std::string(name) + "\" has the wrong type; its default stays");
            return std::nullopt;
        }
        return value;
    }
    // True for a value of any type, even one that Get would refuse for its type.
    bool Exists(std::string_view name) { return registry_.Read(key_, name).has_value(); }

    void Load(std::string_view name, bool& target) {
        // Any nonzero integer reads as true.
        if (auto v = Get(name, RegType::Integer)) target = v->integer != 0;
    }
    void Load(std::string_view name, int32_t& target) {
        if (auto v = Get(name, RegType::Integer)) target = v->integer;
    }
    void Load(std::string_view name, int16_t& target) {
        if (auto v = Get(name, RegType::Integer))
            target = static_cast<int16_t>(static_cast<uint16_t>(v->integer));
    }
    void Load(std::string_view name, uint8_t& target) {
        if (auto v = Get(name, RegType::Integer)) target = static_cast<uint8_t>(v->integer);
    }
    void Load(std::string_view name, uint32_t& target) {
        // Pairs with the saver's cast to int32_t, so 4294967295 is written as -1 and reads back
        // unchanged.
        if (auto v = Get(name, RegType::Integer)) target = static_cast<uint32_t>(v->integer);
    }
    void Load(std::string_view name, std::string& target) {
        if (auto v = Get(name, RegType::String)) target = v->text;
    }
    // Dates are an 8-byte binary double; any other size is the wrong type.
    void Load(std::string_view name, double& target) {
        auto v = Get(name, RegType::Binary);
        if (!v) return;
        if (v->bytes.size() != sizeof(double)) {
            LogLine("Settings value \"" + std::string(name) + "\" is not a date; its default stays");
            return;
        }
        // The bytes are copied as they stand, so the date keeps its exact bit pattern.
        std::memcpy(&target, v->bytes.data(), sizeof(double));
    }
    void LoadLines(std::string_view name, std::vector<std::string>& target) {
        if (auto v = Get(name, RegType::String)) target = SplitLines(v->text);
    }
    void LoadSortedCommaText(std::string_view name, std::vector<std::string>& target) {
        auto v = Get(name, RegType::String);
        if (!v) return;
        // A value present but empty leaves the list empty; a missing value leaves the list as it
        // was.
        target.clear();
        for (auto& item : ParseCommaText(v->text)) {
            // Keeps the list sorted by lower-cased text and drops case-insensitive repeats, the
            // first spelling winning: "d:,C:,c:" becomes "C:" then "d:".
            auto pos = std::lower_bound(target.begin(), target.end(), item, [](const auto& a, const auto& b) {
                return AsciiLower(a) < AsciiLower(b);
            });
            if (pos != target.end() && EqualsIgnoreCase(*pos, item)) continue;
            target.insert(pos, std::move(item));
        }
    }
    void LoadShortCut(std::string_view name, ShortCut& target) {
        if (auto v = Get(name, RegType::String)) target = TextToShortCut(v->text);
    }

private:
    Registry& registry_;
    std::string key_;
};

class Saver {
public:
    Saver(Registry& registry, std::string_view key) : registry_(registry), key_(key) {}

    // Booleans are stored as 1 and 0, which the loader reads back through its nonzero test.
    void Save(std::string_view name, bool value) { Note(registry_.WriteInteger(key_, name, value ? 1 : 0)); }
    void Save(std::string_view name, int32_t value) { Note(registry_.WriteInteger(key_, name, value)); }
    void Save(std::string_view name, int16_t value) { Note(registry_.WriteInteger(key_, name, value)); }
    void Save(std::string_view name, uint8_t value) { Note(registry_.WriteInteger(key_, name, value)); }
    void Save(std::string_view name, uint32_t value) {
        Note(registry_.WriteInteger(key_, name, static_cast<int32_t>(value)));
    }
    void Save(std::string_view name, const std::string& value) {
        Note(registry_.WriteString(key_, name, value));
    }
    void Save(std::string_view name, double value) {
        std::vector<uint8_t> bytes(sizeof(double));
        std::memcpy(bytes.data(), &value, sizeof(double));
        Note(registry_.WriteBinary(key_, name, bytes));
    }
    void SaveShortCut(std::string_view name, ShortCut value) { Save(name, ShortCutToText(value)); }

    bool AllWritten() const { return allWritten_; }

private:
    // A failed write does not stop later writes; it only turns AllWritten false for good.
    void Note(bool written) { allWritten_ = allWritten_ && written; }
    Registry& registry_;
    std::string key_;
    bool allWritten_ = true;
};

std::string ColumnName(int index) {
    // Gives Column_0, Column_1 and so on, up to kColumnCount - 1.
    return "Column_" + std::to_string(index);
}

}  // namespace

std::string StickerFontNameFor(int16_t size) {
    // Sizes 8 and up get the first face, and 7 and below the second.
    return size > 7 ? "TAHOMA" : "SMALL FONTS";
}

void ApplyDefaults(Options& options, int screenWidth) {
    // Every field goes back to the Options defaults, so nothing from an earlier load survives;
    // with a 1920-pixel screen, Left becomes 1550.
    options = Options{};
    options.Left = screenWidth - 370;
    options.Top = 0;
}

void LoadOptions(Registry& registry, Options& o, const LoadContext& context, std::string_view key) {
    LogLine("LoadOptions");
    ApplyDefaults(o, context.screenWidth);
    // -1 marks a column whose width the key does not hold.
    o.ColumnWidths.fill(-1);

    // With no key, only the defaults and the derived fields below apply.
    if (registry.KeyExists(key)) {
        Loader in(registry, key);
        in.Load("CloseVX", o.CloseVX);
        in.Load("SearchForTempFiles", o.SearchForTempFiles);
        in.Load("ShowRemovableDrives", o.ShowRemovableDrives);
        in.Load("ShowFixedDrives", o.ShowFixedDrives);
        in.Load("ShowNetworkDrives", o.ShowNetworkDrives);
        in.Load("ShowRamdisk", o.ShowRamdisk);
        in.Load("ShowOccuped", o.ShowOccuped);
        in.Load("ShowFree", o.ShowFree);
        in.Load("ShowLabels", o.ShowLabels);
        in.Load("ShowTotal", o.ShowTotal);
        in.Load("ShowAvail", o.ShowAvail);
        in.Load("ShowPercents", o.ShowPercents);
        in.Load("ShowUsedPercents", o.ShowUsedPercents);
        in.Load("ClickThrough", o.ClickThrough);
        in.Load("DrawArrow", o.DrawArrow);
        in.Load("UpArrowColor", o.UpArrowColor);
        in.Load("DownArrowColor", o.DownArrowColor);
        in.Load("ShowIn", o.ShowIn);
        in.Load("UseColors", o.UseColors);
        in.Load("BarTextColor", o.BarTextColor);
        in.Load("BarColor", o.BarColor);
        in.Load("BarColor1", o.BarColor1);
        in.Load("BarColor2", o.BarColor2);
        in.Load("BarLimit1", o.BarLimit1);
        in.Load("BarLimit2", o.BarLimit2);
        in.Load("BarUnits1", o.BarUnits1);
        in.Load("BarUnits2", o.BarUnits2);
        in.Load("ToolsString", o.ToolsString);
        in.Load("UpdateInterval", o.UpdateInterval);
        in.Load("ResQuanity", o.ResQuanity);
        in.Load("TempFilesExts", o.TempFilesExts);
        in.Load("CurrentLanguage", o.CurrentLanguage);
        in.LoadLines("DisabledDisks", o.DisabledDisks);
        in.LoadLines("EnabledDisks", o.EnabledDisks);
        in.LoadSortedCommaText("TrayDisks", o.TrayDisks);
        // ViewMode wins whenever it is present, even with the wrong type, in which case its
        // default stays.
        if (in.Exists("ViewMode")) {
            in.Load("ViewMode", o.ViewMode);
        } else {
            // Settings of older versions knew only the sticker switch.
            bool sticker = false;
            in.Load("StickerView", sticker);
            o.ViewMode = sticker ? 1 : 0;
        }
        in.Load("StickerColor", o.StickerColor);
        in.Load("StickerFontColor", o.StickerFontColor);
        in.Load("StickerFontSize", o.StickerFontSize);
        in.Load("StickerShowCols", o.StickerShowCols);
        in.Load("StickerShowPercents", o.StickerShowPercents);
        in.Load("StayOnTop", o.StayOnTop);
        in.Load("StoreCurrentResult", o.StoreCurrentResult);
        in.Load("Top", o.Top);
        in.Load("Left", o.Left);
        in.Load("TipOfDayMode", o.TipOfDayMode);
        in.Load("TipOfDayDate", o.TipOfDayDate);
        in.Load("LoadAtStartup", o.LoadAtStartup);
        in.Load("DoubleSizes", o.DoubleSizes);
        in.Load("DoubleTime", o.DoubleTime);
        in.Load("DisplaySplash", o.DisplaySplash);
        in.Load("ExcludeSystemFiles", o.ExcludeSystemFiles);
        in.LoadShortCut("StayOnTopShortCut", o.StayOnTopShortCut);
        in.LoadShortCut("HideToTrayShortCut", o.HideToTrayShortCut);
        in.Load("SMTPSrv", o.SMTPSrv);
        in.Load("SMTPLogin", o.SMTPLogin);
        in.Load("SMTPAuth", o.SMTPAuth);
        in.Load("SMTPPassword", o.SMTPPassword);
        in.Load("SMTPAllowUntrusted", o.SMTPAllowUntrusted);
        in.Load("Visible", o.Visible);
        // The font name's presence alone decides; the other four fields are read only then.
        if (in.Exists("PieLabelFont.FontName")) {
            in.Load("PieLabelFont.FontName", o.PieLabelFont.FontName);
            // A missing or wrong-typed companion keeps its default.
            in.Load("PieLabelFont.Color", o.PieLabelFont.Color);
            in.Load("PieLabelFont.CharSet", o.PieLabelFont.CharSet);
            in.Load("PieLabelFont.Size", o.PieLabelFont.Size);
            in.Load("PieLabelFont.Style", o.PieLabelFont.Style);
        }
        std::string conditions;
        in.Load("NtfConditions", conditions);
        // Appended to whatever list the defaults hold. The days text is applied next, because its
        // indexes refer to the list just parsed.
        ConditionsFromString(o.Conditions, conditions);
        std::string days;
        in.Load("NtfDaysUntilFull", days);
        DaysUntilFullFromString(o.Conditions, days);
        // Every loaded condition is armed, whatever its stored flag said.
        for (auto& condition : o.Conditions) condition.Armed = true;
        // Widths the key lacks stay -1.
        for (int i = 0; i < kColumnCount; ++i) in.Load(ColumnName(i), o.ColumnWidths[i]);
        // Kept as stored until the drive list owns it.
        in.Load("FoldersList", o.FoldersList);
    }

    // A stored empty text also counts as no tools, so the default tools come back.
    if (o.ToolsString.empty() && context.defaultTools) o.ToolsString = context.defaultTools();
    // Derived from the size rather than read from the key.
    o.StickerFontName = StickerFontNameFor(o.StickerFontSize);
    LogLine("/LoadOptions");
}

bool SaveOptions(Registry& registry, const Options& o, std::string_view key) {
    // Settings written into a key that cannot be read back would be lost at the next start.
    registry.MakeReadable(key);
    Saver out(registry, key);
    // Each write is attempted even after an earlier one fails.
    out.Save("ResQuanity", o.ResQuanity);
    out.Save("SearchForTempFiles", o.SearchForTempFiles);
    out.Save("UpdateInterval", o.UpdateInterval);
    out.Save("ShowRemovableDrives", o.ShowRemovableDrives);
    out.Save("ShowFixedDrives", o.ShowFixedDrives);
    out.Save("ShowNetworkDrives", o.ShowNetworkDrives);
    out.Save("ShowRamdisk", o.ShowRamdisk);
    out.Save("ShowOccuped", o.ShowOccuped);
    out.Save("ShowFree", o.ShowFree);
    out.Save("ShowLabels", o.ShowLabels);
    out.Save("ShowTotal", o.ShowTotal);
    out.Save("ShowAvail", o.ShowAvail);
    out.Save("ShowPercents", o.ShowPercents);
    out.Save("ShowUsedPercents", o.ShowUsedPercents);
    out.Save("ClickThrough", o.ClickThrough);
    out.Save("DrawArrow", o.DrawArrow);
    out.Save("ShowIn", o.ShowIn);
    out.Save("UseColors", o.UseColors);
    out.Save("CloseVX", o.CloseVX);
    out.Save("BarTextColor", o.BarTextColor);
    out.Save("BarColor", o.BarColor);
    out.Save("BarColor1", o.BarColor1);
    out.Save("BarColor2", o.BarColor2);
    out.Save("BarLimit1", o.BarLimit1);
    out.Save("BarLimit2", o.BarLimit2);
    out.Save("BarUnits1", o.BarUnits1);
    out.Save("BarUnits2", o.BarUnits2);
    out.Save("ToolsString", o.ToolsString);
    out.Save("TempFilesExts", o.TempFilesExts);
    out.Save("CurrentLanguage", o.CurrentLanguage);
    out.Save("DisabledDisks", JoinLinesTerminated(o.DisabledDisks));
    out.Save("EnabledDisks", JoinLinesTerminated(o.EnabledDisks));
    out.Save("TrayDisks", FormatCommaText(o.TrayDisks));
    out.Save("ViewMode", o.ViewMode);
    out.Save("StickerColor", o.StickerColor);
    out.Save("StickerFontColor", o.StickerFontColor);
    out.Save("StickerFontSize", o.StickerFontSize);
    out.Save("StickerShowCols", o.StickerShowCols);
    out.Save("StickerShowPercents", o.StickerShowPercents);
    out.Save("StayOnTop", o.StayOnTop);
    out.Save("StoreCurrentResult", o.StoreCurrentResult);
    out.Save("Top", o.Top);
    out.Save("Left", o.Left);
    out.Save("TipOfDayMode", o.TipOfDayMode);
    out.Save("TipOfDayDate", o.TipOfDayDate);
    out.Save("LoadAtStartup", o.LoadAtStartup);
    out.Save("DoubleSizes", o.DoubleSizes);
    out.Save("DoubleTime", o.DoubleTime);
    out.Save("DisplaySplash", o.DisplaySplash);
    out.Save("ExcludeSystemFiles", o.ExcludeSystemFiles);
    out.SaveShortCut("StayOnTopShortCut", o.StayOnTopShortCut);
    out.SaveShortCut("HideToTrayShortCut", o.HideToTrayShortCut);
    out.Save("NtfConditions", ConditionsToString(o.Conditions));
    // Written once some condition counts days, and kept up to date from then on.
    if (const std::string days = DaysUntilFullToString(o.Conditions);
        !days.empty() || registry.Read(key, "NtfDaysUntilFull"))
        out.Save("NtfDaysUntilFull", days);
    out.Save("SMTPSrv", o.SMTPSrv);
    out.Save("SMTPLogin", o.SMTPLogin);
    out.Save("SMTPPassword", o.SMTPPassword);
    // Written here but not read by LoadOptions; ReadTransparency reads it on its own.
    out.Save("Transparency", o.Transparency);
    out.Save("SMTPAuth", o.SMTPAuth);
    out.Save("visible", o.Visible);
    // Folders are separated by line breaks, with none after the last one (unlike the disk lists).
    out.Save("FoldersList", JoinLinesSeparated(SplitLines(o.FoldersList)));
    out.Save("PieLabelFont.FontName", o.PieLabelFont.FontName);
    out.Save("PieLabelFont.Color", o.PieLabelFont.Color);
    out.Save("PieLabelFont.CharSet", o.PieLabelFont.CharSet);
    out.Save("PieLabelFont.Size", o.PieLabelFont.Size);
    out.Save("PieLabelFont.Style", o.PieLabelFont.Style);
    for (int i = 0; i < kColumnCount; ++i) out.Save(ColumnName(i), o.ColumnWidths[i]);
    out.Save("Visible", o.Visible);
    // Added after the others: the order of the older values stays as it was.
    out.Save("SMTPAllowUntrusted", o.SMTPAllowUntrusted);
    // False when any value failed to be written.
    return out.AllWritten();
}

int32_t ReadTransparency(Registry& registry, std::string_view key) {
    const int32_t value = ReadInteger(registry, key, "Transparency");
    // Anything outside 0 to 100 reads as 100: 150 and -5 both give 100, and 40 stays 40.
    return value < 0 || value > 100 ? 100 : value;
}

}  // namespace vx
