/*
 * Builds the texts the list shows for its progress, its totals and the files it could not read.
 * The totals of a list first set the unreadable files aside, sum the rest, then add how many were
 * unreadable and how many rows are shown. For a file that failed, the completion asks for a
 * reason, the reason asks for the error's wording, and that comes from a translated table or else
 * from the C library. The functions keep nothing between calls.
 */
#include "filelist/window/list_status.h"

#include <locale.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QString>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "filelist/list_item.h"
#include "platform/shown_text.h"

namespace {

// The arguments go through C varargs, so each must have exactly the type its format letter
// expects; that is why callers cast sizes to int.
template <class... Args>
std::string Format(const char* format, Args... args) {
    char buffer[128];
    const int n = std::snprintf(buffer, sizeof buffer, format, args...);
    // snprintf returns the length the whole text would have had, not what it wrote. For a text of
    // 200 bytes n is 200 but the buffer holds 127 and a terminator, hence the smaller of the two.
    return n < 0 ? std::string() : std::string(buffer, std::min<std::size_t>(n, sizeof buffer - 1));
}

// A text without a translation comes back as it is, so the French sources also serve as the
// default wording.
std::string Translated(const char* text) {
    return QCoreApplication::translate("CTavleroList", text).toStdString();
}

// The errors a file that was listed a moment ago can give when it is opened.
const char* OwnFrenchErrorText(int error) {
    // The macro only marks the texts for the translation tools; FrenchErrorText translates them
    // when they are used. Null tells it that the error has no wording here.
    switch (error) {
        case EACCES:
            return QT_TRANSLATE_NOOP("CTavleroList", "Permission non accordée");
        case EPERM:
            return QT_TRANSLATE_NOOP("CTavleroList", "Opération non permise");
        case ENOENT:
            return QT_TRANSLATE_NOOP("CTavleroList", "Aucun fichier ou dossier de ce nom");
        case EIO:
            return QT_TRANSLATE_NOOP("CTavleroList", "Erreur d'entrée/sortie");
        case EISDIR:
            return QT_TRANSLATE_NOOP("CTavleroList", "Est un dossier");
        case ENOTDIR:
            return QT_TRANSLATE_NOOP("CTavleroList", "N'est pas un dossier");
        case ELOOP:
            return QT_TRANSLATE_NOOP("CTavleroList", "Trop de niveaux de liens symboliques");
        case ENAMETOOLONG:
            return QT_TRANSLATE_NOOP("CTavleroList", "Nom de fichier trop long");
        case EMFILE:
        case ENFILE:
            return QT_TRANSLATE_NOOP("CTavleroList", "Trop de fichiers ouverts");
        case ENXIO:
        case ENODEV:
            return QT_TRANSLATE_NOOP("CTavleroList", "Aucun périphérique de ce type");
        case ENOMEM:
            return QT_TRANSLATE_NOOP("CTavleroList", "Mémoire insuffisante");
        case ESTALE:
            return QT_TRANSLATE_NOOP("CTavleroList", "Fichier réseau périmé");
        default:
            return nullptr;
    }
}

}  // namespace

std::string ProgressText(int read, int toGo) {
    return FilledText(QCoreApplication::translate("FileList", "%1 read, %2 to go"),
                      {std::to_string(read), std::to_string(toGo)});
}

std::string StoppedText(int read, int total) {
    // Each arg() fills the lowest marker left, so the order matters: read goes to %1, total to %2.
    return QCoreApplication::translate("CTavleroList", "Arrêté : %1 sur %2")
        .arg(read)
        .arg(total)
        .toStdString();
}

// The average is weighted by duration: 100 s at 128 kbps and 300 s at 320 kbps give 108800 / 400 =
// 272.0, where a plain mean would give 224.
std::string TotalsText(const std::vector<const LVItemData*>& shown) {
    std::int64_t bytes = 0;
    std::int64_t seconds = 0;
    // Summed in 64 bits: bitrate times duration overflows 32 bits on a long mix.
    std::int64_t kilobits = 0;
    for (const LVItemData* item : shown) {
        bytes += item->result.fileSize;
        seconds += item->result.duration;
        kilobits += std::int64_t(item->result.avgBitrate) * item->result.duration;
    }
    float size = float(bytes) / 1048576.0f;
    const char* unit = "MB";
    // Exactly 1024 MB stays in MB; 1536 MB becomes 1.5 GB.
    if (size > 1024.0f) {
        size /= 1024.0f;
        unit = "GB";
    }
    // An empty list, or one whose durations are all zero, gives 0.0 instead of a division by zero.
    const double average = seconds > 0 ? double(kilobits) / double(seconds) : 0.0;
    if (shown.size() == 1) return Format("1 file, %.1f %s, %.1f kbps", double(size), unit, average);
    return Format("%i files, %.1f %s, %.1f kbps", int(shown.size()), double(size), unit, average);
}

