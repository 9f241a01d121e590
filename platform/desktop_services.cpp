/*
 * Carries out desktop actions through Qt: trash, clipboard, opening addresses, drags, message
 * boxes, file and colour choosers, and the progress of a copy or move. The questions share one
 * pattern: a text function at the end of the file words the sentence, a modal box shows it over
 * the active window or else the asking one, and the button clicked becomes the answer. Choosers
 * report a cancelled dialog by an empty path or by false. Opening a file goes through OpenUrl,
 * which words and shows its own failure. The progress object keeps its own clock and is paused
 * around questions, so that only working time counts towards showing it.
 */
#include "platform/desktop_services.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QMimeData>
#include <QtCore/QStandardPaths>
#include <QtCore/QUrl>
#include <QtGui/QClipboard>
#include <QtGui/QDesktopServices>
#include <QtGui/QDrag>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QProgressDialog>
#include <QtWidgets/QPushButton>

#include "platform/file_name_text.h"
#include "platform/file_system.h"
#include "platform/freedesktop_trash.h"
#include "platform/runtime/path_names.h"
#include "platform/shown_text.h"

namespace {

// A box belongs to the window the user is in, else to the one that asks.
QWidget* Owner(QWidget* owner) {
    return QApplication::activeWindow() ? QApplication::activeWindow() : owner;
}

// Order and duplicates are kept, so the size still equals the number of paths; the question texts
// choose singular or plural by it.
std::vector<std::string> Names(const std::vector<std::string>& paths) {
    std::vector<std::string> names;
    for (const std::string& path : paths) names.push_back(FileNameOfPath(path));
    return names;
}

// A progress dialog that appears once the operation has lasted half a second, so short ones
// pass without a flash. It is made only then: a dialog waiting on a timer of its own would
// pop up over a question asked in between.
class CProgressDialog : public CTransferProgress {
public:
    CProgressDialog(QWidget* owner, bool move) : m_owner(owner), m_move(move) { m_clock.start(); }
    // False means the user pressed Annuler. Until the dialog exists there is nothing to press, so
    // the answer is true.
    bool Update(std::uint64_t done, std::uint64_t total) override {
        if (!m_dialog) {
            // Time from before a question is added to the running clock: 300 ms, a question, then
            // 150 ms makes 450 and still shows nothing; at 250 ms the sum is 550 and the dialog is
            // made.
            if (m_before + m_clock.elapsed() < kShowAfterMs) return true;
            // The bar counts in thousandths because Qt's range is int while the counts are 64-bit:
            // 3 of 4 billion becomes 750. A total of zero shows as full.
            m_dialog = std::make_unique<QProgressDialog>(
                m_move ? QCoreApplication::translate("Desktop", "Déplacement des fichiers...")
                       : QCoreApplication::translate("Desktop", "Copie des fichiers..."),
                QCoreApplication::translate("Desktop", "Annuler"), 0, 1000, m_owner);
            m_dialog->setWindowTitle(QStringLiteral("Tavlero"));
            m_dialog->setWindowModality(Qt::WindowModal);
            // The half second has already passed, so Qt must not add a wait of its own.
            m_dialog->setMinimumDuration(0);
            // Left on, these two would reset and hide the dialog on reaching 1000, while Update
            // may still be called. It stays until this object is destroyed.
            m_dialog->setAutoReset(false);
            m_dialog->setAutoClose(false);
            m_dialog->show();
        }
        // A modal progress dialog lets events through here, so Annuler can be pressed.
        m_dialog->setValue(total ? int(done * 1000 / total) : 1000);
        // Successive calls often give the same thousandth, so events are handled here whatever
        // setValue does with an unchanged value; wasCanceled below then sees a click made just
        // now.
        QCoreApplication::processEvents();
        return !m_dialog->wasCanceled();
    }
    // The clock itself keeps running, so Resume must come before the next Update or Pause;
    // otherwise the span just added would be counted a second time.
    void Pause() override { m_before += m_clock.elapsed(); }
    void Resume() override { m_clock.restart(); }

private:
    static constexpr qint64 kShowAfterMs = 500;
    // Also the Qt parent of the dialog, which m_dialog deletes as well, so this object has to go
    // before that widget does.
    QWidget* m_owner;
    bool m_move;
    QElapsedTimer m_clock;
    qint64 m_before = 0;  // time of the operation before the last question
    std::unique_ptr<QProgressDialog> m_dialog;
};

}  // namespace

