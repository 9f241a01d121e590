<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr_FR">
<context>
    <name>About</name>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Tavlero © 2026 the Tavlero contributors

Auteurs :	the Tavlero contributors
</source>
        <translation>Tavlero © 2026 the Tavlero contributors

Authors:	the Tavlero contributors
</translation>
    </message>
    <message>
        <source>Interface en français : the Tavlero contributors, décembre 2026</source>
        <translation>English interface: the Tavlero contributors, December 2026</translation>
    </message>
    <message>
        <source>Version %1, Qt %2</source>
        <translation>Version %1, Qt %2</translation>
    </message>
    <message>
        <source>Licence : GPL-3.0-or-later (GNU General Public License, version 3 ou ultérieure)</source>
        <translation>Licence: GPL-3.0-or-later (GNU General Public License, version 3 or later)</translation>
    </message>
</context>
<context>
    <name>CDesktopServices</name>
    <message>
        <source>Fichiers CSV (*.csv)</source>
        <translation>CSV Files (*.csv)</translation>
    </message>
    <message>
        <source>Fichiers JSON (*.json)</source>
        <translation>JSON Files (*.json)</translation>
    </message>
    <message>
        <source>Images PNG (*.png)</source>
        <translation>PNG images (*.png)</translation>
    </message>
</context>
<context>
    <name>CFiletypesPage</name>
    <message>
        <source>Lister aussi les fichiers illisibles</source>
        <translation>Also list unreadable files</translation>
    </message>
</context>
<context>
    <name>CListModel</name>
    <message>
        <source>non lu</source>
        <translation>not read</translation>
    </message>
    <message>
        <source>cohérent</source>
        <translation>consistent</translation>
    </message>
    <message>
        <source>source avec pertes probable</source>
        <translation>likely lossy source</translation>
    </message>
    <message>
        <source>source avec pertes probable (~%1 kbit/s)</source>
        <translation>likely lossy source (~%1 kbit/s)</translation>
    </message>
    <message>
        <source>non concluant</source>
        <translation>inconclusive</translation>
    </message>
    <message>
        <source>mauvais</source>
        <translation>bad</translation>
    </message>
    <message>
        <source>moyen</source>
        <translation>fair</translation>
    </message>
    <message>
        <source>bon</source>
        <translation>good</translation>
    </message>
</context>
<context>
    <name>CTavleroList</name>
    <message>
        <source>Arrêté : %1 sur %2</source>
        <translation>Stopped: %1 of %2</translation>
    </message>
    <message>
        <source>Analyse du spectre : %1 sur %2</source>
        <translation>Spectrum analysis: %1 of %2</translation>
    </message>
    <message>
        <source>Analyse du spectre arrêtée : %1 sur %2</source>
        <translation>Spectrum analysis stopped: %1 of %2</translation>
    </message>
    <message>
        <source>&amp;Analyser le spectre</source>
        <translation>&amp;Analyse Spectrum</translation>
    </message>
    <message>
        <source>Permission non accordée</source>
        <translation>Permission denied</translation>
    </message>
    <message>
        <source>Opération non permise</source>
        <translation>Operation not permitted</translation>
    </message>
    <message>
        <source>Aucun fichier ou dossier de ce nom</source>
        <translation>No such file or directory</translation>
    </message>
    <message>
        <source>Erreur d&apos;entrée/sortie</source>
        <translation>Input/output error</translation>
    </message>
    <message>
        <source>Est un dossier</source>
        <translation>Is a directory</translation>
    </message>
    <message>
        <source>N&apos;est pas un dossier</source>
        <translation>Not a directory</translation>
    </message>
    <message>
        <source>Trop de niveaux de liens symboliques</source>
        <translation>Too many levels of symbolic links</translation>
    </message>
    <message>
        <source>Nom de fichier trop long</source>
        <translation>File name too long</translation>
    </message>
    <message>
        <source>Trop de fichiers ouverts</source>
        <translation>Too many open files</translation>
    </message>
    <message>
        <source>Aucun périphérique de ce type</source>
        <translation>No such device</translation>
    </message>
    <message>
        <source>Mémoire insuffisante</source>
        <translation>Out of memory</translation>
    </message>
    <message>
        <source>Fichier réseau périmé</source>
        <translation>Stale file handle</translation>
    </message>
    <message>
        <source>illisible : %1</source>
        <translation>unreadable: %1</translation>
    </message>
    <message>
        <source>, %1 illisibles</source>
        <translation>, %1 unreadable</translation>
    </message>
    <message>
        <source>Filtrer par nom ou dossier</source>
        <translation>Filter by name or folder</translation>
    </message>
    <message>
        <source>tout</source>
        <translation>all</translation>
    </message>
    <message>
        <source>à problèmes</source>
        <translation>with problems</translation>
    </message>
    <message>
        <source>mauvais</source>
        <translation>bad</translation>
    </message>
    <message>
        <source>Vider le cache</source>
        <translation>Clear Cache</translation>
    </message>
    <message>
        <source>&amp;Vider le cache</source>
        <translation>&amp;Clear Cache</translation>
    </message>
    <message>
        <source>impossible d&apos;écrire %1 (%2)</source>
        <translation>cannot write %1 (%2)</translation>
    </message>
    <message>
        <source>%1 est endommagé (%2)</source>
        <translation>%1 is damaged (%2)</translation>
    </message>
    <message>
        <source>%1 n&apos;est pas un cache de ce programme, il reste tel quel</source>
        <translation>%1 is not a cache of this program, it is left as it is</translation>
    </message>
    <message>
        <source>%1 est verrouillé (%2)</source>
        <translation>%1 is locked (%2)</translation>
    </message>
    <message>
        <source>Cache des analyses désactivé : %1</source>
        <translation>Scan cache off: %1</translation>
    </message>
    <message>
        <source>Vider le cache des analyses ? Chaque fichier sera lu à nouveau à sa prochaine analyse.</source>
        <translation>Clear the scan cache? Every file will be read again at its next scan.</translation>
    </message>
    <message>
        <source>Le cache des analyses n&apos;a pas pu être vidé.</source>
        <translation>The scan cache could not be cleared.</translation>
    </message>
    <message>
        <source>Cache vidé : %1 entrées et %2 octets supprimés.</source>
        <translation>Cache cleared: %1 entries and %2 bytes removed.</translation>
    </message>