// Zero means no limit and selects the wording for all frames.
std::string FrameLimitText(int frameres) {
    return frameres != 0
               ? FilledText(QCoreApplication::translate("FileList", "Lire au moins   %1 Trames"),
                            {std::to_string(frameres)})
               : QCoreApplication::translate("FileList", "Lire toutes Trames").toStdString();
}

std::string FrenchErrorText(int error) {
    if (const char* own = OwnFrenchErrorText(error)) return Translated(own);
    std::string text;
    // A locale object of its own leaves the program's locale untouched. newlocale gives null when
    // the system does not have the French one.
    if (const locale_t french = ::newlocale(LC_MESSAGES_MASK, "fr_FR.UTF-8", nullptr)) {
        // Copied into the string before the locale it came from is freed.
        text = ::strerror_l(error, french);
        ::freelocale(french);
    } else {
        // Here the language is that of the program's current locale, so it may not be French.
        text = std::strerror(error);
    }
    return text;
}

// The first two kinds are complete answers; only Unreadable goes on to look at the error number.
std::string UnreadableReasonText(const UnreadableFile& file) {
    switch (file.kind) {
        case UnreadableFile::Kind::NotMp3:
            return Translated("pas un MP3");
        case UnreadableFile::Kind::Empty:
            return Translated("vide");
        case UnreadableFile::Kind::Unreadable:
            break;
    }
    // A folder or a FIFO under an accepted name opens without an error to name.
    const std::string why =
        file.error != 0 ? FrenchErrorText(file.error) : Translated("pas un fichier ordinaire");
    return QCoreApplication::translate("CTavleroList", "illisible : %1")
        .arg(QString::fromStdString(why))
        .toStdString();
}

// With 5 rows shown out of 8 listed, 1 of them unreadable, the text starts "5 affichés sur 8 : 4
// files" and ends ", 1 illisible": the file counts as shown but not in the figures.
std::string ListTotalsText(const std::vector<const LVItemData*>& shown, int listed) {
    std::vector<const LVItemData*> readable;
    readable.reserve(shown.size());
    for (const LVItemData* item : shown)
        if (!item->unreadable) readable.push_back(item);
    std::string text = TotalsText(readable);
    if (const int unreadable = int(shown.size() - readable.size()); unreadable > 0)
        text += unreadable == 1 ? Translated(", 1 illisible")
                                : QCoreApplication::translate("CTavleroList", ", %1 illisibles")
                                      .arg(unreadable)
                                      .toStdString();
    // The prefix appears only while rows are missing from the view. Its singular follows the
    // number shown, not the number listed.
    if (int(shown.size()) < listed)
        text =
            QCoreApplication::translate("CTavleroList", shown.size() == 1 ? "%1 affiché sur %2 : "
                                                                          : "%1 affichés sur %2 : ")
                .arg(int(shown.size()))
                .arg(listed)
                .toStdString() +
            text;
    return text;
}

// Gives a failed file the same form as a finished scan, so that it can take the same way into the
// list, matched to its item by the id.
ScanDone UnreadableCompletion(BadFileNotice notice) {
    ScanDone done;
    done.nId = notice.nId;
    Mp3Texts& t = done.texts;
    for (std::string* figure :
         {&t.encoder, &t.durationText, &t.modeText, &t.bitrateText, &t.typeText, &t.sizeText,
          &t.framesText, &t.frequencyText, &t.reservoirText, &t.completeText, &t.vbrText,
          &t.indexText, &t.syncErrorsText})
        *figure = "--";
    // The file is moved in first because the reason is worked out from its kind and error, and
    // notice.file must not be read after the move.
    done.unreadable = std::move(notice.file);
    done.unreadable->reason = UnreadableReasonText(*done.unreadable);
    return done;
}
