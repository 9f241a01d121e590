/*
 * Puts the questions of deleting and copying to the user in modal boxes, shows the progress of a
 * transfer, and runs drags and address opening, all reached through one table of replaceable
 * functions. CurrentFileOpsHooks fills the table on first use and SetFileOpsHooks swaps it; both
 * go through WithDefaults, which plugs each empty slot, so a caller can invoke a hook without
 * testing it first. The default questions block until the user answers. The box texts are built
 * apart from the boxes, as UTF-8 strings turned into QString only for display.
 */
#include "filelist/window/file_ops_hooks.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QUrl>
#include <QtGui/QDrag>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QProgressDialog>
#include <QtWidgets/QPushButton>

#include "platform/shell_services.h"

namespace {

// The window active at this moment comes first, so that a box opened over another dialog belongs
// to that dialog; the given owner serves when the application has no active window.
QWidget* Owner(QWidget* owner) {
    return QApplication::activeWindow() ? QApplication::activeWindow() : owner;
}

// Keeps what follows the last "/". A path without one is kept whole: npos + 1 wraps round to 0.
std::vector<std::string> Names(const std::vector<std::string>& paths) {
    std::vector<std::string> names;
    for (const std::string& path : paths) names.push_back(path.substr(path.find_last_of('/') + 1));
    return names;
}

bool DefaultConfirmDelete(QWidget* owner, const std::vector<std::string>& paths) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirmer la suppression"),
                    QString::fromStdString(DeleteQuestionText(Names(paths))), QMessageBox::NoButton,
                    Owner(owner));
    QPushButton* yes = box.addButton(QStringLiteral("&Oui"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("&Non"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.exec();
    // Esc and closing the box count as a click on the escape button, so only Oui confirms.
    return box.clickedButton() == yes;
}

// Nothing can bring these files back: the safe answer is the default.
bool DefaultConfirmPermanentDelete(QWidget* owner, const std::vector<std::string>& paths) {
    // The literal is split because a hex escape swallows the hex digits after it: joined, the "f"
    // of the next word would become part of \xA9.
    QMessageBox box(QMessageBox::Warning,
                    QString::fromUtf8("Supprimer d\xC3\xA9"
                                      "finitivement"),
                    QString::fromStdString(PermanentDeleteQuestionText(Names(paths))),
                    QMessageBox::NoButton, Owner(owner));
    QPushButton* erase = box.addButton(QString::fromUtf8("&Supprimer d\xC3\xA9"
                                                         "finitivement"),
                                       QMessageBox::AcceptRole);
    QPushButton* keep = box.addButton(QStringLiteral("&Annuler"), QMessageBox::RejectRole);
    box.setDefaultButton(keep);
    box.setEscapeButton(keep);
    box.exec();
    return box.clickedButton() == erase;
}

// A progress dialog that appears once the operation has lasted half a second, so short ones
// pass without a flash. It is made only then: a dialog waiting on a timer of its own would
// pop up over a question asked in between.
class CProgressDialog : public CTransferProgress {
public:
    // The clock starts here, so the object has to be made when the operation begins.
    CProgressDialog(QWidget* owner, bool move) : m_owner(owner), m_move(move) { m_clock.start(); }
    bool Update(std::uint64_t done, std::uint64_t total) override {
        if (!m_dialog) {
            // Working time only: 300 ms before a question and 250 ms after it make 550, and the
            // dialog appears, however long the answer took.
            if (m_before + m_clock.elapsed() < kShowAfterMs) return true;
            // The scale is 0 to 1000 because the dialog counts in int while sizes are 64-bit: 3 of
            // 4 million bytes shows as 750. A total of zero shows as full.
            m_dialog = std::make_unique<QProgressDialog>(
                QString::fromUtf8(m_move ? "D\xC3\xA9placement des fichiers..."
                                         : "Copie des fichiers..."),
                QStringLiteral("Annuler"), 0, 1000, m_owner);
            m_dialog->setWindowTitle(QStringLiteral("Tavlero"));
            m_dialog->setWindowModality(Qt::WindowModal);
            // The delay has already been counted above, so the dialog's own is turned off.
            m_dialog->setMinimumDuration(0);
            // Without these two the dialog would reset and hide itself on reaching 1000, while the
            // operation may still have work to finish.
            m_dialog->setAutoReset(false);
            m_dialog->setAutoClose(false);
            m_dialog->show();
        }
        // A modal progress dialog lets events through here, so Annuler can be pressed.
        m_dialog->setValue(total ? int(done * 1000 / total) : 1000);
        // setValue returns early when the value is unchanged, as between small steps of a large
        // transfer; this call still lets the click in. Other events of the application can run
        // here too.
        QCoreApplication::processEvents();
        return !m_dialog->wasCanceled();
    }
    // The clock keeps running after this, so Resume must come before the next Update, or the same
    // stretch would count twice.
    void Pause() override { m_before += m_clock.elapsed(); }
    void Resume() override { m_clock.restart(); }

private:
    static constexpr qint64 kShowAfterMs = 500;
    QWidget* m_owner;
    bool m_move;
    QElapsedTimer m_clock;
    qint64 m_before = 0;  // time of the operation before the last question
    std::unique_ptr<QProgressDialog> m_dialog;
};

std::unique_ptr<CTransferProgress> DefaultMakeProgress(QWidget* owner, bool move) {
    return std::make_unique<CProgressDialog>(owner, move);
}

// Enter falls on Non, so a reflex replaces nothing. Esc and closing the box act as Annuler and
// reach the last return, as does the button itself.
OverwriteAnswer DefaultAskOverwrite(QWidget* owner, const std::string& target) {
    QMessageBox box(
        QMessageBox::Question, QStringLiteral("Confirmer le remplacement"),
        QString::fromStdString(OverwriteQuestionText(target.substr(target.find_last_of('/') + 1))),
        QMessageBox::NoButton, Owner(owner));
    QPushButton* yes = box.addButton(QStringLiteral("&Oui"), QMessageBox::YesRole);
    QPushButton* all = box.addButton(QStringLiteral("Oui pour &tout"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("&Non"), QMessageBox::NoRole);
    QPushButton* cancel = box.addButton(QStringLiteral("Annuler"), QMessageBox::RejectRole);
    box.setDefaultButton(no);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == yes) return OverwriteAnswer::Yes;
    if (box.clickedButton() == all) return OverwriteAnswer::YesToAll;
    if (box.clickedButton() == no) return OverwriteAnswer::No;
    return OverwriteAnswer::Cancel;
}

void DefaultShowError(QWidget* owner, const std::string& text) {
    QMessageBox::warning(Owner(owner), QStringLiteral("Tavlero"), QString::fromStdString(text));
}

// Blocks until the drag ends. Copy is the proposed action and the target may pick move; the caller
// learns only whether some action was taken, not which.
bool DefaultRunDrag(QWidget* source, std::unique_ptr<QMimeData> data) {
    auto* drag = new QDrag(source);  // the source owns it
    // The drag takes ownership of the data, hence the release.
    drag->setMimeData(data.release());
    return drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction) != Qt::IgnoreAction;
}

// The text is read as already percent-encoded: "%20" stands for a space.
void DefaultOpenUrl(const std::string& fileUrl) {
    ShellOpenUrl(QUrl::fromEncoded(QByteArray::fromStdString(fileUrl)));
}

// A local static is built on the first call, so the table is ready even for code that runs during
// static initialisation.
FileOpsHooks& Hooks() {
    static FileOpsHooks hooks;
    return hooks;
}

// A caller may set a single hook and leave the rest empty; those that are set stay untouched.
FileOpsHooks WithDefaults(FileOpsHooks hooks) {
    if (!hooks.confirmDelete) hooks.confirmDelete = DefaultConfirmDelete;
    if (!hooks.confirmPermanentDelete) hooks.confirmPermanentDelete = DefaultConfirmPermanentDelete;
    if (!hooks.askOverwrite) hooks.askOverwrite = DefaultAskOverwrite;
    if (!hooks.makeProgress) hooks.makeProgress = DefaultMakeProgress;
    if (!hooks.showError) hooks.showError = DefaultShowError;
    if (!hooks.runDrag) hooks.runDrag = DefaultRunDrag;
    if (!hooks.openUrl) hooks.openUrl = DefaultOpenUrl;
    return hooks;
}

}  // namespace