</context>
<context>
    <name>Column</name>
    <message>
        <source>Nom </source>
        <translation>Name </translation>
    </message>
    <message>
        <source>Codeur (estim°)</source>
        <translation>Encoder (est.)</translation>
    </message>
    <message>
        <source>Stereo Mode</source>
        <translation>Stereo Mode</translation>
    </message>
    <message>
        <source>Complet </source>
        <translation>Complete </translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Taille (bytes)</source>
        <translation>Size (bytes)</translation>
    </message>
    <message>
        <source>Qualité</source>
        <translation>Quality</translation>
    </message>
    <message>
        <source>Bitrate (kbps)</source>
        <translation>Bitrate (kbps)</translation>
    </message>
    <message>
        <source>Vbr</source>
        <translation>Vbr</translation>
    </message>
    <message>
        <source>Index    </source>
        <translation>Index    </translation>
    </message>
    <message>
        <source>Fréq. (Hz)</source>
        <translation>Freq. (Hz)</translation>
    </message>
    <message>
        <source>Trames</source>
        <translation>Frames</translation>
    </message>
    <message>
        <source>Durée  (h:m:s)</source>
        <translation>Duration (h:m:s)</translation>
    </message>
    <message>
        <source>Réservoir Maxr</source>
        <translation>Max Reservoir</translation>
    </message>
    <message>
        <source>Erreur Sync</source>
        <translation>Sync Errors</translation>
    </message>
    <message>
        <source>Problèmes</source>
        <translation>Problems</translation>
    </message>
    <message>
        <source>Coupure (kHz)</source>
        <translation>Cut-off (kHz)</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>Dossier</source>
        <translation>Folder</translation>
    </message>
