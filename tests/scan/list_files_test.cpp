// The list scan worker over the real engine and real files of the corpus.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/scan_error.h"
#include "engine/scan_file.h"
#include "platform/runtime/app_paths.h"
#include "scan/list_thread.h"
#include "tests/scan/scan_test_support.h"

namespace {

const std::string kCorpus = TAVLERO_CORPUS_DIR;
const std::string kLame128 = kCorpus + "/gen/lame/cbr-128k.mp3";      // 193 frames, Lame tag
const std::string kEmpty = kCorpus + "/gen/special/empty.mp3";        // zero bytes
const std::string kText = kCorpus + "/gen/special/text-renamed.mp3";  // a text file
const std::string kNoHeader =
    kCorpus + "/real/tinytag/empty_frame.mp3";  // the walk finds no header
const std::string kTwolameDual = kCorpus + "/gen/twolame/tl-dual-256k.mp2";  // no encoder marks

// The outcome has no initial value, so it must not be read before a scan has set it; the result
// starts zeroed.
struct Scanned {
    ScanOutcome outcome;
    Mp3Result result{};
    Mp3Texts texts;
};

// The same file scanned directly, as the reference for what the worker hands over.
Scanned ScanDirectly(const std::string& path, int limit, bool readAllUnknown) {
    Scanned s;
    // The scan fills result and texts by reference, with the mono rule off and no sink to notify.
    // An Mp3Error passes straight through to the caller, so a file the engine gives up on cannot
    // be used with this helper.
    s.outcome = ScanFile(path, limit, readAllUnknown, false, nullptr, s.result, s.texts);
    return s;
}

class ListFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here leaves SetUp at once and gtest skips the test body, so no test runs
        // without a private config folder.
        ASSERT_FALSE(UsePrivateConfigDir().empty());
        g_bLogging = 0;
        m_thread.SetListWindow(&m_list);
    }
    void TearDown() override { g_bLogging = 0; }

    // Posts the paths as one batch of generation 4, waits for the worker and returns the
    // recorder's own list of notices. Ids count up from 100 in path order, so notice i of a fresh
    // list belongs to id 100 + i. The list keeps growing from one call to the next: a test that
    // runs twice clears it in between, or its check for one notice would see two.
    std::vector<RecordedNotice>& Run(unsigned frameLimit, const std::vector<std::string>& paths) {
        std::vector<ScanItem> items;
        std::uint64_t id = 100;
        for (const std::string& path : paths) {
            ScanItem item;
            item.nId = id++;
            item.strPath = path;
            items.push_back(std::move(item));
        }
        EXPECT_TRUE(m_thread.PostItems(4, frameLimit, std::move(items)));
        WaitUntilDrained(m_thread);
        return m_list.Deliver();
    }

    // Declared before the thread so that it is destroyed after it: the worker may still post to
    // the recorder while it shuts down.
    NoticeRecorder m_list;
    CListThread m_thread;
};

TEST_F(ListFilesTest, EveryKindOfFileInOneBatch) {
    const std::string missing = kCorpus + "/gen/special/no-such-file.mp3";
    const std::string folder = kCorpus + "/gen";
    // Seven paths get ids 100 to 106. The good file stands at indexes 0 and 5 and the rest are bad
    // in different ways, down to a path that is a folder. The limit of 50 lies below the good
    // file's 193 frames, and the direct scan uses the same one so that the texts can match.
    const auto& notices = Run(50, {kLame128, kEmpty, kText, missing, folder, kLame128, kText});
    ASSERT_EQ(notices.size(), 7u);
    const Scanned reference = ScanDirectly(kLame128, 50, true);
    ASSERT_EQ(reference.outcome, ScanOutcome::Scanned);
    for (int i : {0, 5}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(notices[i].message, UWM_SCANDONE);
        EXPECT_EQ(notices[i].mark, NoticeMark(4, false)) << "a bad file ends the batch";
        ASSERT_TRUE(notices[i].done.has_value());
        EXPECT_EQ(notices[i].done->texts.encoder, reference.texts.encoder);
        EXPECT_EQ(notices[i].done->texts.framesText, reference.texts.framesText);
        EXPECT_EQ(notices[i].done->texts.quality, reference.texts.quality);
        EXPECT_EQ(notices[i].done->result.frames, reference.result.frames);
    }
    for (int i : {1, 2, 3, 4, 6}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(notices[i].message, UWM_BADFILE);
        EXPECT_EQ(notices[i].id, std::uint64_t(100 + i));
    }
}

