/*
 * Turns one scan result into the values a details view shows, and computes the chart rectangles
 * with plain integer arithmetic. MakeDetailsContent takes most row texts from MakeTexts and copies
 * the counters into chart series. Its showStereo flag is meant for LayoutCharts, which then either
 * splits the right-hand column between two charts or gives it all to one.
 */
#include "details/details_content.h"

#include <QtCore/QtGlobal>

#include "engine/mp3_texts.h"
#include "engine/mpeg_header.h"

DetailsContent MakeDetailsContent(const Mp3Result& r) {
    Mp3Texts texts;
    MakeTexts(texts, r, false);

    DetailsContent c;
    // Decided on the finished mode text, so a change to the wording MakeTexts uses for these two
    // modes would change which charts appear.
    c.showStereo = texts.modeText != "mono" && texts.modeText != "stereo";
    c.blockValues = {static_cast<float>(r.longGranules), static_cast<float>(r.shortGranules),
                     static_cast<float>(r.mixedGranules)};
    for (int32_t count : r.modeExtCount) c.stereoValues.push_back(static_cast<float>(count));
    for (int32_t count : r.bitrateHist) c.bitrateValues.push_back(static_cast<float>(count));
    // Captions pair with bitrateValues by position, so cell 0 needs its own caption and a rate
    // without a table value gets an empty string rather than being left out.
    c.bitrateCaptions.push_back("Free");
    // An empty record (lsf 0, layer 0) has no table row: its captions stay blank.
    for (int index = 1; index <= 14; ++index) {
        const int kbps =
            r.layer >= 1 && r.layer <= 3 ? BitrateKbps(r.lsf ? 1 : 0, r.layer, index) : 0;
        c.bitrateCaptions.push_back(kbps > 0 ? std::to_string(kbps) : std::string());
    }
    c.flags = {r.xingFound != 0, r.vbr != 0,      r.padding != 0,   r.scalefacScale != 0,
               r.scfsi != 0,     r.original != 0, r.copyright != 0, r.lastFrameWhole != 0};
    // The labels as written; the dialog shows them in the interface's language.
    c.rows = {
        {QT_TRANSLATE_NOOP("Details", "Type"), texts.typeText},
        {QT_TRANSLATE_NOOP("Details", "Bitrate Moyen  "), texts.bitrateText},
        {QT_TRANSLATE_NOOP("Details", "Mode"), texts.modeText},
        {QT_TRANSLATE_NOOP("Details", "Fréquence"), texts.frequencyText + "Hz"},
        {QT_TRANSLATE_NOOP("Details", "Nombre of Trames"), texts.framesText},
        {QT_TRANSLATE_NOOP("Details", "Durée "), texts.durationText},
        {QT_TRANSLATE_NOOP("Details", "Réservoir Max"), std::to_string(r.maxReservoir)},
        {QT_TRANSLATE_NOOP("Details", "Erreur Sync"), texts.syncErrorsText},
        {QT_TRANSLATE_NOOP("Details", "Renfort "), texts.emphasisText},
        {QT_TRANSLATE_NOOP("Details", "Réparat°"), texts.scalefacUse},
        {QT_TRANSLATE_NOOP("Details", "Codeur "), texts.encoder},
    };
    return c;
}

// The left chart takes about two thirds of the width. For W 500 and G 330, x1 is 340: the bitrate
// chart spans x 10 to 335, the right column 345 to 490, and both end at y 320.
ChartLayout LayoutCharts(int W, int G, bool showStereo) {
    ChartLayout l;
    const int x1 = (2 * W + 20) / 3;
    const int x = x1 + 5;
    const int w = W - 10 - x;
    const int H = G - 30;
    const int h = (G - 30) / 2;
    l.bitrate = {10, 20, (x1 - 5) - 10, H};
    if (showStereo) {
        // With G 330, h is 150: the block chart ends at y 163, the caption fills 166 to 178, and
        // the stereo chart runs from 179 to 320, level with the bitrate chart.
        l.block = {x, 20, w, h - 7};
        l.stereo = {x, h + 29, w, (G - 10) - (h + 29)};
        l.stereoCaption = {x, h + 16, w, 12};
    } else {
        l.block = {x, 20, w, H};
    }
    l.blockCaption = {x, 7, w, 12};
    return l;
}