</context>
<context>
    <name>Desktop</name>
    <message>
        <source>Déplacement des fichiers...</source>
        <translation>Moving the files...</translation>
    </message>
    <message>
        <source>Copie des fichiers...</source>
        <translation>Copying the files...</translation>
    </message>
    <message>
        <source>Annuler</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Confirmer la suppression</source>
        <translation>Confirm Deletion</translation>
    </message>
    <message>
        <source>&amp;Oui</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>&amp;Non</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>Supprimer définitivement</source>
        <translation>Delete Permanently</translation>
    </message>
    <message>
        <source>&amp;Supprimer définitivement</source>
        <translation>&amp;Delete Permanently</translation>
    </message>
    <message>
        <source>&amp;Annuler</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Confirmer le remplacement</source>
        <translation>Confirm Replacement</translation>
    </message>
    <message>
        <source>Oui pour &amp;tout</source>
        <translation>Yes to &amp;All</translation>
    </message>
    <message>
        <source>XML Files (*.xml)</source>
        <translation>XML Files (*.xml)</translation>
    </message>
    <message>
        <source>Text Files (*.txt)</source>
        <translation>Text Files (*.txt)</translation>
    </message>
    <message>
        <source>Voulez-vous vraiment mettre « %1 » à la corbeille ?</source>
        <translation>Do you really want to move “%1” to the trash?</translation>
    </message>
    <message>
        <source>Voulez-vous vraiment mettre ces %1 éléments à la corbeille ?</source>
        <translation>Do you really want to move these %1 items to the trash?</translation>
    </message>
    <message>
        <source>« %1 » ne peut pas être mis à la corbeille. Voulez-vous le supprimer définitivement ? Il ne pourra pas être récupéré.</source>
        <translation>“%1” cannot be moved to the trash. Do you want to delete it permanently? It cannot be recovered.</translation>
    </message>
    <message>
        <source>Ces %1 éléments ne peuvent pas être mis à la corbeille. Voulez-vous les supprimer définitivement ? Ils ne pourront pas être récupérés.</source>
        <translation>These %1 items cannot be moved to the trash. Do you want to delete them permanently? They cannot be recovered.</translation>
    </message>
    <message>
        <source>xdg-open, introuvable dans le PATH</source>
        <translation>xdg-open, not found in the PATH</translation>
    </message>
    <message>
        <source>xdg-open (%1), sans succès</source>
        <translation>xdg-open (%1), without success</translation>
    </message>
    <message>
        <source>Aucune application n&apos;a pu ouvrir « %1 ».

Essayé : l&apos;application par défaut du bureau pour ce type, par %2.</source>
        <translation>No application could open “%1”.

Tried: the desktop&apos;s default application for this type, through %2.</translation>
    </message>
    <message>
        <source>Le fichier « %1 » existe déjà dans ce dossier. Voulez-vous le remplacer ?</source>
        <translation>The file “%1” already exists in this folder. Do you want to replace it?</translation>
    </message>