TEST_F(ListFilesTest, AFileTheEngineRejectsIsCompletedWithFailureMarks) {
    Mp3Result r{};
    Mp3Texts t;
    // Checked first without the worker: if this file ever stopped throwing, the failure marks
    // below would be tested on nothing. Logging is still off here and goes on only for the
    // worker's run.
    ASSERT_THROW(ScanFile(kNoHeader, 1000, true, false, nullptr, r, t), Mp3Error)
        << "fixture: the engine must give up on this file";
    g_bLogging = 1;
    const auto& notices = Run(1000, {kNoHeader});
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].message, UWM_SCANDONE);
    // A scan that throws still counts as completed, so as the last item it carries the last flag,
    // which a bad file in the same place would not.
    EXPECT_EQ(notices[0].mark, NoticeMark(4, true));
    ASSERT_TRUE(notices[0].done.has_value());
    const Mp3Texts& texts = notices[0].done->texts;
    EXPECT_EQ(texts.encoder, "--");
    EXPECT_EQ(texts.modeText, "--");
    EXPECT_EQ(texts.bitrateText, "--");
    EXPECT_EQ(texts.sizeText, "--");
    EXPECT_EQ(texts.quality, 0);
    EXPECT_EQ(notices[0].done->result.duration, 0);

    const std::string log = ReadBytes(LogFilePath());
    const std::string thrown = std::string(
                                   "CListThread::SetupItem exception in "
                                   "CMp3File::ProcessFrames ") +
                               kNoHeaderText + "\n";
    const size_t at = log.find(thrown);
    ASSERT_NE(at, std::string::npos) << log;
    // Everything after the thrown line must be exactly these two lines; what comes before it is
    // left open. The assert above has to come first, since adding to npos would wrap round to an
    // unrelated position.
    EXPECT_EQ(log.compare(at + thrown.size(), std::string::npos,
                          "CListThread::OnProcess unspecified exception \n"
                          "CListThread::OnProcessMulti posting message \n"),
              0)
        << log;
}

TEST_F(ListFilesTest, AnUnknownEncoderAfterTheLimitIsReadAgainInFullWhenAsked) {
    const Scanned once = ScanDirectly(kTwolameDual, 20, false);
    ASSERT_EQ(once.outcome, ScanOutcome::Scanned);
    ASSERT_EQ(once.texts.encoder, "Unknown") << "fixture: a file with no encoder evidence";
    // The walk has to stop short at 20 frames here; a file that ended sooner would make both cases
    // below look alike.
    ASSERT_EQ(once.result.allFramesRead, 0);

    // With the second read on, the whole file is counted, so the frame text has no plus. With it
    // off, the scan ends at exactly 20 frames and the plus marks the count as a lower bound.
    struct Case {
        int readAllUnknown;
        int allFramesRead;
        bool countHasPlus;
    } cases[] = {{1, 1, false}, {0, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.readAllUnknown);
        m_thread.SetReadAllUnknown(c.readAllUnknown);
        auto& notices = Run(20, {kTwolameDual});
        ASSERT_EQ(notices.size(), 1u);
        ASSERT_TRUE(notices[0].done.has_value());
        const ScanDone& done = *notices[0].done;
        EXPECT_EQ(done.result.allFramesRead, c.allFramesRead);
        EXPECT_EQ(done.texts.framesText.find('+') != std::string::npos, c.countHasPlus)
            << done.texts.framesText;
        if (c.allFramesRead)
            EXPECT_GT(done.result.frames, 20);
        else
            EXPECT_EQ(done.result.frames, 20);
        notices.clear();
    }
}

