#include "filelist/window/file_ops_hooks.h"

#include <QtCore/QFile>
#include <QtCore/QUrl>
#include <QtGui/QDrag>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include "platform/shell_services.h"

namespace {

QWidget* Owner(QWidget* owner) {
    return QApplication::activeWindow() ? QApplication::activeWindow() : owner;
}

bool DefaultConfirmDelete(QWidget* owner, const std::vector<std::string>& paths) {
    std::vector<std::string> names;
    for (const std::string& path : paths) names.push_back(path.substr(path.find_last_of('/') + 1));
    return QMessageBox::question(Owner(owner), QStringLiteral("Confirmer la suppression"),
                                 QString::fromStdString(DeleteQuestionText(names)),
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::Yes) == QMessageBox::Yes;
}

OverwriteAnswer DefaultAskOverwrite(QWidget* owner, const std::string& target) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirmer le remplacement"),
                    QString::fromStdString(OverwriteQuestionText(
                        target.substr(target.find_last_of('/') + 1))),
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

bool DefaultRunDrag(QWidget* source, std::unique_ptr<QMimeData> data) {
    auto* drag = new QDrag(source);  // the source owns it
    drag->setMimeData(data.release());
    return drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction) != Qt::IgnoreAction;
}

void DefaultOpenUrl(const std::string& fileUrl) {
    ShellOpenUrl(QUrl::fromEncoded(QByteArray::fromStdString(fileUrl)));
}

FileOpsHooks& Hooks() {
    static FileOpsHooks hooks;
    return hooks;
}

FileOpsHooks WithDefaults(FileOpsHooks hooks) {
    if (!hooks.confirmDelete) hooks.confirmDelete = DefaultConfirmDelete;
    if (!hooks.askOverwrite) hooks.askOverwrite = DefaultAskOverwrite;
    if (!hooks.showError) hooks.showError = DefaultShowError;
    if (!hooks.runDrag) hooks.runDrag = DefaultRunDrag;
    if (!hooks.openUrl) hooks.openUrl = DefaultOpenUrl;
    return hooks;
}

}  // namespace

const FileOpsHooks& CurrentFileOpsHooks() {
    if (!Hooks().confirmDelete) Hooks() = WithDefaults(FileOpsHooks{});
    return Hooks();
}

FileOpsHooks SetFileOpsHooks(FileOpsHooks hooks) {
    FileOpsHooks previous = CurrentFileOpsHooks();
    Hooks() = WithDefaults(std::move(hooks));
    return previous;
}

std::string DeleteQuestionText(const std::vector<std::string>& names) {
    if (names.size() == 1)
        return "Voulez-vous vraiment mettre \xC2\xAB " + names.front() +
               " \xC2\xBB \xC3\xA0 la corbeille ?";
    return "Voulez-vous vraiment mettre ces " + std::to_string(names.size()) +
           " \xC3\xA9l\xC3\xA9ments \xC3\xA0 la corbeille ?";
}

std::string OverwriteQuestionText(const std::string& name) {
    return "Le fichier \xC2\xAB " + name +
           " \xC2\xBB existe d\xC3\xA9j\xC3\xA0 dans ce dossier. Voulez-vous le remplacer ?";
}