TrashOutcome CDesktopServices::MoveToTrash(const std::string& path, std::string& error) {
    return MoveToFreedesktopTrash(path, error);
}

// The clipboard keeps ownership: the caller must not delete the data, nor hold the pointer after
// the clipboard may have changed.
const QMimeData* CDesktopServices::ClipboardData() {
    return QGuiApplication::clipboard()->mimeData();
}

// A null pointer empties the clipboard.
void CDesktopServices::SetClipboardData(std::unique_ptr<QMimeData> data) {
    if (data)
        QGuiApplication::clipboard()->setMimeData(data.release());  // the clipboard owns it
    else
        QGuiApplication::clipboard()->clear();
}

void CDesktopServices::SetClipboardText(const std::string& utf8) {
    QGuiApplication::clipboard()->setText(QString::fromStdString(utf8));
}

// The desktop's default handler; no shell, no command line is built. When nothing takes the
// address the user is told, whoever asked: the help, "&Ouvrir", the containing folder.
bool CDesktopServices::OpenUrl(const QUrl& url) {
    if (!url.isValid()) return false;  // nothing was tried
    if (QDesktopServices::openUrl(url)) return true;
    // No owner is known here, so the box goes over the active window, or has no parent when there
    // is none.
    ShowError(nullptr, OpenFailureText(url));
    return false;
}

// The address is built from the path's bytes, so a name that is not UTF-8 names the same file.
bool CDesktopServices::OpenFile(const std::string& path) {
    return OpenUrl(
        QUrl::fromEncoded(QByteArray::fromStdString("file://" + PercentEncodedPath(path))));
}

void CDesktopServices::ShowMessageBox(const std::string& text, const std::string& caption) {
    // QMessageBox takes the title first, the reverse of this method's parameters.
    QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(caption),
                    QString::fromStdString(text), QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

void CDesktopServices::ShowError(QWidget* owner, const std::string& text) {
    QMessageBox::warning(Owner(owner), QStringLiteral("Tavlero"), QString::fromStdString(text));
}

bool CDesktopServices::ConfirmDelete(QWidget* owner, const std::vector<std::string>& paths) {
    QMessageBox box(QMessageBox::Question,
                    QCoreApplication::translate("Desktop", "Confirmer la suppression"),
                    QString::fromStdString(DeleteQuestionText(Names(paths))), QMessageBox::NoButton,
                    Owner(owner));
    QPushButton* yes =
        box.addButton(QCoreApplication::translate("Desktop", "&Oui"), QMessageBox::YesRole);
    QPushButton* no =
        box.addButton(QCoreApplication::translate("Desktop", "&Non"), QMessageBox::NoRole);
    // Enter agrees, since the trash can give the files back. Escape, or closing the box, counts as
    // a click on Non.
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.exec();
    // Buttons added with a text are told apart by pointer; the result of exec does not identify
    // them.
    return box.clickedButton() == yes;
}

// Nothing can bring these files back: the safe answer is the default.
bool CDesktopServices::ConfirmPermanentDelete(QWidget* owner,
                                              const std::vector<std::string>& paths) {
    QMessageBox box(QMessageBox::Warning,
                    QCoreApplication::translate("Desktop", "Supprimer définitivement"),
                    QString::fromStdString(PermanentDeleteQuestionText(Names(paths))),
                    QMessageBox::NoButton, Owner(owner));
    QPushButton* erase =
        box.addButton(QCoreApplication::translate("Desktop", "&Supprimer définitivement"),
                      QMessageBox::AcceptRole);
    QPushButton* keep =
        box.addButton(QCoreApplication::translate("Desktop", "&Annuler"), QMessageBox::RejectRole);
    // Enter and Escape both keep the files, so deleting takes a deliberate choice of the other
    // button.
    box.setDefaultButton(keep);
    box.setEscapeButton(keep);
    box.exec();
    return box.clickedButton() == erase;
}

OverwriteAnswer CDesktopServices::AskOverwrite(QWidget* owner, const std::string& target) {
    QMessageBox box(QMessageBox::Question,
                    QCoreApplication::translate("Desktop", "Confirmer le remplacement"),
                    QString::fromStdString(OverwriteQuestionText(FileNameOfPath(target))),
                    QMessageBox::NoButton, Owner(owner));
    QPushButton* yes =
        box.addButton(QCoreApplication::translate("Desktop", "&Oui"), QMessageBox::YesRole);
    // Shares its role with Oui, so only the pointer comparison below separates the two answers.
    QPushButton* all = box.addButton(QCoreApplication::translate("Desktop", "Oui pour &tout"),
                                     QMessageBox::YesRole);
    QPushButton* no =
        box.addButton(QCoreApplication::translate("Desktop", "&Non"), QMessageBox::NoRole);
    QPushButton* cancel =
        box.addButton(QCoreApplication::translate("Desktop", "Annuler"), QMessageBox::RejectRole);
    // Enter keeps the existing file and answers No for this one target. Escape gives Cancel
    // instead, which the caller receives as a separate answer.
    box.setDefaultButton(no);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == yes) return OverwriteAnswer::Yes;
    if (box.clickedButton() == all) return OverwriteAnswer::YesToAll;
    if (box.clickedButton() == no) return OverwriteAnswer::No;
    // Reached for Annuler, and for a box closed without a choice.
    return OverwriteAnswer::Cancel;
}