TEST_F(ListFilesTest, ARecognisedEncoderIsReadOnceUpToTheLimitAndLimitZeroReadsAll) {
    const Scanned whole = ScanDirectly(kLame128, 0, true);
    ASSERT_EQ(whole.outcome, ScanOutcome::Scanned);
    // Reading an unknown encoder again could turn the limited run into a full one. A recognised
    // encoder rules that out, so the 50 frames below are the limit at work.
    ASSERT_NE(whole.texts.encoder, "Unknown");

    auto& limited = Run(50, {kLame128});
    ASSERT_EQ(limited.size(), 1u);
    ASSERT_TRUE(limited[0].done.has_value());
    EXPECT_EQ(limited[0].done->result.allFramesRead, 0);
    EXPECT_EQ(limited[0].done->result.frames, 50);
    EXPECT_EQ(limited[0].done->texts.framesText, "50+");
    limited.clear();

    const auto& all = Run(0, {kLame128});
    ASSERT_EQ(all.size(), 1u);
    ASSERT_TRUE(all[0].done.has_value());
    EXPECT_EQ(all[0].done->result.allFramesRead, 1);
    EXPECT_EQ(all[0].done->result.frames, whole.result.frames);
    EXPECT_EQ(all[0].done->texts.framesText, whole.texts.framesText);
}

// The report the worker hands over is the one a direct scan with the list's options gives: on
// a walk up to the limit it leaves the music CRC unchecked; on a full walk (every frame asked
// for, a file under the limit, or an unknown encoder read again) it has the exact figures of
// every frame, counted by the second walk alone.
TEST_F(ListFilesTest, TheWorkersReportIsTheDirectScansAtTheLimitAndInFull) {
    struct Case {
        std::string path;
        unsigned limit;
        bool everyFrame;
    } cases[] = {{kLame128, 50, false},
                 {kLame128, 0, true},
                 {kLame128, 1000, true},  // 193 frames: under 1000, read in full
                 {kTwolameDual, 20, true}};
    m_thread.SetReadAllUnknown(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + " " + std::to_string(c.limit));
        Mp3Result result{};
        Mp3Texts texts;
        IntegrityReport direct;
        ASSERT_EQ(ScanFileWithIntegrity(c.path, int(c.limit), true, false, nullptr, result, texts,
                                        CListWorker::ListIntegrityOptions(), direct),
                  ScanOutcome::Scanned);
        // This scan has no limit in any case and gives the figures of the complete file. The
        // direct one uses the case's own limit, so at 50 frames the two differ, while for the
        // unknown encoder at 20 the second read brings them together.
        Mp3Result whole{};
        Mp3Texts wholeTexts;
        IntegrityReport wholeReport;
        ASSERT_EQ(ScanFileWithIntegrity(c.path, 0, false, false, nullptr, whole, wholeTexts,
                                        CListWorker::ListIntegrityOptions(), wholeReport),
                  ScanOutcome::Scanned);
        auto& notices = Run(c.limit, {c.path});
        ASSERT_EQ(notices.size(), 1u);
        ASSERT_TRUE(notices[0].done.has_value());
        const IntegrityReport& got = notices[0].done->integrity;
        EXPECT_EQ(notices[0].done->result.allFramesRead != 0, c.everyFrame);
        EXPECT_EQ(got.exact.audioFrames, direct.exact.audioFrames);
        EXPECT_EQ(got.exact.durationMs, direct.exact.durationMs);
        EXPECT_EQ(got.musicCrc, direct.musicCrc);
        EXPECT_EQ(got.musicCrcVerdict, direct.musicCrcVerdict);
        // Only the presence of the tag and the number of problems are compared, not their
        // contents.
        EXPECT_EQ(got.lameTag.has_value(), direct.lameTag.has_value());
        EXPECT_EQ(got.problems.size(), direct.problems.size());
        EXPECT_EQ(got.evidence, direct.evidence);
        if (c.everyFrame) {
            EXPECT_EQ(got.exact.audioFrames, wholeReport.exact.audioFrames);
            EXPECT_EQ(got.exact.durationMs, wholeReport.exact.durationMs);
        } else {
            EXPECT_EQ(got.musicCrc, MusicCrcState::NotChecked);
            EXPECT_LT(got.exact.audioFrames, wholeReport.exact.audioFrames);
        }
        if (c.path == kLame128 && c.everyFrame) {
            EXPECT_EQ(got.musicCrc, MusicCrcState::Intact) << got.musicCrcVerdict;
            // The first frame holds the Info tag: the old count leaves out just that one.
            EXPECT_EQ(got.exact.audioFrames, whole.frames);
        }
        notices.clear();
    }
}

}  // namespace