</context>
<context>
    <name>Details</name>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Bitrate Moyen  </source>
        <translation>Average Bitrate</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Mode</translation>
    </message>
    <message>
        <source>Fréquence</source>
        <translation>Frequency</translation>
    </message>
    <message>
        <source>Nombre of Trames</source>
        <translation>Number of Frames</translation>
    </message>
    <message>
        <source>Durée </source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>Réservoir Max</source>
        <translation>Max Reservoir</translation>
    </message>
    <message>
        <source>Erreur Sync</source>
        <translation>Sync Errors</translation>
    </message>
    <message>
        <source>Renfort </source>
        <translation>Emphasis</translation>
    </message>
    <message>
        <source>Réparat°</source>
        <translation>Scalefactor Use</translation>
    </message>
    <message>
        <source>Codeur </source>
        <translation>Encoder</translation>
    </message>
    <message>
        <source>Fermer</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Copier les infos</source>
        <translation>Copy Info</translation>
    </message>
    <message>
        <source>Informations</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Bitrate</source>
        <translation>Bitrate</translation>
    </message>
    <message>
        <source>Taille des Blocs</source>
        <translation>Block Sizes</translation>
    </message>
    <message>
        <source>Trames en Joint Stereo</source>
        <translation>Joint Stereo Frames</translation>
    </message>
    <message>
        <source>Attributs Mp3</source>
        <translation>MP3 Attributes</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Champ</source>
        <translation>Field</translation>
    </message>
    <message>
        <source>Valeur</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>mixé </source>
        <translation>mixed </translation>
    </message>
    <message>
        <source>long</source>
        <translation>long</translation>
    </message>
    <message>
        <source>court</source>
        <translation>short</translation>
    </message>
    <message>
        <source>non disponible</source>
        <translation>not available</translation>
    </message>
    <message>
        <source>lecture du fichier en cours</source>
        <translation>reading the file</translation>
    </message>
    <message>
        <source>Rapport</source>
        <translation>Report</translation>
    </message>
    <message>
        <source>absent</source>
        <translation>absent</translation>
    </message>
    <message>
        <source>%1, nom %2, origine %3</source>
        <translation>%1, name %2, originator %3</translation>
    </message>
    <message>
        <source>%1 échantillons</source>
        <translation>%1 samples</translation>
    </message>
    <message>
        <source>aucune</source>
        <translation>none</translation>
    </message>
    <message>
        <source>Étiquette LAME</source>
        <translation>LAME tag</translation>
    </message>
    <message>
        <source>Étiquette</source>
        <translation>Tag</translation>
    </message>
    <message>
        <source>absente</source>
        <translation>absent</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Révision</source>
        <translation>Revision</translation>
    </message>
    <message>
        <source>Méthode VBR</source>
        <translation>VBR method</translation>
    </message>
    <message>
        <source>Passe-bas</source>
        <translation>Low-pass</translation>
    </message>
    <message>
        <source>inconnu</source>
        <translation>unknown</translation>
    </message>
    <message>
        <source>Crête</source>
        <translation>Peak</translation>
    </message>
    <message>
        <source>Gain piste</source>
        <translation>Track gain</translation>
    </message>
    <message>
        <source>Gain album</source>
        <translation>Album gain</translation>
    </message>
    <message>
        <source>Type ATH</source>
        <translation>ATH type</translation>
    </message>
    <message>
        <source>Drapeaux ATH</source>
        <translation>ATH flags</translation>
    </message>
    <message>
        <source>Débit ABR / minimum</source>
        <translation>ABR / minimum bitrate</translation>
    </message>
    <message>
        <source>%1 kbit/s ou plus</source>
        <translation>%1 kbit/s or more</translation>
    </message>
    <message>
        <source>%1 kbit/s</source>
        <translation>%1 kbit/s</translation>
    </message>
    <message>
        <source>Délai du codeur</source>
        <translation>Encoder delay</translation>
    </message>
    <message>
        <source>Remplissage</source>
        <translation>Padding</translation>
    </message>
    <message>
        <source>Mise en forme du bruit</source>
        <translation>Noise shaping</translation>
    </message>
    <message>
        <source>Mode stéréo</source>
        <translation>Stereo mode</translation>
    </message>
    <message>
        <source>Réglages risqués</source>
        <translation>Unwise settings</translation>
    </message>
    <message>
        <source>oui</source>
        <translation>yes</translation>
    </message>
    <message>
        <source>non</source>
        <translation>no</translation>
    </message>
    <message>
        <source>Fréquence source</source>
        <translation>Source sample rate</translation>
    </message>
    <message>
        <source>Gain MP3</source>
        <translation>MP3 gain</translation>
    </message>
    <message>
        <source>Surround</source>
        <translation>Surround</translation>
    </message>
    <message>
        <source>Préréglage</source>
        <translation>Preset</translation>
    </message>
    <message>
        <source>%1 (code %2)</source>
        <translation>%1 (code %2)</translation>
    </message>
    <message>
        <source>Longueur de la musique</source>
        <translation>Music length</translation>
    </message>
    <message>
        <source>%1 octets</source>
        <translation>%1 bytes</translation>
    </message>
    <message>
        <source>CRC de la musique</source>
        <translation>Music CRC</translation>
    </message>
    <message>
        <source>CRC de l&apos;étiquette</source>
        <translation>Tag CRC</translation>
    </message>
    <message>
        <source>Chiffres exacts</source>
        <translation>Exact figures</translation>
    </message>
    <message>
        <source>Trames audio</source>
        <translation>Audio frames</translation>
    </message>
    <message>
        <source>Durée exacte</source>
        <translation>Exact duration</translation>
    </message>
    <message>
        <source>Échantillons sans silence ajouté</source>
        <translation>Samples without added silence</translation>
    </message>
    <message>
        <source>inconnus</source>
        <translation>unknown</translation>
    </message>
    <message>
        <source>Durée sans silence ajouté</source>
        <translation>Duration without added silence</translation>
    </message>
    <message>
        <source>inconnue</source>
        <translation>unknown</translation>
    </message>
    <message>
        <source>Débit exact</source>
        <translation>Exact bitrate</translation>
    </message>
    <message>
        <source>Trames protégées par CRC</source>
        <translation>CRC-protected frames</translation>
    </message>
    <message>
        <source>Erreurs CRC des trames</source>
        <translation>Frame CRC errors</translation>
    </message>
    <message>
        <source>Premières erreurs CRC (octet)</source>
        <translation>First CRC errors (byte)</translation>
    </message>
    <message>
        <source>Pertes de synchro (octet)</source>
        <translation>Sync losses (byte)</translation>
    </message>
    <message>
        <source>Estimation du codeur</source>
        <translation>Encoder estimate</translation>
    </message>
    <message>
        <source>Indice</source>
        <translation>Evidence</translation>
    </message>
    <message>
        <source>aucun</source>
        <translation>none</translation>
    </message>
    <message>
        <source>Problèmes</source>
        <translation>Problems</translation>
    </message>
    <message>
        <source>État</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>aucun problème</source>
        <translation>no problem</translation>
    </message>
    <message>
        <source>%1 à l&apos;octet %2</source>
        <translation>%1 at byte %2</translation>
    </message>
    <message>
        <source>erreur</source>
        <translation>error</translation>
    </message>
    <message>
        <source>avertissement</source>
        <translation>warning</translation>
    </message>
    <message>
        <source>info</source>
        <translation>info</translation>
    </message>
    <message>
        <source>En-tête Xing</source>
        <translation>Xing Header</translation>
    </message>
    <message>
        <source>Vbr (estimation)</source>
        <translation>Vbr (estimate)</translation>
    </message>
    <message>
        <source>Delayage</source>
        <translation>Padding</translation>
    </message>
    <message>
        <source>Répartition des défauts</source>
        <translation>Scalefactor Scale</translation>
    </message>
    <message>
        <source>Scfsi</source>
        <translation>Scfsi</translation>
    </message>
    <message>
        <source>Original</source>
        <translation>Original</translation>
    </message>
    <message>
        <source>Copyright</source>
        <translation>Copyright</translation>
    </message>
    <message>
        <source>Complet</source>
        <translation>Complete</translation>
    </message>
    <message>
        <source>Étiquette LAME et intégrité</source>
        <translation>LAME Tag and Integrity</translation>
    </message>
    <message>
        <source>non </source>
        <translation>none </translation>
    </message>
    <message>
        <source>Détails</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>Intégrité</source>
        <translation>Integrity</translation>
    </message>
    <message>
        <source>Spectre</source>
        <translation>Spectrum</translation>
    </message>
    <message>
        <source>Le fichier sera décodé à l&apos;ouverture de cet onglet.</source>
        <translation>The file is decoded when this tab is opened.</translation>
    </message>
    <message>
        <source>Lecture du fichier en cours...</source>
        <translation>Reading the file...</translation>
    </message>
    <message>
        <source>Décodage du fichier...</source>
        <translation>Decoding the file...</translation>
    </message>
    <message>
        <source>Le fichier ne se décode pas : %1</source>
        <translation>The file does not decode: %1</translation>
    </message>
    <message>
        <source>La fréquence d&apos;échantillonnage laisse une bande trop étroite pour juger.</source>
        <translation>The sample rate leaves too narrow a band to judge.</translation>
    </message>
    <message>
        <source>Trop peu de son pour mesurer.</source>
        <translation>Too little sound to measure.</translation>
    </message>
    <message>
        <source>Aucune coupure trouvée.</source>
        <translation>No cut-off found.</translation>
    </message>
    <message>
        <source>La coupure est sous celle attendue, sans être nettement celle d&apos;une source avec pertes.</source>
        <translation>The cut-off is below the expected one, but not clearly a lossy source&apos;s.</translation>
    </message>
    <message>
        <source>La coupure est au-dessus de celle attendue.</source>
        <translation>The cut-off is above the expected one.</translation>
    </message>
    <message>
        <source>Cohérent</source>
        <translation>Consistent</translation>
    </message>
    <message>
        <source>La coupure est proche de celle qu&apos;attendent les réglages du codeur.</source>
        <translation>The cut-off is near the one the encoder&apos;s settings lead to expect.</translation>
    </message>
    <message>
        <source>Cela ne prouve pas que le fichier soit d&apos;origine : un master à bande limitée, un réencodage au même débit et un encodage sans filtre passe-bas se ressemblent.</source>
        <translation>This does not prove the file is genuine: a band-limited master, a re-encode at the same rate and an encode without low-pass look alike.</translation>
    </message>
    <message>
        <source>Source avec pertes probable (environ %1 kbit/s)</source>
        <translation>Lossy source likely (about %1 kbit/s)</translation>
    </message>
    <message>
        <source>La coupure est bien sous celle attendue, au bas d&apos;une falaise profonde.</source>
        <translation>The cut-off is well below the expected one, at the foot of a deep cliff.</translation>
    </message>
    <message>
        <source>C&apos;est la coupure d&apos;un encodage à environ %1 kbit/s : le fichier a sans doute été encodé à nouveau depuis une source avec pertes.</source>
        <translation>It is the cut-off of an encode at about %1 kbit/s: the file was most likely encoded again from a lossy source.</translation>
    </message>
    <message>
        <source>Non concluant</source>
        <translation>Not conclusive</translation>
    </message>
    <message>
        <source> (confiance %1 %)</source>
        <translation> (confidence %1 %)</translation>
    </message>
    <message>
        <source>Coupure mesurée : %1 (falaise de %2 dB)</source>
        <translation>Measured cut-off: %1 (a cliff of %2 dB)</translation>
    </message>
    <message>
        <source>Coupure mesurée : aucune</source>
        <translation>Measured cut-off: none</translation>
    </message>
    <message>
        <source>Coupure attendue : %1 (filtre de l&apos;étiquette LAME)</source>
        <translation>Expected cut-off: %1 (the LAME tag&apos;s low-pass)</translation>
    </message>
    <message>
        <source>Coupure attendue : %1 (réglage par défaut pour %2 kbit/s)</source>
        <translation>Expected cut-off: %1 (the default for %2 kbit/s)</translation>
    </message>
    <message>
        <source>Enregistrer l&apos;image...</source>
        <translation>Save the picture...</translation>
    </message>
    <message>
        <source>Décodage du fichier : %1 %</source>
        <translation>Decoding the file: %1 %</translation>
    </message>
    <message>
        <source>Impossible d&apos;enregistrer l&apos;image « %1 » : %2</source>
        <translation>Cannot save the picture “%1”: %2</translation>
    </message>
