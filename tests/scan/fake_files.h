#pragma once
// A stand-in for the engine's scan of one file, so the worker's own rules can be tested with
// files that end, fail, throw, run until aborted or hang exactly when a test wants them to.
// What a file does is named by its folder: "good/", "notmp3/", "noopen/", "throw/", "nomem/",
// "stopped/", "long/" (reads until the owner aborts), "stuck/" (ignores the abort until
// released).

#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "engine/scan_error.h"
#include "scan/event.h"
#include "scan/list_worker.h"

inline constexpr const char kFakeThrowText[] = "Cannot find valid mp3 header, scanning failed\n";

struct FakeCall {
    std::string path;
    int frameLimit;
    bool readAllUnknown;
    bool monoQuality;
    std::thread::id thread;
};

class FakeFiles {
public:
    CEvent entered;                                       // a "long" or "stuck" file has started
    CEvent release;                                       // lets a "stuck" file end
    const CEvent* abort = nullptr;                        // the worker's abort, for "long" files
    std::function<void(const std::string& path)> onScan;  // runs at the start of each scan

    std::vector<FakeCall> Calls() {
        std::lock_guard lock(m_mutex);
        return m_calls;
    }
    std::vector<std::string> Paths() {
        std::vector<std::string> paths;
        for (const FakeCall& c : Calls()) paths.push_back(c.path);
        return paths;
    }

    ScanOutcome Scan(const std::string& path, int frameLimit, bool readAllUnknown, bool monoQuality,
                     CMp3File::sink* sink, Mp3Result& result, Mp3Texts& texts) {
        {
            std::lock_guard lock(m_mutex);
            m_calls.push_back(
                {path, frameLimit, readAllUnknown, monoQuality, std::this_thread::get_id()});
        }
        if (onScan) onScan(path);
        const std::string kind = path.substr(0, path.find('/'));
        if (kind == "notmp3") return ScanOutcome::NotMp3;
        if (kind == "noopen") return ScanOutcome::CannotOpen;
        if (kind == "throw") {
            result.frames = 3;  // what the walk had counted when it gave up
            throw Mp3Error(kFakeThrowText);
        }
        if (kind == "nomem") throw std::bad_alloc();
        if (kind == "stopped") return ScanOutcome::Stopped;
        if (kind == "long") {
            entered.Set();
            abort->Wait();
            return sink->Notify(result) == 0 ? ScanOutcome::Stopped : ScanOutcome::Scanned;
        }
        if (kind == "stuck") {
            entered.Set();
            release.Wait();
        }
        result.frames = 100;
        result.duration = 5;
        result.allFramesRead = 1;
        texts.encoder = "Lame 3.99";
        texts.modeText = "joint stereo";
        texts.bitrateText = "128";
        texts.sizeText = "81,083";
        texts.framesText = "100";
        texts.durationText = "00:00:05.0";
        texts.quality = 2;
        return ScanOutcome::Scanned;
    }

private:
    std::mutex m_mutex;
    std::vector<FakeCall> m_calls;
};

// The worker keeps the fake alive as long as it may still scan.
inline ScanFunction FakeScan(std::shared_ptr<FakeFiles> fake) {
    return [fake](const std::string& path, int frameLimit, bool readAllUnknown, bool monoQuality,
                  CMp3File::sink* sink, Mp3Result& result, Mp3Texts& texts) {
        return fake->Scan(path, frameLimit, readAllUnknown, monoQuality, sink, result, texts);
    };
}
