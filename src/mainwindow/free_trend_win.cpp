/*
 * Keeps each drive's free-space history and tells what follows from it. FreeTrendKeeper passes
 * every measurement, with the volume serial and the current time, to a FreeHistoryKeeper whose
 * file lies in the data folder, and asks the same history for the time until full.
 * PublishTrendTextsOf reads the trend texts from the form's hidden labels, which TrendTextControls
 * describes with the default texts as captions. WhatGrewJob builds a closure that looks for the
 * disk's stored image and names the folders that grew since it.
 */
#include "mainwindow/free_trend_win.h"

#include <chrono>

#include "core/utf.h"
#include "platform/win/paths_win.h"
#include "platform/win/volumes_win.h"
#include "scan/folder_growth.h"
#include "scan/scan_services_win.h"

namespace vx {

namespace {

// Wall-clock seconds since the Unix epoch; each measurement is stamped with it and the estimate is
// made against it, so both ends use the same clock.
int64_t SecondsSince1970() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

// keeper_ is handed files_, which the class declares before it, so files_ already exists when
// keeper_ is built.
FreeTrendKeeper::FreeTrendKeeper() : keeper_(files_, Narrow(DataFolder()) + "\\" + kFreeHistoryFileName) {}

void FreeTrendKeeper::Measured(const DriveRecord& drive, Volumes& volumes) {
    // The serial number tells a replaced disk from the old one. Only local drives are asked (the
    // question could block the window on a network drive that does not answer), each once until
    // the drives change.
    uint32_t serial = 0;
    // Network and any other kinds keep serial 0.
    const bool local = drive.kind == DriveKind::Fixed || drive.kind == DriveKind::Removable ||
                       drive.kind == DriveKind::RamDisk || drive.kind == DriveKind::Optical;
    // Only a two-character name such as "C:" is asked, as "C:\"; any longer name keeps serial 0.
    if (local && drive.Name.size() == 2) serial = serials_.Of(volumes, drive.Name + "\\");
    keeper_.Measured(drive, serial, SecondsSince1970());
}

std::optional<int64_t> FreeTrendKeeper::SecondsUntilFull(const std::string& disk) const {
    // No estimate from the history gives nullopt; otherwise only the seconds left are passed on.
    const auto estimate = keeper_.History().TimeUntilFull(disk, SecondsSince1970());
    if (!estimate) return std::nullopt;
    return estimate->secondsLeft;
}

void PublishTrendTextsOf(const Form* form) {
    TrendTexts texts;
    if (!form) return;
    // Each label found with a non-empty caption overwrites its member through the
    // pointer-to-member; the others keep the default-constructed text.
    for (const auto& label : TrendTextLabels()) {
        if (const Control* control = form->FindControl(label.label)) {
            const std::string caption = control->GetText(TextProperty::Caption);
            if (!caption.empty()) texts.*label.text = caption;
        }
    }
    PublishTrendTexts(std::move(texts));
}

std::vector<ControlSpec> TrendTextControls() {
    std::vector<ControlSpec> controls;
    // A default TrendTexts supplies the captions, and the zero bounds keep the labels from taking
    // space.
    const TrendTexts english;
    for (const auto& label : TrendTextLabels())
        controls.push_back({.kind = ControlKind::Label,
                            .name = label.label,
                            .bounds = {0, 0, 0, 0},
                            .caption = english.*label.text});
    return controls;
}

std::function<std::string()> WhatGrewJob(const std::string& disk, int showIn, const NumberFormat& format,
                                         const std::string& grewText) {
    // Everything is captured by value, so the closure needs nothing from the window.
    return [disk, showIn, format, grewText]() -> std::string {
        WinVolumes volumes;
        WinFileSystem files;
        const std::string name = ImageNameOf(volumes, disk);
        // The image lies in the data folder, or beside the program where older versions kept it.
        std::string imagePath;
        // The data folder is tried first, so when both places hold an image, the one in the data
        // folder is used.
        for (const std::wstring& folder : {DataFolder() + L"\\", ExeDirectoryWithSlash()}) {
            const std::wstring candidate = folder + Widen(name) + L".dat";
            if (GetFileAttributesW(candidate.c_str()) != INVALID_FILE_ATTRIBUTES) {
                imagePath = Narrow(candidate);
                break;
            }
        }
        if (imagePath.empty()) return {};
        // This flag is never set, so only kGrowthSeconds limits the walk.
        const std::atomic<bool> cancel{false};
        const auto grown = FoldersThatGrewSinceImage(files, disk, imagePath, name + ".tmp",
                                                     std::chrono::seconds(kGrowthSeconds), cancel);
        if (!grown || grown->empty()) return {};
        const std::string list = GrowthListText(disk, *grown, '\\', [&](int64_t bytes) {
            return FormatSize(bytes, showIn, format) + UnitSuffix(showIn, false);
        });
        std::string text = grewText;
        // The first "%1" is replaced by the list, e.g. "Grew: %1" becomes "Grew: " followed by the
        // list; without "%1", the list follows the text after a space.
        const size_t at = text.find("%1");
        if (at == std::string::npos) return text + " " + list;
        text.replace(at, 2, list);
        return text;
    };
}

}  // namespace vx