</context>
<context>
    <name>FileList</name>
    <message>
        <source>&amp;Customize</source>
        <translation>&amp;Customize</translation>
    </message>
    <message>
        <source>Unrecognized filetype</source>
        <translation>Unrecognized filetype</translation>
    </message>
    <message>
        <source>Unable to write to file</source>
        <translation>Unable to write to file</translation>
    </message>
    <message>
        <source>Impossible de supprimer :
</source>
        <translation>Could not delete:
</translation>
    </message>
    <message>
        <source>Impossible de renommer « %1 » : un nom de fichier ne peut être vide, « . » ou « .. », ni contenir « / ».</source>
        <translation>Could not rename “%1”: a file name cannot be empty, “.” or “..”, nor contain “/”.</translation>
    </message>
    <message>
        <source>Impossible de renommer « %1 » : %2</source>
        <translation>Could not rename “%1”: %2</translation>
    </message>
    <message>
        <source>Impossible de déplacer :
</source>
        <translation>Could not move:
</translation>
    </message>
    <message>
        <source>Impossible de copier :
</source>
        <translation>Could not copy:
</translation>
    </message>
    <message>
        <source>&amp;Ouvrir</source>
        <translation>&amp;Open</translation>
    </message>
    <message>
        <source>Ouvrir le &amp;dossier contenant</source>
        <translation>Open Containing &amp;Folder</translation>
    </message>
    <message>
        <source>Copier le c&amp;hemin</source>
        <translation>Copy &amp;Path</translation>
    </message>
    <message>
        <source>%1 read, %2 to go</source>
        <translation>%1 read, %2 to go</translation>
    </message>
    <message>
        <source>Lire au moins   %1 Trames</source>
        <translation>Read at least %1 frames</translation>
    </message>
    <message>
        <source>Lire toutes Trames</source>
        <translation>Read all frames</translation>
    </message>
    <message>
        <source>&amp;Détails</source>
        <translation>&amp;Details</translation>
    </message>
    <message>
        <source>&amp;Scanner tout</source>
        <translation>&amp;Scan All</translation>
    </message>
    <message>
        <source>&amp;Renommer</source>
        <translation>&amp;Rename</translation>
    </message>
    <message>
        <source>Couper</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>Copier</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Coller</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>Supprimer</source>
        <translation>Delete</translation>
    </message>
