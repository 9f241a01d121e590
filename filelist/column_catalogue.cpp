/*
 * Builds the table of list columns and answers lookups by id or title. Small accessor functions
 * read a cell's text or its sort integer from an item, and the constructor ties them to an id, a
 * title and a width. The descriptions sit in a map keyed by id, while a separate vector keeps the
 * order in which they were added. Cell text is fetched through the stored function pointers, so a
 * new column needs an accessor and one more call in the constructor.
 */
#include "filelist/column_catalogue.h"

#include <cmath>

#include "filelist/list_item.h"
#include "platform/runtime/window_text.h"
#include "settings/list_settings.h"

// The settings store one width per catalogue column: a new column needs room there too.
static_assert(kColumnFolder + 1 == kListColumnCount);
// The folder column's id is also a constant of its own outside the catalogue; if the two drift
// apart, the build stops here.
static_assert(kColumnFolder == kSubfolderColumnId);

namespace {

// The texts a cell shows.
const std::string& NameText(const LVItemData& i) { return i.strName; }
const std::string& EncoderText(const LVItemData& i) { return i.texts.encoder; }
const std::string& ModeText(const LVItemData& i) { return i.texts.modeText; }
const std::string& CompleteText(const LVItemData& i) { return i.texts.completeText; }
const std::string& TypeText(const LVItemData& i) { return i.texts.typeText; }
const std::string& SizeText(const LVItemData& i) { return i.texts.sizeText; }
const std::string& QualityText(const LVItemData& i) { return i.strQuality; }
const std::string& BitrateText(const LVItemData& i) { return i.texts.bitrateText; }
const std::string& VbrText(const LVItemData& i) { return i.texts.vbrText; }
const std::string& IndexText(const LVItemData& i) { return i.texts.indexText; }
const std::string& FrequencyText(const LVItemData& i) { return i.texts.frequencyText; }
const std::string& FramesText(const LVItemData& i) { return i.texts.framesText; }
const std::string& DurationText(const LVItemData& i) { return i.texts.durationText; }
const std::string& ReservoirText(const LVItemData& i) { return i.texts.reservoirText; }
const std::string& SyncErrorsText(const LVItemData& i) { return i.texts.syncErrorsText; }
const std::string& FolderText(const LVItemData& i) { return i.strSubfolder; }
// The accessors return references, so an empty answer needs a string that outlives the call; a
// temporary would leave the caller with a dangling reference.
const std::string& NoText() {
    static const std::string none;
    return none;
}
// An unreadable file shows the reason for that, ahead of anything in its integrity report;
// otherwise only the worst problem is shown.
const std::string& ProblemText(const LVItemData& i) {
    if (i.unreadable) return i.unreadable->reason;
    const Problem* worst = i.integrity.WorstProblem();
    return worst ? worst->text : NoText();
}
const std::string& CutoffText(const LVItemData& i) {
    return i.spectrum ? i.spectrum->cutoffText : NoText();
}
const std::string& SourceText(const LVItemData& i) {
    return i.spectrum ? i.spectrum->sourceText : NoText();
}

// The integers some columns sort by.
std::int64_t FileSize(const LVItemData& i) { return i.result.fileSize; }
// Sorts by the numeric grade, while the cell shows strQuality, so the order does not depend on the
// wording.
std::int64_t Quality(const LVItemData& i) { return i.texts.quality; }
std::int64_t AvgBitrate(const LVItemData& i) { return i.result.avgBitrate; }
std::int64_t Vbr(const LVItemData& i) { return i.result.vbr; }
std::int64_t CueSheet(const LVItemData& i) { return i.result.cueSheet; }
std::int64_t SampleRate(const LVItemData& i) { return i.result.sampleRate; }
std::int64_t Frames(const LVItemData& i) { return i.result.frames; }
std::int64_t Duration(const LVItemData& i) { return i.result.duration; }
std::int64_t MaxReservoir(const LVItemData& i) { return i.result.maxReservoir; }
std::int64_t SyncErrors(const LVItemData& i) { return i.result.syncErrors; }
// Files that gave no result first, then errors, warnings, notes and files without a problem.
std::int64_t ProblemRank(const LVItemData& i) {
    // One below the rank of an error, so an unreadable file comes just before it in ascending
    // order.
    if (i.unreadable) return -static_cast<std::int64_t>(ProblemSeverity::Error) - 1;
    const Problem* worst = i.integrity.WorstProblem();
    // Negating puts the higher severity first. A file without a problem takes 1, which stays
    // behind even a severity of 0.
    return worst ? -static_cast<std::int64_t>(worst->severity) : 1;
}
// An item can have a spectrum without a cutoff, so both are tested before CutoffHz dereferences
// the value.
bool HasCutoff(const LVItemData& i) { return i.spectrum && i.spectrum->cutoffHz; }
bool HasSpectrum(const LVItemData& i) { return i.spectrum.has_value(); }
std::int64_t CutoffHz(const LVItemData& i) {
    // Rounded to whole hertz: 15999.5 sorts as 16000. The 0 only fills in for a missing value;
    // HasCutoff, set on the column, is what sends such items to the end.
    return HasCutoff(i) ? std::llround(*i.spectrum->cutoffHz) : 0;
}
// The verdicts in their order (consistent, lossy source, not conclusive), each by source rate.
std::int64_t SourceRank(const LVItemData& i) {
    if (!i.spectrum) return 0;
    // The factor leaves room for any rate below 100000 kbit/s, so a rate cannot push an item into
    // the next verdict. Verdict 1 at 128 gives 100128 and verdict 2 without a rate gives 200000,
    // the lowest rank of its group.
    return static_cast<std::int64_t>(i.spectrum->verdict) * 100000 +
           i.spectrum->sourceKbps.value_or(0);
}

// Describes a column that shows text. Without a sort function it is ordered by that text, and
// without a presence test every item counts as having a value.
ColumnDesc Text(const char* title, int width, ColumnDesc::TextField text,
                ColumnDesc::IntField sort = nullptr, ColumnDesc::Presence hasValue = nullptr) {
    ColumnDesc d;
    d.title = title;
    d.width = width;
    d.textField = text;
    d.sortField = sort;
    d.hasValue = hasValue;
    d.kind = 1;
    return d;
}

}  // namespace