std::unique_ptr<CTransferProgress> CDesktopServices::MakeTransferProgress(QWidget* owner,
                                                                          bool move) {
    // The clock starts in the constructor, so the half second runs from this call and not from the
    // first Update.
    return std::make_unique<CProgressDialog>(owner, move);
}

bool CDesktopServices::RunDrag(QWidget* source, std::unique_ptr<QMimeData> data) {
    auto* drag = new QDrag(source);  // the source owns it
    // The drag takes the data over, hence the release.
    drag->setMimeData(data.release());
    // Blocks until the drop or its cancellation. Both actions are offered with copy proposed; true
    // covers either, so the result does not tell a copy from a move.
    return drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction) != Qt::IgnoreAction;
}

std::string CDesktopServices::ChooseExportPath(QWidget* owner) {
    QFileDialog dialog(Owner(owner));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The record documents come after the list's own two, the first of which stays the default.
    const QStringList filters = {
        QCoreApplication::translate("Desktop", "XML Files (*.xml)"),
        QCoreApplication::translate("Desktop", "Text Files (*.txt)"),
        QCoreApplication::translate("CDesktopServices", "Fichiers CSV (*.csv)"),
        QCoreApplication::translate("CDesktopServices", "Fichiers JSON (*.json)")};
    // Same order as the filters: the position of a filter is the position of its suffix, so a new
    // type needs an entry at the same place in both lists.
    const QStringList suffixes = {QStringLiteral("xml"), QStringLiteral("txt"),
                                  QStringLiteral("csv"), QStringLiteral("json")};
    dialog.setNameFilters(filters);
    // Matches the filter selected at the start, for a user who never changes the type.
    dialog.setDefaultSuffix(suffixes.front());
    // A name typed without an extension takes the chosen type's.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
        // Picking the CSV filter gives index 2 and the suffix "csv", so "list" is returned as
        // "list.csv". A text not in the list gives -1 and leaves the suffix alone.
        const qsizetype index = filters.indexOf(filter);
        if (index >= 0) dialog.setDefaultSuffix(suffixes[index]);
    });
    // An empty string tells the caller that nothing was chosen.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return FileNameFromQString(dialog.selectedFiles().front());
}