</context>
<context>
    <name>MainFrame</name>
    <message>
        <source>&amp;Fichier</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Exporter</source>
        <translation>&amp;Export</translation>
    </message>
    <message>
        <source>Q&amp;uitter</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>&amp;Edition</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>Cou&amp;per	Ctrl+X</source>
        <translation>Cu&amp;t	Ctrl+X</translation>
    </message>
    <message>
        <source>&amp;Copier	Ctrl+C</source>
        <translation>&amp;Copy	Ctrl+C</translation>
    </message>
    <message>
        <source>&amp;Coller	Ctrl+V</source>
        <translation>&amp;Paste	Ctrl+V</translation>
    </message>
    <message>
        <source>&amp;Supprimer	Del</source>
        <translation>&amp;Delete	Del</translation>
    </message>
    <message>
        <source>&amp;Renommer	F2</source>
        <translation>&amp;Rename	F2</translation>
    </message>
    <message>
        <source>&amp;Sélectionner Tout	Ctrl+A</source>
        <translation>Select &amp;All	Ctrl+A</translation>
    </message>
    <message>
        <source>D&amp;ésélectionner	Ctrl+D</source>
        <translation>D&amp;eselect	Ctrl+D</translation>
    </message>
    <message>
        <source>&amp;Affichage</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>&amp;Barre d&apos;Outils</source>
        <translation>&amp;Toolbar</translation>
    </message>
    <message>
        <source>&amp;Barre d&apos;Etat</source>
        <translation>&amp;Status Bar</translation>
    </message>
    <message>
        <source>&amp;Raffraîchir	F5</source>
        <translation>&amp;Refresh	F5</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Options</translation>
    </message>
    <message>
        <source>&amp;Configuration	Ctrl+P</source>
        <translation>&amp;Settings	Ctrl+P</translation>
    </message>
    <message>
        <source>&amp;Aide</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>Do&amp;cumentation</source>
        <translation>&amp;Documentation</translation>
    </message>
    <message>
        <source>&amp;Contribuer</source>
        <translation>&amp;Contribute</translation>
    </message>
    <message>
        <source>&amp;A propos d&apos;Tavlero...</source>
        <translation>&amp;About Tavlero...</translation>
    </message>
    <message>
        <source>Configuration des options de Tavlero 
