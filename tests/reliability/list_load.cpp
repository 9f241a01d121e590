// list_load FOLDER: the desktop list (offscreen) over every file of FOLDER, scanned by the real
// engine. Prints the rows shown, the time taken and the peak memory; exits with 1 unless every
// file ends as a row and the totals are shown. A load run, not a unit test (tests/reliability/
// load_run.sh runs it from ./test.sh --long).

#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "filelist/window/tavlero_list.h"
#include "platform/message_payloads.h"
#include "platform/tree_item_data.h"
#include "platform/window_widget.h"

namespace {

long PeakKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: list_load FOLDER\n");
        return 2;
    }
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const std::string folder = argv[1];
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".mp3") ++files;
    const long before = PeakKilobytes();

    std::string totals;
    auto* parent = new CWindowWidget<QWidget>();
    parent->onEvent = [&](QEvent* e) {
        if (e->type() != CMessageEvent::eventType()) return false;
        auto& m = *static_cast<CMessageEvent*>(e);
        if (const StatusTextNotice* s = m.Peek<StatusTextNotice>(); s && s->pane == 0)
            totals = s->text;
        return true;
    };
    QWidget* parentHandle = parent;
    auto list = std::make_unique<CTavleroList>(&parentHandle);
    list->Create(parent, nullptr)->resize(900, 600);
    parent->show();

    QElapsedTimer timer;
    timer.start();
    TVItemData record;
    record.strPath = folder;
    SendMessage(list->GetHwnd(), FillFolderRequest{record});
    const std::string want = std::to_string(files) + " files, ";
    while (totals.rfind(want, 0) != 0 && timer.elapsed() < 600000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const long ms = long(timer.elapsed());
    const int rows = list->Model().Shown();
    const long peak = PeakKilobytes();
    std::printf("list: %zu files, %d rows, %ld ms, peak %ld kB (%ld kB before the fill), \"%s\"\n",
                files, rows, ms, peak, before, totals.c_str());
    list.reset();
    delete parent;
    return std::size_t(rows) == files && totals.rfind(want, 0) == 0 ? 0 : 1;
}
