/*
 * Builds the window's sentences about the scan cache through Qt's translation, under the one
 * context CTavleroList, and returns them as UTF-8. File names and details are turned into QString
 * first, and the reason for a problem is put together before it goes into the status sentence.
 */
#include "filelist/window/cache_status.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QString>

namespace {

// The texts are marked where they are written so that lupdate finds them.
QString Tr(const char* text) { return QCoreApplication::translate("CTavleroList", text); }

// The size is passed along, so a NUL inside the text does not cut it short.
QString FromBytes(const std::string& text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

}  // namespace

std::string CacheProblemStatusText(const CacheProblem& problem) {
    const QString file = FromBytes(problem.file);
    const QString detail = FromBytes(problem.detail);
    QString why;
    switch (problem.kind) {
        case CacheProblemKind::Unwritable:
            // Both values go in with one arg call, so a file name that itself holds %2 is not
            // filled in with the detail.
            why = Tr(QT_TRANSLATE_NOOP("CTavleroList", "impossible d'écrire %1 (%2)"))
                      .arg(file, detail);
            break;
        case CacheProblemKind::Damaged:
            why = Tr(QT_TRANSLATE_NOOP("CTavleroList", "%1 est endommagé (%2)")).arg(file, detail);
            break;
        case CacheProblemKind::Foreign:
            why = Tr(QT_TRANSLATE_NOOP("CTavleroList",
                                       "%1 n'est pas un cache de ce programme, il reste tel quel"))
                      .arg(file);
            break;
        case CacheProblemKind::Locked:
            why = Tr(QT_TRANSLATE_NOOP("CTavleroList", "%1 est verrouillé (%2)")).arg(file, detail);
            break;
    }
    return Tr(QT_TRANSLATE_NOOP("CTavleroList", "Cache des analyses désactivé : %1"))
        .arg(why)
        .toStdString();
}

std::string ClearCacheQuestion() {
    return Tr(QT_TRANSLATE_NOOP(
                  "CTavleroList",
                  "Vider le cache des analyses ? Chaque fichier sera lu à nouveau à sa prochaine "
                  "analyse."))
        .toStdString();
}

std::string CacheClearedText(const CScanCache::Cleared& cleared) {
    if (!cleared.done)
        return Tr(QT_TRANSLATE_NOOP("CTavleroList", "Le cache des analyses n'a pas pu être vidé."))
            .toStdString();
    // Each arg fills the lowest marker left: 12 rows and 4096 bytes read "12 entrées et 4096
    // octets" in the untranslated text.
    return Tr(QT_TRANSLATE_NOOP("CTavleroList", "Cache vidé : %1 entrées et %2 octets supprimés."))
        .arg(cleared.rows)
        .arg(cleared.bytes)
        .toStdString();
}