Options</source>
        <translation>Sets up Tavlero&apos;s options
Options</translation>
    </message>
    <message>
        <source>Raffraîchir l&apos;explorateur de Tavlero
Raffraîchir</source>
        <translation>Refreshes Tavlero&apos;s explorer
Refresh</translation>
    </message>
    <message>
        <source>Arrêter le Scan
Arrêt</source>
        <translation>Stops the scan
Stop</translation>
    </message>
    <message>
        <source>Voir l&apos;historique des actions...</source>
        <translation>Keep a log of the actions...</translation>
    </message>
    <message>
        <source>Supprime la sélection 
Supprimer</source>
        <translation>Deletes the selection
Delete</translation>
    </message>
    <message>
        <source>Renomme la sélection
Renommer</source>
        <translation>Renames the selection
Rename</translation>
    </message>
    <message>
        <source>Copie les infos actuelles dans un fichier texte 
Exporter</source>
        <translation>Copies the current information to a text file
Export</translation>
    </message>
    <message>
        <source>Sélectionne tout 
Sélectionner Tout</source>
        <translation>Selects everything
Select All</translation>
    </message>
    <message>
        <source>Désélectionne 
Désélectionner</source>
        <translation>Clears the selection
Deselect</translation>
    </message>
    <message>
        <source>Soutenir l&apos;auteur de Tavlero par un don en ligne
Contribution</source>
        <translation>Supports Tavlero&apos;s author with an online donation
Contribute</translation>
    </message>
    <message>
        <source>Copie le document actif vers le presse-papier
Copier</source>
        <translation>Copies the active document to the clipboard
Copy</translation>
    </message>
    <message>
        <source>Coupe le document actif vers le presse-papier
Couper</source>
        <translation>Cuts the active document to the clipboard
Cut</translation>
    </message>
    <message>
        <source>Colle la copie
Coller</source>
        <translation>Pastes the copy
Paste</translation>
    </message>
    <message>
        <source>Informations sur le programme
A propos de</source>
        <translation>Information about the program
About</translation>
    </message>
    <message>
        <source>Quitte Tavlero
Quitter</source>
        <translation>Quits Tavlero
Exit</translation>
    </message>
    <message>
        <source>Lire les documents locaux</source>
        <translation>Reads the local documents</translation>
    </message>
    <message>
        <source>Montre/Cache la Barre d&apos;outils
Toggle ToolBar</source>
        <translation>Shows or hides the toolbar
Toggle Toolbar</translation>
    </message>
    <message>
        <source>Montre/Cache la Barre d&apos;état
Toggle StatusBar</source>
        <translation>Shows or hides the status bar
Toggle Status Bar</translation>
    </message>
    <message>
        <source>Prêt</source>
        <translation>Ready</translation>
    </message>
    <message>
        <source>Barre d&apos;outils</source>
        <translation>Toolbar</translation>
    </message>
    <message>
        <source>Activité</source>
        <translation>Activity</translation>
    </message>
    <message>
        <source>Inclure les &amp;sous-dossiers</source>
        <translation>Include Su&amp;bfolders</translation>
    </message>
    <message>
        <source>Montre aussi les fichiers des sous-dossiers