// The order of these calls becomes the catalogue order, which is not the order of the ids: mode
// (3) is added before bitrate (2). Moving a line changes the list of available columns and, for
// equal titles, which id a title search finds first.
CColumnCatalogue::CColumnCatalogue() {
    // Trailing blanks in a title are part of it, as ColumnIdFromTitle compares exactly.
    Add(kColumnName, Text(WINDOW_TEXT("Column", "Nom "), -1, NameText));
    Add(kColumnEncoder, Text(WINDOW_TEXT("Column", "Codeur (estim°)"), 100, EncoderText));
    Add(kColumnMode, Text(WINDOW_TEXT("Column", "Stereo Mode"), 80, ModeText));
    Add(kColumnComplete, Text(WINDOW_TEXT("Column", "Complet "), 50, CompleteText));
    Add(kColumnType, Text(WINDOW_TEXT("Column", "Type"), 100, TypeText));
    Add(kColumnSize, Text(WINDOW_TEXT("Column", "Taille (bytes)"), 100, SizeText, FileSize));
    Add(kColumnQuality, Text(WINDOW_TEXT("Column", "Qualité"), 50, QualityText, Quality));
    Add(kColumnBitrate, Text(WINDOW_TEXT("Column", "Bitrate (kbps)"), 60, BitrateText, AvgBitrate));
    Add(kColumnVbr, Text(WINDOW_TEXT("Column", "Vbr"), 40, VbrText, Vbr));
    Add(kColumnIndex, Text(WINDOW_TEXT("Column", "Index    "), 40, IndexText, CueSheet));
    Add(kColumnFrequency, Text(WINDOW_TEXT("Column", "Fréq. (Hz)"), 70, FrequencyText, SampleRate));
    Add(kColumnFrames, Text(WINDOW_TEXT("Column", "Trames"), 50, FramesText, Frames));
    Add(kColumnDuration,
        Text(WINDOW_TEXT("Column", "Durée  (h:m:s)"), 100, DurationText, Duration));
    Add(kColumnReservoir,
        Text(WINDOW_TEXT("Column", "Réservoir Maxr"), 80, ReservoirText, MaxReservoir));
    Add(kColumnSyncErrors,
        Text(WINDOW_TEXT("Column", "Erreur Sync"), 40, SyncErrorsText, SyncErrors));
    Add(kColumnProblems, Text(WINDOW_TEXT("Column", "Problèmes"), 150, ProblemText, ProblemRank));
    // The presence test is needed here because an item without a cutoff would otherwise sort as 0
    // Hz, ahead of the real values in ascending order.
    Add(kColumnCutoff,
        Text(WINDOW_TEXT("Column", "Coupure (kHz)"), 60, CutoffText, CutoffHz, HasCutoff));
    Add(kColumnSource,
        Text(WINDOW_TEXT("Column", "Source"), 150, SourceText, SourceRank, HasSpectrum));
    Add(kColumnFolder, Text(WINDOW_TEXT("Column", "Dossier"), 150, FolderText));
}

// An id that is already present keeps its first description and is not listed again, so the map
// and the order vector hold the same ids.
void CColumnCatalogue::Add(int id, ColumnDesc desc) {
    if (m_columns.emplace(id, std::move(desc)).second) m_order.push_back(id);
}

// The pointer leads into the map itself: it stays valid while the catalogue lives, since entries
// are not removed, and it shows later width changes.
const ColumnDesc* CColumnCatalogue::Find(int id) const {
    const auto it = m_columns.find(id);
    return it == m_columns.end() ? nullptr : &it->second;
}

std::string CColumnCatalogue::GetColumnTitle(int id) const {
    const ColumnDesc* d = Find(id);
    return d ? d->title : std::string();
}

// kind selects which function pointer is used; an unknown id, or a kind whose pointer is null,
// gives an empty text.
std::string CColumnCatalogue::GetColumnText(int id, const LVItemData& item) const {
    const ColumnDesc* d = Find(id);
    if (!d) return {};
    if (d->kind == 1 && d->textField) return d->textField(item);
    if (d->kind == 0 && d->intTextField) return std::to_string(d->intTextField(item));
    return {};
}

int CColumnCatalogue::ColumnIdFromTitle(const std::string& title) const {
    for (int id : m_order) {
        // at() finds each id, because Add puts an id into the order only after its map entry was
        // made.
        if (m_columns.at(id).title == title) return id;
    }
    return -1;
}

// An unknown id gives 0, distinct from the -1 that the name column starts with.
int CColumnCatalogue::Width(int id) const {
    const ColumnDesc* d = Find(id);
    return d ? d->width : 0;
}

// Stores the width unchecked, -1 included, and ignores an unknown id.
void CColumnCatalogue::SetWidth(int id, int width) {
    const auto it = m_columns.find(id);
    if (it != m_columns.end()) it->second.width = width;
}

// The sequence differs from the catalogue order: size, for one, comes after bitrate here but
// before it there.
std::vector<int> DefaultVisibleColumns() {
    return {kColumnName,     kColumnEncoder, kColumnBitrate,  kColumnFrames,
            kColumnDuration, kColumnSize,    kColumnComplete, kColumnQuality};
}