const FileOpsHooks& CurrentFileOpsHooks() {
    // confirmDelete serves as the sign that the table is filled, since WithDefaults never leaves
    // it empty.
    if (!Hooks().confirmDelete) Hooks() = WithDefaults(FileOpsHooks{});
    return Hooks();
}

FileOpsHooks SetFileOpsHooks(FileOpsHooks hooks) {
    // Copied before the table is overwritten, and with its defaults filled in, so handing the
    // result back to SetFileOpsHooks restores the earlier state.
    FileOpsHooks previous = CurrentFileOpsHooks();
    Hooks() = WithDefaults(std::move(hooks));
    return previous;
}

std::string DeleteQuestionText(const std::vector<std::string>& names) {
    // A single name is quoted; otherwise only the count appears, so three names give "ces 3" and
    // front() is never called on an empty list.
    if (names.size() == 1)
        return "Voulez-vous vraiment mettre \xC2\xAB " + names.front() +
               " \xC2\xBB \xC3\xA0 la corbeille ?";
    return "Voulez-vous vraiment mettre ces " + std::to_string(names.size()) +
           " \xC3\xA9l\xC3\xA9ments \xC3\xA0 la corbeille ?";
}

std::string PermanentDeleteQuestionText(const std::vector<std::string>& names) {
    if (names.size() == 1)
        return "\xC2\xAB " + names.front() +
               " \xC2\xBB ne peut pas \xC3\xAAtre mis \xC3\xA0 la corbeille. Voulez-vous le "
               "supprimer d\xC3\xA9"
               "finitivement ? Il ne pourra pas \xC3\xAAtre r\xC3\xA9"
               "cup\xC3\xA9r\xC3\xA9.";
    return "Ces " + std::to_string(names.size()) +
           " \xC3\xA9l\xC3\xA9ments ne peuvent pas \xC3\xAAtre mis \xC3\xA0 la corbeille. "
           "Voulez-vous les supprimer d\xC3\xA9"
           "finitivement ? Ils ne pourront pas \xC3\xAAtre "
           "r\xC3\xA9"
           "cup\xC3\xA9r\xC3\xA9s.";
}

std::string OverwriteQuestionText(const std::string& name) {
    return "Le fichier \xC2\xAB " + name +
           " \xC2\xBB existe d\xC3\xA9j\xC3\xA0 dans ce dossier. Voulez-vous le remplacer ?";
}