Inclure les sous-dossiers</source>
        <translation>Also shows the files of the subfolders
Include Subfolders</translation>
    </message>
    <message>
        <source>&amp;Analyser le spectre</source>
        <translation>Analyse &amp;Spectrum</translation>
    </message>
    <message>
        <source>Analyse le spectre de la sélection, ou de toute la liste
Analyser le spectre</source>
        <translation>Analyses the spectrum of the selection, or of the whole list
Analyse Spectrum</translation>
    </message>
</context>
<context>
    <name>Options</name>
    <message>
        <source>Ajuster automatiquement la taille des colonnes</source>
        <translation>Size the columns automatically</translation>
    </message>
    <message>
        <source>Affichage des Colonnes</source>
        <translation>Column Display</translation>
    </message>
    <message>
        <source>Disponibles</source>
        <translation>Available</translation>
    </message>
    <message>
        <source>Utilisées</source>
        <translation>Used</translation>
    </message>
    <message>
        <source>Utiliser le Glisser/Déposer...</source>
        <translation>Use drag and drop...</translation>
    </message>
    <message>
        <source>Types de Fichiers lus</source>
        <translation>File Types Read</translation>
    </message>
    <message>
        <source>Ajouter</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Retirer</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Extensions prises en compte :</source>
        <translation>Extensions read:</translation>
    </message>
    <message>
        <source>Nouvelles extensions :</source>
        <translation>New extensions:</translation>
    </message>
    <message>
        <source>(de 0 à 65535)</source>
        <translation>(0 to 65535)</translation>
    </message>
    <message>
        <source>Le nombre de trames doit être compris entre 0 et 65535.</source>
        <translation>The number of frames must be between 0 and 65535.</translation>
    </message>
    <message>
        <source>Général</source>
        <translation>General</translation>
    </message>
    <message>
        <source>&amp;Scan par défaut </source>
        <translation>Default &amp;Scan</translation>
    </message>
    <message>
        <source>Nombre de Trames à lire :</source>
        <translation>Number of frames to read:</translation>
    </message>
    <message>
        <source>(0 = toutes)</source>
        <translation>(0 = all)</translation>
    </message>
    <message>
        <source>&amp;Lire toutes les trames quand :</source>
        <translation>&amp;Read every frame when:</translation>
    </message>
    <message>
        <source>L&apos;Encodeur est inconnu</source>
        <translation>The encoder is unknown</translation>
    </message>
    <message>
        <source>Le Scan par défaut est terminé</source>
        <translation>The default scan is done</translation>
    </message>
    <message>
        <source>Langue de l&apos;interface</source>
        <translation>Interface Language</translation>
    </message>
    <message>
        <source>Langue du système</source>
        <translation>System language</translation>
    </message>
    <message>
        <source>Prend effet au prochain démarrage.</source>
        <translation>Takes effect at the next start.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Annuler</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Qualité</source>
        <translation>Quality</translation>
    </message>
    <message>
        <source>&amp;Code des Couleurs </source>
        <translation>&amp;Colour Code</translation>
    </message>
    <message>
        <source>Bon :</source>
        <translation>Good:</translation>
    </message>
    <message>
        <source>Satisfaisant :</source>
        <translation>Fair:</translation>
    </message>
    <message>
        <source>Médiocre :</source>
        <translation>Bad:</translation>
    </message>
    <message>
        <source>&amp;Fichiers en Mono </source>
        <translation>&amp;Mono Files</translation>
    </message>
    <message>
        <source>Doubler la qualité par bitrate</source>
        <translation>Double the quality per bitrate</translation>
    </message>
    <message>
        <source>Démarrage</source>
        <translation>Start-up</translation>
    </message>
    <message>
        <source>Répertoire &amp;Ouvert au démarrage </source>
        <translation>Folder &amp;Opened at Start-up</translation>
    </message>
    <message>
        <source>Chemin actuel :</source>
        <translation>Current path:</translation>
    </message>
    <message>
        <source>Utiliser le plus récent</source>
        <translation>Use the most recent</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
</context>
<context>
    <name>Tree</name>
    <message>
        <source>Bureau</source>
        <translation>Desktop</translation>
    </message>
    <message>
        <source>Système de fichiers</source>
        <translation>File System</translation>
    </message>
    <message>
        <source>Dossier personnel</source>
        <translation>Home Folder</translation>
    </message>
    <message>
        <source>&amp;Scanner</source>
        <translation>&amp;Scan</translation>
    </message>
</context>
</TS>
