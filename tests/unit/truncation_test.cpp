// Files cut short: a full disk, a copy that stopped, a download that broke off. Each format is
// written by the program's own writer (or, for the language file, is the delivered one), cut at
// every length, and read back: what is read must be what the whole file holds, as far as the cut
// lets it go, the reader must say so where the format lets it know, and nothing may crash.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "install/archive_format.h"
#include "install/archive_locator.h"
#include "install/lzhuf.h"
#include "install/unpacker.h"
#include "intl/catalogue.h"
#include "intl/language_file.h"
#include "intl/plain_component.h"
#include "intl/translator.h"
#include "memory_install_target.h"
#include "platform/posix/file_system_posix.h"
#include "scan/disk_images.h"
#include "scan/report.h"
#include "scan/report_loader.h"
#include "settings/condition.h"
#include "vxpack.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

// Calls `check` with every prefix of `whole`: every length up to `everyByteUpTo`, then every
// `stride`-th and the last 64 lengths, so that a large file's header and first structures are
// cut at each byte and the rest stays quick. Stops at the first length that fails.
template <typename Check>
void ForEveryCut(std::string_view whole, size_t everyByteUpTo, size_t stride, const Check& check) {
    for (size_t length = 0; length <= whole.size(); ++length) {
        const bool tail = whole.size() - length < 64;
        if (length > everyByteUpTo && !tail && (length - everyByteUpTo) % stride != 0) continue;
        SCOPED_TRACE("cut at " + std::to_string(length) + " of " + std::to_string(whole.size()));
        check(whole.substr(0, length), length == whole.size());
        if (::testing::Test::HasFailure()) return;
    }
}

template <typename Check>
void ForEveryCut(std::string_view whole, const Check& check) {
    ForEveryCut(whole, whole.size(), 1, check);
}