std::string CDesktopServices::ChooseImagePath(QWidget* owner, const std::string& suggested) {
    QFileDialog dialog(Owner(owner));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({QCoreApplication::translate("CDesktopServices", "Images PNG (*.png)")});
    // A typed "cover" comes back as "cover.png"; a name with an extension keeps its own.
    dialog.setDefaultSuffix(QStringLiteral("png"));
    dialog.selectFile(FileNameToQString(suggested));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return FileNameFromQString(dialog.selectedFiles().front());
}

// chosen is written only when the user accepts, so on false the caller's colour is as it was.
bool CDesktopServices::ChooseColor(const QColor& initial, QWidget* owner, QColor& chosen) {
    // The dialog's custom colours are kept for the whole run, not saved; they start white.
    static const bool whitened = [] {
        // The static initializer runs on the first call only; whitening on each call would wipe
        // the custom colours the user has added since.
        for (int i = 0; i < QColorDialog::customCount(); ++i)
            QColorDialog::setCustomColor(i, Qt::white);
        return true;
    }();
    (void)whitened;
    const QColor answer = QColorDialog::getColor(initial, owner);
    // Qt reports a cancelled dialog by an invalid colour.
    if (!answer.isValid()) return false;
    chosen = answer;
    return true;
}

void CDesktopServices::Alert(const std::string& text) { ReportAlertOnStandardError(text); }

std::string DeleteQuestionText(const std::vector<std::string>& names) {
    // One name is quoted in the sentence; otherwise the count stands in its place, so three files
    // read "ces 3 éléments" and none of them is named.
    if (names.size() == 1)
        return FilledText(QCoreApplication::translate(
                              "Desktop", "Voulez-vous vraiment mettre « %1 » à la corbeille ?"),
                          {names.front()});
    return FilledText(
        QCoreApplication::translate("Desktop",
                                    "Voulez-vous vraiment mettre ces %1 éléments à la corbeille ?"),
        {std::to_string(names.size())});
}

std::string PermanentDeleteQuestionText(const std::vector<std::string>& names) {
    // Same split as in DeleteQuestionText, but the sentence says that the files cannot be
    // recovered.
    if (names.size() == 1)
        return FilledText(QCoreApplication::translate("Desktop",
                                                      "« %1 » ne peut pas être mis à la corbeille. "
                                                      "Voulez-vous le supprimer définitivement ? "
                                                      "Il ne pourra pas être récupéré."),
                          {names.front()});
    return FilledText(QCoreApplication::translate(
                          "Desktop",
                          "Ces %1 éléments ne peuvent pas être mis à la corbeille. Voulez-vous les "
                          "supprimer définitivement ? Ils ne pourront pas être récupérés."),
                      {std::to_string(names.size())});
}

std::string OpenFailureText(const QUrl& url) {
    // A local file is shown as a plain path, another address in Qt's display form, which leaves
    // out a password.
    const QString shown = url.isLocalFile() ? url.toLocalFile() : url.toDisplayString();
    // Looked up only to word the message, after the opening has failed. An empty result means that
    // no such program is in the PATH.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    // This part is filled first and then goes into the whole sentence as its second value.
    const std::string tried =
        opener.isEmpty()
            ? QCoreApplication::translate("Desktop", "xdg-open, introuvable dans le PATH")
                  .toStdString()
            : FilledText(QCoreApplication::translate("Desktop", "xdg-open (%1), sans succès"),
                         {FileNameFromQString(opener)});
    return FilledText(
        QCoreApplication::translate("Desktop",
                                    "Aucune application n'a pu ouvrir « %1 ».\n\nEssayé : "
                                    "l'application par défaut du bureau "
                                    "pour ce type, par %2."),
        {shown.toStdString(), tried});
}

// Takes a bare file name, since the sentence already speaks of this folder; AskOverwrite strips
// the path before calling.
std::string OverwriteQuestionText(const std::string& name) {
    return FilledText(
        QCoreApplication::translate(
            "Desktop", "Le fichier « %1 » existe déjà dans ce dossier. Voulez-vous le remplacer ?"),
        {name});
}