bool IsPrefix(std::string_view part, std::string_view whole) {
    return whole.substr(0, part.size()) == part;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// ----- language file ------------------------------------------------------------------------

std::string Latin1(std::string_view bytes, int) {
    std::string out;
    for (unsigned char c : bytes) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// The main window's texts a language file sets, with their designed values.
struct LoadedLanguage {
    std::vector<std::string> lines;
    CatalogueEntries catalogue;
    LanguageFonts fonts;
    std::string hint, caption;
};

LoadedLanguage LoadLanguage(std::string_view bytes) {
    LoadedLanguage loaded;
    PlainComponent form("MainForm", "TMainForm", ComponentKind::Window);
    form.With(TextProperty::Caption, "designed");
    auto& disks = form.Own(std::make_unique<PlainComponent>("lvDisks", "TListView", ComponentKind::ListView));
    disks.With(TextProperty::Hint, "designed");
    auto& file = form.Own(std::make_unique<PlainComponent>("miFile", "TMenuItem", ComponentKind::Plain));
    file.With(TextProperty::Caption, "designed");
    PublishCatalogue({});
    loaded.lines = DecodeLanguageFile(bytes, 1, 1252, Latin1);
    TranslateForm(loaded.lines, loaded.fonts, {&form}, nullptr);
    loaded.catalogue = *CurrentCatalogue();
    loaded.hint = disks.GetText(TextProperty::Hint);
    loaded.caption = file.GetText(TextProperty::Caption);
    PublishCatalogue({});
    return loaded;
}

// A value the cut file set: the designed one (its line not reached), the whole file's, or, on
// the line the cut went through, the start of the whole file's.
void ExpectValueOrItsStart(const std::string& cut, const std::string& whole) {
    if (cut == "designed") return;
    EXPECT_TRUE(IsPrefix(cut, whole)) << cut << " | " << whole;
}

TEST(Truncation, LanguageFileReadsAsFarAsItGoes) {
    const std::string whole = ReadFile(fs::path(VX_DATA_DIR) / "vx_en.int");
    ASSERT_GT(whole.size(), 10000u);
    const LoadedLanguage full = LoadLanguage(whole);
    ASSERT_GT(full.catalogue.size(), 100u);
    ASSERT_NE(full.hint, "designed");
    const auto fullName = LookupLanguageText(whole, "Intl File 4.0", "Language", 1252, Latin1);
    ASSERT_EQ(fullName, std::optional<std::string>("English"));

    // Every byte of the header and the main window's first lines, then every 53rd length (each
    // cut reads the whole file again: every byte would take half a minute with the sanitizers).
    ForEveryCut(whole, 1500, 53, [&](std::string_view cut, bool) {
        const LoadedLanguage read = LoadLanguage(cut);
        // The lines are the whole file's; only the last may be cut within.
        ASSERT_LE(read.lines.size(), full.lines.size());
        for (size_t i = 0; i + 1 < read.lines.size(); ++i) ASSERT_EQ(read.lines[i], full.lines[i]) << i;
        if (!read.lines.empty()) {
            EXPECT_TRUE(IsPrefix(read.lines.back(), full.lines[read.lines.size() - 1]));
        }
        // The catalogue is the start of the whole file's, its last entry maybe cut within.
        ASSERT_LE(read.catalogue.size(), full.catalogue.size());
        for (size_t i = 0; i + 1 < read.catalogue.size(); ++i)
            ASSERT_EQ(read.catalogue[i], full.catalogue[i]) << i;
        if (!read.catalogue.empty()) {
            EXPECT_TRUE(IsPrefix(read.catalogue.back(), full.catalogue[read.catalogue.size() - 1]));
        }
        ExpectValueOrItsStart(read.hint, full.hint);
        ExpectValueOrItsStart(read.caption, full.caption);
        // Past the header, its fonts are the whole file's.
        if (read.lines.size() > 6) {
            EXPECT_EQ(read.fonts.charset, full.fonts.charset);
            EXPECT_EQ(read.fonts.face, full.fonts.face);
        }
        const auto name = LookupLanguageText(cut, "Intl File 4.0", "Language", 1252, Latin1);
        if (name) {
            EXPECT_TRUE(IsPrefix(*name, *fullName)) << *name;
        }
    });
}

// ----- reports -------------------------------------------------------------------------------

TFound Found(const std::string& path, uint64_t size, uint64_t access, int64_t delta = 0) {
    TFound found;
    found.Path = path;
    found.Size = size;
    found.LastAccessTime = access;
    found.LastWriteTime = access + 1;
    found.CreationTime = access / 2;
    found.SizeDelta = delta;
    return found;
}

constexpr uint64_t kMarch2024 = (1709647629ull + 11644473600ull) * 10000000ull;

void ExpectSameEntries(const std::vector<ReportEntry>& read, const std::vector<ReportEntry>& whole) {
    ASSERT_LE(read.size(), whole.size());
    for (size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(read[i].path, whole[i].path);
        EXPECT_EQ(read[i].size, whole[i].size);
        EXPECT_EQ(read[i].lastAccess, whole[i].lastAccess);
        EXPECT_EQ(read[i].lastWrite, whole[i].lastWrite);
        EXPECT_EQ(read[i].sizeDelta, whole[i].sizeDelta);
        EXPECT_EQ(read[i].group, whole[i].group);
        EXPECT_EQ(read[i].shaded, whole[i].shaded);
    }
}

TEST(Truncation, ReportsReadAPrefixOfTheirEntriesAndSayTheyWereCut) {
    FoundList first, second, third;
    for (int i = 0; i < 6; ++i) {
        first.push_back(Found("C:\\big\\file " + std::to_string(i) + ".iso", 4294967306ull * (i + 1),
                              kMarch2024 + i, i * 1000 - 2500));
        second.push_back(
            Found("D:\\old\\\xC3\xA9t\xC3\xA9" + std::to_string(i) + ".txt", 10 + i, kMarch2024 - i));
    }
    third.push_back(Found("C:\\tmp\\~a.tmp", 1, 0));
    // Duplicates: three groups, of two, three and two files.
    FoundList groups;
    for (int i = 0; i < 7; ++i) {
        TFound found = Found("E:\\dup\\" + std::to_string(i) + ".bin", 500, kMarch2024);
        const int group = i < 2 ? 0 : i < 5 ? 1 : 2;
        found.QuickCrc = static_cast<uint32_t>(group);
        found.Digest = Md5Of(std::string(1, static_cast<char>('a' + group)));
        groups.push_back(found);
    }

    struct Case {
        ScanKind kind;
        const FoundList* lists[3];
    };
    const Case cases[] = {
        {ScanKind::FreeSpace, {&first, &second, &third}},
        {ScanKind::Changes, {&first, &second, &third}},
        {ScanKind::Duplicates, {&groups, nullptr, nullptr}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ReportFileName(c.kind));
        ReportContent content;
        content.kind = c.kind;
        content.first = c.lists[0];
        content.second = c.lists[1];
        content.third = c.lists[2];
        content.fileCount = 7;
        content.hashCount = 7;
        content.doubleCount = 4;
        content.creationTime = "12/12/2026 1:05:00 PM";
        const std::string whole = WriteReportText(content, nullptr);
        const ReportLists full = ReadReportText(whole, c.kind, nullptr);
        ASSERT_EQ(full.shape, ReportShape::Whole);
        ASSERT_EQ(full.first.size(), c.lists[0]->size());
        const size_t headerEnd = whole.find("\r\n") + 2;

        ForEveryCut(whole, [&](std::string_view cut, bool isWhole) {
            const ReportLists read = ReadReportText(cut, c.kind, nullptr);
            ExpectSameEntries(read.first, full.first);
            ExpectSameEntries(read.second, full.second);
            ExpectSameEntries(read.third, full.third);
            // A later section is reached only once the earlier ones are read whole.
            if (!read.second.empty()) {
                EXPECT_EQ(read.first.size(), full.first.size());
            }
            if (!read.third.empty()) {
                EXPECT_EQ(read.second.size(), full.second.size());
            }
            if (cut.size() < headerEnd - 1) {
                EXPECT_EQ(read.shape, ReportShape::NotAReport);
            } else if (isWhole) {
                EXPECT_EQ(read.shape, ReportShape::Whole);
            } else if (read.shape == ReportShape::Whole) {
                // Only a cut just after a group of duplicates looks like the end.
                EXPECT_EQ(c.kind, ScanKind::Duplicates);
                EXPECT_TRUE(cut.ends_with("\r\n\r\n"));
            } else {
                EXPECT_EQ(read.shape, ReportShape::CutShort);
            }

            // The results browser's loader takes the same entries and tells the same.
            auto types = std::make_shared<ResultTypes>([](std::string_view) {
                return ResultType{"File", 0};
            });
            std::vector<ResultList> lists;
            for (int i = 0; i < 3; ++i) lists.emplace_back(types, c.kind == ScanKind::Duplicates && i == 0);
            int finals = 0;
            ResultLoadEvents events;
            events.section = [&](int section, ResultList& batch, bool final) {
                finals += final ? 1 : 0;
                lists.at(static_cast<size_t>(section)).AppendFrom(batch);
            };
            const ResultLoadEnd end = LoadResults(cut, c.kind, types, events);
            EXPECT_EQ(
                end, read.shape == ReportShape::CutShort ? ResultLoadEnd::CutShort : ResultLoadEnd::Complete);
            EXPECT_EQ(finals, 3) << "every section ends, also in a report cut short";
            const std::vector<ReportEntry>* expected[] = {&read.first, &read.second, &read.third};
            for (size_t s = 0; s < 3; ++s) {
                ASSERT_EQ(lists[s].Size(), expected[s]->size());
                for (size_t row = 0; row < lists[s].Size(); ++row)
                    EXPECT_EQ(lists[s].Path(row), (*expected[s])[row].path);
            }
        });
    }
}

// ----- disk images ---------------------------------------------------------------------------

class TruncatedFiles : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/vx-truncation-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    fs::path folder_;
    PosixFileSystem files_;
};

TEST_F(TruncatedFiles, ADiskImageCutShortIsNoImage) {
    PathMap map('\\');
    for (int i = 0; i < 40; ++i) {
        map.Add("Folder " + std::to_string(i % 5) + "\\Sub\\file-" + std::to_string(i) + ".dat\t" +
                std::to_string(i * 7919));
    }
    map.Add("Caf\xC3\xA9\\na\xC3\xAFve.txt\t12");
    const std::string path = (folder_ / "C-1A2B3C4D.dat").string();
    ASSERT_TRUE(WriteImage(files_, path, "C-1A2B3C4D.tmp", map));
    const std::string whole = ReadFile(path);
    const std::string fullText = map.SaveText();
    const std::string cutPath = (folder_ / "cut.dat").string();
    const std::atomic<bool> running{false};

    ForEveryCut(whole, [&](std::string_view cut, bool isWhole) {
        ASSERT_TRUE(files_.WriteWhole(cutPath, cut));
        const auto read = ReadImage(files_, cutPath, "C-1A2B3C4D.tmp", running);
        if (isWhole) {
            ASSERT_TRUE(read.has_value());
            EXPECT_EQ(read->SaveText(), fullText);
        } else {
            // Never half an image: a changes scan would call every file it lost "new".
            EXPECT_FALSE(read.has_value());
        }
    });
}

// ----- NtfConditions -------------------------------------------------------------------------

TEST(Truncation, ConditionsReadAsFarAsTheirRecordsGo) {
    ConditionList list(4);
    list[0].NtfWay = kWayEmail;
    list[0].NtfParam = "admin@example.com";
    list[0].Comments = "the backup disk";
    list[1].NtfWay = kWaySound;
    list[1].NtfParam = "C:\\Windows\\Media\\chord.wav";
    list[1].CndParam = 1;
    list[1].CndRelation = 1;
    list[1].Disk = "\\\\server\\share";
    list[1].Threshold = 5368709120;
    list[1].Measuring = 3;
    list[1].Armed = false;
    list[2].NtfWay = kWayExecute;
    list[2].NtfParam = "cleanup.exe /quiet";
    list[2].Disk = "D:";
    list[2].Threshold = 0;
    list[2].Comments = "12 MB";
    list[3].Comments = "last";
    const std::string whole = ConditionsToString(list);

    ForEveryCut(whole, [&](std::string_view cut, bool isWhole) {
        ConditionList read;
        ConditionsFromString(read, cut);
        ASSERT_LE(read.size(), list.size());
        if (isWhole) {
            ASSERT_EQ(read.size(), list.size());
        }
        for (size_t i = 0; i < read.size(); ++i) {
            SCOPED_TRACE(i);
            const TCondition& got = read[i];
            const TCondition& want = list[i];
            EXPECT_EQ(got.NtfWay, want.NtfWay);
            EXPECT_EQ(got.NtfParam, want.NtfParam);
            EXPECT_EQ(got.CndParam, want.CndParam);
            EXPECT_EQ(got.CndRelation, want.CndRelation);
            EXPECT_EQ(got.Disk, want.Disk);
            EXPECT_EQ(got.Threshold, want.Threshold);
            EXPECT_EQ(got.Armed, want.Armed);
            EXPECT_EQ(got.Measuring, want.Measuring);
            // Only the comment of the record the cut went through may be cut within.
            if (i + 1 < read.size() || isWhole) {
                EXPECT_EQ(got.Comments, want.Comments);
            } else {
                EXPECT_TRUE(IsPrefix(got.Comments, want.Comments)) << got.Comments;
            }
        }
    });
}

// ----- the install archive -------------------------------------------------------------------

void Put32At(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

// A PE32 program image as the packer needs it: "MZ", the "PE" header at 256, its optional header.
std::vector<uint8_t> ProgramImage() {
    std::vector<uint8_t> image(1500);
    for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i * 31 + 7);
    image[0] = 'M';
    image[1] = 'Z';
    Put32At(image, 0x3C, 256);
    image[256] = 'P';
    image[257] = 'E';
    image[258] = image[259] = 0;
    image[280] = 0x0B;
    image[281] = 0x01;
    Put32At(image, 280 + 96 + 32, 0);
    Put32At(image, 280 + 96 + 36, 0);
    return image;
}

std::vector<uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// The packed distribution file: the image, three entries and the patch table.
std::vector<uint8_t> PackedDistribution() {
    const std::string language = ReadFile(fs::path(VX_DATA_DIR) / "vx_en.int").substr(0, 900);
    std::vector<uint8_t> binary(300);
    for (size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<uint8_t>((i * i) >> 3);
    std::string problem;
    const auto packed = PackDistribution(
        ProgramImage(),
        {{"vx_en.int", Bytes(language)}, {"tutorial\\images\\1.png", binary}, {"empty.txt", {}}}, problem);
    EXPECT_TRUE(packed.has_value()) << problem;
    return packed.value_or(std::vector<uint8_t>{});
}

UnpackResult UnpackFile(const std::vector<uint8_t>& file, MemoryInstallTarget& target) {
    const FileRangeReader read = [&file](uint64_t offset,
                                         size_t length) -> std::optional<std::vector<uint8_t>> {
        if (offset > file.size()) return std::nullopt;
        const size_t n = std::min<uint64_t>(length, file.size() - offset);
        return std::vector<uint8_t>(file.begin() + offset, file.begin() + offset + n);
    };
    const auto found = LocateAppendedArchive(file.size(), read);
    if (!found) return {};
    UnpackRequest request;
    request.archive = *found;
    request.folder = "C:\\VX";
    request.tempFolder = "C:\\Temp";
    return UnpackArchive(request, read, target, nullptr);
}

std::string_view View(const std::vector<uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

TEST(Truncation, AnArchiveEntryCutShortNeverDecodesAsWhole) {
    const std::string language = ReadFile(fs::path(VX_DATA_DIR) / "vx_en.int").substr(0, 2500);
    const auto data = Bytes(language);
    const auto packed = LzhufEncode(data);
    auto header = FormatEntryHeader(
        {"vx_en.int", static_cast<int32_t>(packed.size()), static_cast<int32_t>(data.size())});
    std::vector<uint8_t> entry = header;
    entry.insert(entry.end(), packed.begin(), packed.end());

    ForEveryCut(View(entry), [&](std::string_view cut, bool isWhole) {
        const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(cut.data()), cut.size());
        const auto parsed = ParseEntryHeader(bytes);
        if (cut.size() < kEntryHeaderSize) {
            EXPECT_FALSE(parsed.has_value());
            return;
        }
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(parsed->name, "vx_en.int");
        LzhufDecodeOptions strict;
        strict.stopPastEnd = true;
        std::vector<uint8_t> out;
        const auto result = LzhufDecode(
            bytes.subspan(kEntryHeaderSize), data.size(),
            [&](const uint8_t* block, size_t size) {
                out.insert(out.end(), block, block + size);
                return true;
            },
            strict);
        // What came out is the start of the file; only the whole entry gives all of it.
        ASSERT_LE(out.size(), data.size());
        EXPECT_TRUE(std::equal(out.begin(), out.end(), data.begin()));
        if (isWhole) {
            EXPECT_EQ(result.status, LzhufStatus::Done);
        } else {
            EXPECT_EQ(result.status, LzhufStatus::PastEnd);
        }
    });
}

TEST(Truncation, ADistributionCutShortInstallsNothing) {
    const std::vector<uint8_t> whole = PackedDistribution();
    ASSERT_FALSE(whole.empty());
    {
        MemoryInstallTarget target;
        const auto result = UnpackFile(whole, target);
        ASSERT_TRUE(result.ok) << result.problem;
        ASSERT_TRUE(target.Exists("C:\\VX\\vx_en.int"));
    }
    // The file cut short loses its end marker: it is no installer at all.
    ForEveryCut(View(whole), [&](std::string_view cut, bool isWhole) {
        if (isWhole) return;
        MemoryInstallTarget target;
        const auto result = UnpackFile(std::vector<uint8_t>(cut.begin(), cut.end()), target);
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(target.files.empty());
    });

    // The archive itself cut short, its start offset and end marker still behind it (a copy
    // that lost a block): refused before anything is written.
    const uint32_t start = ReadLittleEndian32(whole.data() + whole.size() - 8);
    const std::vector<uint8_t> trailer(whole.end() - 8, whole.end());
    const std::string_view archive = View(whole).substr(0, whole.size() - 8);
    ForEveryCut(archive, [&](std::string_view cut, bool isWhole) {
        if (cut.size() < start) return;  // the program image: no archive where the offset points
        std::vector<uint8_t> file(cut.begin(), cut.end());
        file.insert(file.end(), trailer.begin(), trailer.end());
        MemoryInstallTarget target;
        const auto result = UnpackFile(file, target);
        EXPECT_EQ(result.ok, isWhole) << result.problem;
        if (!isWhole) {
            EXPECT_FALSE(result.problem.empty());
            EXPECT_TRUE(target.files.empty()) << target.files.begin()->first;
        }
    });
}

}  // namespace
}  // namespace vx
